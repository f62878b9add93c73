// The catalogue: single- and four-format mode, thumbnails decoded on the background queue and placed on
// the main queue, the choice it stores, the side panel, the entrance, the title alternation and swipes.
#include "content_test_support.h"

#include "content/ad_formats.h"

#include <gtest/gtest.h>

#include <string>

namespace plakio::content {
namespace {

using testsupport::RecordingCatalogueDelegate;
using testsupport::TempFolder;

// Preview sizes by format digit: the proportions of the format, small.
Size previewSizeFor(int digit) {
    // Each size keeps its format's aspect at a width of 60; any digit other than 1 to 3 falls
    // through to the square.
    switch (digit) {
    case 1:
        return {60, 22};
    case 2:
        return {60, 31};
    case 3:
        return {60, 45};
    default:
        return {60, 60};
    }
}

class CatalogueTest : public ::testing::Test {
  protected:
    // Builds a catalogue from the fixture's shared fakes. The width is read from device at this
    // moment, so a test that switches device must do so before calling make or show.
    std::unique_ptr<ContentCatalogue> make(const std::string& tab, Size project) {
        auto catalogue = std::make_unique<ContentCatalogue>(
            CatalogueServices{clock, background, animator, settings, overlay, device, codec, resources});
        catalogue->tabName = tab;
        catalogue->userProjectSize = project;
        catalogue->xValue = 0;
        // These offsets and sizes are the inputs that the row, box and side-panel positions below
        // are checked against. yValueForOptions reappears in the panel's centre.
        catalogue->yValue = 420;
        catalogue->widthValue = static_cast<unsigned long>(device.screenSize.width);
        catalogue->heightValue = 200;
        catalogue->yValueForOptions = 100;
        catalogue->delegate = &delegate;
        return catalogue;
    }

    // Loaded and about to be shown, as the editor inserts it.
    std::unique_ptr<ContentCatalogue> show(const std::string& tab, Size project) {
        auto catalogue = make(tab, project);
        // viewWillAppear already queues the background decoding jobs. viewDidAppear is left to
        // each test because it starts the entrance and dismisses the overlay.
        catalogue->viewDidLoad();
        catalogue->viewWillAppear();
        return catalogue;
    }

    // Writes one flat-coloured preview per wallpaper for each given digit, under the name the
    // catalogue looks up, so decoding yields images in the format's proportions.
    void writeWallpaperPreviews(const std::vector<int>& digits) {
        const auto items = catalogueItems(kWallpaperTab);
        for (const int digit : digits) {
            const Size size = previewSizeFor(digit);
            for (const auto& item : items)
                testsupport::writeImage(
                    folder.path, previewName(kWallpaperTab, item, adFormatForDigit(digit)) + ".jpg",
                    Image::filled(static_cast<int>(size.width), static_cast<int>(size.height), 0xFF808080));
        }
    }

    // Runs the background queue and what it hands back to the main queue.
    void loadAllThumbnails() {
        // The order matters. The first pass runs the main-queue loads, draining decodes the
        // background jobs, and the second pass places their results, because views change only on
        // the main queue.
        clock.runPending();
        background.drain();
        clock.runPending();
    }

    const ThumbnailSlot& slot(const ContentCatalogue& catalogue, long tag) {
        for (const auto& s : catalogue.thumbnails())
            if (s.tag == tag) return s;
        // On a miss the test has already failed; the first slot is returned only so the caller
        // still gets a reference.
        ADD_FAILURE() << "no thumbnail " << tag;
        return catalogue.thumbnails().front();
    }

    // Where a point of the strip is in the catalogue's view.
    Point inCatalogue(const ContentCatalogue& catalogue, Point inStrip) {
        // tapAt takes points in the catalogue's own view, so strip positions are converted, which
        // takes the strip's scroll offsets into account.
        return catalogue.strip()->convertPoint(inStrip, catalogue.view().get());
    }

