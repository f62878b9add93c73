// Names, previews, encoding and the contact sheet.
#include "artgen.h"
#include "paint_kit.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace plakio::artgen {

// Linear search of kAdFormats by digit; returns a pointer into that table, or nullptr when no
// entry matches.
const AdFormat* adFormat(int formatDigit) {
    for (const AdFormat& f : kAdFormats)
        if (f.digit == formatDigit) return &f;
    return nullptr;
}

// Joins the format's prefix and the number with an underscore, e.g. prefix "P" and number 7 give
// "P_7"; an unknown digit yields a null QString.
QString wallpaperBaseName(int number, int formatDigit) {
    const AdFormat* f = adFormat(formatDigit);
    return f ? QStringLiteral("%1_%2").arg(QLatin1String(f->prefix)).arg(number) : QString();
}

QString brandDesignBaseName(int number) {
    return QStringLiteral("brandDesign%1").arg(number);
}

// e.g. "brandDesign3" becomes "prew-brandDesign3".
QString previewBaseName(const QString& baseName) {
    return QStringLiteral("prew-") + baseName;
}

// Flattens onto white first, so any transparency ends up white and the result is RGB32 without
// alpha. It then fits the long side to longSide, keeps the aspect ratio and makes the short side
// at least 1 pixel: 4000x3000 at longSide 400 gives 400x300.
QImage makePreview(const QImage& image, int longSide) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    const bool landscape = image.width() >= image.height();
    const QSize target =
        landscape
            ? QSize(longSide, std::max(1, static_cast<int>(
                                              std::lround(1.0 * longSide * image.height() / image.width()))))
            : QSize(
                  std::max(1, static_cast<int>(std::lround(1.0 * longSide * image.width() / image.height()))),
                  longSide);
    // Two halving steps before the last one keep the thumbnail crisp instead of aliased.
    QImage scaled = flat;
    // Halves while both sides exceed twice the target. For 4000x3000 to 400x300 that is 2000x1500,
    // 1000x750 and 500x375, and then the final scale to 400x300.
    while (scaled.width() > target.width() * 2 && scaled.height() > target.height() * 2)
        scaled = scaled.scaled(scaled.width() / 2, scaled.height() / 2, Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    return scaled.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

QByteArray encode(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (qstrcmp(format, "jpeg") == 0) writer.setOptimizedWrite(true);
    if (!writer.write(image)) return {};
    return bytes;
}

} // namespace

// JPEG has no alpha, so images with an alpha channel go through makePreview at their own long
// side. That flattens them on white at an unchanged size: 800x600 stays 800x600 and no halving
// runs. Other images are only converted to RGB32.
QByteArray encodeJpeg(const QImage& image, int quality) {
    return encode(image.hasAlphaChannel() ? makePreview(image, std::max(image.width(), image.height()))
                                          : image.convertToFormat(QImage::Format_RGB32),
                  "jpeg", quality);
}

QByteArray encodePng(const QImage& image) {
    // Quality 50 is zlib's level 5: nearly the smallest files at a third of the time of the best level.
    return encode(image, "png", 50);
}

// Stacks the three groups under 44-pixel title bands in 16 columns of 150-pixel cells with 8-pixel
// gaps. Width is 16*158+8 = 2536. With 20 wallpaper previews, 3 brand previews and no interface
// pictures, height is 3*44 + (2+1+0)*158 + 8 = 614; all three title bands are counted even when
// the last section is not drawn.
QImage renderContactSheet(const std::vector<QImage>& wallpaperPreviews,
                          const std::vector<QImage>& brandPreviews,
                          const std::vector<QImage>& interfacePictures) {
    const int cell = 150;
    const int gap = 8;
    const int columns = 16;
    const int header = 44;
    // Ceiling division: 16 images take one row, 17 take two, 0 take none.
    auto rowsFor = [&](std::size_t n) { return static_cast<int>((n + columns - 1) / columns); };
    const int width = columns * (cell + gap) + gap;
    const int height = 3 * header +
                       (rowsFor(wallpaperPreviews.size()) + rowsFor(brandPreviews.size()) +
                        rowsFor(interfacePictures.size())) *
                           (cell + gap) +
                       gap;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor("#e9ecef"));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int y = 0;
    enum class Ground { None, White, Grey };
    // y is shared across calls, so sections stack in the order they are called; each one advances
    // y by its title band and its rows.
    auto section = [&](const QString& title, const std::vector<QImage>& images, Ground ground) {
        p.setPen(QColor("#343a40"));
        p.setFont(font(Face::Sans, 24));
        p.drawText(QRectF(gap, y, width, header), Qt::AlignVCenter | Qt::AlignLeft, title);
        y += header;
        for (std::size_t i = 0; i < images.size(); ++i) {
            const int col = static_cast<int>(i % columns);
            const int row = static_cast<int>(i / columns);
            const QRectF box(gap + col * (cell + gap), y + row * (cell + gap), cell, cell);
            if (ground != Ground::None)
                p.fillRect(box, ground == Ground::White ? QColor(Qt::white) : QColor("#8fa0ad"));
            const QImage& img = images[i];
            // A null image keeps its cell, and any ground, but draws nothing.
            if (img.isNull()) continue;
            // Shrinks to fit and never enlarges: 300x200 gets s 0.5 and is drawn 150x100 centred,
            // while 100x80 is drawn at its own size.
            const double s = std::min({1.0, box.width() / img.width(), box.height() / img.height()});
            const QSizeF sz(img.width() * s, img.height() * s);
            p.drawImage(QRectF(box.center() - QPointF(sz.width() / 2, sz.height() / 2), sz), img);
        }
        y += rowsFor(images.size()) * (cell + gap);
    };
    // Builds "W x H" for each format; the last one is taken out so the title reads "A, B and C".
    QStringList sizes;
    for (const AdFormat& format : kAdFormats)
        sizes << QStringLiteral("%1 x %2").arg(format.width).arg(format.height);
    const QString lastSize = sizes.takeLast();
    const QString title = QStringLiteral("Wallpapers: each design in %1 and %2");
    section(title.arg(sizes.join(QStringLiteral(", ")), lastSize), wallpaperPreviews, Ground::None);
    section(QStringLiteral("Brand designs"), brandPreviews, Ground::White);
    if (!interfacePictures.empty())
        section(QStringLiteral("Interface pictures"), interfacePictures, Ground::Grey);
    return sheet;
}

} // namespace plakio::artgen
