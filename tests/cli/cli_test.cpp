/*
 * Runs the command-line entry point against a temporary data folder and checks its exit status and
 * its output and error text. The Cli fixture saves real project folders with fake codec, renderer
 * and text measurer, and each run call captures only that call's streams. The tests expect status
 * 0 on success, 2 for bad usage with nothing on standard output and nothing written, and 1 when a
 * named project cannot be read or a file cannot be made. They cover list, info, render, export and
 * resize, and also damaged, oversized and hostile project folders, including special files and
 * links that point out of the folder.
 */
#include "cli/cli.h"

#include "../storage/storage_test_support.h"
#include "platform/json.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "storage/project_reader.h"
#include "storage/project_store.h"
#include "storage/save_transaction.h"
#include "support/packed_folder.h"
#include "support/png_outline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

// Gives each test its own data folder and fakes. Each run overwrites out and err, so a check
// always reads the streams of the latest command.
struct Cli {
    TempDir dir;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    plakio::testing::FakeTextMeasurer measurer;
    std::string out, err;

    // Puts "--data-dir" and the temporary folder before the caller's arguments, so every command
    // reads and writes only inside dir. It passes the measurer by address and null as the last
    // service.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", dir.path.string()});
        std::ostringstream o, e;
        const int status = cli::run(args, o, e, {codec, renderer, &measurer, nullptr});
        // Both captures are taken only after cli::run returns. Until then, out and err still hold
        // the previous call's text.
        out = o.str(), err = e.str();
        return status;
    }
    // This is the path where a project saved by makeProject appears to the commands. Tests that
    // rename, corrupt or replace files inside a project work on this path.
    fs::path projectFolder(const std::string& id) { return dir.path / "Documents" / "drawings" / id; }

    // A 1200 x 628 project saved at scale 2 with a wallpaper and a labelled text layer.
    void makeProject(const std::string& id, int ageSeconds) {
        plakio::testing::ManualClock clock;
        // A 600 x 314 canvas at scale 2 gives the 1200 x 628 pixels that list and info report (600
        // × 2 = 1200, 314 × 2 = 628).
        DrawingFolder format({codec, renderer, clock, 2});
        DrawingCanvas canvas = DrawingCanvas::withSize({600, 314});
        canvas.setCanvasColor(Color::rgb(0, 0.5, 1));
        // Each new layer goes to the front of canvas.layers. Right after TEXT is added,
        // layers.front() is the text layer, and info lists it first as the front-most.
        auto add = [&](const std::string& layerID, const char* kind, Rect frame, bool image) {
            auto layer = std::make_shared<KVDrawingLayer>();
            layer->layerID = layerID;
            layer->layerName = kind;
            auto view = std::make_shared<ImageView>(frame);
            // The picture is 1200 x 628 pixels while the layer's bounds stay 600 x 314 points.
            // Info reports these as image [1200,628] and bounds [0,0,600,314].
            if (image) view->setImage(std::make_shared<Image>(Image::filled(1200, 628, 0xFF112233u)));
            canvas.layersView->addSubview(view);
            layer->imageView = view;
            canvas.layers.insert(canvas.layers.begin(), layer);
            return view;
        };
        add("WALL", kLayerWallpaper, Rect::make(0, 0, 600, 314), true);
        auto textView = add("TEXT", kLayerText, Rect::make(100, 100, 200, 50), false);
        auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 200, 50));
        // The view spans (100,100) to (300,150), so its centre is (200,125). Info reports that
        // value as viewCenterView.
        sticker->setCenter(textView->center());
        canvas.layers.front()->label = sticker;
        sticker->label().text = "Big sale";
        sticker->label().font = {"Helvetica-Bold", 30};
        sticker->layerShadow().color = Color::clear();
        // Info reports a white stroke at alpha 0.25 as labelStrokeColor "#FFFFFF" plus
        // labelStrokeTransparency 0.25. The text colour is never set here, and info reports it as
        // "#000000".
        sticker->label().strokeColor = Color::rgb(1, 1, 1, 0.25);
        canvas.labels.push_back(sticker);
        canvas.layersView->addSubview(sticker);
        canvas.drawingTitle = "Launch";
        // A failed ASSERT inside this helper returns from makeProject only, and the calling test
        // goes on.
        ASSERT_TRUE(format.saveDrawingToDirectory(projectFolder(id), canvas, true));
        // Backdates layers.txt by ageSeconds so the listing order does not depend on save timing.
        // For example, OLDER at 100 seconds lists after NEWER at 1 second.
        fs::last_write_time(projectFolder(id) / "layers.txt",
                            fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    }
};

} // namespace

