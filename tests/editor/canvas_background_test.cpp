/*
 * Tests of how the editor's background is set up, coloured and shown: the checkerboard and brush
 * prepared at load, the surround colour chooser that writes a preference, the background colour
 * panel with its slide-in and slide-out and its AnimateView writes, the transparent background,
 * and the checkerboard that follows the resize frame. Each test builds a CanvasHarness around a
 * fresh editor state on a manual clock. runPending runs work queued for the main queue, and
 * advance moves virtual time so that timers and animations finish. The last test checks the colour
 * map's point-to-colour geometry on its own.
 */
#include "editor/canvas_background.h"

#include "app/archived_color.h"
#include "app/settings_keys.h"
#include "canvas_test_support.h"
#include "editor/color_map.h"
#include "platform/files.h"
#include "storage/drawing_folder.h"
#include "storage/image_state.h"
#include "storage/state_archive.h"

#include <gtest/gtest.h>

#include <map>

using namespace plakio;
using namespace plakio::editor;
using plakio::editor::testing::CanvasHarness;
using plakio::editor::testing::ScratchDir;
namespace fs = std::filesystem;

namespace {

// The canvas colour, as kept and as shown.
void expectCanvasColor(CanvasHarness& h, const Color& color, const std::string& what = {}) {
    // Both the model's colour and the canvas view's shown colour must match.
    EXPECT_EQ(h.state->canvas.canvasColor(), color) << what;
    EXPECT_EQ(h.canvasView().backgroundColor(), std::optional<Color>(color)) << what;
}

// Puts the layer at the front of the list with an image view under the layers view. The layer file
// saved under its id (for example "L1") is read back in later tests.
storage::LayerRef addLayer(EditorState& s, const std::string& id) {
    auto layer = std::make_shared<storage::KVDrawingLayer>();
    layer->layerID = id;
    layer->layerName = storage::kLayerExtra;
    auto view = std::make_shared<ImageView>(Rect::make(10, 10, 100, 100));
    s.layersView().addSubview(view);
    layer->imageView = view;
    s.canvas.layers.insert(s.canvas.layers.begin(), layer);
    return layer;
}

fs::path saveProject(CanvasHarness& h, const fs::path& documents, const std::string& id = "P1") {
    const fs::path folder = documents / "drawings" / id;
    // Only the parent is created here; the project folder itself is left to
    // saveDrawingToDirectory.
    fs::create_directories(folder.parent_path());
    storage::DrawingFolder format({h.codec, h.renderer, h.clock, h.device.scale});
    EXPECT_TRUE(format.saveDrawingToDirectory(folder, h.state->canvas, true));
    return folder;
}

// Maps each regular file's path, relative to dir, to its bytes. Two snapshots are equal only if no
// file was added, removed or changed. An unreadable file counts as empty bytes.
std::map<std::string, Bytes> snapshot(const fs::path& dir) {
    std::map<std::string, Bytes> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[fs::relative(e.path(), dir).string()] = readFile(e.path()).value_or(Bytes{});
    return files;
}

// Gives nullopt when the file cannot be read; otherwise it returns whatever the unarchiver gives
// back.
std::optional<storage::StateDictionary> imageState(const fs::path& file) {
    auto bytes = readFile(file);
    if (!bytes) return std::nullopt;
    return storage::unarchiveStateDictionary(*bytes, nullptr);
}

DeviceInfo device(Idiom idiom, double w, double h) {
    // Only the idiom and the screen size are set; every other field keeps its default.
    DeviceInfo d;
    d.idiom = idiom;
    d.screenSize = {w, h};
    return d;
}

} // namespace

// --- Setting the background up at load ------------------------------------------------------------------

