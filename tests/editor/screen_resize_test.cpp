// The editor's screen at any window size: laid out for the size it is shown at, with the bars at their
// device class's sizes and the canvas fitted into the room that is left; and laid out anew when the window
// is resized, across class boundaries too, without touching the project, the selection or the history.
#include "editor_harness.h"

#include "app/window_class.h"
#include "editor/canvas_zoom.h"
#include "editor/editor_metrics.h"
#include "editor/editor_views.h"
#include "storage/drawing_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plakio::editor {
namespace {

using harness::EditorWorld;
using harness::RecordingDelegate;

// Checks the editor's layout against window size. Each window in kWindows is combined with
// projects of three proportions, and the bar sizes and the canvas fit are checked. Resizes between
// windows are then compared frame by frame with an editor opened fresh at the target size.
// classFor derives a window's device class from the phone profile at a chosen scale, openAt runs
// the view lifecycle with the size set before loading, and expectSameScreen compares every bar,
// button, the menu and the canvas. Further cases keep layers, selection, history and the save
// intact across resizes, ignore invalid sizes and fall back to the device screen.
DeviceInfo classFor(Size window, double scale) {
    DeviceInfo base = EditorWorld::phone();
    base.scale = scale;
    return deviceForWindow(window, base);
}

// An editor shown at `window` points, under the class that window stands for.
std::unique_ptr<ProjectEditor> openAt(EditorWorld& world, RecordingDelegate& delegate, Size window,
                                                std::optional<std::string> id = std::nullopt) {
    // viewWillTransitionToSize comes before viewDidLoad, so the size is known when the views load;
    // without a size the device's screen is used, as the last test shows.
    auto editor = std::make_unique<ProjectEditor>(world.services());
    editor->setDrawingID(std::move(id));
    editor->setDelegate(&delegate);
    editor->viewWillTransitionToSize(window);
    editor->viewDidLoad();
    editor->viewWillAppear();
    editor->viewDidAppear();
    // Two virtual seconds let the timed steps of opening finish before any frame is read.
    world.clock.advance(2);
    return editor;
}

// Each coordinate is compared within 1e-6, because fitting divides sizes and rarely lands on exact
// values. The ASSERT returns from this helper when either view is null, naming `what`.
void expectSameFrame(const View* actual, const View* expected, const char* what) {
    ASSERT_TRUE(actual && expected) << what;
    const Rect a = actual->frame(), e = expected->frame();
    constexpr double eps = 1e-6;
    EXPECT_NEAR(a.origin.x, e.origin.x, eps) << what;
    EXPECT_NEAR(a.origin.y, e.origin.y, eps) << what;
    EXPECT_NEAR(a.size.width, e.size.width, eps) << what;
    EXPECT_NEAR(a.size.height, e.size.height, eps) << what;
}

// What a user sees of the screen: every bar and area, the buttons' places, the menu and the canvas.
void expectSameScreen(ProjectEditor& actual, ProjectEditor& expected) {
    const EditorState& a = actual.state();
    const EditorState& e = expected.state();
    expectSameFrame(a.view.get(), e.view.get(), "screen");
    expectSameFrame(a.touchView.get(), e.touchView.get(), "working area");
    expectSameFrame(a.projectScrollView.get(), e.projectScrollView.get(), "canvas scroll view");
    expectSameFrame(a.titleBar.get(), e.titleBar.get(), "title bar");
    expectSameFrame(a.extraMenuButton.get(), e.extraMenuButton.get(), "menu button");
    expectSameFrame(a.bottomToolbar.get(), e.bottomToolbar.get(), "bottom toolbar");
    expectSameFrame(a.nextButton.get(), e.nextButton.get(), "Next");
    expectSameFrame(a.textOverlayView.get(), e.textOverlayView.get(), "text overlay");
    expectSameFrame(a.zoomButtonPlus.get(), e.zoomButtonPlus.get(), "zoom in");
    expectSameFrame(a.zoomButtonMinus.get(), e.zoomButtonMinus.get(), "zoom out");
    expectSameFrame(a.resizeOkButton.get(), e.resizeOkButton.get(), "OK");
    expectSameFrame(a.resizeDeleteButton.get(), e.resizeDeleteButton.get(), "delete");
    expectSameFrame(&a.canvasView(), &e.canvasView(), "canvas");
    // Unlike the views above, the drop-down menu's frame has to match exactly.
    EXPECT_EQ(actual.dropDownMenu().frame(), expected.dropDownMenu().frame());
    // The zoom scale and the zoom lock are part of what the user sees, so a resized screen must
    // also reach the same fitted zoom.
    EXPECT_NEAR(a.projectScrollView->zoomScale(), e.projectScrollView->zoomScale(), 1e-9);
    EXPECT_EQ(a.projectScrollView->isZoomLocked(), e.projectScrollView->isZoomLocked());
}

// A window size with a label; the label goes into each trace so a failure names the window that
// broke.
struct Window {
    const char* name;
    Size size;
};

// clang-format off
const Window kWindows[] = {
    {"phone",        {375, 667}},
    {"small window", {320, 480}},
    {"tall narrow",  {420, 1300}},
    {"tablet",       {768, 1024}},
    {"1400 x 900",   {1400, 900}},
    {"1920 x 1080",  {1920, 1080}},
    {"4K",           {3840, 2160}},
};
// clang-format on

TEST(ScreenSize, BarsKeepTheirSizeAndTheCanvasTakesTheRoomThatIsLeft) {
    // Each world is built for this window's class at scale 1, so the bar heights come from that
    // class's metrics.
    for (const Window& w : kWindows) {
        for (const Size project : {Size{1080, 1080}, Size{1200, 444}, Size{600, 4800}}) {
            SCOPED_TRACE(::testing::Message()
                         << w.name << ", project " << project.width << " x " << project.height);
            EditorWorld world(classFor(w.size, 1));
            // The delegate is given the project's pixel size, which the canvas proportions are
            // checked against below.
            RecordingDelegate gallery{world.clock, static_cast<unsigned long>(project.width),
                                      static_cast<unsigned long>(project.height)};
            auto editor = openAt(world, gallery, w.size);
            const EditorState& s = editor->state();
            EXPECT_EQ(s.view->frame(), (Rect{{0, 0}, w.size}));
            EXPECT_EQ(s.titleBar->frame().size.height, kTitleBarHeight);
            EXPECT_EQ(s.bottomToolbar->frame().size.height, bottomToolbarHeight(world.device));
            // The toolbar may end above the window's bottom edge but never below it.
            EXPECT_LE(s.bottomToolbar->frame().maxY(), w.size.height);
            // The menu button's right edge sits 10 points in from the window's right edge.
            EXPECT_EQ(s.extraMenuButton->frame().maxX(), w.size.width - 10);
            EXPECT_EQ(s.nextButton->frame().size.width, 80);
            // The canvas lies whole inside its scroll view, as large as fits, in the project's proportions.
            const Rect room{{0, 0}, s.projectScrollView->bounds().size};
            const Rect canvas = s.canvasView().frame();
            EXPECT_GT(room.size.height, 0);
            EXPECT_GE(canvas.minX() - s.projectScrollView->contentOffset().x, -1e-6);
            EXPECT_GE(canvas.minY() - s.projectScrollView->contentOffset().y, -1e-6);
            EXPECT_LE(canvas.size.width, room.size.width + 1e-6);
            EXPECT_LE(canvas.size.height, room.size.height + 1e-6);
            // Filling the room one way, unless the largest zoom stops it first (a small canvas in a 4K
            // window).
            EXPECT_TRUE(std::abs(canvas.size.width - room.size.width) < 1e-6 ||
                        std::abs(canvas.size.height - room.size.height) < 1e-6 ||
                        std::abs(s.projectScrollView->zoomScale() - editor->canvasZoom().maximumScale()) < 1e-9)
                << "fitted: " << toString(canvas) << " in " << toString(room);
            // The ratio check catches a fit that scales each axis on its own: for 1200 x 444 the
            // canvas must keep 1200 / 444, about 2.70.
            EXPECT_NEAR(canvas.size.width / canvas.size.height, project.width / project.height, 1e-9);
        }
    }
}

TEST(ScreenSize, AResizedScreenLooksAsIfItHadBeenOpenedAtItsNewSize) {
    const std::pair<Window, Window> resizes[] = {
        {kWindows[0], kWindows[4]}, // phone to desktop: the class changes
        {kWindows[4], kWindows[0]}, {kWindows[4], {"1600 x 900", {1600, 900}}}, // wider, the same class
        {kWindows[5], kWindows[2]}, {kWindows[3], kWindows[1]},
        {kWindows[1], kWindows[6]},
    };
    // Each pair runs from a source window to a target window. 1600 x 900 is not in kWindows; it
    // widens the 1400 x 900 window without changing its class.
    for (const auto& [from, to] : resizes) {
        SCOPED_TRACE(::testing::Message() << from.name << " to " << to.name);
        EditorWorld world(classFor(from.size, 1));
        RecordingDelegate gallery{world.clock, 1200, 628};
        auto resized = openAt(world, gallery, from.size);
        // A layer picked first: its frame and buttons follow.
        ImageView& logo = harness::placeContent(*resized, kTabBrand, Rect::make(100, 60, 300, 200));
        resized->setUpResizingStrokeBorder();
        world.clock.advance(1);
        // The device class is switched before viewWillTransitionToSize, so the new layout reads
        // the target class's bar sizes.
        world.device = classFor(to.size, 1);
        resized->viewWillTransitionToSize(to.size);
        world.clock.advance(1);

        RecordingDelegate other{world.clock, 1200, 628};
        // The reference editor shares the world, so it opens under the same target class; it gets
        // the same layer at the same place, set up in the same order.
        auto fresh = openAt(world, other, to.size);
        harness::placeContent(*fresh, kTabBrand, Rect::make(100, 60, 300, 200));
        fresh->setUpResizingStrokeBorder();
        world.clock.advance(1);
        expectSameScreen(*resized, *fresh);
        // Beyond matching the fresh editor, the resized one must keep the very same layer object
        // selected.
        EXPECT_EQ(resized->activeImageView(), &logo);
        EXPECT_TRUE(resized->resizeFrame().isVisible());
        EXPECT_TRUE(resized->isDeleteButtonAvailable());
    }
}

TEST(ScreenSize, AResizeMidEditKeepsTheProjectTheSelectionAndTheHistoryAndSavesWhatWasMade) {
    // Scale 2 is used throughout: the 600 x 314 canvas read back below stands for the project's
    // 1200 x 628 pixels, the size the flat image must come out at.
    EditorWorld world(classFor({375, 667}, 2));
    RecordingDelegate gallery{world.clock, 1200, 628};
    auto editor = openAt(world, gallery, {375, 667});
    EditorState& s = editor->state();
    harness::placeContent(*editor, kTabWallpaper, Rect::make(0, 0, 600, 314));
    ImageView& logo = harness::placeContent(*editor, kTabBrand, Rect::make(220, 100, 160, 110));
    world.clock.advance(1);
    // Tapping the logo selects it. The drag then moves it in two 5-point steps and leaves an
    // undoable move behind.
    harness::tapAt(*editor, world.clock, logo.center());
    ASSERT_EQ(editor->activeImageView(), &logo);
    harness::dragFinger(*editor, world.clock, harness::windowPointOf(*editor, logo.center()),
                        {{5, 0}, {5, 0}});
    // This snapshot is what the resizes must leave untouched: the logo's centre, the layer names,
    // the active index and an undo stack that is not empty.
    const Point moved = logo.center();
    const auto names = harness::layerNames(*editor);
    const std::size_t active = s.activeLayerIndex;
    ASSERT_TRUE(editor->undoManager()->canUndo());
    editor->toolSettingsAction(); // the background colour panel is open too
    world.clock.advance(1);

    // Into a desktop window, a tall narrow one, and back to a phone.
    for (const Size window : {Size{1400, 900}, Size{420, 1300}, Size{1920, 1080}, Size{375, 667}}) {
        SCOPED_TRACE(::testing::Message() << window.width << " x " << window.height);
        // Each step switches the class at scale 2 before the transition, and half a second lets
        // the new layout settle.
        world.device = classFor(window, 2);
        editor->viewWillTransitionToSize(window);
        world.clock.advance(0.5);
        EXPECT_EQ(s.view->frame().size, window);
        EXPECT_EQ(harness::layerNames(*editor), names);
        EXPECT_EQ(s.activeLayerIndex, active);
        EXPECT_EQ(editor->activeImageView(), &logo);
        EXPECT_EQ(logo.center(), moved);
        EXPECT_TRUE(editor->resizeFrame().isVisible());
        // The OK button has to sit where the resize frame now says it is shown, so it follows the
        // logo's new place on screen.
        EXPECT_EQ(s.resizeOkButton->center(), editor->resizeFrame().okButtonShownCenter());
        EXPECT_TRUE(editor->canvasBackground().panel());
        // The open background panel is laid out again too: its view's frame must equal the
        // geometry the panel would get now.
        EXPECT_EQ(editor->canvasBackground().panel()->view()->frame(),
                  editor->canvasBackground().panelGeometry());
        EXPECT_TRUE(editor->undoManager()->canUndo());
        // The logo is still where the finger finds it on the screen.
        const Point onScreen = harness::windowPointOf(*editor, logo.center());
        EXPECT_TRUE(s.projectScrollView->frame().contains(onScreen));
    }
    // The panel is closed first. Undo and redo then show that the history still holds the drag
    // after four resizes.
    editor->closeToolSettings();
    editor->undo(); // the drag
    EXPECT_NE(logo.center(), moved);
    editor->redo();
    EXPECT_EQ(logo.center(), moved);

    // The save goes through the menu item. Three seconds cover its delays, after which the gallery
    // delegate has recorded exactly one save.
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Save));
    world.clock.advance(3);
    EXPECT_EQ(gallery.names(), (std::vector<std::string>{"save"}));
    // The saved folder is read back by a separate DrawingFolder at the world's scale, and the
    // layer at the old active index must still have the moved centre.
    const auto folder = world.drawings() / *editor->drawingID();
    storage::DrawingFolder reader({world.codec, world.renderer, world.clock, world.device.scale});
    auto canvas = storage::DrawingCanvas::withSize({600, 314});
    ASSERT_TRUE(reader.loadDrawingLayers(folder, canvas));
    ASSERT_EQ(canvas.layers.size(), names.size());
    EXPECT_EQ(canvas.layers[active]->imageView.lock()->center(), moved);
    auto flat = readFile(folder / "flat.png");
    ASSERT_TRUE(flat);
    // The flat image is written at the project's full pixel size, not at the canvas's point size.
    EXPECT_EQ(world.codec.pixelSize(*flat), (Size{1200, 628}));
}