// Each argument list in the loop must exit with 2, print a "plakio-cli: " error, and leave
// standard output empty. By contrast, --help exits with 0 and prints its usage to standard output.
TEST(CliTest, UsageErrorsExitWithTwo) {
    Cli cli;
    for (auto args :
         std::vector<std::vector<std::string>>{{},
                                               {"frobnicate"},
                                               {"--bogus", "list"},
                                               {"list", "extra"},
                                               {"info"},
                                               {"render", "X"},
                                               {"render", "X", "-o"},
                                               {"render", "X", "-o", "a.png", "--scale", "zero"}}) {
        // The first argument names the failing case; the empty list prints an empty name.
        EXPECT_EQ(cli.run(args), 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(cli.err.find("plakio-cli: "), std::string::npos);
        EXPECT_TRUE(cli.out.empty());
    }
    EXPECT_EQ(cli.run({"--help"}), 0);
    EXPECT_NE(cli.out.find("Usage: plakio-cli"), std::string::npos);
}

// An empty data folder lists nothing and still exits with 0. A folder without project files
// ("not-a-project") is skipped, so exactly two lines appear.
TEST(CliTest, ListsProjectsNewestFirst) {
    Cli cli;
    EXPECT_EQ(cli.run({"list"}), 0);
    EXPECT_EQ(cli.out, "");
    cli.makeProject("OLDER", 100);
    cli.makeProject("NEWER", 1);
    fs::create_directories(cli.projectFolder("not-a-project"));
    EXPECT_EQ(cli.run({"list"}), 0);
    std::istringstream lines(cli.out);
    std::string first, second, extra;
    std::getline(lines, first), std::getline(lines, second);
    EXPECT_FALSE(std::getline(lines, extra));
    // rfind(prefix, 0) == 0 is a prefix check. Each line begins with the identifier, the pixel
    // size and the layer count, separated by tabs.
    EXPECT_EQ(first.rfind("NEWER\t1200x628\t2 layers\t", 0), 0u) << first;
    EXPECT_EQ(second.rfind("OLDER\t", 0), 0u) << second;
}

// Imitates a save cut short: one project is parked in the staging folder as "ID.previous", the
// other renamed with a "_bak" suffix. List must put both back under their own names and show
// exactly those two.
TEST(CliTest, PutsBackProjectsThatAnInterruptedSaveLeftAsideBeforeListing) {
    Cli cli;
    cli.makeProject("PARKED", 10);
    cli.makeProject("LEGACY", 20);
    const fs::path documents = cli.dir.path / "Documents";
    fs::create_directories(documents / kStagingFolderName);
    fs::rename(cli.projectFolder("PARKED"), documents / kStagingFolderName / "PARKED.previous");
    fs::rename(cli.projectFolder("LEGACY"), cli.projectFolder("LEGACY_bak"));
    ASSERT_EQ(cli.run({"list"}), 0) << cli.err;
    std::istringstream lines(cli.out);
    std::string first, second, extra;
    std::getline(lines, first), std::getline(lines, second);
    EXPECT_FALSE(std::getline(lines, extra)) << cli.out;
    EXPECT_EQ(first.rfind("PARKED\t", 0), 0u) << first;
    EXPECT_EQ(second.rfind("LEGACY\t", 0), 0u) << second;
}

TEST(CliTest, InfoDescribesEveryLayerAsJson) {
    Cli cli;
    cli.makeProject("P", 1);
    ASSERT_EQ(cli.run({"info", "P"}), 0) << cli.err;
    ASSERT_FALSE(cli.out.empty());
    // Standard output must end in a newline after the JSON.
    EXPECT_EQ(cli.out.back(), '\n') << "a shell prompt must not follow the closing brace";
    auto v = json::parse(cli.out);
    ASSERT_TRUE(v) << cli.out;
    EXPECT_EQ((*v)["identifier"].get<std::string>(), "P");
    EXPECT_EQ((*v)["title"].get<std::string>(), "Launch");
    EXPECT_EQ((*v)["width"].get<std::int64_t>(), 1200);
    EXPECT_EQ((*v)["height"].get<std::int64_t>(), 628);
    // Green 0.5 of 255 is 127.5, and info reports it as 7F (127). So rgb(0, 0.5, 1) becomes
    // "#007FFF".
    EXPECT_EQ((*v)["canvasColor"].get<std::string>(), "#007FFF");
    const auto& layers = (*v)["layers"];
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]["layerName"].get<std::string>(), "Text"); // front-most first
    EXPECT_TRUE(layers[0]["image"].is_null());
    EXPECT_EQ(json::serialize(layers[1]["image"], false), "[1200,628]");
    EXPECT_EQ(json::serialize(layers[1]["bounds"], false), "[0,0,600,314]");
    // An untouched layer reports the identity affine transform in a, b, c, d, tx, ty order.
    EXPECT_EQ(json::serialize(layers[1]["transform"], false), "[1,0,0,1,0,0]");
    EXPECT_EQ(layers[1]["visible"].get<bool>(), true);
    EXPECT_TRUE(layers[1]["label"].is_null());
    const json::Value& label = layers[0]["label"];
    ASSERT_TRUE(label.is_object());
    // The label object carries exactly 21 members.
    EXPECT_EQ(label.size(), 21u); // one member per key
    EXPECT_EQ(label["labelText"].get<std::string>(), "Big sale");
    EXPECT_EQ(json::serialize(label["labelTextFont"], false), R"({"name":"Helvetica-Bold","size":30})");
    EXPECT_EQ(label["labelShadowColorTransparent"].get<std::string>(), "YES");
    EXPECT_EQ(label["labelTextColor"].get<std::string>(), "#000000");
    EXPECT_EQ(label["labelStrokeColor"].get<std::string>(), "#FFFFFF");
    EXPECT_EQ(label["labelStrokeTransparency"].get<double>(), 0.25);
    EXPECT_EQ(label["labelTextAlpha"].get<std::int64_t>(), 1);
    EXPECT_EQ(json::serialize(label["viewCenterView"], false), "[200,125]");
}

