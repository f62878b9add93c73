/*
 * Turns raw pointer deltas into swipe decisions. `swipeForDrag` judges a finished drag by
 * distance, slant and speed. `ScrollSwipe` sums a burst of scroll events and fires at most once
 * per burst. The tap, sideways-claim and wheel helpers classify single movements.
 */
#include "gallery/swipe_rules.h"

#include <cmath>

namespace plakio::gallery {

std::optional<HorizontalSwipe> swipeForDrag(double dx, double dy, double seconds, const DragSwipeRule& rule) {
    const double along = std::abs(dx);
    // Non-finite input or a drag shorter than `minimumDistance` is never a swipe.
    if (!std::isfinite(along) || !std::isfinite(dy) || along < rule.minimumDistance) return std::nullopt;
    if (std::abs(dy) > rule.maximumSlope * along) return std::nullopt;
    // With the defaults, a drag of dx -100 and dy 50 over 0.4 s gives a speed of 250, which is
    // quick, so the result is Left. Over 1 s the speed is 100 and 100 < 120, so there is no swipe.
    // A `seconds` value of zero or less is never quick.
    const bool quick = seconds > 0 && along / seconds >= rule.minimumSpeed;
    if (!quick && along < rule.deliberateDistance) return std::nullopt;
    return dx < 0 ? HorizontalSwipe::Left : HorizontalSwipe::Right;
}

std::optional<HorizontalSwipe> ScrollSwipe::scroll(double dx, double dy, double time) {
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(time)) return std::nullopt;
    // A burst restarts on the first event, after a pause longer than `kBurstGap`, or when the
    // clock goes backwards.
    if (!lastTime_ || time - *lastTime_ > kBurstGap || time < *lastTime_) {
        sumX_ = 0;
        sumY_ = 0;
        fired_ = false;
    }
    lastTime_ = time;
    if (fired_) return std::nullopt;
    sumX_ += dx;
    sumY_ += dy;
    // Sums of x -90 and y 30 fire Left, since 90 ≥ 80 and 90 ≥ 2 × 30. Later events in the burst
    // return nothing.
    if (std::abs(sumX_) < kDistance || std::abs(sumX_) < kDominance * std::abs(sumY_)) return std::nullopt;
    fired_ = true;
    return sumX_ < 0 ? HorizontalSwipe::Left : HorizontalSwipe::Right;
}

bool isTap(double dx, double dy) {
    return std::abs(dx) < kTapAllowance && std::abs(dy) < kTapAllowance;
}

bool claimsSideways(double dx, double dy) {
    // Equal sideways and vertical movement is not claimed.
    return std::abs(dx) >= kSidewaysClaim && std::abs(dx) > std::abs(dy);
}

WheelPoints wheelPoints(double pixelDx, double pixelDy, double angleDx, double angleDy) {
    constexpr double kEighthsPerPoint = 8;
    if (pixelDx != 0 || pixelDy != 0) return {pixelDx, pixelDy};
    // Pixel deltas win when present. Otherwise angle deltas are divided by 8, so 120 becomes 15
    // points.
    return {angleDx / kEighthsPerPoint, angleDy / kEighthsPerPoint};
}

bool wheelIsSideways(const WheelPoints& points) {
    return std::abs(points.dx) > std::abs(points.dy);
}

} // namespace plakio::gallery
