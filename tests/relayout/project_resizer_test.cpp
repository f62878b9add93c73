// A saved design made into new projects of other sizes beside it: read whole before anything is
// written, saved like any project, the original left as it was.
#include "relayout/project_resizer.h"

#include "platform/files.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/artwork_record.h"
#include "storage/drawing_folder.h"
#include "storage/project_reader.h"
#include "storage/project_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sys/resource.h>

using namespace plakio;
using namespace plakio::relayout;
using namespace plakio::storage;
using plakio::testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

struct Fixture {
    TempDir dir;
    plakio::testing::ManualClock clock;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    plakio::testing::FakeTextMeasurer measurer;
    ProjectStore store{dir.path};
    DesignServices services{codec, renderer, measurer, nullptr};

    // A saved 1080 x 1080 design at scale 2: a wallpaper from the catalogue and a logo.
    fs::path saveDesign(const std::string& id = "DESIGN") {
        // 540 points at scale 2 give the 1080 x 1080 pixels the first test reads back.
        DrawingCanvas canvas = DrawingCanvas::withSize({540, 540});
        canvas.drawingTitle = "Summer Sale";
        auto add = [&](const std::string& layerID, const char* kind, Rect frame, std::uint32_t color) {
            auto layer = std::make_shared<KVDrawingLayer>();
            layer->layerID = layerID;
            layer->layerName = kind;
            auto view = std::make_shared<ImageView>(frame);
            view->setImage(std::make_shared<const Image>(Image::filled(16, 16, color)));
            canvas.layersView->addSubview(view);
            layer->imageView = view;
            // Each new layer is inserted at the front, so LOGO ends up ahead of WALL in layers,
            // while its view is appended to the container.
            canvas.layers.insert(canvas.layers.begin(), layer);
            return layer;
        };
        // Only the wallpaper records an artwork name.
        add("WALL", kLayerWallpaper, Rect::make(0, 0, 540, 540), 0xFF0000FFu)->artworkName = "wp_7";
        add("LOGO", kLayerBrand, Rect::make(400, 20, 120, 120), 0xFF00FF00u);
        const fs::path folder = *store.photoDirectory(id);
        EXPECT_TRUE(DrawingFolder({codec, renderer, clock, 2}).saveDrawingToDirectory(folder, canvas, true));
        return folder;
    }

    // Maps each file name in the folder to its stamp, so comparing two maps catches files that
    // were added, removed or rewritten.
    std::map<std::string, FileStamp> stamps(const fs::path& folder) {
        std::map<std::string, FileStamp> out;
        for (const auto& entry : fs::directory_iterator(folder))
            out[entry.path().filename().string()] =
                *stampOfFileInFolder(folder, entry.path().filename().string());
        return out;
    }
};

} // namespace

TEST(ProjectResizerTest, EachSizeBecomesANewProjectBesideTheOriginalWhichStaysAsItWas) {
    Fixture f;
    const fs::path original = f.saveDesign();
    const auto before = f.stamps(original);
    std::string why;
    // On failure why holds the reader's reason, which the assertion prints.
    const auto design = loadDesign(original, f.services, false, &why);
    ASSERT_TRUE(design) << why;
    EXPECT_EQ(design->pixels, (PixelSize{1080, 1080}));
    EXPECT_DOUBLE_EQ(design->scale, 2);

    // Three other formats of 1080 x 1080; with the original, the store ends up holding four
    // projects.
    for (const PixelSize size : otherFormats(design->pixels)) {
        const NewProject made = saveRelaid(design->canvas, design->scale, size, f.dir.path, f.services);
        ASSERT_TRUE(made.folder) << made.error;
        EXPECT_TRUE(ProjectStore::isProject(*made.folder));
        EXPECT_EQ(readTitle(*made.folder), "Summer Sale \xC2\xB7 " + sizeText(size));
        // The flat copy is checked at the target's full pixel size, not in points.
        const auto flat = readFlatCopySize(*made.folder, &f.codec).pixels;
        ASSERT_TRUE(flat);
        EXPECT_EQ(*flat, (Size{static_cast<double>(size.width), static_cast<double>(size.height)}));
        // The wallpaper's source goes with it, named for the new format (the catalogue's artwork is not
        // at hand here, so the old picture covers the canvas).
        const auto record = readArtworkRecord(*made.folder);
        // The artwork record keeps the wallpaper's entry under its layer id.
        ASSERT_TRUE(record.contains("WALL"));
        // Its layers load back at the new size.
        DrawingCanvas loaded = DrawingCanvas::withSize({size.width / 2.0, size.height / 2.0});
        ASSERT_TRUE(DrawingFolder({f.codec, f.renderer, f.clock, 2}).loadDrawingLayers(*made.folder, loaded));
        EXPECT_EQ(loaded.layers.size(), 2u);
        // Files of its own: nothing is shared with the original's folder.
        EXPECT_NE(stampOfFileInFolder(*made.folder, "LOGO.png")->inode, before.at("LOGO.png").inode);
    }
    EXPECT_EQ(f.store.populateDrawings().size(), 4u);
    // The same names and stamps as before the loop.
    EXPECT_EQ(f.stamps(original), before) << "nothing of the original was rewritten";
}

TEST(ProjectResizerTest, ADamagedFolderIsRefusedWithTheReadersReason) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* expectedInReason;
    };
    // Each case damages one file of a good save. The reason must name that file, so it is clear
    // which part of the folder the reader rejected.
    const Case cases[] = {
        {"layers.txt is not an archive",
         [](const fs::path& folder) { std::ofstream(folder / kLayersFileName) << "garbage"; }, "layers.txt"},
        {"a layer's state is damaged",
         [](const fs::path& folder) { std::ofstream(folder / "LOGO") << "garbage"; }, "LOGO"},
        {"no flat copy", [](const fs::path& folder) { fs::remove(folder / kFlatFileName); }, "flat.png"},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case gives each kind of damage its own temporary folder.
        Fixture f;
        const fs::path folder = f.saveDesign();
        c.damage(folder);
        std::string why;
        EXPECT_FALSE(loadDesign(folder, f.services, false, &why)) << c.name;
        EXPECT_NE(why.find(c.expectedInReason), std::string::npos) << c.name << ": " << why;
    }
}

TEST(ProjectResizerTest, ADataDirectoryOutOfSpaceLeavesNoHalfWrittenProjectAndSaysWhy) {
    Fixture f;
    const fs::path original = f.saveDesign();
    std::string why;
    auto design = loadDesign(original, f.services, false, &why);
    ASSERT_TRUE(design) << why;
    // A large picture of its own: the swapped-in wallpaper cannot be linked and must be written.
    design->canvas.layers.back()->imageView.lock()->setImage(
        std::make_shared<const Image>(Image::filled(300, 300, 0xFF102030u)));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that exceeding the limit fails the write with EFBIG rather than ending
    // the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    // Writes larger than 64 KiB fail from here until the limit is restored.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const NewProject made = saveRelaid(design->canvas, design->scale, {1200, 628}, f.dir.path, f.services);
    // Restored straight after the save, before any assertion can return early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(made.folder);
    EXPECT_NE(made.error.find(systemReason(EFBIG)), std::string::npos) << made.error;
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(f.store.drawingsDirectory()))
        entries.push_back(entry.path().filename().string());
    // Only the original's folder remains: the failed project left no folder of its own behind.
    EXPECT_EQ(entries, std::vector<std::string>{"DESIGN"});
}
