#pragma once
// The layers panel's sizes and colours by device class: a side sheet at the screen's right edge below
// the title bar, as wide as a tablet's rows need and never wider than a phone's screen leaves room for,
// with rows of a preview cell, the layer's name and the eye.
#include "platform/color.h"
#include "platform/device.h"
#include "platform/geometry.h"

#include <cstddef>

namespace plakio::editor {

struct LayersPanelMetrics {
    double width = 0;
    double rowHeight = 0;
    Size previewSize;
    Size eyeSize;
    double nameFontSize = 0;
    // The bar with the edit and add buttons, at the bottom of the rows; the header with the title and
    // the close button, at the top.
    double barHeight = 0;
    double headerHeight = 0;
};

LayersPanelMetrics layersPanelMetrics(const DeviceInfo& device, Size screen);
// The sheet's frame in a screen of `screen` points whose title bar is `top` points high.
Rect layersPanelFrame(const DeviceInfo& device, Size screen, double top);

// Where a row dragged `offset` points down (negative: up) from its own row `from` lands, among `count`
// rows of `rowHeight`: the row under the dragged row's middle, within the list.
std::size_t dropRowForDrag(std::size_t from, double offset, double rowHeight, std::size_t count);

// The panel's title.
inline constexpr const char* kLayersPanelTitle = "Layers";

// The line along the sheet's left edge and the bar's top edge: "#cacaca" at 0.8.
Color layersPanelBorderColor();
// A row's ground (grey 0.45 at 0.4) and its 1-point border (grey).
Color layerRowColor();
Color layerRowBorderColor();
// The layer's name: green on tablets, black on phones.
Color layerNameColor(const DeviceInfo& device);

} // namespace plakio::editor
