#pragma once
// The canvas in its scroll view: its size and centring, the zoom limits, the lock that keeps two-finger
// gestures on the layers instead of the canvas, and the press-and-hold zoom buttons.
#include "editor/editor_state.h"
#include "editor/scroll_view.h"
#include "platform/geometry.h"

#include <memory>
#include <optional>

namespace plakio::editor {

// The scroll view's maximum zoom scale as the screen layout configures it.
inline constexpr double kLayoutMaximumZoomScale = 3.0;
// One press-and-hold step: every 0.05 s the zoom moves by 0.01, so 0.2 per second.
inline constexpr double kZoomTimerInterval = 0.05;
inline constexpr double kZoomStep = 0.01;
inline constexpr double kZoomStepAnimation = 0.05;
// A click (released before the first step of the hold) zooms by a tenth at once: a hold's first step
// would come too late for it, and a step of 0.01 would not show.
inline constexpr double kZoomClickFactor = 1.1;

// The canvas scroll view as the screen layout makes it (zoom limits 1 to `kLayoutMaximumZoomScale`).
std::shared_ptr<ScrollView> makeProjectScrollView(const Rect& frame);

// (0, 0, project pixels / screen scale) in points, so a render at the screen scale has the project's size.
Rect canvasFrameForProject(Size projectPixels, double screenScale);
// Sizes the canvas view to the project and centres it in the scroll view.
void setUpCanvasFrame(EditorState& state);

// Centres the content in the scroll view along each direction in which it is smaller than the bounds;
// along the others its origin is 0.
void centerScrollViewContents(ScrollView& scrollView);
void centerScrollViewContents(EditorState& state);

// The smallest zoom: half the screen view's height over the project's height for a taller-than-wide
// project, otherwise half its width over the project's width.
double minimumZoomScaleFor(Size projectPixels, Size screenViewSize);
// The zoom at which the whole canvas fits the scroll view.
double canvasFitZoomScale(const EditorState& state);
// Animated over 0.01 s: fits the canvas into the scroll view and centres it; shows the checkerboard at
// the canvas frame.
void zoomCanvasToFit(EditorState& state);

// The canvas's zoom: the limits remembered at load, the lock that keeps two-finger gestures on the layers,
// and the press-and-hold zoom buttons. Held, a button zooms step by step; a click zooms by
// `kZoomClickFactor`.
class CanvasZoom {
  public:
    explicit CanvasZoom(EditorState& state) : s_(state) {}
    CanvasZoom(const CanvasZoom&) = delete;
    CanvasZoom& operator=(const CanvasZoom&) = delete;

    // Computes the smallest zoom and reads the largest from the scroll view, then applies both to it.
    // The smallest zoom never keeps the canvas from fitting: in a window much wider than high, half its
    // width would be more than the canvas's room allows.
    void setUpLimits();
    // Gives the scroll view the limits remembered at load.
    void applyLimits();
    // Both limits 0 and scrolling off: from now on only the zoom buttons (and save and export) zoom the
    // canvas.
    void lock();
    // Lifts the lock again (before a save or an export renders the canvas).
    void unlock();
    // After the screen took a new size: the zoom limits for it, and the canvas fitted into the scroll view
    // and centred at once. A locked zoom stays locked.
    void refitToScreen();

    // Press and release of the zoom buttons.
    void pressPlus() { startHolding(+1); }
    void pressMinus() { startHolding(-1); }
    void release();
    // The editor goes away: a held button stops without a last step.
    void stopHolding();
    bool isHolding() const { return timer_.has_value(); }

    double minimumScale() const { return minimum_; }
    double maximumScale() const { return maximum_; }

  private:
    void startHolding(int direction);
    void stopTimer();
    void step();
    void zoomBy(double delta);
    void setUpMinimumScale();

    EditorState& s_;
    double minimum_ = 0;
    double maximum_ = 0;
    std::optional<TimerId> timer_;
    // The button held now (+1 plus, -1 minus, 0 none) and whether its timer has zoomed yet.
    int held_ = 0;
    bool ticked_ = false;
};

View* viewForZoomingInScrollView(EditorState& state);
// Centres the canvas over 0.1 s.
void scrollViewDidEndZooming(EditorState& state);

// Shows the zoom buttons and moves them, over 0.25 s, to either side of the touch view's middle,
// near its bottom.
void setUpZoomButtons(EditorState& state);
// Keeps the checkerboard at the canvas view's frame (both live in the scroll view).
void frameCheckerboardToCanvas(EditorState& state);

} // namespace plakio::editor
