#include "editor/canvas_zoom.h"

#include <algorithm>

namespace plakio::editor {

namespace {

// Moves a view so that its frame starts at `origin`, whatever its transform.
void setFrameOrigin(View& view, Point origin) {
    const Rect frame = view.frame();
    const Point c = view.center();
    view.setCenter({c.x + origin.x - frame.origin.x, c.y + origin.y - frame.origin.y});
}

void setFrameKeepingTransform(View& view, const Rect& frame) {
    view.setBounds(Rect{view.bounds().origin, frame.size});
    setFrameOrigin(view, frame.origin);
}

void stopZoomTimer(EditorState& s) {
    if (s.zoomTimer) s.services.queue.cancel(*s.zoomTimer);
    s.zoomTimer.reset();
}

void startZoomTimer(EditorState& s, void (*step)(EditorState&), int direction) {
    s.zoomRepeat = true;
    s.zoomButtonHeld = direction;
    s.zoomTicked = false;
    // A second press while one is held replaces the running timer instead of adding another.
    stopZoomTimer(s);
    // A button held while the editor is torn down leaves a timer that must not reach the state.
    s.zoomTimer = s.services.queue.every(kZoomTimerInterval, s.guarded([&s, step] { step(s); }));
}

// One zoom change by `delta`, animated, with the lock lifted for the animation only.
void zoomBy(EditorState& s, double delta) {
    if (!s.projectScrollView) return;
    ScrollView& scroll = *s.projectScrollView;
    if (s.checkerBoardImageView) s.checkerBoardImageView->setHidden(true);
    // Lift the lock for this one step only; the layers get the gestures back when it is done.
    scroll.maximumZoomScale = s.maximumZoomScale;
    scroll.minimumZoomScale = s.minimumZoomScale;
    const double z = scroll.zoomScale();
    std::weak_ptr<ScrollView> weak = s.projectScrollView;
    s.services.animator.animate(
        kZoomStepAnimation,
        [&scroll, z, delta] {
            scroll.setZoomScale(z + delta);
            centerScrollViewContents(scroll);
        },
        [weak](bool) {
            if (auto locked = weak.lock()) {
                locked->minimumZoomScale = 0;
                locked->maximumZoomScale = 0;
            }
        });
    frameCheckerboardToCanvas(s);
    if (s.checkerBoardImageView) s.checkerBoardImageView->setHidden(false);
}

void zoomStep(EditorState& s, double delta) {
    if (!s.zoomRepeat) {
        stopZoomTimer(s);
        return;
    }
    s.zoomTicked = true;
    zoomBy(s, delta);
}

} // namespace

std::shared_ptr<ScrollView> makeProjectScrollView(const Rect& frame) {
    auto scroll = std::make_shared<ScrollView>(frame);
    scroll->minimumZoomScale = 1.0;
    scroll->maximumZoomScale = kLayoutMaximumZoomScale;
    return scroll;
}

Rect canvasFrameForProject(Size projectPixels, double screenScale) {
    if (!(screenScale > 0)) screenScale = 1;
    return Rect::make(0, 0, projectPixels.width / screenScale, projectPixels.height / screenScale);
}

void setUpCanvasFrame(EditorState& state) {
    View& canvas = state.canvasView();
    const Rect frame = canvasFrameForProject(state.projectPixelSize(), state.screenScale());
    setFrameKeepingTransform(canvas, frame);
    // The layer container fills the canvas.
    state.layersView().setFrame(Rect{{0, 0}, frame.size});
    centerScrollViewContents(state);
    if (state.whiteProjectBackground) state.whiteProjectBackground->setFrame(canvas.frame());
}

void centerScrollViewContents(ScrollView& scrollView) {
    View* content = scrollView.contentView();
    if (!content) return;
    const Size b = scrollView.bounds().size;
    const Rect f = content->frame();
    const double x = f.size.width < b.width ? (b.width - f.size.width) / 2 : 0;
    const double y = f.size.height < b.height ? (b.height - f.size.height) / 2 : 0;
    setFrameOrigin(*content, {x, y});
}

void centerScrollViewContents(EditorState& state) {
    if (state.projectScrollView) centerScrollViewContents(*state.projectScrollView);
}

double minimumZoomScaleFor(Size projectPixels, Size screenViewSize) {
    const double W = projectPixels.width, H = projectPixels.height;
    if (W < H) return H > 0 ? 0.5 * screenViewSize.height / H : 0;
    return W > 0 ? 0.5 * screenViewSize.width / W : 0;
}

double canvasFitZoomScale(const EditorState& state) {
    if (!state.projectScrollView || !state.canvas.canvasView) return 0;
    const Size room = state.projectScrollView->bounds().size;
    const Size canvas = state.canvasView().bounds().size;
    if (!(canvas.width > 0) || !(canvas.height > 0) || !(room.width > 0) || !(room.height > 0)) return 0;
    return std::min(room.width / canvas.width, room.height / canvas.height);
}

namespace {

void setUpMinimumZoomScale(EditorState& state) {
    const Size screen = state.view ? state.view->frame().size : Size{};
    state.minimumZoomScale = minimumZoomScaleFor(state.projectPixelSize(), screen);
    if (const double fit = canvasFitZoomScale(state); fit > 0)
        state.minimumZoomScale = std::min(state.minimumZoomScale, fit);
}

} // namespace

void setUpZoomLimits(EditorState& state) {
    setUpMinimumZoomScale(state);
    if (state.projectScrollView) state.maximumZoomScale = state.projectScrollView->maximumZoomScale;
    applyZoomLimits(state);
}

void applyZoomLimits(EditorState& state) {
    if (!state.projectScrollView) return;
    state.projectScrollView->minimumZoomScale = state.minimumZoomScale;
    state.projectScrollView->maximumZoomScale = state.maximumZoomScale;
}

void lockCanvasZoom(EditorState& state) {
    if (!state.projectScrollView) return;
    state.projectScrollView->minimumZoomScale = 0;
    state.projectScrollView->maximumZoomScale = 0;
    state.projectScrollView->scrollEnabled = false;
}

void unlockCanvasZoom(EditorState& state) {
    applyZoomLimits(state);
    if (state.projectScrollView) state.projectScrollView->scrollEnabled = true;
}

void zoomCanvasToFit(EditorState& state) {
    state.services.animator.animate(0.01, [&state] {
        if (state.projectScrollView) {
            state.projectScrollView->zoomToRect(state.canvasView().frame());
            centerScrollViewContents(*state.projectScrollView);
        }
        if (state.checkerBoardImageView) state.checkerBoardImageView->setHidden(false);
        frameCheckerboardToCanvas(state);
    });
}

void refitCanvasToScreen(EditorState& state) {
    if (!state.projectScrollView) return;
    ScrollView& scroll = *state.projectScrollView;
    const bool locked = scroll.isZoomLocked();
    const bool scrolls = scroll.scrollEnabled;
    // The largest zoom stays the one remembered at load: a locked scroll view has none to read.
    setUpMinimumZoomScale(state);
    applyZoomLimits(state);
    scroll.zoomToRect(state.canvasView().bounds());
    centerScrollViewContents(scroll);
    frameCheckerboardToCanvas(state);
    if (locked) lockCanvasZoom(state);
    scroll.scrollEnabled = scrolls;
}

View* viewForZoomingInScrollView(EditorState& state) {
    return state.canvas.canvasView.get();
}

void scrollViewDidEndZooming(EditorState& state) {
    state.services.animator.animate(0.1, [&state] { centerScrollViewContents(state); });
}

void setUpZoomButtons(EditorState& state) {
    auto& plus = state.zoomButtonPlus;
    auto& minus = state.zoomButtonMinus;
    if (!plus || !minus || !state.touchView) return;
    plus->setHidden(false);
    minus->setHidden(false);
    const Size touch = state.touchView->bounds().size;
    state.services.animator.animate(0.25, [&] {
        const double plusHalf = plus->bounds().size.width / 2;
        const double minusHalf = minus->bounds().size.width / 2;
        plus->setCenter({touch.width / 2 + plusHalf + 10, touch.height - plusHalf - 5});
        minus->setCenter({touch.width / 2 - minusHalf - 10, touch.height - plusHalf - 5});
    });
    for (View* button : {plus.get(), minus.get()}) {
        if (View* parent = button->superview()) parent->bringSubviewToFront(button);
        button->setUserInteractionEnabled(true);
    }
}

void zoomPlusAction(EditorState& state) {
    startZoomTimer(state, &zoomPlus, +1);
}
void zoomMinusAction(EditorState& state) {
    startZoomTimer(state, &zoomMinus, -1);
}

void zoomActionEnd(EditorState& state) {
    const int clicked = state.zoomTicked ? 0 : state.zoomButtonHeld;
    state.zoomRepeat = false;
    state.zoomButtonHeld = 0;
    stopZoomTimer(state);
    if (clicked != 0 && state.projectScrollView) {
        const double z = state.projectScrollView->zoomScale();
        const double target = clicked > 0 ? z * kZoomClickFactor : z / kZoomClickFactor;
        zoomBy(state, target - z);
    }
}

void zoomPlus(EditorState& state) {
    zoomStep(state, +kZoomStep);
}
void zoomMinus(EditorState& state) {
    zoomStep(state, -kZoomStep);
}

void frameCheckerboardToCanvas(EditorState& state) {
    if (state.checkerBoardImageView)
        state.checkerBoardImageView->setFrame(state.canvasView().frame());
}

} // namespace plakio::editor