// Covers export in each shape: one project to a file, every project to a folder, a size larger
// than the project's, and PDF.
TEST(CliTest, ExportWritesEachProjectAsTheAppWould) {
    Cli cli;
    cli.makeProject("ONE", 10);
    cli.makeProject("TWO", 20);
    const fs::path out = cli.dir.path / "out";
    // One project into a file: the extension is added, the size is the project's own.
    ASSERT_EQ(cli.run({"export", "ONE", "-o", (out / "banner").string(), "--format", "png"}), 0) << cli.err;
    // The output path "banner" gains ".png". Each written file is printed as its path, a tab and
    // its pixel size.
    EXPECT_EQ(cli.out, (out / "banner.png").string() + "\t1200x628\n");
    EXPECT_EQ(cli.codec.pixelSize(*readFile(out / "banner.png")), (Size{1200, 628}));
    // Every project into a folder, at a custom size fitted to the project's proportions.
    ASSERT_EQ(
        cli.run({"export", "--all", "-o", (out / "all").string(), "--format", "jpg", "--size", "600x600"}), 0)
        << cli.err;
    // --size 600x600 is fitted to the 1200 x 628 proportions. The width limits it to 600, and the
    // height becomes 628 / 2 = 314.
    for (const char* id : {"ONE", "TWO"})
        EXPECT_EQ(cli.codec.pixelSize(*readFile(out / "all" / (std::string(id) + ".jpg"))), (Size{600, 314}))
            << id;
    // A custom size larger than the project's is drawn at that size, not stretched from its picture.
    ASSERT_EQ(
        cli.run({"export", "ONE", "-o", (out / "large").string(), "--format", "png", "--size", "4800x4800"}),
        0)
        << cli.err;
    // --size 4800x4800 fits to 4800 x (628 × 4) = 2512. The fake renderer's last record shows the
    // drawing itself was made at that size.
    EXPECT_EQ(cli.codec.pixelSize(*readFile(out / "large.png")), (Size{4800, 2512}));
    ASSERT_FALSE(cli.renderer.renders.empty());
    EXPECT_EQ(cli.renderer.renders.back().pixelWidth, 4800);
    EXPECT_EQ(cli.renderer.renders.back().pixelHeight, 2512);
    // Two identifiers with -o give a folder holding one file per identifier.
    ASSERT_EQ(cli.run({"export", "ONE", "TWO", "-o", (out / "pdfs").string(), "--format", "pdf"}), 0)
        << cli.err;
    EXPECT_TRUE(fs::exists(out / "pdfs" / "ONE.pdf"));
    EXPECT_TRUE(fs::exists(out / "pdfs" / "TWO.pdf"));
}

