// Which catalogue artwork each layer came from travels with the project in a file of our own; the
// platform's own files stay as they were.
#include "storage/artwork_record.h"

#include "platform/files.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "storage/project_store.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

struct Fixture {
    TempDir dir;
    plakio::testing::ManualClock clock;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    ProjectStore store{dir.path};

    DrawingFolder format() { return DrawingFolder({codec, renderer, clock, 2}); }

    DrawingCanvas canvasWith(const std::string& wallpaperArtwork, const std::string& brandArtwork) {
        DrawingCanvas canvas = DrawingCanvas::withSize({300, 300});
        for (const auto& [id, kind, artwork] : {std::tuple{"WALL", kLayerWallpaper, wallpaperArtwork},
                                                std::tuple{"LOGO", kLayerBrand, brandArtwork}}) {
            auto layer = std::make_shared<KVDrawingLayer>();
            layer->layerID = id;
            layer->layerName = kind;
            layer->artworkName = artwork;
            auto view = std::make_shared<ImageView>(Rect::make(0, 0, 100, 100));
            view->setImage(std::make_shared<const Image>(Image::filled(4, 4, 0xFF204060u)));
            canvas.layersView->addSubview(view);
            layer->imageView = view;
            canvas.layers.insert(canvas.layers.begin(), layer);
        }
        return canvas;
    }
};

std::string artworkOf(const DrawingCanvas& canvas, const std::string& id) {
    for (const auto& layer : canvas.layers)
        if (layer->layerID == id) return layer->artworkName;
    return "?";
}

} // namespace

TEST(ArtworkRecordTest, TheArtworkOfEachLayerIsSavedBesideThePlatformsFilesAndLoadsBack) {
    Fixture f;
    // Gets the store's folder for project "P" and dereferences it without a check. Saving and
    // loading then meet only through the files written there.
    const fs::path folder = *f.store.photoDirectory("P");
    DrawingCanvas canvas = f.canvasWith("wp1200x628_7", "brandDesign12");
    ASSERT_TRUE(f.format().saveDrawingToDirectory(folder, canvas, true));
    // The record holds one "identifier name" line per layer, each ending in a newline. LOGO comes
    // first here because canvasWith inserts each new layer at the front of layers.
    const auto text = readFile(folder / kArtworkRecordFileName);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text->begin(), text->end()), "LOGO brandDesign12\nWALL wp1200x628_7\n");

    DrawingCanvas loaded = DrawingCanvas::withSize({300, 300});
    // The canvas is fresh and has no layers, so the artwork names can only come from the record
    // file beside the platform's files.
    ASSERT_TRUE(f.format().loadDrawingLayers(folder, loaded));
    EXPECT_EQ(artworkOf(loaded, "WALL"), "wp1200x628_7");
    EXPECT_EQ(artworkOf(loaded, "LOGO"), "brandDesign12");
}

TEST(ArtworkRecordTest, ThePlatformsFilesAreTheSameWithOrWithoutTheRecord) {
    Fixture f;
    const fs::path named = *f.store.photoDirectory("NAMED"), unnamed = *f.store.photoDirectory("UNNAMED");
    // Canvas b has the same layers and images as a but empty artwork names. Any difference between
    // the two folders can then come only from the artwork.
    DrawingCanvas a = f.canvasWith("wp_3", "brandDesign1"), b = f.canvasWith("", "");
    ASSERT_TRUE(f.format().saveDrawingToDirectory(named, a, true));
    ASSERT_TRUE(f.format().saveDrawingToDirectory(unnamed, b, true));
    // No record file is written when no layer has artwork. Each platform file of the two saves is
    // then compared byte for byte by name.
    EXPECT_FALSE(fs::exists(unnamed / kArtworkRecordFileName)) << "no record without artwork";
    for (const char* file : {"layers.txt", "WALL", "LOGO", "WALL.png", "LOGO.png", "flat.png"})
        EXPECT_EQ(readFile(named / file), readFile(unnamed / file)) << file;
}

TEST(ArtworkRecordTest, ADamagedRecordCostsOnlyItsDamagedLines) {
    struct Case {
        const char* name;
        std::string text;
        std::map<std::string, std::string> expected;
    };
    // parseArtworkRecord should drop each bad line and keep the good lines around it. A trailing
    // carriage return is stripped. A line with no space is refused, and so are names or
    // identifiers holding a path. An empty name, a 65-character name and bytes with a NUL are
    // refused as well.
    const Case cases[] = {
        {"whole", "WALL wp_7\nLOGO brandDesign2\n", {{"WALL", "wp_7"}, {"LOGO", "brandDesign2"}}},
        {"Windows line ends", "WALL wp_7\r\n", {{"WALL", "wp_7"}}},
        {"no space", "WALLwp_7\nLOGO brandDesign2", {{"LOGO", "brandDesign2"}}},
        {"a path for a name", "WALL ../../etc/passwd\n", {}},
        {"a path for an identifier", "../WALL wp_7\n", {}},
        {"an empty name", "WALL \n", {}},
        {"a name too long", "WALL " + std::string(65, 'a') + "\n", {}},
        {"binary", std::string("\0\xff\n WALL", 8), {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseArtworkRecord(c.text), c.expected) << c.name;

    // On disk: a damaged record loads the layers whole, without the damaged line's source.
    Fixture f;
    const fs::path folder = *f.store.photoDirectory("P");
    DrawingCanvas canvas = f.canvasWith("wp_7", "brandDesign12");
    ASSERT_TRUE(f.format().saveDrawingToDirectory(folder, canvas, true));
    // Overwrites the saved record so that LOGO's line carries a path. The load must still succeed,
    // with WALL keeping its name and LOGO left with an empty one.
    std::ofstream(folder / kArtworkRecordFileName, std::ios::trunc) << "WALL wp_7\nLOGO ../x\n";
    DrawingCanvas loaded = DrawingCanvas::withSize({300, 300});
    ASSERT_TRUE(f.format().loadDrawingLayers(folder, loaded));
    EXPECT_EQ(artworkOf(loaded, "WALL"), "wp_7");
    EXPECT_EQ(artworkOf(loaded, "LOGO"), "");
    // A folder in its place is no record.
    fs::remove(folder / kArtworkRecordFileName);
    // A directory under the record's name makes readArtworkRecord return an empty map rather than
    // fail.
    fs::create_directory(folder / kArtworkRecordFileName);
    EXPECT_TRUE(readArtworkRecord(folder).empty());
}
