// Content on the editor: the catalogue below the canvas, tab switching and the "Next" walk, the target
// layer, sizes of artwork and photos with their undo steps, the import prompt and pickers, and what the
// user is told when an artwork or a photo cannot be used.
#include "content_test_support.h"

#include "content/image_ops.h"
#include "editor/editor_views.h"
#include "editor/scroll_view.h"
#include "editor/tool_settings.h"
#include "editor/undo_manager.h"
#include "storage/drawing_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace plakio::content {
namespace {

using testsupport::ContentWorld;
using testsupport::opaqueRectIn;
using testsupport::writeImage;

// Drives the content placement of an opened editor through a ContentWorld harness and checks the
// result on the editor's layers, views and undo manager. The PlacementTest fixture opens one world
// per test. Tests press catalogue buttons or call the placement's step, tab and import methods,
// then move the world's fake clock so that tab slides, delayed hints and work queued for the next
// main-queue turn actually run. Fakes for alerts, the image picker, the progress overlay, the
// codec and the save delegate record what happened, and the tests read those records. Size,
// decode-budget, catalogue-frame and tab-bar functions are checked directly with worked numbers,
// while layerNames and viewsTagged give compact views of the layer stack and the view tree.
std::vector<std::string> layerNames(const editor::ProjectEditor& editor) {
    std::vector<std::string> names;
    for (const auto& layer : editor.layers())
        names.push_back(layer->layerName);
    return names;
}

// Counts the root itself plus every descendant that carries the tag, depth first. A result of 1 in
// the tests means exactly one catalogue view is attached anywhere under the screen.
size_t viewsTagged(const View& root, int tag) {
    size_t n = root.tag() == tag ? 1 : 0;
    for (const auto& child : root.subviews())
        n += viewsTagged(*child, tag);
    return n;
}

// --- Sizes ------------------------------------------------------------------------------------------------

TEST(ArtworkSize, CoverStepAndBrandFactor) {
    // Each case passes the canvas size as both container and canvas. The trim is scaled to the
    // container's height, widened to cover its width if it falls short, and, for brand designs,
    // then divided by 1.35.
    struct Case {
        const char* what;
        Size canvas;
        Rect trim;
        bool brand;
        Size expected;
    };
    const Case cases[] = {
        // A square brand design on a 600 x 314 canvas: 314 high, widened to cover (600 x 600), then 1.35
        // smaller.
        {"square brand design", {600, 314}, Rect::make(0, 0, 50, 50), true, {600 / 1.35, 600 / 1.35}},
        {"square wallpaper", {600, 314}, Rect::make(0, 0, 50, 50), false, {600, 600}},
        // The proportions of the canvas: it fills the container exactly.
        {"1200 : 628 wallpaper", {600, 314}, Rect::make(0, 0, 1200, 628), false, {600, 314}},
        // Wider than the container and exactly as high: left as it is.
        {"300 x 100 on a 400-high canvas", {600, 400}, Rect::make(150, 250, 300, 100), false, {1200, 400}},
        // A portrait canvas: too short, grown to the container's height, then widened to cover.
        {"narrow strip on a portrait canvas", {400, 800}, Rect::make(0, 0, 100, 400), false, {400, 1600}},
        {"square on a portrait canvas", {400, 800}, Rect::make(0, 0, 10, 10), true, {800 / 1.35, 800 / 1.35}},
    };
    // Worked portrait strip: 100 x 400 scaled to 800 high is 200 wide, under the 400-wide
    // container, so it is widened to 400 and the height follows to 1600.
    for (const auto& c : cases) {
        const Size size = artworkSize(c.canvas, c.canvas, c.trim, c.brand);
        // EXPECT_NEAR rather than EQ, because the brand cases divide by 1.35 and their results are
        // not exact in floating point.
        EXPECT_NEAR(size.width, c.expected.width, 1e-9) << c.what;
        EXPECT_NEAR(size.height, c.expected.height, 1e-9) << c.what;
    }
}

TEST(ArtworkSize, ABrandDesignIsOnePointThreeFiveTimesSmallerThanTheSameWallpaper) {
    // A wide trim, a tall trim and an offset square, so the 1.35 ratio is checked whatever the
    // shape and origin.
    for (const Rect trim : {Rect::make(0, 0, 300, 100), Rect::make(0, 0, 40, 90), Rect::make(3, 4, 17, 17)}) {
        const Size wallpaper = artworkSize({600, 314}, {600, 314}, trim, false);
        const Size brand = artworkSize({600, 314}, {600, 314}, trim, true);
        EXPECT_NEAR(wallpaper.width / brand.width, 1.35, 1e-12);
        EXPECT_NEAR(wallpaper.height / brand.height, 1.35, 1e-12);
    }
}

TEST(PhotoSize, NoCoverAndNoFactor) {
    // 300 x 100 scaled to the 400-point height gives 1200 x 400 and stays wider than the canvas.
    // The 10 x 10 square becomes 314 x 314 and, unlike artwork, is not widened to the 600-point
    // width.
    EXPECT_EQ(photoSize({600, 400}, Rect::make(150, 250, 300, 100)), (Size{1200, 400}));
    EXPECT_EQ(photoSize({600, 314}, Rect::make(0, 0, 10, 10)), (Size{314, 314}));
}

TEST(PhotoDecodeBudget, BoundedByTheCanvasAndTheDecoderLimit) {
    // Worked values: 4 x 1200 x 628 = 3,014,400 pixels for the full canvas. A 200 x 200 canvas
    // would give 160,000 but is raised to 1024 x 1024. A 4800 x 4800 canvas would give 92,160,000
    // and is held at kDefaultMaxDecodePixels.
    EXPECT_EQ(photoDecodeBudget({1200, 628}), 4 * 1200 * 628);
    EXPECT_EQ(photoDecodeBudget({200, 200}), 1024 * 1024);
    EXPECT_EQ(photoDecodeBudget({4800, 4800}), kDefaultMaxDecodePixels);
}

TEST(CatalogueFrame, FillsTheBandBetweenTheTouchAreaAndTheToolbar) {
    // With 667 for the screen, 49 for the toolbar and 418 for the foot of the touch area, 667 - 49
    // - 418 leaves a 200-point band starting at 418. yValueForOptions comes out at half the
    // height.
    const CatalogueFrame phone = catalogueFrameFor(667, 49, 418, 375, testsupport::phone());
    EXPECT_EQ(phone.yValue, 418u);
    EXPECT_EQ(phone.heightValue, 200u);
    EXPECT_EQ(phone.yValueForOptions, 100u);
    EXPECT_EQ(phone.widthValue, 375u);
    // Here 844 - 49 - 575 is a 220-point band, yet the expected height is still 200 and the
    // options offset is still 100.
    const CatalogueFrame tall =
        catalogueFrameFor(844, 49, 575, 390, {Idiom::Phone, {390, 844}, 3, 34, false});
    EXPECT_EQ(tall.heightValue, 200u);
    EXPECT_EQ(tall.yValueForOptions, 100u);
    // A touch area that leaves no band gives an empty catalogue, never a wrapped-around size.
    const CatalogueFrame none =
        catalogueFrameFor(844, 49, 795, 390, {Idiom::Phone, {390, 844}, 3, 34, false});
    // 844 - 49 - 795 is exactly zero, so both unsigned fields read 0.
    EXPECT_EQ(none.heightValue, 0u);
    EXPECT_EQ(none.yValueForOptions, 0u);
}

TEST(TabBar, TheActiveTabIsHighlighted) {
    // Tab names map to the four slots in order. Only the matching slot gets the -active suffix,
    // and a name with no slot, such as Extra, leaves all four plain.
    EXPECT_EQ(tabBarImagesFor("Brand"),
              (std::array<std::string, 4>{"MemeWallpaper-mini", "MemeIcon-mini-active", "EmojiText-mini",
                                          "save-mini"}));
    EXPECT_EQ(tabBarImagesFor("Save")[3], "save-mini-active");
    EXPECT_EQ(tabBarImagesFor("Extra"), (std::array<std::string, 4>{"MemeWallpaper-mini", "MemeIcon-mini",
                                                                    "EmojiText-mini", "save-mini"}));
}

// --- On the editor
// ------------------------------------------------------------------------------------------

class PlacementTest : public ::testing::Test {
  protected:
    // Every PlacementTest starts from an opened editor, which the tests expect to show a single
    // empty Extra layer and the wallpaper catalogue.
    void SetUp() override { world.open(); }