TEST(CanvasBackgroundTest, SetupViewBackgroundPreparesTheCheckerboardAndTheBrush) {
    struct Case {
        const char* what;
        DeviceInfo device;
        const char* toolbarImage;
    };
    // Only the 1024 x 1366 pad gets the "tabPRO.png" toolbar.
    const Case cases[] = {
        {"phone", device(Idiom::Phone, 375, 667), "tab.png"},
        {"tablet", device(Idiom::Pad, 768, 1024), "tab.png"},
        {"large tablet", device(Idiom::Pad, 1024, 1366), "tabPRO.png"},
    };
    for (const auto& c : cases) {
        CanvasHarness h({1080, 1080}, c.device);
        CanvasBackground background(*h);
        // First start: the store has no tool yet.
        ASSERT_EQ(h.state->toolSettings->drawingTool, "Pen");
        // The alpha is raised to 1 first, so the later check for 0 proves that the setup hides the
        // checkerboard.
        h.state->checkerBoardImageView->setAlpha(1);
        std::vector<std::string> asked;
        auto pattern = std::make_shared<Image>(Image::filled(8, 8, 0xFFCCCCCC));
        // The loader records each name it is asked for. It returns one shared pattern so that the
        // view's image can be compared by pointer.
        const ViewBackgroundLook look = background.setupViewBackground([&](const std::string& name) {
            asked.push_back(name);
            return pattern;
        });

        EXPECT_EQ(look.bottomToolbarImageName, c.toolbarImage) << c.what;
        EXPECT_EQ(look.checkerboardPatternImageName, "transparent-checkerboard.png");
        EXPECT_EQ(asked, std::vector<std::string>{"transparent-checkerboard.png"});
        EXPECT_EQ(h.state->checkerBoardImageView->patternImage(), pattern);
        EXPECT_EQ(h.state->checkerBoardImageView->alpha(), 0);
        // "ColorBrushBool" is stored and flushed.
        EXPECT_TRUE(h.settings.boolForKey(keys::ColorBrushBool));
        // The settings log keeps the order: one set, then exactly one synchronize.
        EXPECT_EQ(h.settings.log, (std::vector<std::string>{"set ColorBrushBool", "synchronize"})) << c.what;
        // Every editor start shows the brush: its title and no tool image.
        EXPECT_EQ(h.state->toolSettings->drawingTool, "Brush");
        EXPECT_EQ(look.toolTitle, "Brush");
        EXPECT_EQ(look.toolButtonImageName, std::nullopt);
    }
}

// --- The surround colour ----------------------------------------------------------------------------------

TEST(SurroundColorTest, TheChooserOffersFourGreysAndCancel) {
    CanvasHarness h;
    CanvasBackground(*h).showSurroundColorChooser();
    ASSERT_EQ(h.alerts.shown.size(), 1u);
    const AlertRequest& alert = h.alerts.shown[0];
    EXPECT_EQ(alert.title, "View Color");
    EXPECT_EQ(alert.message, "Chose Project Background Color");
    EXPECT_EQ(alert.style, AlertStyle::Edit);
    std::vector<std::string> titles;
    for (const auto& a : alert.actions)
        titles.push_back(a.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Light Gray", "Dark Gray", "Gray", "Black", "Cancel"}));
    EXPECT_EQ(alert.actions.back().style, AlertActionStyle::Cancel);
}

TEST(SurroundColorTest, AButtonSetsTheSurroundAndStoresItOnTheMainQueue) {
    // The grey level of each button, with 0 for black and 1 for white.
    const std::pair<const char*, double> choices[] = {
        {"Light Gray", 2.0 / 3.0}, {"Dark Gray", 1.0 / 3.0}, {"Gray", 0.5}, {"Black", 0.0}};
    for (const auto& [title, grey] : choices) {
        CanvasHarness h;
        CanvasBackground background(*h);
        // A red is set first, so that "unchanged before the queue runs" is a real check.
        h.state->view->setBackgroundColor(Color::rgb(1, 0, 0));
        background.showSurroundColorChooser();
        ASSERT_TRUE(h.alerts.press(title));
        EXPECT_EQ(h.state->view->backgroundColor(), std::optional<Color>(Color::rgb(1, 0, 0)))
            << title << ": nothing happens before the main queue runs";
        EXPECT_FALSE(h.settings.contains(keys::projectBackgroundColor));

        // Only when the queued main-queue work runs do the view and the preference change.
        h.clock.runPending();
        const Color expected = Color::grey(grey, 1);
        EXPECT_EQ(h.state->view->backgroundColor(), std::optional<Color>(expected)) << title;
        auto stored = h.settings.dataForKey(keys::projectBackgroundColor);
        ASSERT_TRUE(stored) << title;
        // The bytes must equal archivedColorData exactly, and they must also decode back to the
        // same colour.
        EXPECT_EQ(*stored, archivedColorData(expected)) << title << ": stored as a keyed archive";
        auto back = unarchivedColor(*stored);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->sameValue(expected)) << title;
        // The canvas colour is a different thing and stays as it was.
        expectCanvasColor(h, Color::defaultWhite(), title);
    }
}

