/*
 * Builds and lays out the editor screen's view tree from the screen size and the device-class
 * metrics. buildEditorViews creates each view once, sizes the canvas from the project's pixel size
 * as the delegate reports it, and ends by fitting the canvas frame. layoutEditorViews only
 * reframes views that already exist and does nothing before a build. raiseBottomToolbar moves the
 * toolbar up and shortens the touch and scroll views by the same amount. Vertically, the screen is
 * split in the same way each time: the title bar on top, then the scroll view, then the catalogue
 * band and the toolbar at the bottom.
 */
#include "editor/editor_views.h"

#include "editor/canvas_zoom.h"
#include "editor/editor_metrics.h"
#include "editor/scroll_view.h"

#include <algorithm>

namespace plakio::editor {

namespace {

std::shared_ptr<View> makeView(const Rect& frame) {
    return std::make_shared<View>(frame);
}

} // namespace

void buildEditorViews(EditorState& state, Size screen) {
    const DeviceInfo& device = state.services.device;
    const double w = screen.width;
    const double h = screen.height;
    const double toolbar = bottomToolbarHeight(device);
    const double band = catalogueBandHeight(device);

    state.view = makeView(Rect::make(0, 0, w, h));
    // The working area only measures; the views in front of it take the touches.
    state.touchView = makeView(Rect::make(0, 0, w, h - toolbar - band));
    state.touchView->setUserInteractionEnabled(false);
    state.view->addSubview(state.touchView);

    // With no delegate set, the size passed on is zero by zero.
    const Size projectPixels = state.projectPixelSize();
    state.canvas =
        storage::DrawingCanvas::withSize(canvasFrameForProject(projectPixels, state.screenScale()).size);
    // The scroll view starts under the 64-point title bar and ends above the band and the toolbar.
    // On an 800-point phone screen (toolbar 49, band 240), it gets 800 - 64 - 49 - 240 = 447
    // points of height.
    state.projectScrollView =
        makeProjectScrollView(Rect::make(0, kTitleBarHeight, w, h - kTitleBarHeight - toolbar - band));
    state.whiteProjectBackground = makeView(Rect{});
    state.whiteProjectBackground->setBackgroundColor(Color::rgb(1, 1, 1, 1));
    state.whiteProjectBackground->setUserInteractionEnabled(false);
    state.checkerBoardImageView = std::make_shared<ImageView>(Rect{});
    state.checkerBoardImageView->setUserInteractionEnabled(false);
    state.projectScrollView->addSubview(state.whiteProjectBackground);
    state.projectScrollView->addSubview(state.checkerBoardImageView);
    state.projectScrollView->setContentView(state.canvas.canvasView);
    state.view->addSubview(state.projectScrollView);

    // The resize frame lives on the canvas, beside the layer container, so that it zooms with the canvas
    // but never counts among the layers' views.
    state.resizingBorderView = makeView(Rect{});
    state.resizingBorderView->setHidden(true);
    state.resizingBorderView->setUserInteractionEnabled(false);
    state.canvasView().addSubview(state.resizingBorderView);

    state.titleBar = makeView(Rect::make(0, 0, w, kTitleBarHeight));
    state.view->addSubview(state.titleBar);
    state.extraMenuButton =
        makeView(Rect::make(w - kEditorButtonSize - 10, 10, kEditorButtonSize, kEditorButtonSize));
    state.titleBar->addSubview(state.extraMenuButton);

    state.bottomToolbar = makeView(Rect::make(0, h - toolbar, w, toolbar));
    state.view->addSubview(state.bottomToolbar);
    // The Next button takes the last 80 points of the toolbar's width, at the toolbar's full
    // height.
    state.nextButton = makeView(Rect::make(w - 80, 0, 80, toolbar));
    state.bottomToolbar->addSubview(state.nextButton);

    state.textOverlayView = makeView(Rect::make(0, h - toolbar - kTextOverlayHeight, w, kTextOverlayHeight));
    state.textOverlayView->setHidden(true);
    state.view->addSubview(state.textOverlayView);

    state.zoomButtonPlus = makeView(Rect::make(0, 0, kEditorButtonSize, kEditorButtonSize));
    state.zoomButtonMinus = makeView(Rect::make(0, 0, kEditorButtonSize, kEditorButtonSize));
    for (const auto& zoom : {state.zoomButtonPlus, state.zoomButtonMinus}) {
        zoom->setHidden(true);
        state.view->addSubview(zoom);
    }

    state.resizeOkButton = makeView(Rect::make(0, 0, kEditorButtonSize, kEditorButtonSize));
    state.resizeDeleteButton = makeView(Rect::make(0, 0, kEditorButtonSize, kEditorButtonSize));
    // The resize buttons are centred one button width either side of the touch view's middle, at y
    // = -44, so they start wholly above the top edge. On a 375-point-wide screen their centres are
    // at x 143.5 and x 231.5.
    const double mid = state.touchView->center().x;
    state.resizeOkButton->setCenter({mid - kEditorButtonSize, -kEditorButtonSize});
    state.resizeDeleteButton->setCenter({mid + kEditorButtonSize, -kEditorButtonSize});
    for (const auto& button : {state.resizeOkButton, state.resizeDeleteButton}) {
        button->setHidden(true);
        state.view->addSubview(button);
    }

    state.defaultDropDownMenu = makeView(Rect{});
    state.view->addSubview(state.defaultDropDownMenu);

    // The canvas frame is set last, once the scroll view and the resize frame are in place on the
    // canvas.
    setUpCanvasFrame(state);
}

void layoutEditorViews(EditorState& state, Size screen) {
    // Every pointer is checked below because tearDown resets them all.
    if (!state.view) return;
    const DeviceInfo& device = state.services.device;
    const double w = screen.width;
    const double h = screen.height;
    const double toolbar = bottomToolbarHeight(device);
    const double band = catalogueBandHeight(device);
    // A build applies no raise; here the raise is taken off the touch view and the scroll view,
    // and it lifts the toolbar.
    const double raise = bottomToolbarRaise(device);

    state.view->setFrame(Rect::make(0, 0, w, h));
    if (state.touchView)
        state.touchView->setFrame(Rect::make(0, 0, w, std::max(0.0, h - toolbar - band - raise)));
    // A new frame keeps the scroll view's content offset (its bounds' origin); the canvas is fitted anew
    // after.
    if (state.projectScrollView)
        state.projectScrollView->setFrame(
            Rect::make(0, kTitleBarHeight, w, std::max(0.0, h - kTitleBarHeight - toolbar - band - raise)));
    if (state.titleBar) state.titleBar->setFrame(Rect::make(0, 0, w, kTitleBarHeight));
    if (state.extraMenuButton)
        state.extraMenuButton->setFrame(
            Rect::make(w - kEditorButtonSize - 10, 10, kEditorButtonSize, kEditorButtonSize));
    // Example: a tall phone has toolbar height 49 and raise 20, so on an 800-point screen the
    // toolbar sits at y = 800 - 49 - 20 = 731.
    if (state.bottomToolbar) state.bottomToolbar->setFrame(Rect::make(0, h - toolbar - raise, w, toolbar));
    if (state.nextButton) state.nextButton->setFrame(Rect::make(w - 80, 0, 80, toolbar));
    // The overlay's position uses the toolbar height alone, not the raise.
    if (state.textOverlayView)
        state.textOverlayView->setFrame(
            Rect::make(0, h - toolbar - kTextOverlayHeight, w, kTextOverlayHeight));
    // The zoom buttons keep their place under the working area once they were shown.
    if (state.touchView && state.zoomButtonPlus && state.zoomButtonMinus &&
        !state.zoomButtonPlus->isHidden()) {
        // Both buttons use the plus button's half-height for y. With 44-point buttons on a 375 x
        // 300 touch view, the centres come out at (219.5, 273) for plus and (155.5, 273) for
        // minus.
        const Size touch = state.touchView->bounds().size;
        const double plusHalf = state.zoomButtonPlus->bounds().size.width / 2;
        const double minusHalf = state.zoomButtonMinus->bounds().size.width / 2;
        state.zoomButtonPlus->setCenter({touch.width / 2 + plusHalf + 10, touch.height - plusHalf - 5});
        state.zoomButtonMinus->setCenter({touch.width / 2 - minusHalf - 10, touch.height - plusHalf - 5});
    }
    // A large tablet keeps its toolbar in front of everything else on the screen.
    if (device.deviceClass() == DeviceClass::LargeTablet && state.bottomToolbar)
        state.view->bringSubviewToFront(state.bottomToolbar.get());
}

void raiseBottomToolbar(EditorState& state, double amount) {
    // A zero amount returns at once. A negative amount would lower the toolbar and lengthen the
    // views.
    if (amount == 0) return;
    if (state.bottomToolbar) {
        const Point c = state.bottomToolbar->center();
        // Only the centre moves, so the toolbar keeps its height.
        state.bottomToolbar->setCenter({c.x, c.y - amount});
    }
    if (state.touchView) {
        const Rect f = state.touchView->frame();
        // The touch view stays anchored at the origin and keeps its width; only its height
        // shrinks.
        state.touchView->setFrame(Rect::make(0, 0, f.size.width, f.size.height - amount));
    }
    // The canvas ends where the working area does: the band below it moves up with the toolbar, and a
    // canvas reaching under it would be partly hidden.
    if (state.projectScrollView) {
        const Rect f = state.projectScrollView->frame();
        // The scroll view keeps its origin; only its height shrinks, and it stops at zero.
        state.projectScrollView->setFrame(
            Rect{f.origin, {f.size.width, std::max(0.0, f.size.height - amount)}});
    }
}

} // namespace plakio::editor
