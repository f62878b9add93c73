/*
 * Sizes the layers panel by device class and places it on the screen. The pad idiom gets one set
 * of sizes and every other idiom gets the phone set. Either width is then capped by the screen,
 * and layersPanelFrame builds on those metrics, so the frame always uses the capped width.
 */
#include "editor/layers_panel_layout.h"

#include <algorithm>
#include <cmath>

namespace plakio::editor {

namespace {

bool tabletRows(const DeviceInfo& device) {
    return device.idiom == Idiom::Pad;
}

} // namespace

LayersPanelMetrics layersPanelMetrics(const DeviceInfo& device, Size screen) {
    LayersPanelMetrics m;
    if (tabletRows(device)) {
        m.width = 380;
        m.previewSize = {161, 109};
        m.rowHeight = 129;
        m.eyeSize = {44, 44};
        m.nameFontSize = 20;
        m.barHeight = 56;
        m.headerHeight = 52;
    } else {
        m.width = 300;
        m.previewSize = {59, 91};
        m.rowHeight = 101;
        m.eyeSize = {40, 40};
        m.nameFontSize = 16;
        m.barHeight = 50;
        m.headerHeight = 46;
    }
    // A narrow screen keeps a strip of the editor in sight beside the sheet.
    m.width = std::max(0.0, std::min(m.width, screen.width - 48));
    return m;
}

Rect layersPanelFrame(const DeviceInfo& device, Size screen, double top) {
    const LayersPanelMetrics m = layersPanelMetrics(device, screen);
    // Clamping `top` keeps the height non-negative: a top of 900 on an 800-high screen gives a
    // zero-height frame at the bottom.
    const double y = std::clamp(top, 0.0, screen.height);
    return Rect::make(screen.width - m.width, y, m.width, screen.height - y);
}

std::size_t dropRowForDrag(std::size_t from, double offset, double rowHeight, std::size_t count) {
    if (count == 0) return 0;
    const double last = static_cast<double>(count - 1);
    // A zero, negative or NaN row height, or an infinite or NaN offset, leaves the row where it
    // was, kept inside the list.
    if (!(rowHeight > 0) || !std::isfinite(offset)) return std::min(from, count - 1);
    // Example: from 2, offset −150, rowHeight 101 gives 2 − 1.485 = 0.515, which rounds to row 1.
    const double row = std::round(static_cast<double>(from) + offset / rowHeight);
    return static_cast<std::size_t>(std::clamp(row, 0.0, last));
}

Color layersPanelBorderColor() {
    return colorFromHex("#cacaca", 0.8);
}

Color layerRowColor() {
    return Color::rgb(0.45, 0.45, 0.45, 0.4);
}

Color layerRowBorderColor() {
    return Color::rgb(0.5, 0.5, 0.5, 1);
}

Color layerNameColor(const DeviceInfo& device) {
    return tabletRows(device) ? Color::rgb(0.15, 0.55, 0.3, 1) : Color::rgb(0, 0, 0, 1);
}

} // namespace plakio::editor
