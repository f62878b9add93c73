// A project looks the same on a screen of any scale: its points are converted at load from the scale it
// was saved at, which the folder records or its layers tell.
#include "storage/saved_scale.h"

#include "platform/files.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "storage/project_store.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

// Canvas size in pixels: at scale s the canvas is kWidth / s by kHeight / s points, so at scale 2
// it is 600 by 314.
constexpr double kWidth = 1200, kHeight = 628;

// One temporary project "P" with its own clock and fakes. store is declared after dir, so it is
// built from an already initialised path.
struct Project {
    TempDir dir;
    plakio::testing::ManualClock clock;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    ProjectStore store{dir.path};

    // Returns a new reader and writer for a screen of the given scale.
    DrawingFolder format(double scale) { return DrawingFolder({codec, renderer, clock, scale}); }
    fs::path folder() { return *store.photoDirectory("P"); }
    static DrawingCanvas canvasAt(double scale) { return DrawingCanvas::withSize({kWidth / scale, kHeight / scale}); }

    // A wallpaper filling the canvas, a turned and enlarged brand design off the middle, and a label with
    // a font, a stroke and both shadows, all laid out in points of `scale`.
    void saveDesignAt(double scale) {
        DrawingCanvas canvas = canvasAt(scale);
        // Every length below is written in pixels times k. At scale 2, for example, 800 pixels
        // become 400 points.
        const double k = 1 / scale; // pixels to points
        // Each call puts the new layer at the front, so after three calls the order is TEXT,
        // BRAND, WALL, front-most first.
        auto layer = [&](const char* id, const char* kind, Rect frame) {
            auto record = std::make_shared<KVDrawingLayer>();
            record->layerID = id;
            record->layerName = kind;
            auto view = std::make_shared<ImageView>(frame);
            view->setImage(std::make_shared<Image>(Image::filled(4, 3, 0xFF336699u)));
            canvas.layersView->addSubview(view);
            record->imageView = view;
            canvas.layers.insert(canvas.layers.begin(), record);
            return view;
        };
        // The wallpaper frame equals the canvas in points, so it always covers 1200 by 628 pixels.
        layer("WALL", kLayerWallpaper, Rect::make(0, 0, kWidth * k, kHeight * k));
        auto brand = layer("BRAND", kLayerBrand, Rect::make(800 * k, 100 * k, 300 * k, 200 * k));
        brand->setTransform(AffineTransform::makeRotation(0.4).scaled(1.5, 1.5).translated(20 * k, -10 * k));
        auto text = layer("TEXT", kLayerText, Rect::make(200 * k, 400 * k, 400 * k, 120 * k));
        auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, 420 * k, 140 * k));
        sticker->setCenter(text->center());
        sticker->setTransform(AffineTransform::makeRotation(-0.2).translated(6 * k, 4 * k));
        sticker->label().setBounds(Rect::make(0, 0, 400 * k, 120 * k));
        sticker->label().text = "SALE";
        sticker->label().font = {"Helvetica-Bold", 96 * k};
        sticker->label().strokeWidth = 8; // a share of the font size
        sticker->label().textShadow =
            Shadow{.offset = {4 * k, 6 * k}, .blurRadius = 10 * k, .color = Color::rgb(0, 0, 0, 1)};
        sticker->layerShadow().offset = {12 * k, -8 * k};
        sticker->layerShadow().blurRadius = 14 * k;
        sticker->layerShadow().opacity = 0.5;
        // At this point front() is the TEXT layer, so the sticker is tied to it.
        canvas.layers.front()->label = sticker;
        canvas.layersView->addSubview(sticker);
        canvas.labels.push_back(sticker);
        // An ASSERT in a void function returns from it on failure, so later steps see no
        // half-built project.
        ASSERT_TRUE(format(scale).saveDrawingToDirectory(folder(), canvas, true));
    }

    // When `found` is given, it receives the scale the reader settled on for the folder it just
    // loaded.
    DrawingCanvas loadAt(double scale, SavedScale* found = nullptr) {
        DrawingCanvas canvas = canvasAt(scale);
        DrawingFolder reader = format(scale);
        EXPECT_TRUE(reader.loadDrawingLayers(folder(), canvas));
        clock.advance(2.0);
        if (found) *found = reader.loadedFolderScale();
        return canvas;
    }
};

