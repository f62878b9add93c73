// Where an export goes: the file name an answer becomes, and the folder the save dialog opens in.
#include "export/export_destination.h"

#include "app/settings_keys.h"
#include "platform/settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace plakio::exporting {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

TEST(ExportDestination, AnAnswerTakesTheFormatsExtensionUnlessItHasIt) {
    struct Case {
        const char* typed;
        ExportFormat format;
        const char* file;
    };
    const Case cases[] = {
        {"/p/typed", ExportFormat::Png, "/p/typed.png"},
        {"/p/typed.PNG", ExportFormat::Png, "/p/typed.PNG"},
        {"/p/typed.jpeg", ExportFormat::Jpeg, "/p/typed.jpeg"},
        {"/p/typed.png", ExportFormat::Jpeg, "/p/typed.png.jpg"},
        {"/p/summer.sale", ExportFormat::Pdf, "/p/summer.sale.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withExtension(c.typed, c.format), fs::path(c.file)) << c.typed;
}

TEST(ExportDestination, TheDialogOpensWhereTheLastExportWentWhileThatFolderIsThere) {
    TempDir dir;
    MemorySettingsStore settings;
    const fs::path pictures = dir.path / "Pictures";
    ExportFolder folder(settings, pictures);
    EXPECT_EQ(folder.startFolder(), pictures);

    const fs::path elsewhere = dir.path / "Banners";
    fs::create_directories(elsewhere);
    folder.remember(elsewhere / "summer.png");
    EXPECT_EQ(folder.startFolder(), elsewhere);
    // Kept with the settings: the next start opens there too.
    EXPECT_EQ(ExportFolder(settings, pictures).startFolder(), elsewhere);
    EXPECT_EQ(settings.stringForKey(keys::ExportFolder), elsewhere.string());

    // A folder removed since, or a stored value that is no folder, opens Pictures again.
    fs::remove_all(elsewhere);
    EXPECT_EQ(folder.startFolder(), pictures);
    settings.setString(keys::ExportFolder, "relative/place");
    EXPECT_EQ(folder.startFolder(), pictures);
}

} // namespace
} // namespace plakio::exporting
