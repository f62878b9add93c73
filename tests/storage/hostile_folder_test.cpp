// Project folders from anywhere: links that leave the folder, FIFOs, headers claiming giant canvases,
// huge lists and numbers. Each fixture is a small real project, saved and then altered the way a hostile
// copy would be; the load and the shared readers must refuse or bound it, never follow, block or blow up.
#include "platform/archive/plist.h"
#include "platform/content_limits.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "storage/project_reader.h"
#include "storage/project_store.h"
#include "storage_test_support.h"
#include "support/png_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/stat.h>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

struct Project {
    TempDir dir;
    plakio::testing::ManualClock clock;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    fs::path folder = dir.path / "drawings" / "P";
    // A copy of each file of the project, outside it: what a link could point at.
    fs::path outside = dir.path / "elsewhere";

    DrawingFolder format() { return DrawingFolder({codec, renderer, clock, 2}); }

    // One text layer "L1" with an image, an image state and a label, and a title.
    Project() {
        DrawingCanvas canvas = DrawingCanvas::withSize({100, 100});
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = "L1";
        layer->layerName = kLayerText;
        auto view = std::make_shared<ImageView>(Rect::make(10, 10, 50, 50));
        view->setImage(std::make_shared<Image>(Image::filled(4, 4, 0xFF112233u)));
        canvas.layersView->addSubview(view);
        layer->imageView = view;
        canvas.layers.push_back(layer);
        auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 50, 20));
        sticker->setCenter(view->center());
        sticker->label().text = "hello";
        canvas.layers.front()->label = sticker;
        canvas.labels.push_back(sticker);
        canvas.layersView->addSubview(sticker);
        canvas.drawingTitle = "Title";
        EXPECT_TRUE(format().saveDrawingToDirectory(folder, canvas, true));
        // Copies the saved folder's top-level files into `outside`, so a link made by linkOut
        // points at an existing file with the saved contents and only the link itself can make a
        // read fail.
        fs::copy(folder, outside);
    }

    // Replaces a project file with a symbolic link to its copy outside the folder; the target is
    // readable, so a refusal can only come from the file not being a regular file of the folder.
    void linkOut(const std::string& name) {
        fs::remove(folder / name);
        fs::create_symlink(outside / name, folder / name);
    }
    // Replaces a project file with a named pipe; opening one to read waits for a writer, so these
    // cases check that the load refuses it instead of blocking.
    void fifo(const std::string& name) {
        fs::remove(folder / name);
        EXPECT_EQ(::mkfifo((folder / name).c_str(), 0600), 0);
    }
    void write(const std::string& name, const Bytes& bytes) { testsupport::writeBytes(folder / name, bytes); }

    StorageStatus load(DrawingCanvas& canvas) { return format().loadDrawingLayers(folder, canvas); }
};

// "layers.txt" holding one record, with the list's references repeated `count` times: every entry is
// the same record, as a hand-made file can have it.
Bytes layerListSharingOneRecord(std::size_t count, double transparency = 0) {
    // The list is archived from one record and then edited as a parsed property list: in
    // "$objects", each dictionary's "NS.objects" array is refilled with `count` copies of its
    // first reference, and any "transparency" field is set to the given number. With count 3, a
    // list [r] becomes [r, r, r].
    auto layer = std::make_shared<KVDrawingLayer>();
    layer->layerID = "L1";
    layer->layerName = kLayerText;
    plist::Node root = std::get<plist::Node>(plist::read(archiveLayerList({layer})));
    for (auto& [key, objects] : std::get<plist::Dict>(root.value)) {
        if (key != "$objects") continue;
        for (auto& object : std::get<plist::Array>(objects.value)) {
            auto* fields = std::get_if<plist::Dict>(&object.value);
            if (!fields) continue;
            for (auto& [name, value] : *fields) {
                if (name == "NS.objects") {
                    auto& refs = std::get<plist::Array>(value.value);
                    // Every entry now names the same record, so the file stays small while the
                    // list claims `count` layers.
                    refs.assign(count, refs.front());
                }
                // Stored as a double, so values beyond the range of a 32-bit integer reach the
                // reader unchanged.
                if (name == "transparency") value = plist::Node(transparency);
            }
        }
    }
    return plist::writeBinary(root);
}

} // namespace