// Every case must exit with 2 and create no x.png. Missing -o or --format, "gif", a width of 199
// or 5000, a number too long for an integer, a size without "x", --all beside an identifier, and
// no project at all are each refused.
TEST(CliTest, ExportRefusesBadArgumentsWithTwoAndFailedProjectsWithOne) {
    Cli cli;
    cli.makeProject("ONE", 10);
    const std::string out = (cli.dir.path / "x.png").string();
    for (auto args : std::vector<std::vector<std::string>>{
             {"export", "ONE", "--format", "png"},
             {"export", "ONE", "-o", out},
             {"export", "ONE", "-o", out, "--format", "gif"},
             {"export", "ONE", "-o", out, "--format", "png", "--size", "199x600"},
             {"export", "ONE", "-o", out, "--format", "png", "--size", "5000x600"},
             {"export", "ONE", "-o", out, "--format", "png", "--size", "99999999999999999999x600"},
             {"export", "ONE", "-o", out, "--format", "png", "--size", "600"},
             {"export", "--all", "ONE", "-o", out, "--format", "png"},
             {"export", "-o", out, "--format", "png"},
         }) {
        EXPECT_EQ(cli.run(args), 2) << args.back();
        EXPECT_FALSE(fs::exists(out));
    }
    // A missing project among good ones: the good ones are written, the status says one failed.
    ASSERT_EQ(
        cli.run({"export", "ONE", "MISSING", "-o", (cli.dir.path / "both").string(), "--format", "png"}), 1);
    EXPECT_TRUE(fs::exists(cli.dir.path / "both" / "ONE.png"));
    EXPECT_NE(cli.err.find("MISSING"), std::string::npos) << cli.err;
}

// A missing project fails with an error that names layers.txt. Overwriting the text layer's
// "TEXTLabel" file makes both info and render fail, and render leaves no output file.
TEST(CliTest, DamagedOrMissingProjectsFailWithOne) {
    Cli cli;
    cli.makeProject("P", 1);
    EXPECT_EQ(cli.run({"info", "NOPE"}), 1);
    EXPECT_NE(cli.err.find("layers.txt"), std::string::npos);
    std::ofstream(cli.projectFolder("P") / "TEXTLabel", std::ios::trunc) << "junk";
    EXPECT_EQ(cli.run({"info", "P"}), 1);
    EXPECT_NE(cli.err.find("\"TEXTLabel\" is damaged"), std::string::npos) << cli.err;
    EXPECT_EQ(cli.run({"render", "P", "-o", (cli.dir.path / "x.png").string()}), 1);
    EXPECT_FALSE(fs::exists(cli.dir.path / "x.png"));
}

// Render is given the project's folder path instead of its identifier. Scales 1, 2 and 3 all
// produce 1200 x 628, because the canvas is the flat copy divided by the scale. At scale 3 the
// width is 400 points, and 400 × 3 = 1200.
TEST(CliTest, RenderWritesWhatTheFlatCopyHolds) {
    Cli cli;
    cli.makeProject("P", 1);
    for (const char* scale : {"1", "2", "3"}) {
        const fs::path out = cli.dir.path / (std::string("out-") + scale + ".png");
        ASSERT_EQ(cli.run({"render", cli.projectFolder("P").string(), "-o", out.string(), "--scale", scale}),
                  0)
            << cli.err;
        auto image = cli.codec.decode(*readFile(out));
        ASSERT_TRUE(image);
        // The canvas is the flat copy's pixel size divided by the scale, so the output keeps that size.
        EXPECT_EQ(image->width, 1200) << scale;
        EXPECT_EQ(image->height, 628) << scale;
    }
}

