/*
 * Sizes the canvas view to the project's pixels at the screen scale, keeps it centred in the
 * project scroll view, and manages the zoom limits and the zoom buttons. CanvasZoom keeps a
 * minimum and a maximum computed at load. applyLimits writes them to the scroll view; lock sets
 * both to 0 and turns scrolling off. Each button step and each refit writes the kept limits back
 * before it zooms. A held button drives a repeating queue timer that calls step, and a release
 * before any tick counts as a click that zooms by a factor. After a zoom change the checkerboard
 * view is reframed to the canvas.
 */
#include "editor/canvas_zoom.h"

#include <algorithm>

namespace plakio::editor {

namespace {

// Moves a view so that its frame starts at `origin`, whatever its transform.
void setFrameOrigin(View& view, Point origin) {
    // Moving the centre by the gap between the wanted origin and the current frame origin shifts
    // the frame by the same amount, even under a scale transform. Example: frame origin (10, 20),
    // centre (60, 70), target (0, 0) gives centre (50, 50).
    const Rect frame = view.frame();
    const Point c = view.center();
    view.setCenter({c.x + origin.x - frame.origin.x, c.y + origin.y - frame.origin.y});
}

void setFrameKeepingTransform(View& view, const Rect& frame) {
    // The size goes through the bounds and the position through the centre, so the view's
    // transform is left as it is. The origin is set second, so it is measured against the new
    // size.
    view.setBounds(Rect{view.bounds().origin, frame.size});
    setFrameOrigin(view, frame.origin);
}

} // namespace

std::shared_ptr<ScrollView> makeProjectScrollView(const Rect& frame) {
    auto scroll = std::make_shared<ScrollView>(frame);
    scroll->minimumZoomScale = 1.0;
    scroll->maximumZoomScale = kLayoutMaximumZoomScale;
    return scroll;
}

Rect canvasFrameForProject(Size projectPixels, double screenScale) {
    // The negated test also catches NaN, so zero, negative and NaN scales all fall back to 1.
    // Example: 1242 × 2208 pixels at scale 3 gives a 414 × 736 point frame.
    if (!(screenScale > 0)) screenScale = 1;
    return Rect::make(0, 0, projectPixels.width / screenScale, projectPixels.height / screenScale);
}

void setUpCanvasFrame(EditorState& state) {
    View& canvas = state.canvasView();
    const Rect frame = canvasFrameForProject(state.projectPixelSize(), state.screenScale());
    setFrameKeepingTransform(canvas, frame);
    // The layer container fills the canvas.
    state.layersView().setFrame(Rect{{0, 0}, frame.size});
    // Centring reads the canvas frame, so it has to come after the frame is set.
    centerScrollViewContents(state);
    // The white background takes the canvas frame after centring, so both end up at the same
    // place.
    if (state.whiteProjectBackground) state.whiteProjectBackground->setFrame(canvas.frame());
}

void centerScrollViewContents(ScrollView& scrollView) {
    View* content = scrollView.contentView();
    if (!content) return;
    const Size b = scrollView.bounds().size;
    const Rect f = content->frame();
    // Example: bounds 400 wide and content 300 wide give x = 50. Content 500 wide gives x = 0, so
    // the content starts at the scroll origin.
    const double x = f.size.width < b.width ? (b.width - f.size.width) / 2 : 0;
    const double y = f.size.height < b.height ? (b.height - f.size.height) / 2 : 0;
    setFrameOrigin(*content, {x, y});
}

void centerScrollViewContents(EditorState& state) {
    if (state.projectScrollView) centerScrollViewContents(*state.projectScrollView);
}

double minimumZoomScaleFor(Size projectPixels, Size screenViewSize) {
    const double W = projectPixels.width, H = projectPixels.height;
    // Example: a 1000 × 2000 project on an 800-high screen gives 0.5 × 800 / 2000 = 0.2. A square
    // project takes the width branch. A zero dimension gives 0.
    if (W < H) return H > 0 ? 0.5 * screenViewSize.height / H : 0;
    return W > 0 ? 0.5 * screenViewSize.width / W : 0;
}

double canvasFitZoomScale(const EditorState& state) {
    if (!state.projectScrollView || !state.canvas.canvasView) return 0;
    const Size room = state.projectScrollView->bounds().size;
    const Size canvas = state.canvasView().bounds().size;
    // Missing views, and zero, negative or NaN sizes, give 0, which callers read as having no fit.
    if (!(canvas.width > 0) || !(canvas.height > 0) || !(room.width > 0) || !(room.height > 0)) return 0;
    // The smaller ratio makes both sides fit. Example: room 400 × 600 and canvas 800 × 800 give
    // min(0.5, 0.75) = 0.5.
    return std::min(room.width / canvas.width, room.height / canvas.height);
}

void zoomCanvasToFit(EditorState& state) {
    // The closure holds `state` by reference, so `state` has to outlive the animation.
    state.services.animator.animate(0.01, [&state] {
        if (state.projectScrollView) {
            state.projectScrollView->zoomToRect(state.canvasView().frame());
            centerScrollViewContents(*state.projectScrollView);
        }
        if (state.checkerBoardImageView) state.checkerBoardImageView->setHidden(false);
        frameCheckerboardToCanvas(state);
    });
}

void CanvasZoom::setUpMinimumScale() {
    // Without a root view the screen size is zero, and the minimum comes out 0.
    const Size screen = s_.view ? s_.view->frame().size : Size{};
    minimum_ = minimumZoomScaleFor(s_.projectPixelSize(), screen);
    // The fit can only lower the minimum. Example: minimum 0.5 and fit 0.4 give 0.4. A fit of 0 is
    // ignored.
    if (const double fit = canvasFitZoomScale(s_); fit > 0) minimum_ = std::min(minimum_, fit);
}

void CanvasZoom::setUpLimits() {
    setUpMinimumScale();
    // This reads the scroll view, so it gives the layout maximum only while the view is not
    // locked.
    if (s_.projectScrollView) maximum_ = s_.projectScrollView->maximumZoomScale;
    applyLimits();
}

void CanvasZoom::applyLimits() {
    if (!s_.projectScrollView) return;
    s_.projectScrollView->minimumZoomScale = minimum_;
    s_.projectScrollView->maximumZoomScale = maximum_;
}

void CanvasZoom::lock() {
    if (!s_.projectScrollView) return;
    s_.projectScrollView->minimumZoomScale = 0;
    s_.projectScrollView->maximumZoomScale = 0;
    s_.projectScrollView->scrollEnabled = false;
}

void CanvasZoom::unlock() {
    applyLimits();
    if (s_.projectScrollView) s_.projectScrollView->scrollEnabled = true;
}

void CanvasZoom::refitToScreen() {
    if (!s_.projectScrollView) return;
    ScrollView& scroll = *s_.projectScrollView;
    // Both are saved because applying the limits and zooming need the lock lifted. They are put
    // back afterwards.
    const bool locked = scroll.isZoomLocked();
    const bool scrolls = scroll.scrollEnabled;
    // The largest zoom stays the one remembered at load: a locked scroll view has none to read.
    setUpMinimumScale();
    applyLimits();
    // Zooms to the canvas's bounds rectangle, not its frame, so an existing zoom transform does
    // not enter the rectangle.
    scroll.zoomToRect(s_.canvasView().bounds());
    centerScrollViewContents(scroll);
    frameCheckerboardToCanvas(s_);
    if (locked) lock();
    scroll.scrollEnabled = scrolls;
}

void CanvasZoom::stopTimer() {
    // The timer is cancelled only if one exists. The reset makes isHolding false.
    if (timer_) s_.services.queue.cancel(*timer_);
    timer_.reset();
}

void CanvasZoom::startHolding(int direction) {
    held_ = direction;
    // A fresh press has not ticked yet. release uses this to tell a click from a hold.
    ticked_ = false;
    // A second press while one is held replaces the running timer instead of adding another.
    stopTimer();
    // A button held while the editor is torn down leaves a timer that must not reach the state.
    timer_ = s_.services.queue.every(kZoomTimerInterval, s_.guarded([this] { step(); }));
}

void CanvasZoom::step() {
    ticked_ = true;
    // Each tick moves the zoom by ±0.01 in the held direction.
    zoomBy(held_ * kZoomStep);
}

void CanvasZoom::release() {
    // The press counts as a click only if no timer tick ran before the release.
    const int clicked = ticked_ ? 0 : held_;
    // The hold stops before the click zoom, so no tick can follow it.
    stopHolding();
    if (clicked != 0 && s_.projectScrollView) {
        const double z = s_.projectScrollView->zoomScale();
        // Example: at zoom 1.0, plus gives a target of 1.1 (delta 0.1), and minus gives 1 / 1.1 ≈
        // 0.909 (delta ≈ −0.091).
        const double target = clicked > 0 ? z * kZoomClickFactor : z / kZoomClickFactor;
        zoomBy(target - z);
    }
}

void CanvasZoom::stopHolding() {
    held_ = 0;
    stopTimer();
}

// One zoom change by `delta`, animated, with the lock lifted for the animation only.
void CanvasZoom::zoomBy(double delta) {
    if (!s_.projectScrollView) return;
    ScrollView& scroll = *s_.projectScrollView;
    // The checkerboard is hidden while the zoom changes.
    if (s_.checkerBoardImageView) s_.checkerBoardImageView->setHidden(true);
    // Lift the lock for this one step only; the layers get the gestures back when it is done.
    scroll.maximumZoomScale = maximum_;
    scroll.minimumZoomScale = minimum_;
    // The zoom is read after the limits are written back.
    const double z = scroll.zoomScale();
    // A weak pointer, so the completion does nothing once the scroll view is gone.
    std::weak_ptr<ScrollView> weak = s_.projectScrollView;
    s_.services.animator.animate(
        kZoomStepAnimation,
        [&scroll, z, delta] {
            scroll.setZoomScale(z + delta);
            centerScrollViewContents(scroll);
        },
        [weak](bool) {
            if (auto locked = weak.lock()) {
                // The completion sets both limits back to 0. Scrolling is left as it was.
                locked->minimumZoomScale = 0;
                locked->maximumZoomScale = 0;
            }
        });
    // This runs right after the animation is scheduled, not when it completes.
    frameCheckerboardToCanvas(s_);
    if (s_.checkerBoardImageView) s_.checkerBoardImageView->setHidden(false);
}

View* viewForZoomingInScrollView(EditorState& state) {
    // The canvas view, or null when there is none.
    return state.canvas.canvasView.get();
}

void scrollViewDidEndZooming(EditorState& state) {
    state.services.animator.animate(0.1, [&state] { centerScrollViewContents(state); });
}

void setUpZoomButtons(EditorState& state) {
    auto& plus = state.zoomButtonPlus;
    auto& minus = state.zoomButtonMinus;
    // All three views are needed; otherwise nothing changes.
    if (!plus || !minus || !state.touchView) return;
    plus->setHidden(false);
    minus->setHidden(false);
    const Size touch = state.touchView->bounds().size;
    state.services.animator.animate(0.25, [&] {
        const double plusHalf = plus->bounds().size.width / 2;
        const double minusHalf = minus->bounds().size.width / 2;
        // Example: touch view 400 wide and buttons 40 wide put plus at x = 230 and minus at x =
        // 170.
        plus->setCenter({touch.width / 2 + plusHalf + 10, touch.height - plusHalf - 5});
        minus->setCenter({touch.width / 2 - minusHalf - 10, touch.height - plusHalf - 5});
    });
    for (View* button : {plus.get(), minus.get()}) {
        // Brings each button above its siblings and enables input, so the buttons get touches over
        // the canvas.
        if (View* parent = button->superview()) parent->bringSubviewToFront(button);
        button->setUserInteractionEnabled(true);
    }
}

void frameCheckerboardToCanvas(EditorState& state) {
    // Uses the frame, not the bounds, so the checkerboard follows the canvas's zoomed size and
    // position.
    if (state.checkerBoardImageView)
        state.checkerBoardImageView->setFrame(state.canvasView().frame());
}

} // namespace plakio::editor