    // Artwork is looked up by file name in the world's resources folder, so a test must write it
    // before pressing the button that names it.
    void writeArtwork(const std::string& fileName, const Image& image) {
        writeImage(world.resourcesFolder.path, fileName, image);
    }

    // Dereferences without a check, so call it only while the editor has an active image view.
    ImageView& active() { return *world.editor->activeImageView(); }
    editor::EditorState& s() { return world.state(); }

    // Opens the brand designs the way the tab button does.
    void toBrandDesigns() {
        world.placement->showBrandDesigns();
        // Both delays together let the old catalogue slide out, the brand catalogue replace it,
        // and then the tab bar images switch; NextWalksFromWallpapersToTheSave checks these stages
        // one by one.
        world.clock.advance(kTabSlideDuration + kTabImagesDelay);
    }

    // Holds the editor, its placement and all fakes, including the fake clock that drives every
    // delay in these tests.
    ContentWorld world;
};

TEST_F(PlacementTest, TheEditorOpensOnTheWallpaperCatalogue) {
    ASSERT_NE(world.placement->catalogue(), nullptr);
    EXPECT_TRUE(world.placement->isChildViewShowing());
    EXPECT_EQ(world.catalogue().tabName, kWallpaperTab);
    EXPECT_EQ(world.catalogue().mode(), CatalogueMode::SingleFormat);
    // The catalogue's view hangs directly on the editor's root view.
    EXPECT_EQ(world.catalogue().view()->superview(), s().view.get());
    EXPECT_EQ(viewsTagged(*s().view, editor::kCatalogueViewTag), 1u);
    // The screen's controls stay in front of the band.
    EXPECT_EQ(s().view->subviews().back(), s().bottomToolbar);
    // On a fresh open, the state's tab name and content step agree with the catalogue.
    EXPECT_EQ(s().activeTabName, "Wallpaper");
    EXPECT_EQ(s().activeStep, editor::ContentStep::Wallpapers);
}

TEST(CatalogueBand, TheStripHasRoomBelowTheCanvasOnEveryDevice) {
    // Each named device gets its own world, so the catalogue frame is computed from that device's
    // screen.
    for (const auto& named : namedDevices()) {
        ContentWorld world(named.info);
        world.open();
        const auto& catalogue = world.catalogue();
        // 180 points is the smallest strip height accepted on any of the devices.
        EXPECT_GE(catalogue.heightValue, 180) << named.name;
        // The band starts below the working area, where gestures act on the layers.
        EXPECT_GE(static_cast<double>(catalogue.yValue), world.state().touchView->frame().maxY())
            << named.name;
    }
}

TEST_F(PlacementTest, AWallpaperFillsTheEmptyLayerAndUndoParksIt) {
    // An opaque 1200 x 628 image, exactly twice the 600 x 314 canvas, so it fills the canvas with
    // no widening.
    writeArtwork("wp1200x628_7.jpg", Image::filled(1200, 628, 0xFF204080));
    ASSERT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Extra"}));
    const size_t stepsBefore = world.editor->undoManager()->undoCount();

    // Button 26 is the wallpaper backed by the wp1200x628_7 resource written above, as the brush
    // pattern setting then shows.
    world.catalogue().buttonPressed(26);
    EXPECT_EQ(world.settings.stringForKey("BRUSH_PATTERN_IMAGE_NAME"), "wp1200x628_7");
    // The empty Extra layer is reused and renamed rather than a new layer being added.
    EXPECT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Wallpaper"}));
    // The image keeps its 1200-pixel width while the view is sized in points to the 600 x 314
    // canvas and centred on it.
    EXPECT_EQ(active().bounds().size, (Size{600, 314}));
    EXPECT_EQ(active().center(), s().viewCenterPoint);
    EXPECT_EQ(active().center(), (Point{300, 157}));
    ASSERT_NE(active().image(), nullptr);
    EXPECT_EQ(active().image()->width, 1200);
    // Choosing artwork switches the drawing tool to Brush, unlike a photo below.
    EXPECT_EQ(s().toolSettings->drawingTool, "Brush");
    EXPECT_TRUE(s().didUserMakeChanges);
    EXPECT_FALSE(s().resizingBorderView->isHidden());

    // The undo step is registered on the next turn of the main queue.
    EXPECT_EQ(world.editor->undoManager()->undoCount(), stepsBefore);
    world.clock.runPending();
    EXPECT_EQ(world.editor->undoManager()->undoCount(), stepsBefore + 1);
    // Once the step is registered, the state's parking point for undone layers holds
    // kDeleteLocation; the photo test checks that a photo's undo leaves it untouched.
    EXPECT_EQ(s().deletedUndoLayerCenterPoint, editor::kDeleteLocation);

    // Undo moves the layer off to kDeleteLocation instead of removing it, so redo can put it back
    // at the canvas centre.
    world.editor->undo();
    EXPECT_EQ(active().center(), editor::kDeleteLocation);
    world.editor->redo();
    EXPECT_EQ(active().center(), (Point{300, 157}));
}

TEST_F(PlacementTest, ASecondWallpaperAddsAWallpaperLayer) {
    writeArtwork("wp1200x628_7.jpg", Image::filled(1200, 628, 0xFF204080));
    world.choose(26);
    // The first choice fills the empty layer. The second finds a Wallpaper layer that already
    // shows an image, so it adds another.
    world.choose(26);
    EXPECT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Wallpaper", "Wallpaper"}));
    // Each layer holds its image view weakly, so it is locked here; both views must show an image.
    for (const auto& layer : world.editor->layers())
        EXPECT_NE(layer->imageView.lock()->image(), nullptr);
}

TEST_F(PlacementTest, AnAdditionClearedAwayLeavesNoLayerBehindAndTheNextChoiceGetsANewOne) {
    writeArtwork("wp1200x628_7.jpg", Image::filled(1200, 628, 0xFF204080));
    world.choose(26);
    // Undone and removed by the next gesture: the layer it filled goes with it.
    world.editor->undo();
    // Removes layers parked at the delete location, which is where undo left the wallpaper.
    world.editor->deleteLayersOnDeleteLocation();
    // With the only layer gone there is no active image view, so active() must not be used until a
    // choice creates one.
    ASSERT_EQ(world.editor->activeImageView(), nullptr);
    EXPECT_TRUE(world.editor->layers().empty());

    // From an empty stack, the choice creates a Wallpaper layer from nothing.
    world.choose(26);
    EXPECT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Wallpaper"}));
    ASSERT_NE(world.editor->activeImageView(), nullptr);
    EXPECT_NE(active().image(), nullptr);
}

TEST_F(PlacementTest, ABrandDesignOverATextLayerGoesIntoANewBrandLayer) {
    writeArtwork("brandDesign12.png", opaqueRectIn(60, 60, Rect::make(0, 0, 60, 60)));
    toBrandDesigns();
    // A text layer without an image is active, as the text tool leaves it.
    s().activeTabName = "Text";
    // New layers take the active tab name, so the tab reads Text while the vector layer is made
    // and Brand again before the choice.
    world.editor->addNewLayerVector();
    s().activeTabName = "Brand";
    ASSERT_EQ(world.editor->activeLayer()->layerName, "Text");

    // The text layer is left as it is, and a Brand layer is inserted in front of it.
    world.choose(111);
    EXPECT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Brand", "Text", "Extra"}));
    // A square on the 600 x 314 canvas: 314, covered to 600, then 1.35 smaller.
    EXPECT_NEAR(active().bounds().size.width, 600 / 1.35, 1e-9);
    EXPECT_NEAR(active().bounds().size.height, 600 / 1.35, 1e-9);
    EXPECT_EQ(active().center(), s().viewCenterPoint);
}

TEST_F(PlacementTest, ABrandDesignIsCutToItsOpaquePart) {
    // A 600 x 600 image whose only opaque pixels form a 300 x 100 block at 150,250.
    writeArtwork("brandDesign5.png", opaqueRectIn(600, 600, Rect::make(150, 250, 300, 100)));
    toBrandDesigns();
    world.choose(14);
    ASSERT_NE(active().image(), nullptr);
    EXPECT_EQ(active().image()->width, 300);
    EXPECT_EQ(active().image()->height, 100);
    // Every remaining pixel has full alpha, so no transparent margin survived the trim.
    for (auto p : active().image()->pixels)
        ASSERT_EQ(p >> 24, 0xFFu);
    // 314 high with the proportions 3 : 1, wider than the container already, then 1.35 smaller.
    EXPECT_NEAR(active().bounds().size.width, 942 / 1.35, 1e-9);
    EXPECT_NEAR(active().bounds().size.height, 314 / 1.35, 1e-9);
}

TEST_F(PlacementTest, AFullyTransparentArtworkIsUsedWhole) {
    // Every pixel is transparent, so there is no opaque part to trim to and the whole 40 x 20 is
    // kept.
    writeArtwork("brandDesign3.png", Image::filled(40, 20, 0));
    toBrandDesigns();
    world.choose(12);
    ASSERT_NE(active().image(), nullptr);
    EXPECT_EQ(active().image()->width, 40);
    EXPECT_EQ(active().image()->height, 20);
    // At 2 : 1, 314 high gives 628 wide, already over 600, so only the 1.35 factor applies.
    EXPECT_NEAR(active().bounds().size.width, 628 / 1.35, 1e-9);
    EXPECT_NEAR(active().bounds().size.height, 314 / 1.35, 1e-9);
}

TEST_F(PlacementTest, AMissingOrUnreadableArtworkIsReportedAndChangesNothing) {
    struct Case {
        const char* what;
        const char* file; // nullptr: no file
        const char* message;
    };
    const Case cases[] = {
        {"missing", nullptr, "The design \"wp1200x628_9\" is missing from Plakio's resources."},
        {"damaged", "wp1200x628_9.jpg", "The design \"wp1200x628_9\" could not be read."},
    };
    // Pen is set so the test can see that a failed choice does not switch the tool to Brush.
    s().toolSettings->drawingTool = "Pen";
    for (const auto& c : cases) {
        // The damaged case writes text under the expected file name. The missing case writes
        // nothing, so button 28 finds no resource.
        if (c.file) testsupport::writeBytes(world.resourcesFolder.path, c.file, "not an image");
        // Alert and undo counts are taken per case, because the loop shares one world.
        const size_t alerts = world.alerts.shown.size();
        const size_t steps = world.editor->undoManager()->undoCount();
        world.choose(28);
        ASSERT_EQ(world.alerts.shown.size(), alerts + 1) << c.what;
        const AlertRequest& alert = world.alerts.shown.back();
        // Both failures share the artwork error title and differ only in the message, which quotes
        // the resource name without its extension.
        EXPECT_EQ(alert.title, kArtworkErrorTitle);
        EXPECT_EQ(alert.message, c.message);
        ASSERT_EQ(alert.actions.size(), 1u);
        EXPECT_EQ(alert.actions[0].title, "Ok");
        EXPECT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Extra"})) << c.what;
        EXPECT_EQ(active().image(), nullptr);
        EXPECT_FALSE(s().didUserMakeChanges);
        EXPECT_EQ(s().toolSettings->drawingTool, "Pen");
        EXPECT_EQ(world.editor->undoManager()->undoCount(), steps);
        world.clock.advance(1);
    }
}

TEST_F(PlacementTest, TheTargetLayerByStackAndTab) {
    struct Case {
        const char* what;
        std::vector<std::string> stack; // front to back; "+" marks a layer that shows an image
        const char* tab;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"empty stack", {}, "Wallpaper", {"Wallpaper"}},
        {"empty extra, wallpapers", {"Extra"}, "Wallpaper", {"Wallpaper"}},
        {"empty extra, brand designs", {"Extra"}, "Brand", {"Brand"}},
        {"empty extra, another tab", {"Extra"}, "Save", {"Extra"}},
        {"empty brand, wallpapers", {"Brand"}, "Wallpaper", {"Wallpaper"}},
        {"filled wallpaper, wallpapers", {"Wallpaper+"}, "Wallpaper", {"Wallpaper", "Wallpaper"}},
        {"filled brand, brand designs", {"Brand+", "Wallpaper+"}, "Brand", {"Brand", "Brand", "Wallpaper"}},
        {"empty text, brand designs", {"Text"}, "Brand", {"Brand", "Text"}},
    };
    for (const auto& c : cases) {
        // Build the stack front to back through the editor's own layer creation.
        s().layersView().removeAllSubviews();
        s().canvas.layers.clear();
        // Walks the list from its back, so that with later layers landing in front, the first
        // entry is created last and sits frontmost.
        for (auto it = c.stack.rbegin(); it != c.stack.rend(); ++it) {
            std::string kind = *it;
            const bool filled = !kind.empty() && kind.back() == '+';
            if (filled) kind.pop_back();
            // Extra layers are made under the Save tab, since the new layer takes the tab's name
            // and Save yields Extra.
            s().activeTabName = kind == "Extra" ? "Save" : kind;
            if (kind == "Text")
                world.editor->addNewLayerVector();
            else
                world.editor->addNewLayer();
            // A 2 x 2 opaque image marks the layer as filled.
            if (filled) active().setImage(std::make_shared<const Image>(Image::filled(2, 2, 0xFF000000)));
        }
        // The front layer is made active before the target is chosen.
        s().activeLayerIndex = 0;
        s().activeTabName = c.tab;
        // Empty layers are renamed to Wallpaper or Brand on those tabs, while Save leaves Extra as
        // it is. A filled layer or a text layer gets a new layer of the tab's kind in front
        // instead.
        world.placement->chooseTargetLayer();
        EXPECT_EQ(layerNames(*world.editor), c.after) << c.what;
        EXPECT_EQ(s().activeLayerIndex, 0u) << c.what;
        // In every case the result is an active front layer with no image, ready to receive the
        // artwork.
        EXPECT_EQ(world.editor->activeImageView()->image(), nullptr) << c.what;
    }
}