    // One manual clock drives both the main queue and the animator, so advancing it runs pending
    // main-queue work and moves animations together.
    testing::ManualClock clock;
    testing::ManualBackgroundQueue background;
    Animator animator{clock};
    MemorySettingsStore settings;
    testing::RecordingOverlay overlay;
    DeviceInfo device = testsupport::phone();
    testing::FakeCodec codec;
    TempFolder folder{"resources"};
    testsupport::RecordingResources resources{folder.path};
    RecordingCatalogueDelegate delegate{settings};
    testsupport::LogCapture log;
};

// 1200 x 628 is digit 2, so the catalogue shows one row of 70 in a single section with no swipe
// recognizers.
TEST_F(CatalogueTest, AProjectInOneOfTheFormatsShowsThatFormatOnly) {
    auto catalogue = show(kWallpaperTab, {1200, 628});
    EXPECT_TRUE(catalogue->wallpapersWithOneRow());
    EXPECT_EQ(catalogue->mode(), CatalogueMode::SingleFormat);
    EXPECT_TRUE(catalogue->swipeRecognizers().empty());
    EXPECT_EQ(catalogue->sections().size(), 1u);
    EXPECT_DOUBLE_EQ(catalogue->stripContentLength(), 31 * 385.0);

    const auto& thumbnails = catalogue->thumbnails();
    ASSERT_EQ(thumbnails.size(), 70u);
    for (std::size_t n = 0; n < thumbnails.size(); ++n) {
        EXPECT_EQ(thumbnails[n].previewName, "prew-wp1200x628_" + std::to_string(n + 1));
        EXPECT_EQ(thumbnails[n].tag, selectionCode(2, n));
        // Worked: thumbnail 3 (n = 2) sits at 170 x 2 + 17 = 357, the phone's column position from
        // the layout tests.
        EXPECT_EQ(thumbnails[n].box, Rect::make(170.0 * static_cast<double>(n) + 17, 35, 150, 150));
        EXPECT_FALSE(thumbnails[n].loadsOnMainQueue);
    }
    // In single-format mode no thumbnail loads on the main queue: after a main-queue pass nothing
    // is loaded, and all 70 jobs wait in the background.
    clock.runPending();
    EXPECT_EQ(catalogue->loadedThumbnailCount(), 0u);
    EXPECT_EQ(background.pendingCount(), 70u);
}

TEST_F(CatalogueTest, OtherProjectSizesShowAllFourFormatsStartingOnTheSquareRow) {
    auto catalogue = show(kWallpaperTab, {800, 600});
    EXPECT_FALSE(catalogue->wallpapersWithOneRow());
    EXPECT_EQ(catalogue->mode(), CatalogueMode::AllFormats);
    // The title under the canvas gives the project's own size, never a format's.
    EXPECT_EQ(catalogue->sizeTitle(), "800 x 600");
    // 280 thumbnails are 70 wallpapers times four formats, each tagged with its own digit's code.
    ASSERT_EQ(catalogue->thumbnails().size(), 280u);
    // Each column holds one wallpaper number in the four formats, rows stacked by digit.
    const double rows[] = {50, 135, 245, 390};
    // rows gives the phone's y for digits 1 to 4 in order. Only the digit-1 row is loaded on the
    // main queue.
    for (int digit = 1; digit <= 4; ++digit) {
        const auto& s = slot(*catalogue, selectionCode(digit, 9));
        EXPECT_EQ(s.box, Rect::make(170.0 * 9 + 17, rows[digit - 1], 150, 150));
        EXPECT_EQ(s.previewName,
                  previewName(kWallpaperTab, catalogueItems(kWallpaperTab)[9], adFormatForDigit(digit)));
        EXPECT_EQ(s.loadsOnMainQueue, digit == 1);
    }
    // Down is registered before Up.
    ASSERT_EQ(catalogue->swipeRecognizers().size(), 2u);
    EXPECT_EQ(catalogue->swipeRecognizers()[0]->direction, SwipeDirection::Down);
    EXPECT_EQ(catalogue->swipeRecognizers()[1]->direction, SwipeDirection::Up);

    // The entrance lands on the square row's stop, 350, and the strip holder's bounds carry the
    // same offset.
    catalogue->viewDidAppear();
    EXPECT_EQ(catalogue->crossOffset(), 350);
    EXPECT_EQ(catalogue->stripHolder()->bounds().origin.y, 350);
}

// Brand designs have no side panel, a fixed title and a row at y 40. Their tags are digit-1 codes,
// so the last design is 1271.
TEST_F(CatalogueTest, BrandDesignsAreOneRowLoadedOnTheMainQueue) {
    auto catalogue = show(kBrandDesignTab, {1200, 628});
    EXPECT_EQ(catalogue->mode(), CatalogueMode::BrandDesigns);
    EXPECT_EQ(catalogue->leftOptions(), nullptr);
    EXPECT_EQ(catalogue->titleText(), "Choose Icon");
    ASSERT_EQ(catalogue->thumbnails().size(), 272u);
    const auto& last = catalogue->thumbnails().back();
    EXPECT_EQ(last.tag, 1271);
    EXPECT_EQ(last.previewName, "prew-brandDesign272");
    EXPECT_EQ(last.box, Rect::make(170.0 * 271 + 17, 40, 150, 150));
    // All 272 count as loaded after one main-queue pass, even though no brand previews exist in
    // the folder.
    clock.runPending();
    EXPECT_EQ(background.pendingCount(), 0u);
    EXPECT_EQ(catalogue->loadedThumbnailCount(), 272u);
}

TEST_F(CatalogueTest, PreviewsAreDecodedInTheBackgroundAndPlacedOnTheMainQueue) {
    writeWallpaperPreviews({1, 2, 3, 4});
    auto catalogue = show(kWallpaperTab, {800, 600});
    EXPECT_EQ(catalogue->loadedThumbnailCount(), 0u);

    // The first row loads on the main queue, the others wait for the background queue.
    clock.runPending();
    // 70 is the digit-1 row; 210 is the three other rows of 70 still waiting in the background.
    EXPECT_EQ(catalogue->loadedThumbnailCount(), 70u);
    EXPECT_EQ(background.pendingCount(), 210u);
    background.drain();
    // Decoded, but views change only on the main queue.
    EXPECT_EQ(catalogue->loadedThumbnailCount(), 70u);
    clock.runPending();
    EXPECT_EQ(catalogue->loadedThumbnailCount(), 280u);

    // A landscape preview keeps the box's width; every thumbnail of its row takes the first one's frame.
    const auto cached = catalogue->cachedFrame(2);
    // Worked: a 60 x 31 preview scaled to the box width of 150 is 150 x 77.5. Centred in the box,
    // it leaves (150 - 77.5) / 2 = 36.25 above it.
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->offset, (Point{0, 36.25}));
    EXPECT_EQ(cached->size, (Size{150, 77.5}));
    int drawnFitted = 0;
    for (std::size_t n = 0; n < 70; ++n) {
        const auto& s = slot(*catalogue, selectionCode(2, n));
        ASSERT_NE(s.button, nullptr);
        EXPECT_EQ(s.button->frame(), Rect::make(s.box.origin.x, s.box.origin.y + 36.25, 150, 77.5));
        EXPECT_EQ(s.button->tag(), s.tag);
        ASSERT_NE(s.button->image(), nullptr);
        // The first one drawn is rendered at its fitted size, the others into a square of the box.
        if (s.button->image()->height == 78)
            ++drawnFitted;
        else
            EXPECT_EQ(s.button->image()->height, 150);
        // The frame view is the button's frame grown by 2 on each side, 154 x 81.5 at y + 34.25,
        // and it sits below the button in the strip.
        EXPECT_EQ(s.frameView->frame(), Rect::make(s.box.origin.x - 2, s.box.origin.y + 34.25, 154, 81.5));
        EXPECT_EQ(s.frameView->borderWidth(), 2.5);
        EXPECT_EQ(s.button->superview(), catalogue->strip().get());
        EXPECT_GT(s.button->indexInSuperview(), s.frameView->indexInSuperview());
    }
    // 78 is the fitted height of 77.5 in whole pixels; exactly one thumbnail is drawn that way.
    EXPECT_EQ(drawnFitted, 1);
    // The square format fills its box and keeps no frame.
    const auto& square = slot(*catalogue, selectionCode(4, 0));
    // A square preview already fills its box, so nothing is cached for digit 4.
    EXPECT_EQ(square.button->frame(), square.box);
    EXPECT_EQ(square.button->image()->width, 150);
    EXPECT_FALSE(catalogue->cachedFrame(4));