TEST(SurroundColorTest, BlackCarriesOverToTheNextEditorAndLeavesTheProjectFilesAlone) {
    ScratchDir dir;
    CanvasHarness h;
    addLayer(*h, "L1");
    h.state->canvas.setCanvasColor(Color::rgb(0, 0.5, 0));
    const fs::path folder = saveProject(h, dir.path);
    // Taken after saving and before choosing; equality afterwards shows that no project file was
    // touched.
    const auto before = snapshot(dir.path);

    CanvasBackground background(*h);
    background.showSurroundColorChooser();
    ASSERT_TRUE(h.alerts.press("Black"));
    h.clock.runPending();
    EXPECT_EQ(h.state->view->backgroundColor(), std::optional<Color>(Color::grey(0, 1)));
    EXPECT_EQ(snapshot(dir.path), before);
    // Only the preference was written.
    ASSERT_EQ(h.settings.writes.size(), 1u);
    EXPECT_EQ(h.settings.writes[0].key, keys::projectBackgroundColor);

    // The next editor, on another project, starts with the black surround.
    CanvasHarness next;
    // A second harness, seeded with the same stored bytes, plays the next editor reading the
    // shared preference.
    next.settings.setData(keys::projectBackgroundColor, *h.settings.dataForKey(keys::projectBackgroundColor));
    CanvasBackground(*next).loadProjectBackgroundColor();
    ASSERT_TRUE(next.state->view->backgroundColor());
    EXPECT_TRUE(next.state->view->backgroundColor()->sameValue(Color::grey(0, 1)));
}

TEST(SurroundColorTest, AButtonPressedAfterTheEditorIsGoneStillStoresTheChoice) {
    CanvasHarness h;
    CanvasBackground(*h).showSurroundColorChooser();
    auto screen = h.state->view;
    // The editor state and the last reference to its screen view are released before the press.
    // The queued work must still write the preference without them.
    h.state.reset();
    screen.reset();
    ASSERT_TRUE(h.alerts.press("Gray"));
    h.clock.runPending();
    auto stored = h.settings.dataForKey(keys::projectBackgroundColor);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(unarchivedColor(*stored)->sameValue(Color::grey(0.5, 1)));
}

TEST(SurroundColorTest, CancelChangesNothing) {
    CanvasHarness h;
    CanvasBackground(*h).showSurroundColorChooser();
    ASSERT_TRUE(h.alerts.press("Cancel"));
    h.clock.runPending();
    EXPECT_TRUE(h.settings.writes.empty());
    // Cancel leaves the view's background unset, and not just unchanged.
    EXPECT_FALSE(h.state->view->backgroundColor());
}

TEST(SurroundColorTest, AtLoadTheSurroundComesFromThePreference) {
    struct Case {
        const char* what;
        std::optional<SettingsData> stored;
        Color expected;
    };
    // Missing data and bytes that do not decode both fall back to dark grey.
    const Case cases[] = {
        {"light grey stored", archivedColorData(Color::grey(2.0 / 3.0, 1)), Color::grey(2.0 / 3.0, 1)},
        {"a colour with alpha", archivedColorData(Color::rgb(0.2, 0.4, 0.6, 0.5)),
         Color::rgb(0.2, 0.4, 0.6, 0.5)},
        {"nothing stored: the first-run dark grey", std::nullopt, Color::darkGrey()},
        {"damaged: the first-run dark grey", SettingsData{1, 2, 3}, Color::darkGrey()},
    };
    for (const auto& c : cases) {
        CanvasHarness h;
        if (c.stored) h.settings.setData(keys::projectBackgroundColor, *c.stored);
        CanvasBackground(*h).loadProjectBackgroundColor();
        ASSERT_TRUE(h.state->view->backgroundColor()) << c.what;
        const Color& got = *h.state->view->backgroundColor();
        // Components are compared within 1e-6 because the colour went through an archive and back.
        EXPECT_NEAR(got.red(), c.expected.red(), 1e-6) << c.what;
        EXPECT_NEAR(got.green(), c.expected.green(), 1e-6) << c.what;
        EXPECT_NEAR(got.blue(), c.expected.blue(), 1e-6) << c.what;
        EXPECT_NEAR(got.alpha(), c.expected.alpha(), 1e-6) << c.what;
    }
}

// --- The background colour panel -----------------------------------------------------------------------

