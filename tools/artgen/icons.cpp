// The pictures of the screens, rasterised from the hand-written SVG sources.
#include "artgen.h"

#include <QDir>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <cmath>

namespace plakio::artgen {

namespace {

QImage rasterise(QSvgRenderer& renderer, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, size.width(), size.height()));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Light and mid grey squares: the usual sign for "transparent" behind the canvas.
QImage checkerboard(int square) {
    QImage tile(2 * square, 2 * square, QImage::Format_RGB32);
    tile.fill(QColor("#ffffff"));
    QPainter p(&tile);
    p.fillRect(0, 0, square, square, QColor("#d9d9d9"));
    p.fillRect(square, square, square, square, QColor("#d9d9d9"));
    return tile;
}

} // namespace

std::vector<NamedPicture> renderInterfacePictures(const QString& svgDirectory, QStringList* errors) {
    std::vector<NamedPicture> pictures;
    const QDir dir(svgDirectory);
    const QStringList sources = dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    if (sources.isEmpty() && errors) errors->append(QStringLiteral("no SVG sources in ") + svgDirectory);
    for (const QString& file : sources) {
        QSvgRenderer renderer(dir.filePath(file));
        const QString name = file.chopped(4);
        if (!renderer.isValid()) {
            if (errors) errors->append(QStringLiteral("cannot read ") + file);
            continue;
        }
        const QSize nominal = renderer.defaultSize();
        auto at = [&](double scale) {
            return QSize(static_cast<int>(std::lround(nominal.width() * scale)),
                         static_cast<int>(std::lround(nominal.height() * scale)));
        };
        // The plain name carries the double-resolution raster: sharp wherever the screen shows it at or
        // below twice its nominal size, which covers the desktop scales we run at.
        const QImage twice = rasterise(renderer, at(2));
        pictures.push_back({name + QStringLiteral(".png"), twice});
        pictures.push_back({name + QStringLiteral("@2x.png"), twice});
        pictures.push_back({name + QStringLiteral("@3x.png"), rasterise(renderer, at(3))});
    }
    pictures.push_back({QStringLiteral("transparent-checkerboard.png"), checkerboard(16)});
    pictures.push_back({QStringLiteral("transparent-checkerboard@2x.png"), checkerboard(16)});
    pictures.push_back({QStringLiteral("transparent-checkerboard@3x.png"), checkerboard(24)});
    return pictures;
}

} // namespace plakio::artgen