// Every length of the loaded design in pixels of the project: points times the screen's scale.
struct DesignInPixels {
    std::vector<Rect> frames; // each layer's frame, front-most first
    // The rotation and scale terms have no unit and are kept as they are; only tx and ty are in
    // pixels.
    std::vector<AffineTransform> turns;
    // strokeWidth is a share of the font size, so it is kept unscaled.
    double fontSize = 0, strokeWidth = 0, textShadowX = 0, textShadowBlur = 0, shadowY = 0, shadowRadius = 0;
    Rect labelFrame;
};

// Multiplies each length in points by the screen scale. At scale 1.5, for example, the 800-point
// wallpaper width measures 1200 pixels.
DesignInPixels measure(const DrawingCanvas& canvas, double scale) {
    DesignInPixels d;
    for (const auto& layer : canvas.layers) {
        const auto view = layer->imageView.lock();
        d.frames.push_back(view->frame().scaledBy(scale));
        AffineTransform t = view->transform();
        d.turns.push_back({t.a, t.b, t.c, t.d, t.tx * scale, t.ty * scale});
    }
    // at(0) throws when no label was loaded, which fails the test instead of reading past the end.
    const auto& sticker = *canvas.labels.at(0);
    d.fontSize = sticker.label().font.pointSize * scale;
    d.strokeWidth = sticker.label().strokeWidth;
    d.textShadowX = sticker.label().textShadow->offset.width * scale;
    d.textShadowBlur = sticker.label().textShadow->blurRadius * scale;
    d.shadowY = sticker.layerShadow().offset.height * scale;
    d.shadowRadius = sticker.layerShadow().blurRadius * scale;
    d.labelFrame = sticker.frame().scaledBy(scale);
    return d;
}

void expectSameDesign(const DesignInPixels& a, const DesignInPixels& b, const std::string& what) {
    // Within a hundredth of a pixel: the state files keep single-precision numbers.
    const double tol = 0.02;
    ASSERT_EQ(a.frames.size(), b.frames.size()) << what;
    for (size_t i = 0; i < a.frames.size(); ++i) {
        EXPECT_NEAR(a.frames[i].origin.x, b.frames[i].origin.x, tol) << what << " layer " << i;
        EXPECT_NEAR(a.frames[i].origin.y, b.frames[i].origin.y, tol) << what << " layer " << i;
        EXPECT_NEAR(a.frames[i].size.width, b.frames[i].size.width, tol) << what << " layer " << i;
        EXPECT_NEAR(a.frames[i].size.height, b.frames[i].size.height, tol) << what << " layer " << i;
        // The rotation terms get a far tighter bound, since they do not grow with the pixel count.
        EXPECT_NEAR(a.turns[i].a, b.turns[i].a, 1e-6) << what << " layer " << i;
        EXPECT_NEAR(a.turns[i].b, b.turns[i].b, 1e-6) << what << " layer " << i;
        EXPECT_NEAR(a.turns[i].tx, b.turns[i].tx, tol) << what << " layer " << i;
        EXPECT_NEAR(a.turns[i].ty, b.turns[i].ty, tol) << what << " layer " << i;
    }
    EXPECT_NEAR(a.fontSize, b.fontSize, tol) << what;
    // The stroke width is a share, not a length, so it must match exactly.
    EXPECT_EQ(a.strokeWidth, b.strokeWidth) << what;
    EXPECT_NEAR(a.textShadowX, b.textShadowX, tol) << what;
    EXPECT_NEAR(a.textShadowBlur, b.textShadowBlur, tol) << what;
    EXPECT_NEAR(a.shadowY, b.shadowY, tol) << what;
    EXPECT_NEAR(a.shadowRadius, b.shadowRadius, tol) << what;
    // Of the label frame only its left edge and its height are compared.
    EXPECT_NEAR(a.labelFrame.origin.x, b.labelFrame.origin.x, tol) << what;
    EXPECT_NEAR(a.labelFrame.size.height, b.labelFrame.size.height, tol) << what;
}