    // Only previews (and the side panel's icons) were looked up: full-size artwork is read when chosen.
    for (const auto& name : resources.lookups)
        EXPECT_TRUE(name.rfind("prew-", 0) == 0 || name.rfind("brandWallpaper_", 0) == 0) << name;
}

// The catalogue is destroyed while its decodes are still queued. The test passes if the drained
// jobs and later timers run without touching it.
TEST_F(CatalogueTest, ACatalogueGoneBeforeItsPreviewsArriveIsLeftAlone) {
    writeWallpaperPreviews({2});
    auto catalogue = show(kWallpaperTab, {1200, 628});
    catalogue.reset();
    background.drain();
    clock.advance(30);
    SUCCEED();
}

// The editor's codec, which the editor destroys right after the catalogue: any use after that is a use
// after free. Counted instead, so the test fails the same way with or without a sanitizer.
class RetiringCodec final : public ImageCodec {
  public:
    // Wraps another codec and forwards every call; only decode calls are counted, and only once
    // retired is set.
    explicit RetiringCodec(const ImageCodec& inner) : inner_(inner) {}
    bool retired = false;
    // Kept mutable because decode is a const member.
    mutable int usesAfterRetirement = 0;

    std::optional<Image> decode(const Bytes& data, std::int64_t maxPixels, CodecError* error) const override {
        if (retired) ++usesAfterRetirement;
        return inner_.decode(data, maxPixels, error);
    }
    std::optional<Size> pixelSize(const Bytes& data) const override { return inner_.pixelSize(data); }
    std::optional<Bytes> encodePng(const Image& image) const override { return inner_.encodePng(image); }
    std::optional<Bytes> encodeJpeg(const Image& image, double quality) const override {
        return inner_.encodeJpeg(image, quality);
    }

