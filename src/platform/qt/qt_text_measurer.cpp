/*
 * Measures label text with the same QTextLayout setup the renderer's layoutText uses: the text cut
 * to kMaxLabelTextBytes, the font size clamped, the label text option and point device, and lines
 * laid out to `width`.
 */
#include "platform/qt/qt_text_measurer.h"

#include "platform/content_limits.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_label_layout.h"

#include <QTextLayout>

#include <algorithm>

namespace plakio::qt {

Size QtTextMeasurer::measure(std::string_view text, const Font& font, double width) const {
    // Empty text measures zero without building a font or layout.
    if (text.empty()) return {0, 0};
    const std::string bounded = limits::truncatedUtf8(std::string(text), limits::kMaxLabelTextBytes);
    const Font sized{font.name,
                     limits::clamped(font.pointSize, limits::kMinFontSize, limits::kMaxFontSize, 17)};
    QTextLayout layout(labelText(bounded), qtFont(sized), labelPointDevice());
    layout.setTextOption(labelTextOption());
    const double height = layOutLabelLines(layout, width);
    double widest = 0;
    // The width is that of the widest line, not the wrap width, so a short label comes out
    // narrower than `width`.
    for (int i = 0; i < layout.lineCount(); ++i) widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    return {widest, height};
}

} // namespace plakio::qt
