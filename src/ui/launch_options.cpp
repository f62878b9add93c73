/*
 * Turns the command line into LaunchOptions. The shared options are parsed first, then their
 * leftovers are read as this application's flags and picture files, stopping at the first error
 * with a message. The file also builds the usage text from the named devices and quick-action
 * types. It derives the device and data locations from the parsed options, with "phone" as the
 * device when none is named.
 */
#include "launch_options.h"

#include "app/quick_action_types.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <string>
#include <system_error>
#include <vector>

namespace plakio::ui {

namespace {

// deviceForOptions and deviceNameForOptions both fall back to this name when no device was given.
constexpr const char* kDefaultDevice = "phone";

// Every quick-action type, comma-separated, for the usage text and the --quick-action error.
QString quickActionTypes() {
    QStringList types;
    for (const QuickAction action : kQuickActions)
        types << QString::fromStdString(quickActionType(action));
    return types.join(QStringLiteral(", "));
}

QString deviceNames() {
    QStringList names;
    for (const auto& d : namedDevices())
        names << QString::fromStdString(d.name);
    return names.join(QStringLiteral(", "));
}

// A file as the desktop hands it over: a path, or a "file:" address of one; made absolute, since the
// running application that may open it works in another folder.
std::filesystem::path pictureArgument(const std::string& argument) {
    const QString text = QString::fromStdString(argument);
    QString path = text;
    // Only a "file:" address naming a local file becomes a path; any other text is kept and made
    // absolute against the current folder.
    if (text.startsWith(QLatin1String("file:"))) {
        const QUrl url(text);
        if (url.isLocalFile()) path = url.toLocalFile();
    }
    return std::filesystem::path(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
}

} // namespace

LaunchOptionsResult parseLaunchOptions(const QStringList& arguments) {
    LaunchOptionsResult result;
    LaunchOptions& o = result.options;
    std::vector<std::string> args;
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    o.common = qt::parseCommonOptions(args);
    // A failure of the shared parser ends the parse with its own message, before any leftover is
    // read.
    if (!o.common.ok()) {
        result.error = QString::fromStdString(o.common.error);
        return result;
    }
    // What the shared options left over: ours, as "--name value" or "--name=value".
    const std::vector<std::string>& rest = o.common.remaining;
    // Starts at 1, so the first leftover argument is never read as an option or a file.
    for (size_t i = 1; i < rest.size(); ++i) {
        std::string name = rest[i];
        std::optional<std::string> value;
        // Only an argument starting with "--" is split at its first '=': "--screenshot=a.png"
        // gives name "--screenshot" and value "a.png". "-h=x" stays whole and is unknown; a value
        // given to --demo or --help is ignored.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--demo") {
            o.demo = true;
        } else if (name == "--screenshot-dir") {
            // A value after '=' wins. Otherwise the next argument is taken as the value, even one
            // starting with a dash, and i moves past it. A missing or empty value, as in
            // "--screenshot-dir=", is an error.
            if (!value && i + 1 < rest.size()) value = rest[++i];
            if (!value || value->empty()) {
                result.error = QStringLiteral("--screenshot-dir needs a directory");
                return result;
            }
            o.screenshotDir = std::filesystem::path(*value);
        } else if (name == "--print-to-pdf") {
            if (!value && i + 1 < rest.size()) value = rest[++i];
            if (!value || value->empty()) {
                result.error = QStringLiteral("--print-to-pdf needs a file");
                return result;
            }
            o.printToPdf = std::filesystem::path(*value);
        } else if (name == "--screenshot") {
            if (!value && i + 1 < rest.size()) value = rest[++i];
            if (!value || value->empty()) {
                result.error = QStringLiteral("--screenshot needs a file");
                return result;
            }
            o.screenshot = std::filesystem::path(*value);
        } else if (name == "--quick-action") {
            if (!value && i + 1 < rest.size()) value = rest[++i];
            // The value must name a known type; a missing value shows as "" in the message.
            if (!value || !quickActionForType(*value)) {
                result.error = QStringLiteral("--quick-action needs one of %1; \"%2\" is not one")
                                   .arg(quickActionTypes(), QString::fromStdString(value.value_or("")));
                return result;
            }
            o.quickAction = *value;
        } else if (name == "--" || (!name.empty() && name[0] != '-')) {
            // A picture; after "--" every argument is one, even one whose name starts with a dash.
            const size_t first = name == "--" ? i + 1 : i;
            // After "--" the range runs to the end; otherwise it is just this argument. For [prog,
            // a.png, --, -b.png], a.png covers index 1, then "--" covers index 3.
            const size_t last = name == "--" ? rest.size() : i + 1;
            for (size_t f = first; f < last; ++f) {
                const std::filesystem::path file = pictureArgument(rest[f]);
                std::error_code ec;
                // A missing file, or one whose existence can't be checked, fails the whole parse,
                // quoting the argument as typed.
                if (!std::filesystem::exists(file, ec)) {
                    result.error = QStringLiteral("no such file: %1").arg(QString::fromStdString(rest[f]));
                    return result;
                }
                o.files.push_back(file);
            }
            // The loop's ++i then resumes after the range; after "--" that ends the loop.
            i = last - 1;
        } else {
            // Any other dash argument, "-" alone included, is unknown; the message quotes it with
            // any "=value".
            result.error = QStringLiteral("unknown option %1").arg(QString::fromStdString(rest[i]));
            return result;
        }
    }
    return result;
}

QString launchUsage(const QString& program) {
    return QStringLiteral(
               "Usage: %1 [options] [FILE...]\n"
               "Plakio: make ad banners, brand posters and logos.\n\n"
               "  --device NAME          imitate a device, its screens scaled to fit the window:\n"
               "                         %2\n"
               "                         (default: the window's size decides, as it is resized)\n"
               "  --scale N              pixels per point, 1 to 4 (default: the screen's, or the\n"
               "                         named device's)\n"
               "  --data-dir DIR         keep projects, settings and pictures under DIR\n"
               "                         (also PLAKIO_DATA_DIR)\n"
               "  --demo                 show the gallery, save screenshots and quit\n"
               "  --screenshot-dir DIR   where --demo saves its screenshots (default: screenshots)\n"
               "  --print-to-pdf FILE    print into this PDF file instead of to a printer\n"
               "  --screenshot FILE      save the gallery into FILE (PNG) once it is shown, and quit\n"
               "  --quick-action TYPE    start a new project of an ad format, in the Plakio already\n"
               "                         running if there is one: %3\n"
               "  --help                 show this text\n"
               "  FILE...                open each picture (PNG or JPEG) as a new project, in the\n"
               "                         Plakio already running if there is one\n")
        .arg(program, deviceNames(), quickActionTypes());
}

DeviceInfo deviceForOptions(const LaunchOptions& options) {
    return qt::qtDeviceInfo(options.common.device.value_or(kDefaultDevice), options.common.scale);
}

QString deviceNameForOptions(const LaunchOptions& options) {
    return QString::fromStdString(options.common.device.value_or(kDefaultDevice));
}

DataLocations locationsForOptions(const LaunchOptions& options) { return qt::dataLocations(options.common); }

} // namespace plakio::ui
