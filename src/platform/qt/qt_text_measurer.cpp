#include "platform/qt/qt_text_measurer.h"

#include "platform/content_limits.h"
#include "platform/qt/qt_fonts.h"

#include <QImage>
#include <QTextLayout>

#include <algorithm>

namespace plakio::qt {

Size QtTextMeasurer::measure(std::string_view text, const Font& font, double width) const {
    if (text.empty()) return {0, 0};
    static const QImage pointDevice = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        img.setDotsPerMeterX(2835);
        img.setDotsPerMeterY(2835);
        return img;
    }();
    const std::string bounded = limits::truncatedUtf8(std::string(text), limits::kMaxLabelTextBytes);
    const Font sized{font.name,
                     limits::clamped(font.pointSize, limits::kMinFontSize, limits::kMaxFontSize, 17)};
    QString s = QString::fromUtf8(bounded.data(), static_cast<qsizetype>(bounded.size()));
    s.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    s.replace(QLatin1Char('\r'), QChar::LineSeparator);

    QTextLayout layout(s, qtFont(sized), const_cast<QImage*>(&pointDevice));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    const double lineWidth = limits::clamped(width, 1, 1e6, 1);
    double height = 0;
    double widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, height};
}

} // namespace plakio::qt
