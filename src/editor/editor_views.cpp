#include "editor/editor_views.h"

#include "editor/canvas_zoom.h"
#include "editor/editor_metrics.h"
#include "editor/scroll_view.h"

namespace plakio::editor {

namespace {

std::shared_ptr<View> makeView(const Rect& frame) {
    return std::make_shared<View>(frame);
}

} // namespace

void buildEditorViews(EditorState& state) {
    const DeviceInfo& device = state.services.device;
    const double w = device.screenSize.width;
    const double h = device.screenSize.height;
    const double toolbar = bottomToolbarHeight(device);
    const double band = catalogueBandHeight(device);

    state.view = makeView(Rect::make(0, 0, w, h));
    // The working area only measures; the views in front of it take the touches.
    state.touchView = makeView(Rect::make(0, 0, w, h - toolbar - band));
    state.touchView->setUserInteractionEnabled(false);
    state.view->addSubview(state.touchView);

    const Size projectPixels = state.projectPixelSize();
    state.canvas =
        storage::DrawingCanvas::withSize(canvasFrameForProject(projectPixels, state.screenScale()).size);
    state.projectScrollView =
        makeProjectScrollView(Rect::make(0, kTitleBarHeight, w, h - kTitleBarHeight - toolbar - band));
    state.whiteProjectBackground = makeView(Rect{});
    state.whiteProjectBackground->setBackgroundColor(Color::rgb(1, 1, 1, 1));
    state.whiteProjectBackground->setUserInteractionEnabled(false);
    state.checkerBoardImageView = std::make_shared<ImageView>(Rect{});
    state.checkerBoardImageView->setUserInteractionEnabled(false);
    state.projectScrollView->addSubview(state.whiteProjectBackground);
    state.projectScrollView->addSubview(state.checkerBoardImageView);
    state.projectScrollView->setContentView(state.canvas.layerContainerViewMain);
    state.view->addSubview(state.projectScrollView);

    // The resize frame lives on the canvas, beside the layer container, so that it zooms with the canvas
    // but never counts among the layers' views.
    state.resizingBorderView = makeView(Rect{});
    state.resizingBorderView->setHidden(true);
    state.resizingBorderView->setUserInteractionEnabled(false);
    state.layerContainerViewMain().addSubview(state.resizingBorderView);

    state.titleBar = makeView(Rect::make(0, 0, w, kTitleBarHeight));
    state.view->addSubview(state.titleBar);
    state.extraMenuButton =
        makeView(Rect::make(w - kEditorButtonSize - 10, 10, kEditorButtonSize, kEditorButtonSize));
    state.titleBar->addSubview(state.extraMenuButton);

    state.bottomToolbar = makeView(Rect::make(0, h - toolbar, w, toolbar));
    state.view->addSubview(state.bottomToolbar);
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
    const double mid = state.touchView->center().x;
    state.resizeOkButton->setCenter({mid - kEditorButtonSize, -kEditorButtonSize});
    state.resizeDeleteButton->setCenter({mid + kEditorButtonSize, -kEditorButtonSize});
    for (const auto& button : {state.resizeOkButton, state.resizeDeleteButton}) {
        button->setHidden(true);
        state.view->addSubview(button);
    }

    state.defaultDropDownMenu = makeView(Rect{});
    state.view->addSubview(state.defaultDropDownMenu);

    setUpCanvasFrame(state);
}

void raiseBottomToolbar(EditorState& state, double amount) {
    if (amount == 0) return;
    if (state.bottomToolbar) {
        const Point c = state.bottomToolbar->center();
        state.bottomToolbar->setCenter({c.x, c.y - amount});
    }
    if (state.touchView) {
        const Rect f = state.touchView->frame();
        state.touchView->setFrame(Rect::make(0, 0, f.size.width, f.size.height - amount));
    }
}

} // namespace plakio::editor
