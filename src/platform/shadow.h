#pragma once
// The one shadow type of a label, for both of its shadows: the text's (an attribute of the text run, kept
// in the label state's "labelTextShadow") and the layer's (drawn behind the whole view, kept in the label
// state's shadow keys). Every view can carry a layer shadow; logos and photos use it too.
#include "platform/color.h"
#include "platform/geometry.h"

#include <optional>

namespace plakio {

struct Shadow {
    // Points, in the view's own coordinates.
    Size offset;
    // How soft the shadow is, in points, measured as each use's saved form measures it, so that files keep
    // their meaning: for a layer's shadow it is one standard deviation of the Gaussian blur; for a text's
    // shadow it covers about two (the renderer halves it).
    double blurRadius = 0;
    // Absent only on a text's shadow saved without one, which is drawn black at one third opacity. A
    // layer's shadow always has one.
    std::optional<Color> color;
    // Multiplies the colour's alpha on a layer's shadow (0, the default there, draws nothing). A text's
    // shadow keeps its opacity in its colour, and this stays 1 there.
    double opacity = 1;

    // A view's layer shadow before anyone sets it: black, not drawn, 3 points up and blurred by 3.
    static Shadow layerDefault() { return {{0, -3}, 3, Color::rgb(0, 0, 0, 1), 0}; }

    friend bool operator==(const Shadow&, const Shadow&) = default;
};

} // namespace plakio