TEST_F(PlacementTest, NextWalksFromWallpapersToTheSave) {
    std::vector<std::string> steps;
    // The replaced hooks record the order of the steps and move the tab name and step on
    // themselves.
    world.editor->hooks().showTextTab = [&] {
        steps.push_back("text");
        s().activeTabName = "Text";
        s().activeStep = editor::ContentStep::Text;
    };
    world.placement->hooks().showSaveMenu = [&] {
        steps.push_back("save menu");
        s().activeTabName = "Save";
        s().activeStep = editor::ContentStep::Save;
        // The hook calls changeNextTitle, after which the Next button reads Save.
        world.placement->changeNextTitle();
    };
    writeArtwork("wp1200x628_7.jpg", Image::filled(1200, 628, 0xFF204080));
    world.choose(26);

    // The tab name changes at once; the step and the catalogue follow only after the slide.
    world.placement->nextStep();
    EXPECT_EQ(s().activeTabName, "Brand");
    world.clock.advance(kTabSlideDuration);
    EXPECT_EQ(s().activeStep, editor::ContentStep::BrandDesigns);
    EXPECT_EQ(world.catalogue().tabName, kBrandDesignTab);
    EXPECT_EQ(viewsTagged(*s().view, editor::kCatalogueViewTag), 1u);
    // The tab bar images switch after a further kTabImagesDelay.
    world.clock.advance(kTabImagesDelay);
    EXPECT_EQ(world.placement->tabBarImages()[1], "MemeIcon-mini-active");

    // The text step removes the catalogue and calls the showTextTab hook.
    world.placement->nextStep();
    EXPECT_EQ(world.placement->catalogue(), nullptr) << "the text step has no catalogue";
    world.placement->nextStep();
    EXPECT_EQ(steps, (std::vector<std::string>{"text", "save menu"}));
    EXPECT_EQ(world.placement->nextButtonTitle(), "Save");

    world.overlay.events.clear();
    // On the save step, Next shows a progress overlay first. The delegate's save is called only
    // after kSaveDelay and the queued main-queue work.
    world.placement->nextStep();
    ASSERT_FALSE(world.overlay.events.empty());
    EXPECT_EQ(world.overlay.events.front().kind, "progress");
    EXPECT_TRUE(world.delegate.calls.empty());
    world.clock.advance(kSaveDelay);
    world.clock.runPending();
    EXPECT_EQ(world.delegate.calls, (std::vector<std::string>{"save"}));
}

