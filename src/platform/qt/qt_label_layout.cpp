/*
 * Builds the pieces of a QTextLayout for label text the same way for the renderer and the
 * measurer: line breaks turned into separators, a 72 dpi device, word wrapping with design metrics
 * and lines stacked top to bottom.
 */
#include "platform/qt/qt_label_layout.h"

#include "platform/content_limits.h"

#include <QImage>
#include <QPointF>

namespace plakio::qt {

QString labelText(std::string_view utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // "\r\n" is replaced first, so it becomes one separator rather than two.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

QPaintDevice* labelPointDevice() {
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 2835 dots per metre is about 72 dpi (72 / 0.0254 ≈ 2834.6), so one point of font size is
        // one unit.
        img.setDotsPerMeterX(2835);
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return &device;
}

QTextOption labelTextOption() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    return option;
}

double labelLineWidth(double width) {
    return limits::clamped(width, 1, 1e6, 1);
}

double layOutLabelLines(QTextLayout& layout, double width) {
    const double lineWidth = labelLineWidth(width);
    double height = 0;
    layout.beginLayout();
    // createLine returns an invalid line once all the text is placed; each line sits directly
    // below the previous one, and the returned height is the sum of the line heights.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace plakio::qt