// fs::remove returns false without throwing when the path is missing, and that result is dropped
// here.
void removeFile(const fs::path& path) { fs::remove(path); }

} // namespace

TEST(SavedScaleTest, ADesignKeepsItsPlaceAndSizeOnTheCanvasAtEveryScreenScale) {
    for (const double saved : {1.0, 2.0, 3.0}) {
        // The reference is loaded at the scale it was saved at, so no conversion enters the
        // expected design.
        Project reference;
        reference.saveDesignAt(saved);
        const DesignInPixels expected = measure(reference.loadAt(saved), saved);
        // frames.back() is the wallpaper, the back-most layer.
        EXPECT_NEAR(expected.frames.back().size.width, kWidth, 1e-3) << "the wallpaper fills the canvas";

        for (const double current : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            const std::string what = "saved at " + std::to_string(saved) + ", shown at " + std::to_string(current);
            // A fresh project for each pair, so one round's resave cannot leak into the next.
            Project p;
            p.saveDesignAt(saved);
            SavedScale found;
            DrawingCanvas loaded = p.loadAt(current, &found);
            // The folder's record is read as it stands: the exact saved scale, marked Recorded.
            EXPECT_EQ(found.scale, saved) << what;
            EXPECT_EQ(found.source, SavedScale::Source::Recorded) << what;
            expectSameDesign(measure(loaded, current), expected, what);

            // Saved on this screen, it says so, and another screen still sees the same design.
            ASSERT_TRUE(p.format(current).saveDrawingToDirectory(p.folder(), loaded, true)) << what;
            // Saving again writes the current screen's scale over the old record.
            EXPECT_EQ(readRecordedScale(p.folder()), current) << what;
            // next always differs from current: 2.0 goes to 1.0 and every other scale goes to 2.0.
            const double next = current == 2.0 ? 1.0 : 2.0;
            expectSameDesign(measure(p.loadAt(next), next), expected, what + ", saved again and shown at " +
                                                                          std::to_string(next));
        }
    }
}

TEST(SavedScaleTest, AFolderWithoutARecordIsReadAtTheScaleItsLayersTell) {
    for (const double saved : {1.0, 2.0, 3.0}) {
        Project p;
        p.saveDesignAt(saved);
        // With the record gone, the loader has only the layers to go by.
        removeFile(p.folder() / kScaleFileName);
        SavedScale found;
        const DesignInPixels design = measure(p.loadAt(1.5, &found), 1.5);
        EXPECT_EQ(found.scale, saved);
        EXPECT_EQ(found.source, SavedScale::Source::Inferred);
        // The wallpaper still spans 1200 pixels, within the same 0.02 tolerance.
        EXPECT_NEAR(design.frames.back().size.width, kWidth, 0.02) << saved;
        // The folder-level call gives the same scale when handed the canvas size in pixels.
        EXPECT_EQ(savedScaleOfFolder(p.folder(), Size{kWidth, kHeight}).scale, saved);
    }
}

