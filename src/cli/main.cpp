// plakio-cli: list, inspect and render the projects of a data directory.
#include "cli/cli.h"
#include "content/resource_lookup.h"
#include "platform/log.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"
#include "platform/qt/qt_text_measurer.h"

#include <QGuiApplication>

#include <malloc.h>

#include <optional>

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    // An export passes bands of a few megabytes from thread to thread. Kept in the heap rather than mapped
    // afresh for each, their memory is reused instead of being faulted in and cleared again band after band.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // Text is laid out with real fonts, which needs a GUI application but never a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The store's log lines are for the app's console, not for a tool whose output is parsed.
    plakio::setLogSink({});
    // Likewise Qt's own notes (a missing runtime directory, font fallbacks): stderr carries only our
    // messages, so that scripts can show them to people.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) std::fprintf(stderr, "plakio-cli: %s\n", qPrintable(message));
    });
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    plakio::qt::QtImageCodec codec;
    plakio::qt::QtRenderer renderer;
    plakio::qt::QtTextMeasurer measurer;
    // The catalogue's wallpapers, for designs re-laid into other formats; without them a wallpaper is
    // covered as it is.
    std::optional<plakio::content::BundleResources> resources;
    if (auto bundle = plakio::ResourceBundle::forRunningProgram()) resources.emplace(*bundle);
    const int status = plakio::cli::run(args, std::cout, std::cerr,
                                        {codec, renderer, &measurer, resources ? &*resources : nullptr});
    // Everything the command writes is committed by now. Tearing the application down would only have
    // Qt's font database load the whole font configuration (tens of milliseconds) to destroy it unused.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
