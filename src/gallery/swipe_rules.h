#pragma once
// When a pointer's movement over a gallery item counts as a horizontal swipe. The screen feeds in what
// its toolkit reports (a finger or a mouse dragged, a touchpad's two fingers scrolling sideways, a tilted
// wheel) and acts on the answer; the gallery decides what a swipe on an item does.
#include <optional>

namespace plakio::gallery {

enum class HorizontalSwipe { Left, Right };

// A press let go within this many points of where it began is a tap, not a drag.
inline constexpr double kTapAllowance = 10;
bool isTap(double dx, double dy);

// A movement this far along and mostly sideways is the item's: the list, which only scrolls up and down,
// may no longer take it away when it drifts a few points off the horizontal.
inline constexpr double kSidewaysClaim = 8;
bool claimsSideways(double dx, double dy);

// A wheel event in points: a touchpad reports points; a wheel reports eighths of a degree, a point each.
struct WheelPoints {
    double dx = 0;
    double dy = 0;
};
WheelPoints wheelPoints(double pixelDx, double pixelDy, double angleDx, double angleDy);
// Sideways scrolling is the item's (a swipe); the rest goes on to the list.
bool wheelIsSideways(const WheelPoints& points);

struct DragSwipeRule {
    // Points along the swipe.
    double minimumDistance = 50;
    // Sideways movement allowed per point along the swipe.
    double maximumSlope = 0.6;
    // Points per second, on average: a quick flick.
    double minimumSpeed = 200;
    // A slow drag this long counts as well: a mouse user drags deliberately.
    double deliberateDistance = 120;
};

// A finished drag of (dx, dy) points over `seconds`: a swipe, or nothing when it was too short, too
// slanted, or too slow for its length.
std::optional<HorizontalSwipe> swipeForDrag(double dx, double dy, double seconds, const DragSwipeRule& rule = {});

// Sideways scrolling adds up to one swipe per gesture: the deltas of one burst of events are summed, and
// once they pass the distance the swipe is reported and the rest of the burst is ignored. A pause longer
// than `burstGap` starts a new gesture. Deltas are in points, signed as the toolkit reports content
// following the fingers: negative x is a swipe to the left.
class ScrollSwipe {
  public:
    static constexpr double kDistance = 80;
    static constexpr double kBurstGap = 0.35;
    // Horizontal must outweigh vertical by this much, or it is the list scrolling.
    static constexpr double kDominance = 2;

    // One scroll event at `time` seconds (any clock, increasing).
    std::optional<HorizontalSwipe> scroll(double dx, double dy, double time);

  private:
    double sumX_ = 0;
    double sumY_ = 0;
    std::optional<double> lastTime_;
    bool fired_ = false;
};

} // namespace plakio::gallery