TEST_F(PlacementTest, WithoutATextToolTheTextStepStillTakesItsTurnBeforeTheSaveStep) {
    // No hooks are replaced here, yet the steps still run Wallpapers, Brand Designs, Text and Save
    // in turn.
    session::useSaveStepForSaveMenu(*world.editor, *world.placement);
    writeArtwork("wp1200x628_7.jpg", Image::filled(1200, 628, 0xFF204080));
    world.choose(26);
    world.placement->nextStep();
    world.clock.advance(kTabSlideDuration);
    EXPECT_EQ(s().activeStep, editor::ContentStep::BrandDesigns);
    world.placement->nextStep();
    EXPECT_EQ(s().activeStep, editor::ContentStep::Text);
    EXPECT_EQ(s().activeTabName, editor::kTabText);
    EXPECT_EQ(world.placement->catalogue(), nullptr);
    world.placement->nextStep();
    EXPECT_EQ(s().activeStep, editor::ContentStep::Save);
    EXPECT_EQ(world.placement->catalogue(), nullptr);
    EXPECT_EQ(world.placement->nextButtonTitle(), "Save");
    world.placement->nextStep();
    world.clock.advance(kSaveDelay);
    world.clock.runPending();
    EXPECT_EQ(world.delegate.calls, (std::vector<std::string>{"save"}));
}

