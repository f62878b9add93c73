/*
 * Converts between points on the colour map and colours through HSV. colorMapColorAt turns x into
 * either a grey or a hue, and y into a colour running from white through the full hue to black.
 * colorMapMarkerFor converts a colour to HSV and places it back on the same layout.
 */
#include "editor/color_map.h"

#include <algorithm>
#include <cmath>

namespace plakio::editor {

namespace {

struct Hsv {
    // Hue is a fraction of the circle, not degrees.
    double hue = 0; // 0 ≤ hue < 1
    double saturation = 0;
    double value = 0;
};

Color fromHsv(double h, double s, double v) {
    // A negative hue becomes 0, the hue wraps into [0, 1), and it is scaled to six sectors.
    // Example: h = 0.5, s = 1, v = 1 gives sector 3, f = 0, which returns (p, q, v) = (0, 1, 1),
    // cyan.
    const double sector = std::fmod(std::max(0.0, h), 1.0) * 6;
    const int i = static_cast<int>(std::floor(sector));
    const double f = sector - i;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return Color::rgb(v, t, p);
    case 1: return Color::rgb(q, v, p);
    case 2: return Color::rgb(p, v, t);
    case 3: return Color::rgb(p, q, v);
    case 4: return Color::rgb(t, p, v);
    // Sector 5 lands here.
    default: return Color::rgb(v, p, q);
    }
}

Hsv toHsv(const Color& c) {
    const double r = c.red(), g = c.green(), b = c.blue();
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsv out;
    out.value = high;
    const double range = high - low;
    // Black and greys keep hue and saturation 0.
    if (high <= 0 || range <= 0) return out;
    out.saturation = range / high;
    double h = 0;
    if (high == r)
        h = (g - b) / range;
    else if (high == g)
        h = 2 + (b - r) / range;
    else
        h = 4 + (r - g) / range;
    h /= 6;
    // Raw hues from the red sector can be negative (when blue exceeds green) and wrap by adding 1.
    out.hue = h < 0 ? h + 1 : h;
    return out;
}

} // namespace

Color colorMapColorAt(const ColorMapGeometry& map, Point point) {
    // A height of at least 1 avoids dividing by zero.
    const double height = std::max(1.0, map.size.height);
    const double y = std::clamp(point.y, 0.0, height) / height;
    // Left of the gap's middle, y alone picks the grey: 0 gives white and 1 gives black.
    if (point.x < map.hueBandLeft() - ColorMapGeometry::kGap / 2) return Color::rgb(1 - y, 1 - y, 1 - y);
    const double bandWidth = std::max(1.0, map.size.width - map.hueBandLeft());
    // The hue is capped below 1, so the right edge does not wrap back to the red at the left.
    const double hue = std::clamp((point.x - map.hueBandLeft()) / bandWidth, 0.0, 0.999);
    // Example: y = 0.25 gives saturation 0.5 at value 1; y = 0.75 gives saturation 1 at value 0.5.
    return y <= 0.5 ? fromHsv(hue, y * 2, 1) : fromHsv(hue, 1, 1 - (y - 0.5) * 2);
}

Point colorMapMarkerFor(const ColorMapGeometry& map, const Color& color) {
    const Hsv c = toHsv(color);
    const double height = map.size.height;
    // Near-greys sit at the middle of the grey strip, darker ones lower.
    if (c.saturation < 0.02) return {ColorMapGeometry::kGreyStripWidth / 2, (1 - c.value) * height};
    const double x = map.hueBandLeft() + c.hue * (map.size.width - map.hueBandLeft());
    // Example: value 0.5 gives y = 0.75 × height. Full value places the colour in the upper half
    // by saturation.
    const double y = c.value < 0.999 ? height / 2 + (1 - c.value) * height / 2 : c.saturation * height / 2;
    return {x, y};
}

} // namespace plakio::editor