namespace {

// True when `text` is well-formed UTF-8.
bool isUtf8(const std::string& text) {
    // The lead byte sets the length of each sequence. Below 0x80 is one byte, 110xxxxx two,
    // 1110xxxx three, 11110xxx four. A stray continuation byte or 0xF8 and above gives 0 and
    // fails.
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80           ? 1
                              : (b >> 5) == 0x6  ? 2
                              : (b >> 4) == 0xE  ? 3
                              : (b >> 3) == 0x1E ? 4
                                                 : 0;
        // A sequence that would run past the end fails. For example, a final 0xE2 with one byte
        // after it needs three bytes but has two.
        if (n == 0 || i + n > text.size()) return false;
        // Each following byte must have the form 10xxxxxx. For example, 0xC3 followed by a space
        // fails, because 0x20 & 0xC0 is 0.
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

} // namespace

// Replaces one project file with a FIFO, or the title with a link to a file outside the folder.
// List and info must still finish with 0, and info must not show the outside file's text. Reading
// a FIFO would wait forever for a writer.
TEST(CliTest, SpecialFilesAndLinksNeitherBlockNorLeadOutOfTheFolder) {
    struct Case {
        const char* what;
        std::function<void(Cli&, const fs::path&)> alter;
    };
    const Case cases[] = {
        {"flat copy a FIFO",
         [](Cli&, const fs::path& p) {
             fs::remove(p / "flat.png");
             ASSERT_EQ(::mkfifo((p / "flat.png").c_str(), 0600), 0);
         }},
        {"title a FIFO",
         [](Cli&, const fs::path& p) {
             fs::remove(p / "title.txt");
             ASSERT_EQ(::mkfifo((p / "title.txt").c_str(), 0600), 0);
         }},
        {"title linked to a file outside",
         [](Cli& cli, const fs::path& p) {
             std::ofstream(cli.dir.path / "passwd") << "root:x:0:0";
             fs::remove(p / "title.txt");
             fs::create_symlink(cli.dir.path / "passwd", p / "title.txt");
         }},
    };
    // Each case starts with a fresh Cli and project, so one alteration cannot affect the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cli cli;
        cli.makeProject("P", 1);
        c.alter(cli, cli.projectFolder("P"));
        EXPECT_EQ(cli.run({"list"}), 0) << cli.err;
        EXPECT_EQ(cli.out.rfind("P\t", 0), 0u) << cli.out;
        ASSERT_EQ(cli.run({"info", "P"}), 0) << cli.err;
        EXPECT_EQ(cli.out.find("root:x"), std::string::npos) << cli.out;
        EXPECT_TRUE(json::parse(cli.out)) << cli.out;
        // Without its flat copy the canvas spans the layers; render still ends, one way or the other.
        cli.run({"render", "P", "-o", (cli.dir.path / "out.png").string()});
    }
}

// Writes a title holding the stray bytes 0xFF and 0xC3. Info must still emit valid UTF-8 JSON,
// with each bad byte replaced by U+FFFD (EF BF BD), so two replacement characters sit between
// "Sale " and " -50%".
TEST(CliTest, InfoIsValidUtf8JsonWhateverTheTitleHolds) {
    Cli cli;
    cli.makeProject("P", 1);
    std::ofstream(cli.projectFolder("P") / "title.txt", std::ios::binary | std::ios::trunc)
        << "Sale \xFF\xC3 -50%";
    ASSERT_EQ(cli.run({"info", "P"}), 0) << cli.err;
    EXPECT_TRUE(isUtf8(cli.out));
    const auto v = json::parse(cli.out);
    ASSERT_TRUE(v) << cli.out;
    EXPECT_EQ((*v)["title"].get<std::string>(), "Sale \xEF\xBF\xBD\xEF\xBF\xBD -50%");
}

TEST(CliTest, CanvasesBeyondTheLimitAreRefusedNamingTheCause) {
    struct Case {
        const char* what;
        std::function<void(Cli&, const fs::path&)> alter;
        const char* expected;
    };
    // Writes only a PNG outline that claims w x h, so the size can be checked without building a
    // 60000-pixel image.
    const auto flatHeader = [](std::uint32_t w, std::uint32_t h) {
        return [w, h](Cli&, const fs::path& p) {
            testsupport::writeBytes(p / "flat.png", testsupport::pngOutline(w, h));
        };
    };
    // Layers of 40000 points with no flat copy: the canvas would span them.
    const auto hugeLayer = [](Cli&, const fs::path& p) {
        fs::remove(p / "flat.png");
        ImageState state;
        state.bounds = Rect::make(0, 0, 40000, 40000);
        state.center = {20000, 20000};
        testsupport::writeBytes(p / "WALL", archiveStateDictionary(state.entries()));
    };
    // At scale 2, 1e9 points become 2000000000 pixels. The error must print this number in full.
    const auto billionPoints = [](Cli&, const fs::path& p) {
        fs::remove(p / "flat.png");
        ImageState state;
        state.bounds = Rect::make(0, 0, 1e9, 1e9);
        state.center = {5e8, 5e8};
        testsupport::writeBytes(p / "WALL", archiveStateDictionary(state.entries()));
    };
    const Case cases[] = {
        {"flat copy of 60000 x 60000", flatHeader(60000, 60000),
         "\"flat.png\" gives 60000 x 60000 pixels; a canvas is at most 4800 pixels a side"},
        {"flat copy one pixel too tall", flatHeader(1200, 4801), "1200 x 4801 pixels"},
        {"layers of 40000 points", hugeLayer, "at scale 2 the layers reach 80000 x 80000 pixels"},
        {"layers of a billion points", billionPoints,
         "at scale 2 the layers reach 2000000000 x 2000000000 pixels"},
    };
    // Each refusal must exit with 1 and name its cause in the error. It must not claim a write
    // failure, must leave no output file, and must leave the renderer's count unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cli cli;
        cli.makeProject("P", 1);
        c.alter(cli, cli.projectFolder("P"));
        const int rendersBefore = cli.renderer.renderCount;
        const fs::path out = cli.dir.path / "out.png";
        EXPECT_EQ(cli.run({"render", "P", "-o", out.string()}), 1);
        EXPECT_NE(cli.err.find(c.expected), std::string::npos) << cli.err;
        EXPECT_EQ(cli.err.find("could not write"), std::string::npos) << cli.err;
        EXPECT_FALSE(fs::exists(out));
        EXPECT_EQ(cli.renderer.renderCount, rendersBefore);
    }
}

