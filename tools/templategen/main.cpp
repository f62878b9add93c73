// Writes the premade templates into the resources: "Premade Templates" with one set per screen class.
//
//   plakio-templategen --output RESOURCES_DIR [--stamp FILE]
#include "template_builder.h"

#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    std::string output, stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--output" || arg == "--stamp") && i + 1 < argc) {
            (arg == "--output" ? output : stamp) = argv[++i];
        } else {
            std::fprintf(stderr, "usage: plakio-templategen --output RESOURCES_DIR [--stamp FILE]\n");
            return 2;
        }
    }
    if (output.empty()) {
        std::fprintf(stderr, "plakio-templategen: --output is required\n");
        return 2;
    }

    const plakio::templategen::TemplateBuilder builder(plakio::templategen::libraryArtwork());
    std::string error;
    if (!builder.writeAll(std::filesystem::path(output) / "Premade Templates", &error)) {
        std::fprintf(stderr, "plakio-templategen: %s\n", error.c_str());
        return 1;
    }
    if (!stamp.empty()) std::ofstream(stamp) << "premade templates written\n";
    return 0;
}