TEST(BackgroundColorPanelTest, OpensAcrossTheBottomStartingFromTheCanvasColor) {
    CanvasHarness h;
    CanvasBackground background(*h);
    const Color primary = Color::rgb(0.9, 0.8, 0.1);
    h.state->canvas.setCanvasColor(primary);

    background.toolSettingsAction();
    ASSERT_TRUE(background.panel());
    View* panel = h.state->view->viewWithTag(kBackgroundColorPanelTag);
    ASSERT_EQ(panel, background.panel()->view().get());
    EXPECT_EQ(h.state->view->subviews().back().get(), panel) << "on top of the editor's views";
    // 667 high screen, 150 high text overlay, 44 high title bar.
    EXPECT_EQ(background.panel()->geometry(), Rect::make(0, 667 - 150 - 44, 375, 194));
    EXPECT_EQ(background.panel()->startingColor(), primary);
    expectCanvasColor(h, primary);
    // Opening marks the canvas colour as user-chosen, but does not mark the project as edited.
    EXPECT_TRUE(h.state->canvas.userDidChangeBackgroundColor);
    EXPECT_FALSE(h.state->didUserMakeChanges) << "opening the panel is no change yet";

    // The picker only receives the starting colour once 0.1 s of virtual time has passed.
    EXPECT_FALSE(background.panel()->pickerColor());
    h.clock.advance(0.1);
    EXPECT_EQ(background.panel()->pickerColor(), std::optional<Color>(primary));
}

TEST(BackgroundColorPanelTest, AnimateViewSequenceAndSlideTimings) {
    CanvasHarness h;
    CanvasBackground background(*h);
    std::vector<std::pair<double, Rect>> slides; // duration, the panel's frame when the slide starts
    // Notes each animation as it starts, with the panel's frame at that moment, so the start
    // position of each slide can be checked.
    h.animator.setPresentationHook([&](double d) {
        View* panel = h.state->view->viewWithTag(kBackgroundColorPanelTag);
        slides.emplace_back(d, panel ? panel->frame() : Rect{});
    });
    const Rect geometry = Rect::make(0, 473, 375, 194);

    background.toolSettingsAction(); // t = 0
    h.clock.runPending();            // the panel's first layout
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_DOUBLE_EQ(slides[0].first, kPanelSlideInDuration);
    // The slide starts with the panel's top at 667, just off the bottom of the screen, and ends at
    // y = 473.
    EXPECT_EQ(slides[0].second, Rect::make(0, 667, 375, 194)) << "starts below the screen's bottom edge";
    EXPECT_EQ(background.panel()->view()->frame(), geometry);
    h.clock.advance(0.24);
    // Laid out again once it has slid in: "AnimateView" is set, so it stays put.
    background.panel()->viewDidLayoutSubviews();
    EXPECT_EQ(slides.size(), 1u);

    h.clock.advance(0.76); // t = 1
    const Color blue = Color::rgb(0, 0, 1);
    // A picked colour goes to the canvas at once and counts as a user change.
    background.panel()->colorPickerValueChanged(blue);
    expectCanvasColor(h, blue);
    EXPECT_TRUE(h.state->didUserMakeChanges);

    h.clock.advance(1.0); // t = 2
    std::shared_ptr<View> panelView = background.panel()->view();
    slides.clear();
    background.panel()->closeButtonPressed();
    // panel() is cleared at once, while its view stays on screen until the close slide finishes.
    EXPECT_FALSE(background.panel());
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_DOUBLE_EQ(slides[0].first, kPanelCloseDuration);
    EXPECT_EQ(panelView->center().y, 667 + 194) << "its centre ends one own height below the bottom edge";
    // The view is still attached 0.69 s after closing and gone at 0.70 s, which is when
    // kPanelCloseDuration ends.
    h.clock.advance(0.69);
    EXPECT_EQ(panelView->superview(), h.state->view.get()) << "still sliding";
    h.clock.advance(0.01);
    EXPECT_EQ(panelView->superview(), nullptr);
    EXPECT_EQ(h.state->view->viewWithTag(kBackgroundColorPanelTag), nullptr);

    // Each entry is the virtual time of an AnimateView write and the value written.
    const std::vector<std::pair<double, bool>> expected{
        {0.0, false}, // the panel loads
        {0.24, true}, // it has slid in
        {1.0, false}, // a colour was picked
        {2.0, true},  // the close button
        {2.4, false}, // 0.4 s later
    };
    // boolWrites gives (time, value) pairs in the order they were written.
    const auto writes = h.settings.boolWrites(keys::AnimateView);
    ASSERT_EQ(writes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(writes[i].first, expected[i].first, 1e-9) << i;
        EXPECT_EQ(writes[i].second, expected[i].second) << i;
    }
}

