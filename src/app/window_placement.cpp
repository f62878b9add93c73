/*
 * Decides the desktop window's opening frame. startingWindowGeometry tries the stored frame and
 * maximised flag first, and otherwise sizes a first-start frame from the named devices on the
 * primary screen's available area. A stored frame must have finite numbers, meet the minimum size
 * and show a grabbable strip of its top edge on some screen. One larger than that screen is shrunk
 * and clamped onto it. storeWindowGeometry writes the same two keys the reader uses.
 */
#include "app/window_placement.h"

#include "app/settings_keys.h"
#include "app/window_class.h"
#include "platform/device.h"

#include <algorithm>
#include <cmath>

namespace plakio {

namespace {

bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

bool usable(const Rect& area) {
    return finite(area) && !area.isEmpty();
}

Rect centredIn(const Rect& area, Size size) {
    return Rect::make(std::round(area.origin.x + (area.size.width - size.width) / 2),
                      std::round(area.origin.y + (area.size.height - size.height) / 2), size.width,
                      size.height);
}

// How much of the frame's top edge (where the title bar is grabbed) lies on the area: the width of the
// overlap, or 0 when the band along the top is not wholly on it from top to bottom.
double reachableWidth(const Rect& frame, const Rect& area) {
    const double top = frame.minY();
    // The strip kReachableWindowPart.height deep below the top edge must lie vertically inside the
    // area. For example, in an area spanning y 0 to 1000, a frame whose top is at 960 fails,
    // because 960 + 48 is beyond 1000.
    if (top < area.minY() || top + kReachableWindowPart.height > area.maxY()) return 0;
    return std::max(0.0, std::min(frame.maxX(), area.maxX()) - std::max(frame.minX(), area.minX()));
}

} // namespace

Rect firstStartWindowFrame(const Rect& available) {
    // With no usable area, the window opens at the origin at the front named device's screen size.
    if (!usable(available)) return Rect{{0, 0}, namedDevices().front().info.screenSize};
    const Size room{std::floor(available.size.width * kFirstStartScreenShare),
                    std::floor(available.size.height * kFirstStartScreenShare)};
    const bool landscape = available.size.width >= available.size.height;
    std::optional<Size> best;
    for (const NamedDevice& d : namedDevices()) {
        const double shortSide = std::min(d.info.screenSize.width, d.info.screenSize.height);
        const double longSide = std::max(d.info.screenSize.width, d.info.screenSize.height);
        // The device is turned to match the screen, so a landscape screen gets the device's long
        // side as its width.
        const Size held = landscape ? Size{longSide, shortSide} : Size{shortSide, longSide};
        if (held.width > room.width || held.height > room.height) continue;
        if (held.width < kMinimumWindowSize.width || held.height < kMinimumWindowSize.height) continue;
        // Example: an area of 1920 x 1080 gives a room of 1632 x 918. A 768 x 1024 device is held
        // as 1024 x 768, fits, and is chosen unless a larger device also fits.
        if (!best || held.width * held.height > best->width * best->height) best = held;
    }
    // When no device fits, the room itself is used, raised to the minimum size, so on a tiny area
    // the window can exceed 85 % or even the area.
    const Size size = best ? *best
                           : Size{std::max(room.width, kMinimumWindowSize.width),
                                  std::max(room.height, kMinimumWindowSize.height)};
    return centredIn(available, size);
}

std::optional<WindowGeometry> storedWindowGeometry(const SettingsStore& settings,
                                                   const std::vector<Rect>& availableAreas) {
    const auto text = settings.stringForKey(keys::WindowGeometry);
    if (!text) return std::nullopt;
    const auto read = rectFromString(*text);
    if (!read || !finite(*read)) return std::nullopt;
    Rect frame = *read;
    if (frame.size.width < kMinimumWindowSize.width || frame.size.height < kMinimumWindowSize.height)
        return std::nullopt;
    // The screen that shows most of the window's top edge is the one it is on.
    const Rect* home = nullptr;
    // Because reach starts at 0, only an area with some overlap can become home. Equal reaches
    // keep the earlier area, which is the primary screen first.
    double reach = 0;
    for (const Rect& area : availableAreas) {
        if (!usable(area)) continue;
        const double r = reachableWidth(frame, area);
        if (r > reach) {
            reach = r;
            home = &area;
        }
    }
    // At least 120 points of the top edge must lie on the home area.
    if (!home || reach < std::min(kReachableWindowPart.width, frame.size.width)) return std::nullopt;
    // A window larger than its screen (the screen's resolution went down) is brought back onto it whole.
    if (frame.size.width > home->size.width || frame.size.height > home->size.height) {
        frame.size = {std::max(kMinimumWindowSize.width, std::min(frame.size.width, home->size.width)),
                      std::max(kMinimumWindowSize.height, std::min(frame.size.height, home->size.height))};
        // The origin is clamped after the size is set. The inner max keeps clamp's upper bound no
        // lower than its lower bound, so an area smaller than the minimum window puts the frame at
        // the area's top left.
        frame.origin = {
            std::clamp(frame.origin.x, home->minX(), std::max(home->minX(), home->maxX() - frame.size.width)),
            std::clamp(frame.origin.y, home->minY(),
                       std::max(home->minY(), home->maxY() - frame.size.height))};
    }
    return WindowGeometry{frame, settings.boolForKey(keys::WindowMaximized)};
}

WindowGeometry startingWindowGeometry(const SettingsStore& settings,
                                      const std::vector<Rect>& availableAreas) {
    if (auto stored = storedWindowGeometry(settings, availableAreas)) return *stored;
    // With no screens, the empty Rect is unusable, so firstStartWindowFrame falls back to the
    // front device's size.
    const Rect primary = availableAreas.empty() ? Rect{} : availableAreas.front();
    return {firstStartWindowFrame(primary), false};
}

void storeWindowGeometry(SettingsStore& settings, const WindowGeometry& geometry) {
    // The frame is stored as text via toString, the form that rectFromString parses back.
    settings.setString(keys::WindowGeometry, toString(geometry.frame));
    settings.setBool(keys::WindowMaximized, geometry.maximized);
}

} // namespace plakio