TEST(ScreenSize, NonsenseSizesAreIgnoredAndATornDownEditorIsLeftAlone) {
    EditorWorld world;
    RecordingDelegate gallery{world.clock, 1080, 1080};
    auto editor = openAt(world, gallery, {375, 667});
    const Rect before = editor->state().view->frame();
    // Zero, negative, NaN and infinite sizes each leave both the view's frame and screenSize
    // unchanged.
    for (const Size nonsense : {Size{0, 0}, Size{-10, 400}, Size{std::nan(""), 400},
                                Size{std::numeric_limits<double>::infinity(), 400}})
        editor->viewWillTransitionToSize(nonsense);
    EXPECT_EQ(editor->state().view->frame(), before);
    EXPECT_EQ(editor->screenSize(), (Size{375, 667}));
    editor->tearDown();
    editor->viewWillTransitionToSize({1400, 900}); // nothing left to lay out
    // After tearDown the new size is still recorded, even though no views are laid out for it.
    EXPECT_EQ(editor->screenSize(), (Size{1400, 900}));
}

TEST(ScreenSize, WithoutASizeTheDevicesScreenIsUsed) {
    EditorWorld world(EditorWorld::tablet());
    RecordingDelegate gallery{world.clock, 1080, 1080};
    // world.open passes no size, so the editor takes the tablet profile's 768 x 1024 screen.
    auto editor = world.open(gallery);
    EXPECT_EQ(editor->screenSize(), (Size{768, 1024}));
    EXPECT_EQ(editor->state().view->frame(), Rect::make(0, 0, 768, 1024));
}

} // namespace
} // namespace plakio::editor
