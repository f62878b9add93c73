/*
 * Parses the command-line options the programs share and builds the DeviceInfo the app behaves as.
 * parseCommonOptions takes out --device, --scale and --data-dir, checks each value and passes
 * every other argument through in order; only the first error is kept, and parsing goes on after
 * it. qtDeviceInfo takes a named device, else measures the given or primary screen, else falls
 * back to the first named device. It then sets the camera from /dev and applies any scale
 * override.
 */
#include "platform/qt/qt_device.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace plakio::qt {

namespace {

std::optional<double> parseScale(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars must consume the whole text, so "2x", an empty string, NaN and infinities fail,
    // as do values outside 1 to 4: "1.5" gives 1.5 and "5" gives nothing.
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 1 || value > 4)
        return std::nullopt;
    return value;
}

// The known names, comma-separated, for the unknown-device message.
std::string deviceNames() {
    std::string names;
    for (const auto& d : namedDevices())
        names += (names.empty() ? "" : ", ") + d.name;
    return names;
}

bool camerasPresent() {
    // Any entry whose name starts with "video" counts; QDir::System is needed because device nodes
    // are not regular files.
    return !QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty();
}

} // namespace

CommonOptions parseCommonOptions(const std::vector<std::string>& args) {
    CommonOptions out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg, value;
        bool inlineValue = false;
        // Only arguments starting with "--" are split at the first '=', so "--scale=2" gives the
        // name "--scale" and the value "2".
        if (arg.rfind("--", 0) == 0) {
            if (const size_t eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        // Index 0 is the program name and always passes through, even when it looks like an
        // option.
        if (i == 0 || (name != "--device" && name != "--scale" && name != "--data-dir")) {
            out.remaining.push_back(arg);
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                // A trailing option without a value only records an error; the loop then ends.
                if (out.error.empty()) out.error = name + " needs a value";
                continue;
            }
            // The next argument is taken as the value even if it starts with "--": in "--scale
            // --device", "--device" becomes the scale and fails.
            value = args[++i];
        }
        if (name == "--device") {
            if (deviceNamed(value))
                out.device = value;
            else if (out.error.empty())
                out.error = "unknown device \"" + value + "\" (known: " + deviceNames() + ")";
        } else if (name == "--scale") {
            if (auto s = parseScale(value))
                out.scale = s;
            else if (out.error.empty())
                out.error = "--scale takes a number from 1 to 4, not \"" + value + "\"";
        } else {
            if (!value.empty())
                out.dataDir = std::filesystem::path(value);
            else if (out.error.empty())
                out.error = "--data-dir needs a directory";
        }
    }
    return out;
}

CommonOptions parseCommonOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    return parseCommonOptions(args);
}

DeviceInfo qtDeviceInfo(const std::optional<std::string>& deviceName, std::optional<double> scale,
                        const QScreen* screen) {
    DeviceInfo info;
    // An unknown device name falls through to the screen here; only the parser reports it.
    if (auto named = deviceName ? deviceNamed(*deviceName) : std::nullopt) {
        info = *named;
    } else {
        // The primary screen is only asked for when a QGuiApplication exists; otherwise screen
        // stays null.
        if (!screen && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QSize size = screen->size();
            // Portrait order: a 1920x1080 screen gives {1080, 1920}, a Pad because 1080 is at
            // least 768.
            const double shortSide = std::min(size.width(), size.height());
            const double longSide = std::max(size.width(), size.height());
            info.screenSize = {shortSide, longSide};
            info.idiom = shortSide >= 768 ? Idiom::Pad : Idiom::Phone;
            // The pixel ratio is held to the same 1 to 4 range that --scale accepts.
            info.scale = std::clamp(screen->devicePixelRatio(), 1.0, 4.0);
            info.safeAreaBottom = 0;
        } else {
            // Relies on namedDevices() having at least one entry.
            info = namedDevices().front().info;
        }
    }
    // A device stands in for the class of screen; the camera is this computer's.
    info.hasCamera = camerasPresent();
    // --scale is applied last, so it overrides both a named device and the screen.
    if (scale) info.scale = *scale;
    return info;
}

DeviceInfo qtDeviceInfo(const CommonOptions& options, const QScreen* screen) {
    return qtDeviceInfo(options.device, options.scale, screen);
}

DataLocations dataLocations(const CommonOptions& options) {
    return DataLocations::resolve(options.dataDir);
}

} // namespace plakio::qt