// Each case alters a fresh project and then loads it: the load must fail, its message must contain
// the expected text, and the canvas must be left with no layers at all, not with the ones read
// before the failure.
TEST(HostileFolderTest, FilesThatAreNoRegularFilesOfTheFolderFailTheLoadNamingThem) {
    struct Case {
        const char* what;
        std::function<void(Project&)> alter;
        const char* expected;
    };
    // Only the layer image's messages say "could not be read"; the last case keeps every file
    // regular and fails on the count of entries alone, 200,000 against the limit of 1000 named in
    // its message.
    const Case cases[] = {
        {"layer list linked out", [](Project& p) { p.linkOut("layers.txt"); },
         "\"layers.txt\" is not a regular file"},
        {"image state linked out", [](Project& p) { p.linkOut("L1"); }, "\"L1\" is not a regular file"},
        {"layer image linked out", [](Project& p) { p.linkOut("L1.png"); },
         "\"L1.png\" could not be read: it is not a regular file"},
        {"label state linked out", [](Project& p) { p.linkOut("L1Label"); },
         "\"L1Label\" is not a regular file"},
        {"layer list a FIFO", [](Project& p) { p.fifo("layers.txt"); },
         "\"layers.txt\" is not a regular file"},
        {"image state a FIFO", [](Project& p) { p.fifo("L1"); }, "\"L1\" is not a regular file"},
        {"layer image a FIFO", [](Project& p) { p.fifo("L1.png"); }, "\"L1.png\" could not be read"},
        {"label state a directory",
         [](Project& p) {
             fs::remove(p.folder / "L1Label");
             fs::create_directory(p.folder / "L1Label");
         },
         "\"L1Label\" is not a regular file"},
        {"200,000 layers sharing one record",
         [](Project& p) { p.write("layers.txt", layerListSharingOneRecord(200'000)); },
         "lists 200000 layers; a project holds at most 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        c.alter(p);
        DrawingCanvas canvas = DrawingCanvas::withSize({100, 100});
        const StorageStatus status = p.load(canvas);
        EXPECT_FALSE(status);
        EXPECT_NE(status.message.find(c.expected), std::string::npos) << status.message;
        EXPECT_TRUE(canvas.layers.empty());
    }
}

// A linked-out or FIFO title is no error: both the DrawingFolder loader and readTitle simply give
// no title.
TEST(HostileFolderTest, ATitleThatIsNoRegularFileIsNoTitle) {
    for (const auto& alter : std::vector<std::function<void(Project&)>>{
             [](Project& p) { p.linkOut("title.txt"); }, [](Project& p) { p.fifo("title.txt"); }}) {
        Project p;
        alter(p);
        DrawingCanvas canvas = DrawingCanvas::withSize({100, 100});
        DrawingFolder::loadDrawingTitle(p.folder, canvas);
        EXPECT_FALSE(canvas.drawingTitle);
        EXPECT_FALSE(readTitle(p.folder));
    }
}

// The limit is inclusive: exactly limits::kMaxLayers entries, all one record, load as that many
// layers, while the 200,000 of the first test are refused.
TEST(HostileFolderTest, TheLayerLimitStillLoadsWhenEveryEntrySharesOneRecord) {
    Project p;
    p.write("layers.txt", layerListSharingOneRecord(limits::kMaxLayers));
    DrawingCanvas canvas = DrawingCanvas::withSize({100, 100});
    ASSERT_TRUE(p.load(canvas));
    EXPECT_EQ(canvas.layers.size(), limits::kMaxLayers);
}

// Converting a double outside the int32 range with a plain cast is undefined behaviour, so the
// reader must clamp: 1e300 and 2147483648 (one above the maximum) give the maximum, -1e300 and
// -2147483649 (one below the minimum) give the minimum, and 12.9 is truncated to 12.
TEST(HostileFolderTest, TransparenciesBeyondIntegersAreClampedNotCast) {
    struct Case {
        double stored;
        std::int32_t loaded;
    };
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    for (const Case c : {Case{40, 40}, Case{1e300, kMax}, Case{-1e300, kMin}, Case{2147483648.0, kMax},
                         Case{-2147483649.0, kMin}, Case{12.9, 12}}) {
        std::string error;
        const auto layers = unarchiveLayerList(layerListSharingOneRecord(1, c.stored), &error);
        ASSERT_TRUE(layers) << error;
        EXPECT_EQ(layers->front()->transparency, c.loaded) << c.stored;
    }
}

// The identifier must still fit a file name with its longest suffix: 250 characters plus the five
// of "Label" make 255 and pass, while 251 make 256 and are refused, as is 255. A slash, "..", the
// empty string and an embedded NUL are refused as well.
TEST(HostileFolderTest, IdentifiersThatCannotNameAllTheirFilesAreRefusedByTheSharedCheck) {
    // The identifier itself fits in a file name; with "Label" or ".png" appended it no longer does.
    const std::string longest(255, 'A');
    const std::string tooLongForItsLabel(251, 'A');
    EXPECT_TRUE(isUsableLayerIdentifier(std::string(250, 'A')));
    // The length 3 keeps the NUL inside the string; built from the literal alone it would end
    // after "x".
    EXPECT_FALSE(isUsableLayerIdentifier(std::string("x\0y", 3)));
    for (const std::string& id :
         {longest, tooLongForItsLabel, std::string("a/b"), std::string(".."), std::string()}) {
        EXPECT_FALSE(isUsableLayerIdentifier(id)) << id.size();
        Project p;
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = id;
        p.write("layers.txt", archiveLayerList({layer}));
        std::string error;
        EXPECT_FALSE(readLayerList(p.folder, &error)) << id;
        EXPECT_NE(error.find("unusable identifier"), std::string::npos) << error;
    }
}

TEST(HostileFolderTest, AnIdentifierWithANulIsRefusedWholeNotCutShort) {
    // "L1\0/../../x": read up to its NUL it would be "L1", the identifier of the project's real layer.
    Project p;
    auto layer = std::make_shared<KVDrawingLayer>();
    layer->layerID = "L1#/../../x";
    Bytes list = archiveLayerList({layer});
    const std::string marked = "L1#/../../x";
    // The identifier's text appears verbatim in the archive, so its "#" at offset 2 can be
    // overwritten with a NUL in the bytes, giving "L1\0/../../x" without asking the writer to
    // produce it.
    const auto at = std::search(list.begin(), list.end(), marked.begin(), marked.end());
    ASSERT_NE(at, list.end());
    *(at + 2) = 0;
    p.write("layers.txt", list);
    std::string error;
    EXPECT_FALSE(readLayerList(p.folder, &error));
    EXPECT_NE(error.find("NUL character"), std::string::npos) << error;
    DrawingCanvas canvas = DrawingCanvas::withSize({100, 100});
    EXPECT_FALSE(p.load(canvas));
    EXPECT_TRUE(canvas.layers.empty());
}

// Up to 4800 pixels a side a size is given and 4801 is refused; a missing flat copy gives neither
// a size nor a problem, while each refusal names the file and its reason in `problem`.
TEST(HostileFolderTest, TheFlatCopyGivesASizeOnlyWhenItIsARegularFileWithinTheCanvasLimit) {
    struct Case {
        const char* what;
        std::function<void(Project&)> alter;
        std::optional<Size> pixels;
        const char* problem; // in the message; "" when there is none
    };
    const auto header = [](std::uint32_t w, std::uint32_t h) {
        return [w, h](Project& p) { p.write("flat.png", testsupport::pngOutline(w, h)); };
    };
    const Case cases[] = {
        {"a banner", header(1200, 628), Size{1200, 628}, ""},
        {"the largest canvas", header(4800, 4800), Size{4800, 4800}, ""},
        {"a giant header", header(60000, 60000), std::nullopt,
         "\"flat.png\" gives 60000 x 60000 pixels; a canvas is at most 4800 pixels a side"},
        {"one pixel too wide", header(4801, 100), std::nullopt, "4801 x 100 pixels"},
        {"a FIFO", [](Project& p) { p.fifo("flat.png"); }, std::nullopt,
         "\"flat.png\" is not a regular file"},
        {"linked out",
         [&](Project& p) {
             // The link's target is a valid 1200 x 628 header, so the refusal comes from the link
             // alone.
             testsupport::writeBytes(p.outside / "flat.png", testsupport::pngOutline(1200, 628));
             p.linkOut("flat.png");
         },
         std::nullopt, "\"flat.png\" is not a regular file"},
        {"damaged",
         [](Project& p) {
             p.write("flat.png", Bytes{0x89, 'P', 'N', 'G'});
         },
         std::nullopt, "\"flat.png\" is damaged"},
        {"missing", [](Project& p) { fs::remove(p.folder / "flat.png"); }, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        c.alter(p);
        const FlatCopySize size = readFlatCopySize(p.folder);
        EXPECT_EQ(size.pixels, c.pixels);
        // An empty `problem` in the table means the message must be empty too.
        if (*c.problem)
            EXPECT_NE(size.problem.find(c.problem), std::string::npos) << size.problem;
        else
            EXPECT_EQ(size.problem, "");
    }
}

// The budget is passed by reference and lowered by each image read: 4 x 4 is 16 pixels, so 20
// leaves 4, and the second read of 16 is refused with `present` still set and the file named in
// the error.
TEST(HostileFolderTest, LayerImagesShareOneBudgetOfPixels) {
    Project p;
    // Each layer image is 4 x 4 pixels: a budget of 20 takes one, and refuses the next, naming it.
    std::int64_t budget = 20;
    bool present = false;
    std::string error;
    EXPECT_TRUE(readLayerImage(p.folder, "L1", p.codec, budget, &present, &error));
    EXPECT_EQ(budget, 4);
    EXPECT_FALSE(readLayerImage(p.folder, "L1", p.codec, budget, &present, &error));
    EXPECT_TRUE(present);
    EXPECT_NE(error.find("\"L1.png\""), std::string::npos) << error;
    EXPECT_NE(error.find("million pixels"), std::string::npos) << error;
}
