#pragma once
// What the encoder and the decoder of keyed archives must agree on beyond the public types; not for
// anyone else.
#include <cstdint>

namespace plakio::archive::format {

// AppKit's colour spaces, as "NSColorSpace" numbers them.
enum ColorSpace : std::int64_t {
    kCalibratedRGB = 1,
    kDeviceRGB = 2,
    kCalibratedWhite = 3,
    kDeviceWhite = 4,
    kDeviceCMYK = 5,
    kNamed = 6,
};

} // namespace plakio::archive::format
