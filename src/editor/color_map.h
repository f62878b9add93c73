#pragma once
// The background colour panel's colour map: hue across; from white at the top through the pure hue at
// mid-height to black at the bottom; a grey strip on the left gives white, the greys and black. Where a
// point of the map lies and which colour it picks, in the map's own points.
#include "platform/color.h"
#include "platform/geometry.h"

namespace plakio::editor {

struct ColorMapGeometry {
    Size size;
    static constexpr double kGreyStripWidth = 28;
    static constexpr double kGap = 8;
    // Where the hue band starts.
    double hueBandLeft() const { return kGreyStripWidth + kGap; }
};

// The colour under `point` (clamped to the map): a press in the grey strip or in the left half of the
// gap picks a grey.
Color colorMapColorAt(const ColorMapGeometry& map, Point point);

// Where the map shows `color`'s marker: a colour with almost no saturation sits on the grey strip; a light
// colour in the upper half, by its saturation; a darker one in the lower half, by its brightness.
Point colorMapMarkerFor(const ColorMapGeometry& map, const Color& color);

} // namespace plakio::editor