TEST_F(PlacementTest, TabButtonsOpenTheirStep) {
    session::useSaveStepForSaveMenu(*world.editor, *world.placement);
    std::vector<std::string> textTool;
    world.editor->hooks().leaveTextTab = [&] { textTool.push_back("left"); };
    // ContentStep::None never names a tab, so it marks the cases that press Next instead.
    constexpr auto kNext = editor::ContentStep::None; // "Next" instead of a tab
    struct Case {
        editor::ContentStep tab;
        editor::ContentStep stepAfter;
        bool catalogueOpen;
        bool saveMenuOpen;
        const char* title;
    };
    const Case cases[] = {
        {editor::ContentStep::BrandDesigns, editor::ContentStep::BrandDesigns, true, false, "Brand Designs"},
        {editor::ContentStep::Text, editor::ContentStep::Text, false, false, "Text Options"},
        {editor::ContentStep::Save, editor::ContentStep::Save, false, true, "Save Options"},
        // From the open save menu to the text tab: the menu goes, and "Next" leads back to it.
        {editor::ContentStep::Text, editor::ContentStep::Text, false, false, "Text Options"},
        {kNext, editor::ContentStep::Save, false, true, "Save Options"},
        {editor::ContentStep::Wallpapers, editor::ContentStep::Wallpapers, true, false, "Wallpapers"},
    };
    for (const auto& c : cases) {
        const std::string what = c.tab == kNext ? "Next" : std::to_string(static_cast<int>(c.tab));
        if (c.tab == kNext)
            world.placement->nextStep();
        else
            world.placement->openTab(c.tab);
        // The sum of every slide and delay any case can start, so each case is checked after all
        // animation has finished.
        world.clock.advance(editor::SaveMenu::kSlideOutDuration + editor::SaveMenu::kSlideInDuration +
                            kTabSlideDuration + kTabImagesDelay);
        EXPECT_EQ(s().activeStep, c.stepAfter) << what;
        EXPECT_EQ(world.placement->catalogue() != nullptr, c.catalogueOpen) << what;
        // The save menu is open only on the save step, and it closes again when Text or Wallpapers
        // are opened.
        EXPECT_EQ(world.editor->saveMenu().isOpen(), c.saveMenuOpen) << what;
        EXPECT_EQ(world.editor->screenTitle(), c.title) << what;
    }
    // The text tab was left each time for the save step.
    EXPECT_EQ(textTool, (std::vector<std::string>{"left", "left"}));
    // The tab bar order begins with Wallpapers and ends with Save.
    EXPECT_EQ(kTabBarSteps.front(), editor::ContentStep::Wallpapers);
    EXPECT_EQ(kTabBarSteps.back(), editor::ContentStep::Save);
}

TEST(ContentPlacementResume, TakenOnAfterTheLoadItOpensTheCatalogueOfTheStep) {
    struct Case {
        const char* what;
        bool brandFirst;
        bool saveStepFirst;
        editor::ContentStep step;
        const char* catalogue;
    };
    const Case cases[] = {
        {"on the wallpapers", false, false, editor::ContentStep::Wallpapers, kWallpaperTab},
        {"on the brand designs", true, false, editor::ContentStep::BrandDesigns, kBrandDesignTab},
        // The save step has no catalogue: the steps start over at the wallpapers.
        {"on the save step", false, true, editor::ContentStep::Wallpapers, kWallpaperTab},
    };
    for (const auto& c : cases) {
        ContentWorld world;
        world.open();
        // In the brand case the brand catalogue is fully in place before the placement goes.
        if (c.brandFirst) {
            world.placement->showBrandDesigns();
            world.clock.advance(kTabSlideDuration + kTabImagesDelay);
        }
        // The save step leaves no catalogue behind to resume from.
        if (c.saveStepFirst) world.placement->showSaveStep();
        // The page's content steps go and come back (the bridge re-attached).
        world.placement.reset();
        world.clock.advance(1);
        // A fresh placement over the same editor and services, connected to the editor before it
        // resumes.
        world.placement = std::make_unique<ContentPlacement>(
            *world.editor, ContentServices{world.background, world.resources, world.picker});
        session::connectContent(*world.editor, *world.placement);
        // The catalogue opened is the one for the editor state's active step as the old placement
        // left it, except that the save step falls back to the wallpapers.
        world.placement->resumeOnLoadedEditor();
        world.clock.advance(1);
        ASSERT_NE(world.placement->catalogue(), nullptr) << c.what;
        EXPECT_EQ(world.catalogue().tabName, c.catalogue) << c.what;
        EXPECT_EQ(world.state().activeStep, c.step) << c.what;
        // A second call while the catalogue shows changes nothing.
        ContentCatalogue* shown = world.placement->catalogue();
        world.placement->resumeOnLoadedEditor();
        EXPECT_EQ(world.placement->catalogue(), shown) << c.what;
    }
}

TEST_F(PlacementTest, TheSaveStepClosesTheCatalogueAndAppliesNothing) {
    writeArtwork("wp1200x628_7.jpg", Image::filled(1200, 628, 0xFF204080));
    // The save menu hook goes straight to the save step.
    world.placement->hooks().showSaveMenu = [&] { world.placement->showSaveStep(); };
    world.placement->nextStep(); // brand designs
    world.clock.advance(kTabSlideDuration);
    world.placement->nextStep(); // text
    world.placement->nextStep(); // the save step
    EXPECT_EQ(s().activeStep, editor::ContentStep::Save);
    EXPECT_EQ(s().activeTabName, kTabSave);
    EXPECT_EQ(world.placement->nextButtonTitle(), "Save");
    EXPECT_EQ(world.placement->catalogue(), nullptr);
    // No catalogue view is left attached once the save step is on.
    EXPECT_EQ(viewsTagged(*s().view, editor::kCatalogueViewTag), 0u);

    // Back on the wallpapers, choosing works.
    world.placement->showWallpapers();
    world.clock.advance(kTabSlideDuration);
    ASSERT_NE(world.placement->catalogue(), nullptr);
    world.choose(26);
    const std::vector<std::string> before = layerNames(*world.editor);
    ASSERT_EQ(before.front(), "Wallpaper");
    const size_t undoBefore = world.editor->undoManager()->undoCount();
    // Time moves on, so the next part starts after all the work from this choice.
    world.clock.advance(1.0);

    // A tap landing in the same turn as the step change (the strip is still on its way out) applies
    // nothing and says nothing.
    ContentCatalogue& leaving = world.catalogue();
    world.placement->showSaveStep();
    leaving.buttonPressed(26);
    world.clock.advance(1.0);
    EXPECT_EQ(layerNames(*world.editor), before);
    EXPECT_EQ(world.editor->undoManager()->undoCount(), undoBefore);
    EXPECT_TRUE(world.alerts.shown.empty()) << "no \"Design Not Available\" for a step that has no designs";
}

