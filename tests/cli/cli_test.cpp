#include "cli/cli.h"

#include "../storage/storage_test_support.h"
#include "platform/json.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "storage/project_store.h"
#include "storage/save_transaction.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

struct Cli {
    TempDir dir;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    std::string out, err;

    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", dir.path.string()});
        std::ostringstream o, e;
        const int status = cli::run(args, o, e, {codec, renderer});
        out = o.str(), err = e.str();
        return status;
    }
    fs::path projectFolder(const std::string& id) { return dir.path / "Documents" / "drawings" / id; }

    // A 1200 x 628 project saved at scale 2 with a wallpaper and a labelled text layer.
    void makeProject(const std::string& id, int ageSeconds) {
        plakio::testing::ManualClock clock;
        DrawingFolder format({codec, renderer, clock, 2});
        DrawingCanvas canvas = DrawingCanvas::withSize({600, 314});
        canvas.setCanvasColor(Color::rgb(0, 0.5, 1));
        auto add = [&](const std::string& layerID, const char* kind, Rect frame, bool image) {
            auto layer = std::make_shared<KVDrawingLayer>();
            layer->layerID = layerID;
            layer->layerName = kind;
            auto view = std::make_shared<ImageView>(frame);
            if (image) view->setImage(std::make_shared<Image>(Image::filled(1200, 628, 0xFF112233u)));
            canvas.layerContainerView->addSubview(view);
            layer->imageView = view;
            canvas.layers.insert(canvas.layers.begin(), layer);
            return view;
        };
        add("WALL", kLayerWallpaper, Rect::make(0, 0, 600, 314), true);
        auto textView = add("TEXT", kLayerText, Rect::make(100, 100, 200, 50), false);
        auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 200, 50));
        sticker->setCenter(textView->center());
        sticker->label().text = "Big sale";
        sticker->label().font = {"Helvetica-Bold", 30};
        sticker->layerShadow().color = Color::clear();
        sticker->label().strokeColor = Color::rgb(1, 1, 1, 0.25);
        canvas.labels.push_back(sticker);
        canvas.layerContainerView->addSubview(sticker);
        canvas.drawingTitle = "Launch";
        ASSERT_TRUE(format.saveDrawingToDirectory(projectFolder(id), canvas, true));
        fs::last_write_time(projectFolder(id) / "layers.txt",
                            fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    }
};

} // namespace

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
        EXPECT_EQ(cli.run(args), 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(cli.err.find("plakio-cli: "), std::string::npos);
        EXPECT_TRUE(cli.out.empty());
    }
    EXPECT_EQ(cli.run({"--help"}), 0);
    EXPECT_NE(cli.out.find("Usage: plakio-cli"), std::string::npos);
}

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
    EXPECT_EQ(first.rfind("NEWER\t1200x628\t2 layers\t", 0), 0u) << first;
    EXPECT_EQ(second.rfind("OLDER\t", 0), 0u) << second;
}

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
    EXPECT_EQ(cli.out.back(), '\n') << "a shell prompt must not follow the closing brace";
    auto v = json::parse(cli.out);
    ASSERT_TRUE(v) << cli.out;
    EXPECT_EQ((*v)["identifier"].get<std::string>(), "P");
    EXPECT_EQ((*v)["title"].get<std::string>(), "Launch");
    EXPECT_EQ((*v)["width"].get<std::int64_t>(), 1200);
    EXPECT_EQ((*v)["height"].get<std::int64_t>(), 628);
    EXPECT_EQ((*v)["canvasColor"].get<std::string>(), "#007FFF");
    const auto& layers = (*v)["layers"];
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]["layerName"].get<std::string>(), "Text"); // front-most first
    EXPECT_TRUE(layers[0]["image"].is_null());
    EXPECT_EQ(json::serialize(layers[1]["image"], false), "[1200,628]");
    EXPECT_EQ(json::serialize(layers[1]["bounds"], false), "[0,0,600,314]");
    EXPECT_EQ(json::serialize(layers[1]["transform"], false), "[1,0,0,1,0,0]");
    EXPECT_EQ(layers[1]["visible"].get<bool>(), true);
    EXPECT_TRUE(layers[1]["label"].is_null());
    const json::Value& label = layers[0]["label"];
    ASSERT_TRUE(label.is_object());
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