TEST(BackgroundColorPanelTest, ADownwardSwipeClosesOnlyNearTheTopOfTheTextOverlay) {
    // The text overlay's top is at 517 in the screen view.
    struct Case {
        double y;
        bool closes;
    };
    // The cut-off is 537, which is 20 points below the overlay's top. 536.9 closes the panel and
    // 537 does not.
    for (const Case c :
         {Case{100, true}, Case{517, true}, Case{536.9, true}, Case{537, false}, Case{600, false}}) {
        CanvasHarness h;
        CanvasBackground background(*h);
        background.toolSettingsAction();
        h.clock.runPending();
        background.menuDownSwipe({200, c.y});
        // Waits out a whole close slide, so a panel that closed is already off the screen.
        h.clock.advance(kPanelCloseDuration);
        EXPECT_EQ(h.state->view->viewWithTag(kBackgroundColorPanelTag) == nullptr, c.closes) << c.y;
    }
}

TEST(BackgroundColorPanelTest, OnlyADragFarEnoughDownTheHeaderIsTheSwipe) {
    struct Case {
        double fromY, toY;
        bool closes;
    };
    // The drag must move at least 25 points downward: 100 to 125 closes, 100 to 124 does not. An
    // upward drag never closes, and neither does a drag that starts below 537.
    for (const Case c : {Case{100, 125, true}, Case{100, 124, false}, Case{100, 60, false},
                         Case{600, 700, false} /* begun below the line */}) {
        CanvasHarness h;
        CanvasBackground background(*h);
        background.toolSettingsAction();
        h.clock.runPending();
        background.panelHeaderDragged({200, c.fromY}, {210, c.toY});
        h.clock.advance(kPanelCloseDuration);
        EXPECT_EQ(h.state->view->viewWithTag(kBackgroundColorPanelTag) == nullptr, c.closes)
            << c.fromY << " to " << c.toY;
    }
}

TEST(BackgroundColorPanelTest, OpeningAgainReplacesThePanel) {
    CanvasHarness h;
    CanvasBackground background(*h);
    background.toolSettingsAction();
    background.toolSettingsAction();
    int tagged = 0;
    for (const auto& v : h.state->view->subviews())
        tagged += v->tag() == kBackgroundColorPanelTag;
    EXPECT_EQ(tagged, 1);
}

TEST(BackgroundColorPanelTest, ClosingAfterTheEditorIsGoneTouchesNothing) {
    CanvasHarness h;
    auto background = std::make_unique<CanvasBackground>(*h);
    background->toolSettingsAction();
    // The panel is kept alive by this pointer, while the background and the editor state are
    // released during its close slide.
    auto panel = background->panel();
    h.clock.runPending();
    panel->closeButtonPressed();
    background.reset();
    h.state.reset();
    h.clock.advance(1.0);
    // Virtual time then runs the rest of the slide and its timers with the editor gone, and
    // AnimateView must read false afterwards.
    EXPECT_FALSE(h.settings.boolForKey(keys::AnimateView));
}

// --- Transparent background --------------------------------------------------------------------------------

TEST(TransparentBackgroundTest, AfterAColorTheCanvasIsTheDefaultWhiteAndSavesNoColor) {
    struct Case {
        const char* what;
        bool transparent;
        bool viaPanelButton;
    };
    for (const Case c : {Case{"picked blue", false, false}, Case{"then transparent", true, false},
                         Case{"then the panel's transparent button", true, true}}) {
        ScratchDir dir;
        CanvasHarness h;
        addLayer(*h, "L1");
        CanvasBackground background(*h);
        background.toolSettingsAction();
        background.panel()->colorPickerValueChanged(Color::rgb(0, 0, 1));
        // The change flag is cleared, so the transparent step is seen setting it again.
        h.state->didUserMakeChanges = false;
        if (c.transparent) {
            if (c.viaPanelButton)
                background.panel()->transparentButtonPressed();
            else
                background.setTransparentBackground();
            EXPECT_FALSE(h.state->canvas.userDidChangeBackgroundColor) << c.what;
            EXPECT_TRUE(h.state->didUserMakeChanges) << c.what;
            expectCanvasColor(h, Color::defaultWhite(), c.what);
            // The canvas must hold the shared default white, not just a colour of equal value.
            EXPECT_TRUE(h.state->canvas.canvasColor().isSharedDefaultWhite()) << c.what;
        }

        const fs::path folder = saveProject(h, dir.path);
        auto state = imageState(folder / "L1");
        ASSERT_TRUE(state) << c.what;
        // stateString gives nullptr when the key is absent, so a transparent canvas writes no
        // colour key.
        const std::string* written = storage::stateString(*state, storage::kImageStateBackgroundColor);
        if (c.transparent) {
            EXPECT_EQ(written, nullptr) << c.what;
        } else {
            ASSERT_NE(written, nullptr) << c.what;
            EXPECT_EQ(*written, "#0000FF");
        }

        // Reopened, the canvas is white unless a colour was saved.
        storage::DrawingCanvas reopened = storage::DrawingCanvas::withSize({540, 540});
        storage::DrawingFolder format({h.codec, h.renderer, h.clock, 2});
        ASSERT_TRUE(format.loadDrawingLayers(folder, reopened)) << c.what;
        EXPECT_EQ(stringFromColor(reopened.canvasColor()), c.transparent ? "#FFFFFF" : "#0000FF") << c.what;
    }
}

