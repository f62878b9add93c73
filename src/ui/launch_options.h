#pragma once
// The command line of the application: the options every Plakio program shares (--device, --scale,
// --data-dir) plus the unattended demo run, help and the pictures to open.
#include "platform/device.h"
#include "platform/paths.h"
#include "platform/qt/qt_device.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plakio::ui {

struct LaunchOptions {
    qt::CommonOptions common;
    std::optional<std::filesystem::path> screenshotDir;
    // Printing writes this PDF file through QPrinter instead of using the system's printers: for
    // machines where no print server can run.
    std::optional<std::filesystem::path> printToPdf;
    // `--quick-action TYPE`: a new project of the action's format, in the running application when there
    // is one (this start then ends), else in this one. Only the four types are accepted.
    std::optional<std::string> quickAction;
    // `plakio FILE...`: pictures to open, each as a new project with the picture as its background, in
    // the running application when there is one. Absolute by the time they are handed on.
    std::vector<std::filesystem::path> files;
    // Saves the window into this PNG file once the gallery has come to rest, and quits: a check that an
    // installed copy starts and finds its artwork, and a picture for documentation.
    std::optional<std::filesystem::path> screenshot;
    bool demo = false;
    bool help = false;
};

struct LaunchOptionsResult {
    LaunchOptions options;
    QString error; // empty when the command line was understood
};

// Reads the arguments (the first one is the program). Unknown options, a device that does not exist
// and a scale outside 1..4 are errors.
LaunchOptionsResult parseLaunchOptions(const QStringList& arguments);
QString launchUsage(const QString& program);

// The device the window imitates: the named one, or a phone when none is named, until the window's size
// decides (see DeviceProfile). An explicit scale replaces the device's own.
DeviceInfo deviceForOptions(const LaunchOptions& options);
QString deviceNameForOptions(const LaunchOptions& options);
DataLocations locationsForOptions(const LaunchOptions& options);

} // namespace plakio::ui
