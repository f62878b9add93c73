// Writes the desktop file from its template: one action per ad format, each running that format's quick
// action, so the launcher offers exactly the formats the application knows.
//
//   plakio_desktopgen TEMPLATE OUTPUT
//
// The template's "@ACTIONS@" becomes the list of actions and "@ACTION_GROUPS@" their groups.
#include "app/quick_action_types.h"
#include "formats/ad_format_table.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

void replaceAll(std::string& text, const std::string& marker, const std::string& by) {
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + by.size()))
        text.replace(at, marker.size(), by);
}

} // namespace

int main(int argc, char** argv) {
    using namespace plakio;
    if (argc != 3) {
        std::cerr << "usage: plakio_desktopgen TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    if (!in) {
        std::cerr << "plakio_desktopgen: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::string text = read.str();

    std::string actions;
    std::string groups;
    for (const QuickAction action : kQuickActions) {
        const formats::AdFormat& format = quickActionFormat(action);
        actions += std::string(format.actionName) + ';';
        groups += "\n[Desktop Action " + std::string(format.actionName) + "]\n";
        groups += "Name=New " + std::string(format.actionName) + " Ad (" + formats::sizeText(format) + ")\n";
        groups += "Exec=plakio --quick-action " + quickActionType(action) + '\n';
    }
    replaceAll(text, "@ACTIONS@", actions);
    replaceAll(text, "@ACTION_GROUPS@\n", groups.substr(1));

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        std::cerr << "plakio_desktopgen: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