TEST_F(PlacementTest, SwitchingTabsSlidesTheOldCatalogueOutAndReplacesIt) {
    // Kept to tell the wallpaper catalogue apart from its replacement later.
    ContentCatalogue* wallpapers = world.placement->catalogue();
    const Point stripCenter = wallpapers->strip()->center();
    const double stripWidth = wallpapers->strip()->bounds().size.width;
    world.overlay.events.clear();

    // The slide starts at once: the progress overlay appears, and the old strip and options move
    // off to the left.
    world.placement->showBrandDesigns();
    EXPECT_EQ(world.overlay.events.front().kind, "progress");
    // The strip's new centre is its old x mirrored and moved a further strip width left, which
    // puts the whole strip off the left edge.
    EXPECT_EQ(wallpapers->strip()->center(), (Point{-stripCenter.x - stripWidth, stripCenter.y}));
    EXPECT_EQ(wallpapers->leftOptions()->center().x, -wallpapers->leftOptions()->bounds().size.width);
    // Until the slide ends, the placement still reports the old catalogue.
    EXPECT_EQ(world.placement->catalogue(), wallpapers);

    world.clock.advance(kTabSlideDuration);
    ASSERT_NE(world.placement->catalogue(), wallpapers);
    EXPECT_EQ(world.catalogue().tabName, kBrandDesignTab);
    EXPECT_EQ(viewsTagged(*s().view, editor::kCatalogueViewTag), 1u);
    // While the new catalogue shows, the active image view takes no touches.
    EXPECT_FALSE(world.editor->activeImageView()->isUserInteractionEnabled());
    // The new catalogue dismissed the overlay when it appeared.
    EXPECT_EQ(world.overlay.events.back().kind, "dismiss");

    // The same tab again only redraws the tab bar.
    ContentCatalogue* brands = world.placement->catalogue();
    world.overlay.events.clear();
    // Asking for the brand designs again while they already show starts no slide and shows no
    // overlay.
    world.placement->showBrandDesigns();
    world.clock.advance(1);
    EXPECT_EQ(world.placement->catalogue(), brands);
    EXPECT_TRUE(world.overlay.events.empty());
}

TEST_F(PlacementTest, OpeningACatalogueClosesTheSaveMenuFirst) {
    // The hooks report the save menu as open and keep the completion instead of running it, so the
    // test decides when the menu has finished sliding out.
    bool saveMenuOpen = true;
    std::function<void()> whenOut;
    world.placement->hooks().isRightTabsShowing = [&] { return saveMenuOpen; };
    world.placement->hooks().slideSaveMenuOut = [&](std::function<void()> done) {
        saveMenuOpen = false;
        whenOut = std::move(done);
    };
    bool textControls = true;
    s().hooks.enableTextSettingsInteraction = [&](bool on) { textControls = on; };

    // showCatalogue disables the text settings at once but builds nothing while the save menu is
    // still sliding out.
    world.placement->showCatalogue(kBrandDesignTab);
    EXPECT_FALSE(textControls);
    EXPECT_EQ(world.placement->catalogue(), nullptr);
    ASSERT_TRUE(whenOut);
    // Running the kept completion is what builds the brand catalogue.
    whenOut();
    ASSERT_NE(world.placement->catalogue(), nullptr);
    EXPECT_EQ(world.catalogue().tabName, kBrandDesignTab);
}

TEST_F(PlacementTest, FirstUseHintsStartWithTheFirstContent) {
    int hints = 0;
    // Counts calls to the animated guide instead of showing it.
    s().hooks.showAnimatedInfoGuide = [&] { ++hints; };
    writeArtwork("brandDesign12.png", opaqueRectIn(60, 60, Rect::make(0, 0, 60, 60)));
    toBrandDesigns();
    s().showFirstTimeInfo = true;

    // The brand choice clears showFirstTimeInfo but defers the hints, and the placement heads back
    // to the wallpapers.
    world.choose(111);
    EXPECT_FALSE(s().showFirstTimeInfo);
    EXPECT_EQ(hints, 0);
    // Back to the wallpapers, then the hints.
    world.clock.advance(kTabSlideDuration);
    EXPECT_EQ(s().activeTabName, "Wallpaper");
    EXPECT_EQ(world.catalogue().tabName, kWallpaperTab);
    // The hints come kHintsAfterWallpapers after the choice, counted from the same start as the
    // slide.
    world.clock.advance(kHintsAfterWallpapers - kTabSlideDuration);
    EXPECT_EQ(hints, 1);

    writeArtwork("wp1200x628_7.jpg", Image::filled(1200, 628, 0xFF204080));
    s().showFirstTimeInfo = true;
    // A wallpaper choice with the flag on shows the hints straight away.
    world.choose(26);
    EXPECT_EQ(hints, 2);
}

TEST_F(PlacementTest, EveryChoiceRefreshesTheResizeFrameHalfASecondLater) {
    // The frame was confirmed with OK: hidden, with its delete button.
    world.editor->resizeOkButtonPressed();
    world.clock.advance(1);
    ASSERT_TRUE(s().resizingBorderView->isHidden());
    ASSERT_TRUE(s().resizeDeleteButton->isHidden());

    // Calls the dismissal callback directly, without pressing a button.
    world.placement->catalogueWasDismissed(world.catalogue(), false);
    // Just under kRefreshAfterChoice nothing has changed; the frame and its delete button come
    // back only once the full delay has passed.
    world.clock.advance(kRefreshAfterChoice - 0.01);
    EXPECT_TRUE(s().resizingBorderView->isHidden());
    world.clock.advance(0.01);
    EXPECT_FALSE(s().resizingBorderView->isHidden());
    EXPECT_FALSE(s().resizeDeleteButton->isHidden());
}

TEST_F(PlacementTest, ALabelBeingTypedIsLetGoByAChoice) {
    writeArtwork("wp1200x628_7.jpg", Image::filled(1200, 628, 0xFF204080));
    // A label being edited, interactive as it is during typing; choosing artwork releases it from
    // the editor state.
    auto label = std::make_shared<TextStickerView>(Rect::make(0, 0, 40, 20));
    label->setUserInteractionEnabled(true);
    s().currentlyEditingLabel = label;
    world.choose(26);
    EXPECT_EQ(s().currentlyEditingLabel, nullptr);
}

// --- Photos
// ---------------------------------------------------------------------------------------------------