  private:
    const ImageCodec& inner_;
};

TEST_F(CatalogueTest, PreviewJobsNeverUseTheEditorsCodecOnceTheCatalogueIsGone) {
    writeWallpaperPreviews({2});
    RetiringCodec editorCodec(codec);
    // Built by hand with editorCodec in place of the fixture's codec, and with no delegate set.
    auto catalogue = std::make_unique<ContentCatalogue>(
        CatalogueServices{clock, background, animator, settings, overlay, device, editorCodec, resources});
    catalogue->tabName = kWallpaperTab;
    catalogue->userProjectSize = {1200, 628};
    catalogue->widthValue = 320;
    catalogue->heightValue = 200;
    catalogue->viewDidLoad();
    catalogue->viewWillAppear();
    // The 70 jobs are queued while the catalogue lives, then run only after both the catalogue and
    // the codec have been retired.
    ASSERT_EQ(background.pendingCount(), 70u);
    catalogue.reset();
    editorCodec.retired = true;
    background.drain();
    clock.advance(30);
    // None of the queued jobs may decode through the retired codec.
    EXPECT_EQ(editorCodec.usesAfterRetirement, 0);
}

TEST_F(CatalogueTest, AMissingPreviewStillGivesATappableThumbnail) {
    // No preview files are written here, so every preview lookup misses.
    auto catalogue = show(kWallpaperTab, {1200, 444});
    loadAllThumbnails();
    ASSERT_EQ(catalogue->loadedThumbnailCount(), 70u);
    // Tag 19 is digit 1, index 9, the tenth wallpaper. Without an image its button spans the whole
    // box and still sends its code when pressed.
    const auto& tenth = slot(*catalogue, 19);
    EXPECT_EQ(tenth.button->image(), nullptr);
    EXPECT_EQ(tenth.button->frame(), tenth.box);
    catalogue->buttonPressed(19);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"chosen wp1200x444_10"}));
}

