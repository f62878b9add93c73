// Project folders against an independent reader and writer (Python's plistlib).
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

// `status` is the script's exit code, or -1 when it was not started or did not exit normally;
// `output` holds its standard output and error together.
struct ScriptRun {
    int status = -1;
    std::string output;
};

// Runs the Python script in `mode` on the folder through the shell, with the interpreter, script
// and folder single-quoted and 2>&1 merging the script's errors into the output. Without
// PLAKIO_PYTHON it returns the default run, with status -1.
ScriptRun runInterop(const std::string& mode, const fs::path& folder) {
#ifndef PLAKIO_PYTHON
    (void)mode, (void)folder;
    return {};
#else
    const std::string command = std::string("'") + PLAKIO_PYTHON + "' '" + PLAKIO_SOURCE_DIR +
                                "/tests/storage/project_folder_interop.py' " + mode + " '" + folder.string() + "' 2>&1";
    ScriptRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) run.output += buf.data();
    // pclose gives the wait status; only a normal exit yields the script's exit code, and a signal
    // gives -1.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
#endif
}

// Holds the fakes a DrawingFolder needs, so they live for the whole test across each format()
// call.
struct Services {
    plakio::testing::ManualClock clock;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    DrawingFolder format() { return DrawingFolder({codec, renderer, clock, 2}); }
};

} // namespace

// Saves a canvas with three layers, the first holding a label with non-ASCII text, a shadow and a
// stroke colour; the script's "check" mode reads the folder and must print exactly the counts of
// layers and labels.
TEST(InteropTest, OurProjectFolderReadsWithAnIndependentReader) {
#ifndef PLAKIO_PYTHON
    // Without Python the skip ends the test here; with it the directive leaves no code.
    GTEST_SKIP() << "python3 not found";
#endif
    TempDir dir;
    Services s;
    DrawingCanvas canvas = DrawingCanvas::withSize({540, 540});
    canvas.setCanvasColor(Color::rgb(0.2, 0.3, 0.4));
    for (int i = 0; i < 3; ++i) {
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = "LAYER-" + std::to_string(i);
        layer->layerName = i == 0 ? kLayerText : kLayerBrand;
        layer->transparency = i * 10;
        layer->visible = i != 2;
        auto view = std::make_shared<ImageView>(Rect::make(10.5 * i, 20, 100, 50));
        canvas.layersView->addSubview(view);
        layer->imageView = view;
        canvas.layers.push_back(layer);
    }
    auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 100, 50));
    sticker->setCenter(canvas.layers[0]->imageView.lock()->center());
    canvas.layers[0]->label = sticker;
    sticker->label().text = "Ünïcode ✓";
    sticker->label().textShadow =
        Shadow{.offset = {1, -1}, .blurRadius = 2, .color = Color::rgb(1, 0, 0, 0.5)};
    sticker->label().strokeColor = Color::rgb(0, 0, 0, 1);
    canvas.labels.push_back(sticker);
    ASSERT_TRUE(s.format().saveDrawingToDirectory(dir.path / "drawings" / "P", canvas, true));

    const ScriptRun run = runInterop("check", dir.path / "drawings" / "P");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "layers=3 labels=1\n");
}

// The script's "write" mode builds a folder without this code's writer; loading it checks each
// stored field, including the title's "é", a hidden and transparent layer, label colours with
// alpha, shadows and sizes.
TEST(InteropTest, AFolderWrittenInThePlatformsLayoutLoadsHere) {
#ifndef PLAKIO_PYTHON
    GTEST_SKIP() << "python3 not found";
#endif
    TempDir dir;
    const fs::path folder = dir.path / "drawings" / "THEIRS";
    const ScriptRun run = runInterop("write", folder);
    ASSERT_EQ(run.status, 0) << run.output;

    Services s;
    DrawingCanvas canvas = DrawingCanvas::withSize({540, 540});
    ASSERT_TRUE(s.format().loadDrawingLayers(folder, canvas));
    DrawingFolder::loadDrawingTitle(folder, canvas);
    EXPECT_EQ(canvas.drawingTitle, "Caf\u00e9 poster");
    ASSERT_EQ(canvas.layers.size(), 2u);
    EXPECT_EQ(canvas.layers[0]->layerID, "F00D-TEXT");
    EXPECT_EQ(canvas.layers[0]->layerName, "Text");
    const auto& brand = *canvas.layers[1];
    EXPECT_FALSE(brand.visible);
    EXPECT_EQ(brand.transparency, 40);
    auto brandView = brand.imageView.lock();
    EXPECT_TRUE(brandView->isHidden());
    EXPECT_DOUBLE_EQ(brandView->alpha(), 0.6);
    EXPECT_EQ(brandView->center(), (Point{100, 80}));
    EXPECT_EQ(brandView->transform(), (AffineTransform{1.5, 0, 0, 1.5, 0, 0}));
    // The back-most layer's state decides the canvas colour.
    EXPECT_EQ(stringFromColor(canvas.canvasColor()), "#5CA4D7");
    EXPECT_TRUE(canvas.userDidChangeBackgroundColor);

    ASSERT_EQ(canvas.labels.size(), 1u);
    const TextStickerView& sticker = *canvas.labels[0];
    const LabelView& label = sticker.label();
    EXPECT_EQ(label.text, "Grand opening");
    EXPECT_EQ(label.font, (Font{"Georgia", 31.5}));
    EXPECT_EQ(label.alignment, kTextAlignCenter);
    EXPECT_EQ(stringFromColor(label.textColor), "#FF8000");
    ASSERT_TRUE(label.textShadow);
    EXPECT_EQ(label.textShadow->offset, (Size{2, -3}));
    EXPECT_EQ(label.textShadow->blurRadius, 4);
    ASSERT_TRUE(label.textShadow->color);
    EXPECT_EQ(stringFromColor(*label.textShadow->color), "#0000FF");
    EXPECT_DOUBLE_EQ(label.textShadow->color->alpha(), 0.5);
    // Compared at float precision, so a value that passed through a 32-bit float still matches
    // 0.9.
    EXPECT_FLOAT_EQ(static_cast<float>(label.alpha()), 0.9f);
    ASSERT_TRUE(label.strokeColor);
    EXPECT_EQ(stringFromColor(*label.strokeColor), "#00FF00");
    EXPECT_FLOAT_EQ(static_cast<float>(label.strokeColor->alpha()), 0.25f);
    EXPECT_EQ(label.strokeWidth, -3);
    EXPECT_TRUE(sticker.layerShadow().color->isSharedClear());
    EXPECT_EQ(sticker.layerShadow().offset, (Size{1, -2.5}));
    EXPECT_EQ(sticker.layerShadow().blurRadius, 6);
    EXPECT_EQ(label.underlineStyle, kUnderlineThick);
    EXPECT_EQ(sticker.center(), (Point{200, 150}));
    EXPECT_EQ(sticker.bounds(), Rect::make(0, 0, 240, 80));
    EXPECT_EQ(label.bounds(), Rect::make(0, 0, 220, 70));
}
