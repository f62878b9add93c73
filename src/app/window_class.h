#pragma once
// Which device class a desktop window stands for. The screens keep the sizes, images and rules of the
// device classes; on a desktop the window, not a device, decides which class is in force.
#include "platform/device.h"
#include "platform/geometry.h"

namespace plakio {

// The smallest window the screens are laid out for (the narrowest phone's width, a little less than its
// height); a window may not be made smaller.
inline constexpr Size kMinimumWindowSize{320, 480};

// The largest named device (by screen area) whose screen fits inside a window of `window` points, either
// way up: tablets are held in landscape on a desk as often as not. A window too small for any device
// stands for the smallest one.
const NamedDevice& namedDeviceForWindow(Size window);

// The device to behave as in a window of `window` points: the class of `namedDeviceForWindow`, with the
// scale and the camera of `current` kept. The scale never changes with the window: an open canvas is
// measured in points at that scale, and its saved pictures must keep their pixel size.
DeviceInfo deviceForWindow(Size window, const DeviceInfo& current);

} // namespace plakio
