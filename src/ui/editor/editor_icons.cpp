/*
 * Supplies the editor's icons as images: the bundled artwork when the program's resource bundle
 * has it, otherwise a line drawing made in a given colour. The icon provider reads a request id of
 * the form name or name/hex colour. It picks artwork for plain names and drawings for tinted ones,
 * then sizes the result to the requested width. Drawings are laid out in a 24 x 24 grid that
 * `drawnIcon` scales to the image's side, with a round-capped 2-unit pen set before `drawIcon`
 * runs. `drawnCheckerboard` makes a separate two-by-two tile.
 */
#include "editor/editor_icons.h"

#include "app/theme_colors.h"
#include "platform/resources.h"

#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace plakio::ui {

namespace {

// The generated artwork, found once per run.
const std::optional<ResourceBundle>& bundle() {
    // The lookup runs on the first call only; if no bundle is found the result stays empty, and
    // `artworkImage` then returns a null image.
    static const std::optional<ResourceBundle> found = ResourceBundle::forRunningProgram();
    return found;
}

// Draws in a 24 x 24 grid.
void drawIcon(QPainter& p, const QString& name) {
    // Most names add to one path that is stroked at the end; the layer and paint-drop icons paint
    // themselves and return early, so that final stroke is skipped.
    QPainterPath path;
    if (name == QLatin1String("exit")) {
        path.moveTo(10, 4);
        path.lineTo(5, 4);
        path.lineTo(5, 20);
        path.lineTo(10, 20);
        path.moveTo(10, 12);
        path.lineTo(20, 12);
        path.moveTo(16, 8);
        path.lineTo(20, 12);
        path.lineTo(16, 16);
    } else if (name == QLatin1String("export")) {
        path.moveTo(8, 9);
        path.lineTo(5, 9);
        path.lineTo(5, 20);
        path.lineTo(19, 20);
        path.lineTo(19, 9);
        path.lineTo(16, 9);
        path.moveTo(12, 14);
        path.lineTo(12, 3);
        path.moveTo(8.5, 6.5);
        path.lineTo(12, 3);
        path.lineTo(15.5, 6.5);
    } else if (name == QLatin1String("allFormats")) {
        // A square, a landscape and a banner: one design in every format.
        path.addRoundedRect(QRectF(3, 3, 9, 9), 1.5, 1.5);
        path.addRoundedRect(QRectF(14, 4, 7, 5.5), 1.5, 1.5);
        path.addRoundedRect(QRectF(3, 15, 18, 6), 1.5, 1.5);
    } else if (name == QLatin1String("saveImage")) {
        path.addRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
        path.moveTo(8, 4);
        path.lineTo(8, 9);
        path.lineTo(15, 9);
        path.lineTo(15, 4);
        path.addEllipse(QPointF(12, 15), 2.2, 2.2);
    } else if (name == QLatin1String("undo") || name == QLatin1String("redo")) {
        path.moveTo(8, 5);
        path.lineTo(4, 9);
        path.lineTo(8, 13);
        path.moveTo(4, 9);
        path.lineTo(14, 9);
        path.cubicTo(22, 9, 22, 20, 14, 20);
        path.lineTo(9, 20);
        // The mirror maps x to 24 - x, so the arrow's tip at x 4 lands at x 20 and the icon points
        // the other way.
        if (name == QLatin1String("redo")) path = QTransform(-1, 0, 0, 1, 24, 0).map(path);
    } else if (name == QLatin1String("layerBack") || name == QLatin1String("layerFront")) {
        const bool front = name == QLatin1String("layerFront");
        QPainterPath top;
        top.moveTo(12, 4);
        top.lineTo(20, 8.5);
        top.lineTo(12, 13);
        top.lineTo(4, 8.5);
        top.closeSubpath();
        QPainterPath bottom;
        bottom.moveTo(6, 12.5);
        bottom.lineTo(4, 13.7);
        bottom.lineTo(12, 18.2);
        bottom.lineTo(20, 13.7);
        bottom.lineTo(18, 12.5);
        p.drawPath(bottom);
        if (front) {
            // The brush is empty here, so solid parts are filled with the pen's colour to match
            // the strokes.
            p.fillPath(top, p.pen().color());
            p.drawPath(top);
        } else {
            p.drawPath(top);
            QPainterPath under;
            under.moveTo(4, 13.7);
            under.lineTo(12, 18.2);
            under.lineTo(20, 13.7);
            under.lineTo(20, 15.2);
            under.lineTo(12, 19.7);
            under.lineTo(4, 15.2);
            under.closeSubpath();
            p.fillPath(under, p.pen().color());
        }
        return;
    } else if (name == QLatin1String("defaultColor")) {
        // A drop of paint.
        path.moveTo(12, 3);
        path.cubicTo(12, 3, 5, 11, 5, 15);
        path.cubicTo(5, 19, 8.2, 21, 12, 21);
        path.cubicTo(15.8, 21, 19, 19, 19, 15);
        path.cubicTo(19, 11, 12, 3, 12, 3);
        path.closeSubpath();
        p.drawPath(path);
        QPainterPath half;
        half.moveTo(5.3, 14);
        half.lineTo(18.7, 14);
        half.cubicTo(19.5, 19, 15.8, 21, 12, 21);
        half.cubicTo(8.2, 21, 4.5, 19, 5.3, 14);
        p.fillPath(half, p.pen().color());
        return;
    } else if (name == QLatin1String("layers")) {
        // Three sheets stacked.
        for (double dy : {0.0, 4.5, 9.0}) {
            path.moveTo(12, 3.5 + dy);
            path.lineTo(20.5, 7.5 + dy);
            path.lineTo(12, 11.5 + dy);
            path.lineTo(3.5, 7.5 + dy);
            path.closeSubpath();
        }
    } else if (name == QLatin1String("plus")) {
        path.moveTo(12, 5);
        path.lineTo(12, 19);
        path.moveTo(5, 12);
        path.lineTo(19, 12);
    } else if (name == QLatin1String("remove")) {
        path.addEllipse(QPointF(12, 12), 8.5, 8.5);
        path.moveTo(7.5, 12);
        path.lineTo(16.5, 12);
    } else if (name == QLatin1String("menu") || name == QLatin1String("drag")) {
        for (double y : {7.0, 12.0, 17.0}) {
            path.moveTo(5, y);
            path.lineTo(19, y);
        }
    } else if (name == QLatin1String("close") || name == QLatin1String("delete")) {
        path.moveTo(7, 7);
        path.lineTo(17, 17);
        path.moveTo(17, 7);
        path.lineTo(7, 17);
    } else if (name == QLatin1String("ok")) {
        path.moveTo(5, 12.5);
        path.lineTo(10, 17.5);
        path.lineTo(19.5, 7);
    } else if (name == QLatin1String("zoomPlus") || name == QLatin1String("zoomMinus")) {
        path.addEllipse(QPointF(10.5, 10.5), 6, 6);
        path.moveTo(15, 15);
        path.lineTo(20, 20);
        path.moveTo(8, 10.5);
        path.lineTo(13, 10.5);
        if (name == QLatin1String("zoomPlus")) {
            path.moveTo(10.5, 8);
            path.lineTo(10.5, 13);
        }
    } else if (name == QLatin1String("transparent")) {
        // Only this name gets a brush from `drawnIcon`; the squares are filled without a pen, and
        // restore brings the pen back for the 16-unit frame added below.
        p.save();
        p.setPen(Qt::NoPen);
        const QColor ink = p.brush().color();
        p.setBrush(ink);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                if ((row + col) % 2 == 0) p.drawRect(QRectF(4 + col * 4, 4 + row * 4, 4, 4));
        p.restore();
        path.addRect(QRectF(4, 4, 16, 16));
    } else if (name == QLatin1String("next")) {
        path.moveTo(9, 5);
        path.lineTo(16, 12);
        path.lineTo(9, 19);
    } else {
        // Any name not listed draws a plain circle, so an unknown request still yields an image.
        path.addEllipse(QPointF(12, 12), 6, 6);
    }
    p.drawPath(path);
}

} // namespace

