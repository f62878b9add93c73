#pragma once
// Where the desktop window opens: on the first start a size that fits the screen, later the size,
// position and maximised state it had when the application last closed, kept with the settings. A stored
// geometry that is damaged or lies off every screen (a monitor was unplugged) is not used.
#include "platform/geometry.h"
#include "platform/settings.h"

#include <optional>
#include <vector>

namespace plakio {

struct WindowGeometry {
    // The window's frame when it is neither maximised nor full screen, in desktop points.
    Rect frame;
    bool maximized = false;
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// At most this share of the screen's available area, each way, on the first start.
inline constexpr double kFirstStartScreenShare = 0.85;
// How much of a restored window's frame must lie on one screen for the user to reach it.
inline constexpr Size kReachableWindowPart{120, 48};

// The first start's frame on a screen whose available area is `available`: the largest named device's
// screen, held the way the screen is, that fits into 85 % of the area and is no smaller than the
// smallest window; when none fits, 85 % of the area itself. Centred in the area.
Rect firstStartWindowFrame(const Rect& available);

// The stored geometry, when there is one that makes sense on these screens (available areas, the primary
// screen first): readable, of a size between the smallest window and the largest screen, and with enough
// of it on one screen to be grabbed. A frame larger than the screen it is on is shrunk to fit it.
std::optional<WindowGeometry> storedWindowGeometry(const SettingsStore& settings,
                                                   const std::vector<Rect>& availableAreas);
// The stored geometry, else the first start's frame on the primary screen, not maximised.
WindowGeometry startingWindowGeometry(const SettingsStore& settings, const std::vector<Rect>& availableAreas);
// Keeps the geometry in the settings (flushed with them).
void storeWindowGeometry(SettingsStore& settings, const WindowGeometry& geometry);

} // namespace plakio