TEST_F(CatalogueTest, AChoiceIsStoredBeforeTheEditorIsTold) {
    auto wallpapers = show(kWallpaperTab, {800, 600});
    // The delegate records each chosen value in order. 19, 26 and 469 name wallpapers 10, 7 and 70
    // in three different formats.
    wallpapers->buttonPressed(19);
    wallpapers->buttonPressed(26);
    wallpapers->buttonPressed(469);
    auto brands = show(kBrandDesignTab, {800, 600});
    brands->buttonPressed(1271);
    brands->buttonPressed(111);
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"chosen wp1200x444_10", "chosen wp1200x628_7", "chosen wp_70",
                                        "chosen brandDesign272", "chosen brandDesign12"}));
    // The brand design choice is kept in settings under this key, and the last one pressed wins.
    EXPECT_EQ(settings.stringForKey("BRUSH_PATTERN_IMAGE_NAME"), "brandDesign12");

    // A code that names no item changes nothing.
    wallpapers->buttonPressed(470);
    brands->buttonPressed(7);
    // Neither 470, one past the last wallpaper, nor 7, which has no index part, reached the
    // delegate or settings.
    EXPECT_EQ(delegate.calls.size(), 5u);
    EXPECT_EQ(settings.stringForKey("BRUSH_PATTERN_IMAGE_NAME"), "brandDesign12");
}

TEST_F(CatalogueTest, TappingAVisibleThumbnailChoosesIt) {
    writeWallpaperPreviews({1, 2, 3, 4});
    auto catalogue = show(kWallpaperTab, {800, 600});
    loadAllThumbnails();
    catalogue->viewDidAppear();
    // Two seconds covers both timed entrance steps, 1.0 and 0.35 seconds.
    clock.advance(2);
    // The square row is in view; wallpaper 1 of it sits in the first column.
    const auto& first = slot(*catalogue, selectionCode(4, 0));
    // A point 20 below the top is inside the button, because the square preview fills its box.
    EXPECT_TRUE(catalogue->tapAt(inCatalogue(*catalogue, {first.box.midX(), first.box.origin.y + 20})));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"chosen wp_1"}));
    // The row of digit 1 is scrolled out of view.
    const auto& hidden = slot(*catalogue, selectionCode(1, 0));
    // After the entrance the digit-1 row lies outside the visible area, so a tap on its centre
    // hits nothing.
    EXPECT_FALSE(catalogue->tapAt(inCatalogue(*catalogue, hidden.box.center())));
}

TEST_F(CatalogueTest, SidePanelButtonsForwardToTheEditor) {
    auto catalogue = show(kWallpaperTab, {1200, 628});
    const auto& panel = catalogue->leftOptions();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tag(), kCatalogueSidePanelTag);
    EXPECT_EQ(panel->bounds().size, (Size{70, 210}));
    // Before appearing, the 70-wide panel is centred at x -35, wholly left of the view, at y 22
    // plus yValueForOptions. viewDidAppear slides it in to x 35.
    EXPECT_EQ(panel->center(), (Point{-35, 22 + 100}));
    catalogue->viewDidAppear();
    EXPECT_EQ(panel->center(), (Point{35, 122}));
    ASSERT_EQ(catalogue->sidePanelButtons().size(), 3u);
    // Each button's centre is converted from the panel to the catalogue view before the tap, and
    // the three buttons map to the editor actions in this order.
    for (const auto& button : catalogue->sidePanelButtons())
        EXPECT_TRUE(catalogue->tapAt(panel->convertPoint(button->center(), catalogue->view().get())));
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"toolSettingsAction", "setTransparentBackground", "importAction"}));
}

TEST_F(CatalogueTest, TheStripFliesInAndSettles) {
    struct Case {
        const char* tab;
        double offsets[3];
    };
    // Along offsets at three moments: right away, after 1.0 seconds and after a further 0.35
    // seconds.
    const Case cases[] = {{kWallpaperTab, {-20, -100, -60}}, {kBrandDesignTab, {100, -50, 0}}};
    for (const auto& c : cases) {
        // Cleared so that each tab's own dismiss event is checked.
        overlay.events.clear();
        auto catalogue = show(c.tab, {1200, 628});
        // The strip stays fully transparent until viewDidAppear, which also dismisses the overlay.
        EXPECT_EQ(catalogue->strip()->alpha(), 0);
        catalogue->viewDidAppear();
        ASSERT_FALSE(overlay.events.empty());
        EXPECT_EQ(overlay.events.back().kind, "dismiss");
        EXPECT_EQ(catalogue->strip()->alpha(), 1);
        // Model values change at once; each step starts when the one before ends.
        EXPECT_EQ(catalogue->alongOffset(), c.offsets[0]) << c.tab;
        clock.advance(1.0);
        EXPECT_EQ(catalogue->alongOffset(), c.offsets[1]) << c.tab;
        clock.advance(0.35);
        EXPECT_EQ(catalogue->alongOffset(), c.offsets[2]) << c.tab;
        // The final offset reaches the strip's bounds, not only the model value.
        EXPECT_EQ(catalogue->strip()->bounds().origin.x, c.offsets[2]);
    }
}