TEST(CheckerboardTest, ShownOnlyWithTheResizeFrame) {
    CanvasHarness h;
    CanvasBackground background(*h);
    // The checkerboard's alpha follows the flag: 1 while the resize frame is shown, 0 otherwise.
    background.updateCheckerboardForResizeFrame(true);
    EXPECT_EQ(h.state->checkerBoardImageView->alpha(), 1);
    background.updateCheckerboardForResizeFrame(false);
    EXPECT_EQ(h.state->checkerBoardImageView->alpha(), 0);
}

namespace plakio::editor {
namespace {

// A 336 x 200 map: the grey strip is 28 wide, the hue band starts at 36 and is 300 wide.
TEST(ColorMapTest, PointsPickTheirColorsAndColorsFindTheirPoints) {
    const ColorMapGeometry map{{336, 200}};
    struct Case {
        Point at;
        double r, g, b;
    };
    // In the band, x maps to hue: (136 - 36) / 300 = 1/3 gives green, and 2/3 gives blue. y runs
    // from white at 0, to the pure hue at 100, to black at 200. So (236, 150) gives half blue.
    // Points in the gap left of 32 still read the grey strip. Points outside the map are clamped,
    // so (999, -40) reads the top of the band, which is white.
    const Case cases[] = {
        {{10, 0}, 1, 1, 1},        // top of the grey strip: white
        {{10, 100}, 0.5, 0.5, 0.5},
        {{31.9, 200}, 0, 0, 0},    // the left half of the gap still picks grey
        {{36, 100}, 1, 0, 0},      // the band's left end, mid-height: pure red
        {{36, 0}, 1, 1, 1},        // its top: white
        {{36, 50}, 1, 0.5, 0.5},   // half way up: half saturated
        {{136, 100}, 0, 1, 0},     // a third across: green
        {{236, 150}, 0, 0, 0.5},   // two thirds across, half way down: darker blue
        {{999, -40}, 1, 1, 1},     // outside the map: clamped
    };
    for (const Case& c : cases) {
        const Color picked = colorMapColorAt(map, c.at);
        EXPECT_NEAR(picked.red(), c.r, 0.01) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(picked.green(), c.g, 0.01) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(picked.blue(), c.b, 0.01) << c.at.x << "," << c.at.y;
    }
    // A colour picked in the band sits where it was picked; a grey sits on the strip.
    for (const Point at : {Point{136, 100}, Point{86, 40}, Point{236, 150}, Point{300, 199}}) {
        // Picking and then placing the marker must come back to within half a point of the spot
        // picked.
        const Point marker = colorMapMarkerFor(map, colorMapColorAt(map, at));
        EXPECT_NEAR(marker.x, at.x, 0.5) << at.x << "," << at.y;
        EXPECT_NEAR(marker.y, at.y, 0.5) << at.x << "," << at.y;
    }
    // A grey of 0.25 sits at the strip's centre, x = 28 / 2 = 14, and at y = (1 - 0.25) * 200 =
    // 150.
    const Point grey = colorMapMarkerFor(map, Color::rgb(0.25, 0.25, 0.25));
    EXPECT_EQ(grey.x, 14);
    EXPECT_NEAR(grey.y, 150, 1e-9);
}

} // namespace
} // namespace plakio::editor
