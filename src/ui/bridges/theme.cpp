/*
 * Maps an alert style name to its badge colour; error and success reuse the theme's colours, and
 * unknown styles fall back to accent.
 */
#include "bridges/theme.h"

namespace plakio::ui {

QColor Theme::alertStyleColor(const QString& style) const {
    if (style == QLatin1String("warning")) return QColor(0xf3, 0x9c, 0x12);
    if (style == QLatin1String("error")) return destructive();
    if (style == QLatin1String("success")) return success();
    if (style == QLatin1String("edit")) return QColor(0xa4, 0x29, 0xff);
    return accent(); // info and plain
}

} // namespace plakio::ui