TEST_F(CatalogueTest, TheTitleAlternatesEveryFivePointOneSeconds) {
    auto catalogue = show(kWallpaperTab, {1200, 628});
    // Worked: the first text is still shown at 5.0 seconds and the size label at 5.1, then the
    // first text returns at 10.2. The switch to the size label uses the key fadeText and a
    // 2-second duration; the switch back uses fadeTextU.
    EXPECT_EQ(catalogue->titleText(), "Ad Templates");
    clock.advance(5.0);
    EXPECT_EQ(catalogue->titleText(), "Ad Templates");
    clock.advance(0.1);
    EXPECT_EQ(catalogue->titleText(), "Image Add \n1200 x 628");
    EXPECT_EQ(catalogue->titleTransitions().back().key, "fadeText");
    EXPECT_EQ(catalogue->titleTransitions().back().duration, 2.0);
    clock.advance(5.1);
    EXPECT_EQ(catalogue->titleText(), "Ad Templates");
    EXPECT_EQ(catalogue->titleTransitions().back().key, "fadeTextU");

    // Nothing of it outlives the catalogue.
    const auto transitions = catalogue->titleTransitions().size();
    // The count is read while the catalogue exists. Advancing 20 seconds after the reset must not
    // reach the destroyed catalogue.
    catalogue.reset();
    clock.advance(20);
    EXPECT_GT(transitions, 0u);
}

TEST_F(CatalogueTest, SwipesMoveBetweenRowsAndPauseTheTitleOnce) {
    auto catalogue = show(kWallpaperTab, {800, 600});
    catalogue->viewDidAppear();
    clock.advance(1);
    ASSERT_EQ(catalogue->crossOffset(), 350);

    // From the square row there is no row further down.
    catalogue->menuDownSwipe();
    // The swipe handler logs the offset with six decimals even when there is nowhere to go.
    EXPECT_EQ(log.count("OFC 350.000000"), 1u);
    EXPECT_EQ(catalogue->crossOffset(), 350);
    EXPECT_FALSE(catalogue->stopTitleSwitch());

    catalogue->menuUpSwipe();
    // On a phone each stop is 40 above its row's y: 390 gives 350, 245 gives 205 and 135 gives 95.
    EXPECT_EQ(catalogue->crossOffset(), 205);
    EXPECT_EQ(catalogue->titleText(), "Image ad \n1200 x 900");
    // A swipe that moves shows that row's format label and pauses the title alternation.
    EXPECT_TRUE(catalogue->stopTitleSwitch());

    // A second swipe changes the label at once but does not start a new pause.
    clock.advance(3);
    catalogue->menuUpSwipe();
    EXPECT_EQ(catalogue->crossOffset(), 95);
    EXPECT_EQ(catalogue->titleText(), "Link/Offer/Mobile ad \n1200 x 628");
    clock.advance(6.9);
    EXPECT_EQ(catalogue->titleText(), "Link/Offer/Mobile ad \n1200 x 628");
    clock.advance(0.1);
    // Worked: the first swipe came at t = 1 and the second at t = 4. The first text returns at t =
    // 11, ten seconds after the first swipe, not the second.
    EXPECT_EQ(catalogue->titleText(), "Ad Templates");
    EXPECT_FALSE(catalogue->stopTitleSwitch());
    EXPECT_FALSE(catalogue->reloadTitleSwitch());
    clock.advance(5.1);
    // Once the pause ends, the alternation resumes, now showing the label of the row last swiped
    // to.
    EXPECT_EQ(catalogue->titleText(), "Link/Offer/Mobile ad \n1200 x 628");
}