TEST(SavedScaleTest, WhatTheLayersTell) {
    const Size pixels{1200, 628};
    auto state = [](double w, double h) {
        ImageState s;
        s.bounds = Rect::make(0, 0, w, h);
        return s;
    };
    struct Case {
        const char* what;
        std::vector<ImageState> backToFront;
        std::optional<double> expected;
    };
    // Cases are checked against a 1200 by 628 pixel canvas, with layers listed back to front. 1200
    // / 400 = 3, and 628 / 209.333333 is 3 within the rounding of six decimals. 960 × 1.25 = 1200
    // and 502.4 × 1.25 = 628. Pictures of other proportions tell nothing. 12 by 6.28 would need a
    // scale of 100, which is refused. With one vote each for 2 and 1, the back-most layer wins,
    // and two votes for 2 beat one for 1.
    const Case cases[] = {
        {"a wallpaper at scale 3, written with six decimals", {state(400, 209.333333)}, 3.0},
        {"a wallpaper at a fractional scale", {state(960, 502.4)}, 1.25},
        {"pictures of their own proportions only", {state(300, 300), state(500, 100)}, std::nullopt},
        {"no layers", {}, std::nullopt},
        {"layers without geometry", {state(0, 0)}, std::nullopt},
        {"the back-most among equals", {state(600, 314), state(1200, 628)}, 2.0},
        {"the most layers", {state(1200, 628), state(600, 314), state(600, 314)}, 2.0},
        {"a canvas-shaped layer past any screen", {state(12, 6.28)}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(inferScaleFromLayers(pixels, c.backToFront), c.expected) << c.what;
    // A canvas of zero size gives no scale at all.
    EXPECT_EQ(inferScaleFromLayers({0, 0}, {state(600, 314)}), std::nullopt);
}

TEST(SavedScaleTest, NothingToTellIsReadAsTheAssumedScale) {
    // No record and no layer of the canvas's proportions: a photo-only project from elsewhere.
    Project p;
    p.saveDesignAt(2);
    removeFile(p.folder() / kScaleFileName);
    // Without the record and the file named WALL, only BRAND (300 by 200) and TEXT (400 by 120)
    // remain, and neither has the canvas's proportions.
    removeFile(p.folder() / "WALL");
    SavedScale found;
    p.loadAt(1, &found);
    EXPECT_EQ(found.source, SavedScale::Source::Assumed);
    EXPECT_EQ(found.scale, kAssumedSavedScale);
}

TEST(SavedScaleTest, ADamagedRecordIsIgnored) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Surrounding spaces and a trailing newline are accepted. Empty text, words, zero, negatives,
    // 1e9, nan, two numbers and hex are refused.
    const Case cases[] = {
        {"2\n", 2.0}, {"1.25", 1.25}, {" 3 \r\n", 3.0},  {"", std::nullopt},    {"two", std::nullopt},
        {"0", std::nullopt}, {"-2", std::nullopt}, {"1e9", std::nullopt}, {"nan", std::nullopt},
        {"2 3", std::nullopt}, {"0x2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseScaleRecord(c.text), c.expected) << '"' << c.text << '"';
    // The text the writer produces parses back to the same value.
    EXPECT_EQ(parseScaleRecord(scaleRecordText(1.5)), 1.5);

    // In a folder, a damaged record gives way to what the layers tell; a record that is no regular file
    // is not followed.
    Project p;
    p.saveDesignAt(3);
    // An unreadable record falls back to the layers, which tell 3, marked Inferred.
    std::ofstream(p.folder() / kScaleFileName) << "garbage";
    EXPECT_EQ(savedScaleOfFolder(p.folder(), Size{kWidth, kHeight}).scale, 3.0);
    EXPECT_EQ(savedScaleOfFolder(p.folder(), Size{kWidth, kHeight}).source, SavedScale::Source::Inferred);
    removeFile(p.folder() / kScaleFileName);
    const fs::path elsewhere = p.dir.path / "elsewhere.txt";
    std::ofstream(elsewhere) << "1";
    // The link's target holds a valid "1", yet nothing is read through the link.
    fs::create_symlink(elsewhere, p.folder() / kScaleFileName);
    EXPECT_EQ(readRecordedScale(p.folder()), std::nullopt);
}