TEST_F(PlacementTest, TheImportPromptOffersTheCameraOnlyWhereThereIsOne) {
    // Logs the request and shows the prompt. This default world has no camera.
    world.placement->importAction();
    EXPECT_EQ(world.log.count("Ask for Import Photo"), 1u);
    ASSERT_EQ(world.alerts.shown.size(), 1u);
    const AlertRequest& prompt = world.alerts.shown.back();
    EXPECT_EQ(prompt.title, "");
    EXPECT_EQ(prompt.message, "From where would you like to import?");
    EXPECT_EQ(prompt.iconName, "importIcon.png");
    ASSERT_TRUE(prompt.tintColor);
    EXPECT_EQ(stringFromColor(*prompt.tintColor), "#444444");
    std::vector<std::string> buttons;
    for (const auto& action : prompt.actions)
        buttons.push_back(action.title);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Photo Library", "Cancel"}));

    // The library is asked for on the next turn of the main queue.
    ASSERT_TRUE(world.alerts.press("Photo Library"));
    EXPECT_TRUE(world.picker.presented.empty());
    world.clock.runPending();
    ASSERT_EQ(world.picker.presented.size(), 1u);
    EXPECT_EQ(world.picker.presented[0].source, ImagePickerSource::PhotoLibrary);
    // On a phone the library picker covers the full screen and allows no editing.
    EXPECT_TRUE(world.picker.presented[0].fullScreen);
    EXPECT_FALSE(world.picker.presented[0].allowsEditing);
}

TEST(ImportPrompt, ACameraAddsItsButton) {
    ContentWorld world(testsupport::phoneWithCamera());
    world.open();
    // With a camera device and a picker that reports one, the Camera button is added first.
    world.picker.cameraAvailable = true;
    world.placement->showImportPrompt();
    std::vector<std::string> buttons;
    for (const auto& action : world.alerts.shown.back().actions)
        buttons.push_back(action.title);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Camera", "Photo Library", "Cancel"}));
    ASSERT_TRUE(world.alerts.press("Camera"));
    world.clock.runPending();
    ASSERT_EQ(world.picker.presented.size(), 1u);
    EXPECT_EQ(world.picker.presented[0].source, ImagePickerSource::Camera);
}

TEST(ImportPrompt, TheCarouselQuickActionOpensTheCameraAfterTheLoad) {
    ContentWorld world(testsupport::phoneWithCamera());
    world.picker.cameraAvailable = true;
    // The flag is set before the editor opens. The open presents the camera itself and clears the
    // flag, so it acts only once.
    world.settings.setBool("openCameraScreen", true);
    world.open();
    EXPECT_FALSE(world.settings.boolForKey("openCameraScreen"));
    ASSERT_EQ(world.picker.presented.size(), 1u);
    EXPECT_EQ(world.picker.presented[0].source, ImagePickerSource::Camera);
}

TEST(ImportPrompt, ATabletWithoutALibraryPresentsNothing) {
    ContentWorld world(testsupport::tablet());
    world.open();
    // With the library unavailable, showPhotoPrompt presents nothing.
    world.picker.libraryAvailable = false;
    world.placement->showPhotoPrompt();
    EXPECT_TRUE(world.picker.presented.empty());
    world.picker.libraryAvailable = true;
    world.placement->showPhotoPrompt();
    ASSERT_EQ(world.picker.presented.size(), 1u);
    // On a tablet the picker is not full screen.
    EXPECT_FALSE(world.picker.presented[0].fullScreen);
}

TEST_F(PlacementTest, APhotoIsFittedTrimmedAndUndoneToItsOwnPlace) {
    bool barsHidden = false;
    // Records whether the placement hides the bars for the picked photo.
    world.placement->hooks().setStatusAndNavigationBarsHidden = [&](bool hidden) { barsHidden = hidden; };
    // Pen must survive, since a photo leaves the drawing tool alone.
    s().toolSettings->drawingTool = "Pen";
    world.placement->showPhotoPrompt();
    testing::FakeCodec codec;
    // The picker hands over a 400 x 100 PNG, in the proportions 4 : 1.
    ASSERT_TRUE(world.picker.pick({*codec.encodePng(Image::filled(400, 100, 0xFF996633))}));

    // The picker is dismissed once, with true.
    EXPECT_EQ(world.picker.dismissals, (std::vector<bool>{true}));
    EXPECT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Wallpaper"}));
    // Fitted into 1200 x 628 pixels (1200 x 300 in the middle), trimmed to the photo, 314 points high.
    ASSERT_NE(active().image(), nullptr);
    // Worked: scaling 400 x 100 by 3 fills the 1200 width at 300 high inside the 1200 x 628 canvas
    // pixels, and the trim drops the transparent bands above and below.
    EXPECT_EQ(active().image()->width, 1200);
    EXPECT_EQ(active().image()->height, 300);
    for (auto p : active().image()->pixels)
        ASSERT_EQ(p >> 24, 0xFFu);
    // At 4 : 1, 314 points high is 1256 wide; a photo is not widened to cover and gets no factor.
    EXPECT_EQ(active().bounds().size, (Size{1256, 314}));
    EXPECT_EQ(active().center(), s().viewCenterPoint);
    EXPECT_TRUE(barsHidden);
    EXPECT_TRUE(s().didUserMakeChanges);
    // The drawing tool is not touched by a photo.
    EXPECT_EQ(s().toolSettings->drawingTool, "Pen");

    world.editor->undo();
    // A photo's undo parks it at kPhotoUndoLocation, not at the artwork's kDeleteLocation.
    EXPECT_EQ(active().center(), kPhotoUndoLocation);
    EXPECT_EQ(s().deletedUndoLayerCenterPoint, editor::kDeleteLocation) << "a photo's undo leaves the parking place as it was";
    world.editor->redo();
    EXPECT_EQ(active().center(), s().viewCenterPoint);
}

TEST_F(PlacementTest, AnUnreadablePhotoIsReportedAndChangesNothing) {
    world.placement->showPhotoPrompt();
    // Four bytes that decode to no image.
    ASSERT_TRUE(world.picker.pick({Bytes{'n', 'o', 'p', 'e'}}));
    EXPECT_EQ(world.picker.dismissals, (std::vector<bool>{true}));
    ASSERT_EQ(world.alerts.shown.size(), 1u);
    EXPECT_EQ(world.alerts.shown[0].title, kPhotoErrorTitle);
    EXPECT_EQ(world.alerts.shown[0].message, kPhotoUnreadableMessage);
    EXPECT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Extra"}));
    EXPECT_EQ(active().image(), nullptr);
    EXPECT_FALSE(s().didUserMakeChanges);

    // Nothing handed over at all is the same.
    world.placement->showPhotoPrompt();
    // An empty list of picked items counts as an unreadable photo too, with a second alert.
    ASSERT_TRUE(world.picker.pick({}));
    EXPECT_EQ(world.alerts.shown.size(), 2u);
}