QImage artworkImage(const QString& fileName) {
    if (!bundle()) return {};
    // Both "exit" and "exit.png" reduce to "exit"; the double-resolution file is tried first, then
    // the plain one.
    const QString base = fileName.endsWith(QLatin1String(".png")) ? fileName.chopped(4) : fileName;
    for (const QString& candidate : {base + QStringLiteral("@2x.png"), base + QStringLiteral(".png")}) {
        const auto path = bundle()->pathForResource(candidate.toStdString());
        if (!path) continue;
        QImage image(QString::fromStdString(path->string()));
        if (image.isNull()) continue;
        // A double-resolution file is marked with ratio 2 so it draws at half its pixel size.
        if (candidate.contains(QLatin1String("@2x"))) image.setDevicePixelRatio(2);
        return image;
    }
    return {};
}

QImage drawnIcon(const QString& name, int side, const QColor& color) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A side of 48 gives a scale of 2, so the 2-unit pen strokes 4 pixels wide.
    p.scale(side / 24.0, side / 24.0);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("transparent")) p.setBrush(color);
    drawIcon(p, name);
    return image;
}

QImage drawnCheckerboard(int square) {
    // The tile is two squares on a side: card colour with grey squares at the top-left and
    // bottom-right, so it repeats as a checkerboard.
    QImage image(square * 2, square * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(app::theme::kCard));
    QPainter p(&image);
    const QColor grey = QColor::fromRgba(app::theme::kCheckerboard);
    p.fillRect(0, 0, square, square, grey);
    p.fillRect(square, square, square, square, grey);
    return image;
}

QImage EditorIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // An id is a name, optionally followed by a slash and a hex colour without its #, such as
    // "undo/ffffff".
    const QStringList parts = id.split(QLatin1Char('/'));
    const QString name = parts.value(0);
    // Without a requested width the image is 48 pixels on a side.
    const int side = requestedSize.width() > 0 ? requestedSize.width() : 48;
    QImage image;
    QColor tint(0x5c, 0xa4, 0xd7);
    if (parts.size() > 1) tint = QColor(QLatin1Char('#') + parts.value(1));
    // A tinted request asks for our line drawing in that colour; a plain one prefers the artwork.
    if (parts.size() == 1) image = artworkImage(name + QStringLiteral(".png"));
    if (image.isNull()) image = drawnIcon(name, side, tint);
    else if (image.width() != side) image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (size) *size = image.size();
    return image;
}

} // namespace plakio::ui