TEST(CliTest, InfoAndRenderRefuseTheSameLayerIdentifiers) {
    // Fits as a file name, but its label file's name would not.
    const std::string id(251, 'L');
    Cli cli;
    cli.makeProject("P", 1);
    auto layer = std::make_shared<KVDrawingLayer>();
    layer->layerID = id;
    // Replaces layers.txt with a list holding only this one layer. Info and render must both
    // refuse it with the same "unusable identifier" wording.
    testsupport::writeBytes(cli.projectFolder("P") / "layers.txt", archiveLayerList({layer}));
    EXPECT_EQ(cli.run({"info", "P"}), 1);
    const std::string infoError = cli.err;
    EXPECT_EQ(cli.run({"render", "P", "-o", (cli.dir.path / "out.png").string()}), 1);
    EXPECT_NE(infoError.find("unusable identifier"), std::string::npos) << infoError;
    EXPECT_NE(cli.err.find("unusable identifier"), std::string::npos) << cli.err;
}

// The packed project folders of the corpus (templates and hostile copies) through list, info and render.
TEST(CliTest, ProjectFoldersOfTheCorpusAreReadOrRefusedNamingTheCause) {
    struct Case {
        const char* file;
        int info;             // exit status of info
        const char* expected; // in the error of info or render, when refused
        int resize;           // exit status of resize (which also needs the size of "flat.png")
    };
    // For the fixtures named "hostile", info may succeed while render still refuses, as with the
    // giant flat copy. Resize is refused whenever the flat copy's size cannot be read or exceeds
    // the limit.
    const Case cases[] = {
        {"template-fitness-challenge", 0, "", 0},
        {"template-bakery-deal", 0, "", 0},
        {"hostile-links-out", 1, "Label\" is not a regular file", 1},
        {"hostile-fifos", 1, "is not a regular file", 1},
        {"hostile-giant-flat-copy", 0, "\"flat.png\" gives 60000 x 60000 pixels", 1},
        {"hostile-5000-layers-one-record", 1, "lists 5000 layers; a project holds at most 1000", 1},
        {"hostile-artwork-record-link-out", 0, "", 0},
        {"hostile-artwork-record-damaged", 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Cli cli;
        // Unpacks the corpus entry into project P. Links in the entry that point out of the folder
        // resolve to the "outside" file.
        const auto packed = readFile(fs::path(PLAKIO_CORPORA_DIR) / "project-folders" / c.file);
        ASSERT_TRUE(packed);
        fs::create_directories(cli.projectFolder("P"));
        // "outside the project folder" is 26 bytes, the size the check at the end of the loop
        // expects.
        std::ofstream(cli.dir.path / "outside") << "outside the project folder";
        testsupport::unpackFolder(packed->data(), packed->size(), cli.projectFolder("P"),
                                  cli.dir.path / "outside");
        EXPECT_EQ(cli.run({"list"}), 0);
        EXPECT_EQ(cli.out.rfind("P\t", 0), 0u) << cli.out;
        EXPECT_EQ(cli.run({"info", "P"}), c.info) << cli.err;
        if (c.info == 0) {
            EXPECT_TRUE(json::parse(cli.out)) << cli.out;
            EXPECT_EQ(cli.out.find("outside the project folder"), std::string::npos);
        }
        const std::string infoError = cli.err;
        const int render = cli.run({"render", "P", "-o", (cli.dir.path / "out.png").string()});
        // A non-empty expected text means the error may come from info or from render, so both
        // error texts are searched together.
        if (*c.expected) {
            EXPECT_NE((infoError + cli.err).find(c.expected), std::string::npos) << infoError << cli.err;
            EXPECT_EQ(render, 1);
        } else {
            EXPECT_EQ(render, 0) << cli.err;
        }
        // Re-laid into another format: refused before anything is written, or a new project beside it.
        EXPECT_EQ(cli.run({"resize", "P", "--to", "1200x444"}), c.resize) << cli.err;
        ASSERT_EQ(cli.run({"list"}), 0);
        EXPECT_EQ(std::count(cli.out.begin(), cli.out.end(), '\n'), c.resize == 0 ? 2 : 1) << cli.out;
        EXPECT_EQ(readFile(cli.dir.path / "outside").value_or(Bytes{}).size(), 26u)
            << "the outside file is untouched";
    }
}

namespace {

// Splits the text at newlines. A final newline adds no empty line, so the count equals the number
// of printed records.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// For this 1200 x 628 project, "all" yields three sizes. Export --formats all, by contrast, yields
// four, including 1200x628.
TEST(CliTest, ResizeMakesOneNewProjectPerSizeAndPrintsItsFolder) {
    Cli cli;
    cli.makeProject("P", 10);
    struct Case {
        const char* to;
        std::vector<std::string> sizes;
    };
    const Case cases[] = {
        {"all", {"1080x1080", "1200x900", "1200x444"}},
        {"1500x500,200x4800", {"1500x500", "200x4800"}},
    };
    std::size_t projects = 1;
    for (const Case& c : cases) {
        ASSERT_EQ(cli.run({"resize", "P", "--to", c.to}), 0) << cli.err;
        const auto lines = linesOf(cli.out);
        ASSERT_EQ(lines.size(), c.sizes.size()) << cli.out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto tab = lines[i].find('\t');
            ASSERT_NE(tab, std::string::npos) << lines[i];
            EXPECT_EQ(lines[i].substr(tab + 1), c.sizes[i]);
            const fs::path folder = lines[i].substr(0, tab);
            // Each new project folder sits beside the original, in the same drawings folder.
            EXPECT_EQ(folder.parent_path(), cli.projectFolder("P").parent_path());
            ASSERT_TRUE(ProjectStore::isProject(folder)) << folder;
            const auto flat = readFlatCopySize(folder, &cli.codec).pixels;
            ASSERT_TRUE(flat);
            EXPECT_EQ(std::to_string(static_cast<long>(flat->width)) + "x" +
                          std::to_string(static_cast<long>(flat->height)),
                      c.sizes[i]);
            // The new title is the original followed by a middle dot (UTF-8 C2 B7) and the size
            // written "W x H", as in "Launch · 1200 x 444".
            EXPECT_EQ(readTitle(folder).value_or(""), "Launch \xC2\xB7 " +
                                                          c.sizes[i].substr(0, c.sizes[i].find('x')) + " x " +
                                                          c.sizes[i].substr(c.sizes[i].find('x') + 1));
        }
        // The running count of projects is 1, then 4 after "all", then 6 after the two explicit
        // sizes.
        projects += lines.size();
        ASSERT_EQ(cli.run({"list"}), 0);
        EXPECT_EQ(linesOf(cli.out).size(), projects) << "listed beside the original";
    }
}

// Each case exits with 2 before any side effect. Refused are a trailing comma, exponent notation,
// 4801, --formats together with --size, and --formats without --format.
TEST(CliTest, ResizeAndExportFormatsRefuseBadUsageWithTwoBeforeWritingAnything) {
    Cli cli;
    cli.makeProject("P", 10);
    const std::string dir = (cli.dir.path / "out").string();
    for (auto args : std::vector<std::vector<std::string>>{
             {"resize"},
             {"resize", "P"},
             {"resize", "P", "--to"},
             {"resize", "--to", "all"},
             {"resize", "P", "--to", "12x"},
             {"resize", "P", "--to", "0x0"},
             {"resize", "P", "--to", "1e3x1e3"},
             {"resize", "P", "--to", "4801x300"},
             {"resize", "P", "--to", "1200x628,"},
             {"resize", "P", "--to", "all", "--bogus"},
             {"export", "P", "--formats", "12x", "-o", dir, "--format", "jpg"},
             {"export", "P", "--formats", "0x0", "-o", dir, "--format", "jpg"},
             {"export", "P", "--formats", "all", "--size", "600x600", "-o", dir, "--format", "jpg"},
             {"export", "P", "--formats", "all", "-o", dir},
         }) {
        EXPECT_EQ(cli.run(args), 2) << args.back();
        EXPECT_NE(cli.err.find("plakio-cli: "), std::string::npos);
        EXPECT_TRUE(cli.out.empty());
    }
    // The output folder was never created, and list still shows only the original project.
    EXPECT_FALSE(fs::exists(dir));
    ASSERT_EQ(cli.run({"list"}), 0);
    EXPECT_EQ(linesOf(cli.out).size(), 1u) << "no project was made";
    // -o naming a file where one file per size is asked for.
    std::ofstream(cli.dir.path / "file") << "x";
    // An existing regular file given to -o cannot hold one file per size, so the command exits
    // with 2.
    EXPECT_EQ(cli.run({"export", "P", "--formats", "all", "-o", (cli.dir.path / "file").string(), "--format",
                       "jpg"}),
              2);
}

// A damaged project makes resize exit with 1 and print nothing to standard output. The project
// count stays at two.
TEST(CliTest, ResizeAndExportFormatsFailWithOneForAProjectThatCannotBeRead) {
    Cli cli;
    cli.makeProject("GOOD", 10);
    cli.makeProject("BAD", 20);
    std::ofstream(cli.projectFolder("BAD") / "TEXTLabel", std::ios::trunc) << "junk";
    EXPECT_EQ(cli.run({"resize", "BAD", "--to", "all"}), 1);
    EXPECT_NE(cli.err.find("\"TEXTLabel\" is damaged"), std::string::npos) << cli.err;
    EXPECT_TRUE(cli.out.empty());
    ASSERT_EQ(cli.run({"list"}), 0);
    EXPECT_EQ(linesOf(cli.out).size(), 2u) << "nothing was written for the damaged project";
    // Among good ones: the good one is made, the status says one failed.
    EXPECT_EQ(cli.run({"resize", "GOOD", "MISSING", "--to", "1200x444"}), 1);
    EXPECT_EQ(linesOf(cli.out).size(), 1u);
    EXPECT_NE(cli.err.find("MISSING"), std::string::npos);
    const fs::path out = cli.dir.path / "out";
    EXPECT_EQ(cli.run({"export", "BAD", "--formats", "all", "-o", out.string(), "--format", "png"}), 1);
    // is_empty requires out to exist: the folder is made, but no file is written into it.
    EXPECT_TRUE(fs::is_empty(out));
}

// Each file is named identifier, "-", size, extension. Standard output lists each one as its path,
// a tab and its size, in the same order as the "all" list.
TEST(CliTest, ExportFormatsWritesOneFilePerSizeWithoutMakingProjects) {
    Cli cli;
    cli.makeProject("P", 10);
    const fs::path out = cli.dir.path / "out";
    ASSERT_EQ(cli.run({"export", "P", "--formats", "all", "-o", out.string(), "--format", "jpg"}), 0)
        << cli.err;
    const std::vector<std::string> expected = {"1080x1080", "1200x900", "1200x628", "1200x444"};
    const auto lines = linesOf(cli.out);
    ASSERT_EQ(lines.size(), expected.size()) << cli.out;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const fs::path file = out / ("P-" + expected[i] + ".jpg");
        EXPECT_EQ(lines[i], file.string() + "\t" + expected[i]);
        const auto size = cli.codec.pixelSize(*readFile(file));
        ASSERT_TRUE(size) << file;
        EXPECT_EQ(std::to_string(static_cast<long>(size->width)) + "x" +
                      std::to_string(static_cast<long>(size->height)),
                  expected[i]);
    }
    ASSERT_EQ(cli.run({"export", "P", "--formats", "700x700", "-o", out.string(), "--format", "png"}), 0)
        << cli.err;
    EXPECT_EQ(cli.codec.pixelSize(*readFile(out / "P-700x700.png")), (Size{700, 700}));
    ASSERT_EQ(cli.run({"list"}), 0);
    // Only files were written, so list still shows the one original project.
    EXPECT_EQ(linesOf(cli.out).size(), 1u) << "no project was made";
}