TEST_F(PlacementTest, APictureGivenWithoutThePickerIsPlacedAsAPhotoOrRefusedLikeOne) {
    testing::FakeCodec codec;
    // No picture at all: the photo import's message, and the project as it was.
    for (const Bytes& bad : {Bytes{'n', 'o', 'p', 'e'}, Bytes{}}) {
        world.alerts.shown.clear();
        // importPhoto returns false on failure and shows the alert itself.
        EXPECT_FALSE(world.placement->importPhoto(bad));
        ASSERT_EQ(world.alerts.shown.size(), 1u);
        EXPECT_EQ(world.alerts.shown[0].title, kPhotoErrorTitle);
        EXPECT_EQ(world.alerts.shown[0].message, kPhotoUnreadableMessage);
        EXPECT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Extra"}));
        EXPECT_EQ(active().image(), nullptr);
        EXPECT_FALSE(s().didUserMakeChanges);
    }

    world.alerts.shown.clear();
    // A picture of the canvas's own proportions fills it, in the wallpapers' layer, with its undo step.
    ASSERT_TRUE(world.placement->importPhoto(*codec.encodePng(Image::filled(600, 314, 0xFF996633))));
    EXPECT_TRUE(world.alerts.shown.empty());
    EXPECT_TRUE(world.picker.dismissals.empty()) << "no picker was there to dismiss";
    EXPECT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Wallpaper"}));
    ASSERT_NE(active().image(), nullptr);
    EXPECT_EQ(active().image()->width, 1200);
    EXPECT_EQ(active().image()->height, 628);
    EXPECT_EQ(active().center(), s().viewCenterPoint);
    EXPECT_TRUE(s().didUserMakeChanges);
    world.editor->undo();
    // This is the same photo undo as on the picker path.
    EXPECT_EQ(active().center(), kPhotoUndoLocation);
}

TEST_F(PlacementTest, AHugePhotoIsDecodedAtABoundedSize) {
    world.placement->showPhotoPrompt();
    testing::FakeCodec codec;
    // Over eight times the canvas's pixels.
    ASSERT_TRUE(world.picker.pick({*codec.encodePng(Image::filled(4000, 1700, 0xFF336699))}));
    ASSERT_FALSE(world.codec.budgets.empty());
    // The codec was given the canvas's budget of 3,014,400 pixels, below the photo's own count.
    EXPECT_EQ(world.codec.budgets.back(), photoDecodeBudget({1200, 628}));
    EXPECT_LT(world.codec.budgets.back(), 4000 * 1700);
    ASSERT_NE(active().image(), nullptr);
    // The image is still fitted to the canvas's 1200-pixel width.
    EXPECT_EQ(active().image()->width, 1200);
    EXPECT_TRUE(world.alerts.shown.empty());
}

TEST_F(PlacementTest, ACancelledPickerChangesNothing) {
    world.placement->showPhotoPrompt();
    // Cancelling dismisses the picker once and leaves the project unchanged, with no alert.
    ASSERT_TRUE(world.picker.cancel());
    EXPECT_EQ(world.picker.dismissals, (std::vector<bool>{true}));
    EXPECT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Extra"}));
    EXPECT_FALSE(s().didUserMakeChanges);
    EXPECT_TRUE(world.alerts.shown.empty());
}

TEST_F(PlacementTest, APickerThatCannotOpenIsReportedAndEndsTheRequest) {
    world.placement->showPhotoPrompt();
    // A picker failure is dismissed once and reported with its own message.
    ASSERT_TRUE(world.picker.fail());
    EXPECT_EQ(world.picker.dismissals.size(), 1u);
    ASSERT_EQ(world.alerts.shown.size(), 1u);
    EXPECT_EQ(world.alerts.shown[0].title, kPhotoErrorTitle);
    EXPECT_EQ(world.alerts.shown[0].message, kPhotoPickerFailedMessage);
    EXPECT_EQ(layerNames(*world.editor), (std::vector<std::string>{"Extra"}));
    EXPECT_FALSE(s().didUserMakeChanges);
    // The editor goes without dismissing the picker again: nothing is pending any more.
    world.placement.reset();
    EXPECT_EQ(world.picker.dismissals.size(), 1u);
}

} // namespace
} // namespace plakio::content

namespace plakio::content {
namespace {

using testsupport::largeTablet;
using testsupport::phone;
using testsupport::smallPhone;
using testsupport::tablet;

// The catalogue follows the editor's screen when the window is resized: in place within a class, built
// anew for a new class, on the same tab either way.
TEST(CatalogueOnAResizedScreen, KeepsItsBandAndItsTab) {
    struct Case {
        const char* what;
        DeviceInfo to;
        Size window;
        // True when a new catalogue is expected instead of the same one adjusted in place.
        bool rebuilt;
    };
    const Case cases[] = {
        {"wider, the same class", phone(), {700, 667}, false},
        {"a tablet window", tablet(), {1400, 900}, true},
        {"a large tablet window", largeTablet(), {1920, 1080}, true},
        {"a small window", smallPhone(), {320, 480}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a phone with the brand catalogue settled, one second past the
        // slide and image delays.
        ContentWorld world(phone());
        world.open();
        world.placement->showBrandDesigns();
        world.clock.advance(kTabSlideDuration + kTabImagesDelay + 1);
        const ContentCatalogue* before = world.placement->catalogue();
        ASSERT_NE(before, nullptr);
        // Saved to check that an in-place update keeps it.
        const double along = before->alongOffset();

        // The new device is set before the size change, so the editor sees it during the
        // transition.
        world.device = c.to;
        world.editor->viewWillTransitionToSize(c.window);
        world.clock.advance(1);
        const ContentCatalogue& after = world.catalogue();
        // The same object when the class stays, and a new one when it changes.
        EXPECT_EQ(&after == before, !c.rebuilt);
        EXPECT_EQ(after.tabName, kBrandDesignTab);
        // The catalogue's device follows catalogueDeviceFor of the new device.
        EXPECT_EQ(after.catalogueDevice(), catalogueDeviceFor(c.to));
        if (!c.rebuilt) {
            EXPECT_EQ(after.alongOffset(), along);
        }
        // The band spans the new width, between the working area and the toolbar (a raised toolbar stands in
        // front of its foot).
        const editor::EditorState& s = world.state();
        // The outer view, the navigation bar and the strip holder all span the new window width.
        EXPECT_EQ(after.view()->frame().size.width, c.window.width);
        EXPECT_EQ(after.navigationBar()->frame().size.width, c.window.width);
        EXPECT_EQ(after.stripHolder()->frame().size.width, c.window.width);
        EXPECT_GE(after.view()->frame().minY(), s.touchView->frame().maxY());
        EXPECT_LE(after.view()->frame().maxY(),
                  s.view->frame().maxY() - s.bottomToolbar->frame().size.height);
        // Rebuilding leaves no second catalogue view behind.
        EXPECT_EQ(viewsTagged(*s.view, editor::kCatalogueViewTag), 1u);
        EXPECT_EQ(after.view()->superview(), s.view.get());
    }
}

} // namespace
} // namespace plakio::content
