// plakio: the Qt Quick application.
#include "application.h"
#include "quick_action_server.h"

#include "app/quick_action_types.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

Q_IMPORT_QML_PLUGIN(PlakioPlugin)

namespace {

// Qt's own options (and their values), which QGuiApplication takes out of the arguments itself.
QStringList withoutQtOptions(const QStringList& arguments) {
    static const QStringList withValue{
        QStringLiteral("-platform"), QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
        QStringLiteral("-plugin"),   QStringLiteral("-qwindowgeometry"),    QStringLiteral("-qwindowtitle"),
        QStringLiteral("-qwindowicon"), QStringLiteral("-display"),         QStringLiteral("-geometry"),
        QStringLiteral("-style"),    QStringLiteral("-stylesheet"),         QStringLiteral("-session"),
        QStringLiteral("-name"),     QStringLiteral("-title"),
    };
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool single = a.startsWith(QLatin1Char('-')) && !a.startsWith(QLatin1String("--")) && a != QLatin1String("-h");
        if (i > 0 && single) {
            if (withValue.contains(a)) ++i;
            continue;
        }
        kept << a;
    }
    return kept;
}

bool hasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

enum class HandOver { Taken, Refused, NoApplication };

// Hands the quick action, the pictures, or (with neither) the wish to see the window, to the Plakio
// running on the same data. Nobody answering the first message means there is none.
HandOver handOver(const plakio::ui::LaunchOptions& options) {
    using plakio::ui::QuickActionServer;
    const QString server = plakio::ui::quickActionServerName(plakio::ui::locationsForOptions(options));
    std::vector<std::pair<QByteArray, QString>> messages;
    if (options.quickAction) {
        const QString type = QString::fromStdString(*options.quickAction);
        messages.emplace_back(QuickActionServer::message(type), QStringLiteral("the quick action ") + type);
    }
    for (const std::filesystem::path& file : options.files) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(file.string()));
        messages.emplace_back(QuickActionServer::openMessage(path), path);
    }
    if (messages.empty()) messages.emplace_back(QuickActionServer::raiseMessage(), QString());
    bool refused = false;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        switch (QuickActionServer::forwardMessage(server, messages[i].first)) {
        case QuickActionServer::Forwarded::Taken:
            break;
        case QuickActionServer::Forwarded::Refused:
            // The running window has said why (a picture it cannot open); the terminal hears it too.
            std::fprintf(stderr, "plakio: the running Plakio did not take %s\n", qPrintable(messages[i].second));
            refused = true;
            break;
        case QuickActionServer::Forwarded::NoApplication:
            if (i == 0) return HandOver::NoApplication;
            std::fprintf(stderr, "plakio: the running Plakio stopped answering before %s\n",
                         qPrintable(messages[i].second));
            refused = true;
            break;
        }
    }
    return refused ? HandOver::Refused : HandOver::Taken;
}

} // namespace

int main(int argc, char** argv) {
    using namespace plakio::ui;

    // Some options act before Qt starts: help needs no display, and the scale decides how Qt draws.
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const QString program = QStringLiteral("plakio");
    const LaunchOptionsResult early = parseLaunchOptions(withoutQtOptions(raw));
    if (early.options.help) {
        std::fputs(qPrintable(launchUsage(program)), stdout);
        return 0;
    }
    if (!early.error.isEmpty()) {
        std::fprintf(stderr, "plakio: %s\n\n%s", qPrintable(early.error), qPrintable(launchUsage(program)));
        return 2;
    }
    if (early.options.common.scale && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", QByteArray::number(*early.options.common.scale));
    if (!hasDisplay()) {
        // The demo and a screenshot draw offscreen as well as anywhere.
        if (!early.options.demo && !early.options.screenshot) {
            std::fprintf(stderr,
                         "plakio: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                         "Run `plakio --demo` to draw the screens offscreen and save screenshots, or\n"
                         "start it from a desktop session.\n");
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Plakio"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Plakio"));
    // The window belongs to the installed desktop file (its name and icon in the desktop's task list).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(plakio::kApplicationId));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.plakio.Plakio.svg")));

    // Qt has taken its own options out; what is left must be ours.
    const LaunchOptionsResult parsed = parseLaunchOptions(QGuiApplication::arguments());
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "plakio: %s\n\n%s", qPrintable(parsed.error), qPrintable(launchUsage(program)));
        return 2;
    }

    // A Plakio already running on the same data takes whatever this start was asked to do, and this start
    // ends. (The demo and a screenshot are runs of their own.)
    if (!parsed.options.demo && !parsed.options.screenshot) {
        switch (handOver(parsed.options)) {
        case HandOver::Taken:
            return 0;
        case HandOver::Refused:
            return 2;
        case HandOver::NoApplication:
            break;
        }
    }
    Application plakio(parsed.options);
    if (!plakio.start()) return 1;
    if (parsed.options.quickAction) plakio.performQuickAction(QString::fromStdString(*parsed.options.quickAction));
    for (const std::filesystem::path& file : parsed.options.files)
        plakio.openPicture(QFile::decodeName(QByteArray::fromStdString(file.string())));
    if (parsed.options.screenshot) {
        plakio.saveScreenshotWhenSettled(*parsed.options.screenshot, [](int status) { QCoreApplication::exit(status); });
    } else if (parsed.options.demo) {
        plakio.runDemo(parsed.options.screenshotDir.value_or(std::filesystem::path("screenshots")),
                       [](int status) { QCoreApplication::exit(status); });
    }
    return QGuiApplication::exec();
}
