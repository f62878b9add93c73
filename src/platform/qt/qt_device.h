#pragma once
// The command-line options every Plakio program shares, and the device the app behaves as.
#include "platform/device.h"
#include "platform/paths.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QScreen;

namespace plakio::qt {

struct CommonOptions {
    std::optional<std::string> device;            // --device NAME (one of namedDevices())
    std::optional<double> scale;                  // --scale N
    std::optional<std::filesystem::path> dataDir; // --data-dir DIR
    std::vector<std::string> remaining;           // everything else, program name first, in order
    std::string error;                            // empty when the options made sense
    bool ok() const { return error.empty(); }
};

// Reads "--device NAME", "--scale N" and "--data-dir DIR" (also in the "--name=value" form); other
// arguments pass through untouched in `remaining`.
CommonOptions parseCommonOptions(const std::vector<std::string>& args);
CommonOptions parseCommonOptions(int argc, const char* const* argv);

// The named device, else the screen (portrait, in points; pads from 768 points on the short side),
// with `--scale` replacing the scale. Without a screen, the first named device stands in. The camera
// is there when this computer has one (a video device), whichever device is named.
DeviceInfo qtDeviceInfo(const CommonOptions& options, const QScreen* screen = nullptr);
DeviceInfo qtDeviceInfo(const std::optional<std::string>& deviceName, std::optional<double> scale,
                        const QScreen* screen = nullptr);

// Where the data lives: --data-dir, else PLAKIO_DATA_DIR, else the desktop's usual places.
DataLocations dataLocations(const CommonOptions& options);

} // namespace plakio::qt