TEST_F(CatalogueTest, ASwipeBetweenStopsOnlyLogs) {
    auto catalogue = show(kWallpaperTab, {800, 600});
    catalogue->viewDidAppear();
    // 300 lies between the 205 and 350 stops.
    catalogue->setCrossOffset(300);
    const std::string title = catalogue->titleText();
    catalogue->menuUpSwipe();
    EXPECT_EQ(log.count("OFC 300.000000"), 1u);
    EXPECT_EQ(catalogue->crossOffset(), 300);
    EXPECT_EQ(catalogue->titleText(), title);
    EXPECT_FALSE(catalogue->stopTitleSwitch());

    // Single-format mode has no swipes at all.
    auto single = show(kWallpaperTab, {1200, 900});
    single->viewDidAppear();
    single->menuUpSwipe();
    // Only the one line from the four-format catalogue exists, so a swipe in single-format mode
    // does not even log.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(CatalogueTest, TheSizeTitleIsTheProjectsOwnSize) {
    struct Case {
        Size project;
        const char* title;
    };
    // Only the four format sizes get the "Image Add" prefix. Other sizes, even extreme ones, show
    // as width x height. 0 x 0 falls back to 1080 x 1080 without the prefix.
    const Case cases[] = {
        {{200, 4800}, "200 x 4800"},
        {{4800, 200}, "4800 x 200"},
        {{1080, 1080}, "Image Add \n1080 x 1080"},
        {{1200, 628}, "Image Add \n1200 x 628"},
        {{0, 0}, "1080 x 1080"}, // before the editor knows the size, the square row's
    };
    for (const Case& c : cases) {
        auto catalogue = show(kWallpaperTab, c.project);
        EXPECT_EQ(catalogue->sizeTitle(), c.title) << c.project.width << " x " << c.project.height;
    }
}

TEST_F(CatalogueTest, LargeTabletsUseTheirLabelsSizesAndStops) {
    // Replaced before show so that make reads the large tablet's width.
    device = testsupport::largeTablet();
    auto single = show(kWallpaperTab, {1200, 444});
    EXPECT_EQ(single->sizeTitle(), "Image Add 1200 x 444");
    EXPECT_EQ(single->titleFontSize(), 38);
    EXPECT_EQ(single->titleDrawnFontSize(), 26); // what the 64-point bar holds
    EXPECT_EQ(single->titleScale(), 1.4);
    EXPECT_EQ(single->navigationBar()->bounds().size.height, 64);
    // The first box is at x 77 with a side of 300, the large tablet's column start and box size.
    EXPECT_EQ(single->thumbnails().front().box, Rect::make(77, 93, 300, 300));
    EXPECT_EQ(single->leftOptions()->bounds().size, (Size{124, 370}));
    single->viewDidAppear();
    // A 1200 x 444 project enters at offset 0 on a large tablet.
    EXPECT_EQ(single->crossOffset(), 0);

    auto four = show(kWallpaperTab, {1000, 1000});
    four->viewDidAppear();
    // 515 is the large tablet's square-row stop. One Up swipe reaches the 1200 x 900 row at 230,
    // whose label has no line break on this device.
    EXPECT_EQ(four->crossOffset(), 515);
    four->menuUpSwipe();
    EXPECT_EQ(four->crossOffset(), 230);
    EXPECT_EQ(four->titleText(), "Image ad 1200 x 900");
}

TEST_F(CatalogueTest, SmallPhonesUseTheirOwnStrip) {
    device = testsupport::smallPhone();
    auto catalogue = show(kWallpaperTab, {1200, 628});
    // Boxes of 120 at a pitch of 130, so the second box starts at 17 + 130 = 147.
    EXPECT_EQ(catalogue->thumbnails()[1].box, Rect::make(147, 60, 120, 120));
    EXPECT_EQ(catalogue->leftOptions()->bounds().size, (Size{57, 155}));
    EXPECT_DOUBLE_EQ(catalogue->stripContentLength(), 31 * 296.0);
    catalogue->viewDidAppear();
    // 39 is the small phone's single-format entrance offset for digit 2, as in the layout tests.
    EXPECT_EQ(catalogue->crossOffset(), 39);
}

} // namespace
} // namespace plakio::content
