/*
 * Tests the scroll view's zoom, offset and centring arithmetic and the canvas zoom built on it,
 * mostly on a 375 x 617 scroll area. Plain ScrollView cases check clamping to the limits,
 * zoom-to-rect and content offsets. CanvasHarness cases drive the editor's load sequence, the plus
 * and minus buttons and the locking around each step in virtual time. The button tests expect a
 * hold to step every 0.05 s by 0.01, a quick click to step once by a factor of 1.1, and the zoom
 * to relock after each step's animation. Timings are checked by advancing the manual clock and by
 * a presentation hook that records animation durations.
 */
#include "editor/canvas_zoom.h"

#include "canvas_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace plakio;
using namespace plakio::editor;
using plakio::editor::testing::CanvasHarness;

namespace {

// Compares all four edges within 1e-9, since expected values come from divisions such as (617 -
// 196.25) / 2.
void expectRect(const Rect& r, double x, double y, double w, double h, const std::string& what = {}) {
    EXPECT_NEAR(r.origin.x, x, 1e-9) << what;
    EXPECT_NEAR(r.origin.y, y, 1e-9) << what;
    EXPECT_NEAR(r.size.width, w, 1e-9) << what;
    EXPECT_NEAR(r.size.height, h, 1e-9) << what;
}

// Scale defaults to 2, so a 1200 x 628 project measures 600 x 314 points.
DeviceInfo phone(double width, double height, double scale = 2) {
    DeviceInfo d;
    d.screenSize = {width, height};
    d.scale = scale;
    return d;
}

} // namespace

// --- The scroll view ---------------------------------------------------------------------------------

TEST(ScrollViewTest, ZoomIsClampedToTheLimitsAndFrozenWhenBothAreZero) {
    struct Case {
        double min, max, requested, expected;
    };
    const Case cases[] = {
        {0.5, 3, 0.1, 0.5}, {0.5, 3, 5, 3}, {0.5, 3, 1.5, 1.5}, {0.15625, 3, 0.15625, 0.15625},
        {0, 0, 2, 1},   // locked: nothing changes the zoom
        {0, 3, 0, 0},   // only both limits at 0 lock; a zero minimum alone is a limit like any other
        {2, 1, 1.5, 2}, // crossed limits: the minimum wins
    };
    // Each case uses a fresh scroll view whose zoom starts at 1, which is why the locked case
    // expects 1.
    for (const auto& c : cases) {
        ScrollView scroll(Rect::make(0, 0, 375, 617));
        scroll.setContentView(std::make_shared<View>(Rect::make(0, 0, 100, 50)));
        scroll.minimumZoomScale = c.min;
        scroll.maximumZoomScale = c.max;
        scroll.setZoomScale(c.requested);
        EXPECT_DOUBLE_EQ(scroll.zoomScale(), c.expected) << c.min << ".." << c.max << " <- " << c.requested;
    }
}

TEST(ScrollViewTest, TheContentFrameIsItsBoundsTimesTheZoomAboutItsOrigin) {
    ScrollView scroll(Rect::make(0, 0, 375, 617));
    auto content = std::make_shared<View>(Rect::make(10, 20, 100, 50));
    scroll.minimumZoomScale = 0.5;
    scroll.maximumZoomScale = 3;
    scroll.setContentView(content);
    EXPECT_EQ(scroll.contentView(), content.get());
    EXPECT_EQ(content->superview(), &scroll);
    // The origin stays at (10, 20) for every zoom; only the size scales.
    for (double z : {2.0, 0.5, 3.0}) {
        scroll.setZoomScale(z);
        expectRect(content->frame(), 10, 20, 100 * z, 50 * z, "zoom " + std::to_string(z));
        // The content keeps its own size: the zoom is a transform, not a resize.
        EXPECT_EQ(content->bounds().size, (Size{100, 50}));
        EXPECT_DOUBLE_EQ(content->transform().xScale(), z);
    }
    // After the last zoom of 3 the content size is 300 x 150.
    EXPECT_EQ(scroll.contentSize(), content->frame().size);
}

TEST(ScrollViewTest, ZoomToRectFitsTheRectangleWithinTheLimits) {
    struct Case {
        const char* what;
        double min, max;
        Rect rect;
        double zoom;
        Point offset;
    };
    // First case: fit = min(375 / 600, 617 / 314) = 0.625. Third: the fit would be 3.75 and the
    // maximum gives 3, so the rect's centre (300, 157) becomes (900, 471), and centring it gives
    // 900 - 187.5 = 712.5 and 471 - 308.5 = 162.5. In the second and fourth cases the centred
    // offset would be negative on an axis, so it clamps to 0.
    const Case cases[] = {
        {"the whole canvas", 0.15625, 3, Rect::make(0, 0, 600, 314), 0.625, {0, 0}},
        {"the whole canvas, but the minimum is 1", 1, 3, Rect::make(0, 0, 600, 314), 1, {112.5, 0}},
        {"a small part, limited by the maximum", 0.1, 3, Rect::make(250, 107, 100, 100), 3, {712.5, 162.5}},
        {"a corner: the offset stays inside the content", 0.1, 2, Rect::make(0, 0, 150, 150), 2, {0, 0}},
    };
    for (const auto& c : cases) {
        ScrollView scroll(Rect::make(0, 0, 375, 617));
        auto content = std::make_shared<View>(Rect::make(0, 0, 600, 314));
        scroll.setContentView(content);
        scroll.minimumZoomScale = c.min;
        scroll.maximumZoomScale = c.max;
        scroll.zoomToRect(c.rect);
        EXPECT_DOUBLE_EQ(scroll.zoomScale(), c.zoom) << c.what;
        EXPECT_NEAR(scroll.contentOffset().x, c.offset.x, 1e-9) << c.what;
        EXPECT_NEAR(scroll.contentOffset().y, c.offset.y, 1e-9) << c.what;
    }
}

TEST(ScrollViewTest, TheContentOffsetShiftsWhatTheScrollViewShows) {
    View screen(Rect::make(0, 0, 375, 617));
    auto scroll = std::make_shared<ScrollView>(Rect::make(0, 0, 375, 617));
    screen.addSubview(scroll);
    auto content = std::make_shared<View>(Rect::make(0, 0, 600, 314));
    scroll->setContentView(content);
    scroll->minimumZoomScale = 0.1;
    scroll->maximumZoomScale = 3;
    scroll->zoomToRect(Rect::make(250, 107, 100, 100));
    // The middle of the zoomed rectangle is in the middle of the screen.
    const Point shown = content->convertPoint({300, 157}, &screen);
    EXPECT_NEAR(shown.x, 187.5, 1e-9);
    EXPECT_NEAR(shown.y, 308.5, 1e-9);
    // Both axes clamp: x to 0, and y to the content height 314 x 3 = 942 less the 617-point view.
    scroll->setContentOffset({-50, 99999});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 942 - 617}));
}

// --- Canvas geometry and centring ---------------------------------------------------------------------

TEST(CanvasZoomTest, TheCanvasMeasuresTheProjectsPixelsOverTheScreenScale) {
    struct Case {
        double scale, w, h;
    };
    // 1200 x 628 pixels at scales 1, 2 and 3; at scale 2 the 600 x 314 canvas is wider than 375,
    // so x is 0 and y is (617 - 314) / 2 = 151.5.
    for (const Case c : {Case{1, 1200, 628}, Case{2, 600, 314}, Case{3, 400, 628.0 / 3}}) {
        CanvasHarness h({1200, 628}, phone(375, 667, c.scale));
        setUpCanvasFrame(*h);
        EXPECT_NEAR(h.canvasView().frame().size.width, c.w, 1e-9) << c.scale;
        EXPECT_NEAR(h.canvasView().frame().size.height, c.h, 1e-9) << c.scale;
        // Centred in the 375 x 617 scroll view along the directions in which it is smaller.
        const Rect f = h.canvasView().frame();
        EXPECT_NEAR(f.origin.x, c.w < 375 ? (375 - c.w) / 2 : 0, 1e-9) << c.scale;
        EXPECT_NEAR(f.origin.y, c.h < 617 ? (617 - c.h) / 2 : 0, 1e-9) << c.scale;
        expectRect(h.state->whiteProjectBackground->frame(), f.origin.x, f.origin.y, c.w, c.h);
        // The layers view fills the canvas from its own origin, wherever the canvas sits.
        EXPECT_EQ(h.state->layersView().frame(), (Rect{{0, 0}, {c.w, c.h}})) << c.scale;
    }
}

TEST(CanvasZoomTest, SmallerCanvasesAreCentredLargerOnesSitAtOriginZero) {
    struct Case {
        const char* what;
        Size content;
        double zoom;
        Point origin;
    };
    // The scroll view is 375 x 617.
    const Case cases[] = {
        {"smaller both ways", {200, 100}, 1, {87.5, 258.5}},
        {"wider", {500, 100}, 1, {0, 258.5}},
        {"taller", {200, 700}, 1, {87.5, 0}},
        {"larger both ways", {500, 700}, 1, {0, 0}},
        {"smaller until zoomed", {150, 100}, 2, {37.5, 208.5}},
        {"smaller once zoomed out", {600, 1000}, 0.5, {37.5, 58.5}},
        {"taller even zoomed out", {600, 1400}, 0.5, {37.5, 0}},
    };
    // Example: 150 x 100 at zoom 2 is 300 x 200, giving ((375 - 300) / 2, (617 - 200) / 2) =
    // (37.5, 208.5); a side at least as large as the view goes to 0.
    for (const auto& c : cases) {
        ScrollView scroll(Rect::make(0, 0, 375, 617));
        // The content starts at (3, 4) to show that centring replaces its origin rather than
        // adding to it.
        auto content = std::make_shared<View>(Rect::make(3, 4, c.content.width, c.content.height));
        scroll.setContentView(content);
        scroll.minimumZoomScale = 0.1;
        scroll.maximumZoomScale = 3;
        scroll.setZoomScale(c.zoom);
        centerScrollViewContents(scroll);
        expectRect(content->frame(), c.origin.x, c.origin.y, c.content.width * c.zoom,
                   c.content.height * c.zoom, c.what);
    }
}

TEST(CanvasZoomTest, MinimumZoomScaleByTheLongerSideOfTheProject) {
    struct Case {
        const char* what;
        Size project;
        Size screen;
        double expected;
    };
    // Half the screen side that matches the project's longer side, over that side in pixels: 0.5 x
    // 375 / 1200 = 0.15625 for the wide project, the screen height for the tall ones, and the
    // width when both sides are equal.
    const Case cases[] = {
        {"1200 x 628 on a screen 375 wide", {1200, 628}, {375, 667}, 0.15625},
        {"1080 x 1920 on a screen 812 high", {1080, 1920}, {375, 812}, 0.5 * 812 / 1920},
        {"square: the width rule", {1080, 1080}, {375, 812}, 0.5 * 375 / 1080},
        {"1200 x 444", {1200, 444}, {1024, 1366}, 0.5 * 1024 / 1200},
        {"200 x 4800", {200, 4800}, {768, 1024}, 0.5 * 1024 / 4800},
    };
    for (const auto& c : cases) {
        // Checks the pure function, then the same value as set on the harness's CanvasZoom and
        // scroll view; the harness uses scale 2, yet the expected value has no scale in it.
        EXPECT_DOUBLE_EQ(minimumZoomScaleFor(c.project, c.screen), c.expected) << c.what;
        CanvasHarness h(c.project, phone(c.screen.width, c.screen.height));
        h.zoom->setUpLimits();
        EXPECT_DOUBLE_EQ(h.zoom->minimumScale(), c.expected) << c.what;
        EXPECT_DOUBLE_EQ(h.zoom->maximumScale(), kLayoutMaximumZoomScale) << c.what;
        EXPECT_DOUBLE_EQ(h.scroll().minimumZoomScale, c.expected) << c.what;
        EXPECT_DOUBLE_EQ(h.scroll().maximumZoomScale, kLayoutMaximumZoomScale) << c.what;
    }
}

TEST(CanvasZoomTest, AtLoadTheCanvasIsFittedCentredAndThenLocked) {
    CanvasHarness h({1200, 628});
    h.loadCanvas();
    // 600 x 314 points fitted into 375 x 617.
    EXPECT_DOUBLE_EQ(h.scroll().zoomScale(), 0.625);
    expectRect(h.canvasView().frame(), 0, (617 - 196.25) / 2, 375, 196.25);
    expectRect(h.state->checkerBoardImageView->frame(), 0, (617 - 196.25) / 2, 375, 196.25);
    EXPECT_FALSE(h.state->checkerBoardImageView->isHidden());

    // Locked means the scroll view ignores zoom requests and scrolling is off, as the next lines
    // check.
    EXPECT_TRUE(h.scroll().isZoomLocked());
    EXPECT_FALSE(h.scroll().scrollEnabled);
    // A pinch on the screen no longer reaches the canvas.
    h.scroll().setZoomScale(2);
    EXPECT_DOUBLE_EQ(h.scroll().zoomScale(), 0.625);

    // Unlocking restores the computed limits, 0.15625 to 3 for this project, and scrolling.
    h.zoom->unlock();
    EXPECT_TRUE(h.scroll().scrollEnabled);
    EXPECT_DOUBLE_EQ(h.scroll().minimumZoomScale, 0.15625);
    EXPECT_DOUBLE_EQ(h.scroll().maximumZoomScale, 3);
    EXPECT_EQ(viewForZoomingInScrollView(*h), &h.canvasView());
}

// --- The zoom buttons -----------------------------------------------------------------------------------

TEST(CanvasZoomTest, HoldingAButtonZoomsByARateOfTwoTenthsPerSecondUntilTheLimit) {
    struct Case {
        const char* what;
        bool plus;
        double start;
        double held;
        double expected;
    };
    // A hold adds 0.2 per second: 0.625 + 0.2 x 1 = 0.825 and 1.0 + 0.2 x 0.5 = 1.1; the last two
    // cases clamp to the maximum of 3 and to this project's minimum of 0.15625.
    const Case cases[] = {
        {"plus, 1 s", true, 0.625, 1.0, 0.825},
        {"minus, 1 s", false, 0.625, 1.0, 0.425},
        {"plus, half a second", true, 1.0, 0.5, 1.1},
        {"plus stops at the maximum", true, 2.95, 1.0, 3.0},
        {"minus stops at the minimum", false, 0.2, 1.0, 0.15625},
    };
    for (const auto& c : cases) {
        CanvasHarness h({1200, 628});
        h.loadCanvas();
        // loadCanvas leaves the zoom locked, so the limits are reapplied to let the start value
        // take effect, then locked again before the press.
        h.zoom->applyLimits();
        h.scroll().setZoomScale(c.start);
        h.zoom->lock();

        c.plus ? h.zoom->pressPlus() : h.zoom->pressMinus();
        EXPECT_TRUE(h.zoom->isHolding());
        h.clock.advance(c.held);
        h.zoom->release();
        EXPECT_NEAR(h.scroll().zoomScale(), c.expected, 1e-9) << c.what;
        EXPECT_FALSE(h.zoom->isHolding());
        EXPECT_FALSE(h.zoom->isHolding());

        // After release the canvas stays where it is, locked, and centred.
        h.clock.advance(1.0);
        EXPECT_NEAR(h.scroll().zoomScale(), c.expected, 1e-9) << c.what;
        EXPECT_TRUE(h.scroll().isZoomLocked()) << c.what;
        const Rect f = h.canvasView().frame();
        EXPECT_NEAR(f.origin.x, f.size.width < 375 ? (375 - f.size.width) / 2 : 0, 1e-9) << c.what;
        EXPECT_NEAR(f.origin.y, f.size.height < 617 ? (617 - f.size.height) / 2 : 0, 1e-9) << c.what;
        expectRect(h.state->checkerBoardImageView->frame(), f.origin.x, f.origin.y, f.size.width,
                   f.size.height, c.what);
    }
}

TEST(CanvasZoomTest, AClickZoomsByATenthWithinTheLimits) {
    struct Case {
        const char* what;
        bool plus;
        double start;
        double expected;
    };
    // A click multiplies or divides by 1.1: 0.625 x 1.1 = 0.6875, and 2.95 x 1.1 clamps to 3.
    const Case cases[] = {
        {"plus", true, 0.625, 0.6875},
        {"minus", false, 0.625, 0.625 / 1.1},
        {"plus near the maximum", true, 2.95, 3.0},
        {"minus at the minimum", false, 0.15625, 0.15625},
    };
    for (const auto& c : cases) {
        CanvasHarness h({1200, 628});
        h.loadCanvas();
        h.zoom->applyLimits();
        h.scroll().setZoomScale(c.start);
        h.zoom->lock();
        c.plus ? h.zoom->pressPlus() : h.zoom->pressMinus();
        h.clock.advance(0.02); // released before the hold's first step
        h.zoom->release();
        EXPECT_NEAR(h.scroll().zoomScale(), c.expected, 1e-9) << c.what;
        h.clock.advance(1.0);
        // A further second shows the click left no repeating step behind.
        EXPECT_NEAR(h.scroll().zoomScale(), c.expected, 1e-9) << c.what << ": one step only";
        EXPECT_TRUE(h.scroll().isZoomLocked()) << c.what;
    }
}

TEST(CanvasZoomTest, EachStepLiftsTheLockOnlyForItsAnimation) {
    CanvasHarness h({1200, 628});
    h.loadCanvas();
    std::vector<double> durations;
    // Records the duration of each animation the zoom code runs.
    h.animator.setPresentationHook([&](double d) { durations.push_back(d); });
    // An arbitrary frame that the step must replace, so its re-framing is visible.
    h.state->checkerBoardImageView->setFrame(Rect::make(1, 2, 3, 4));

    h.zoom->pressPlus();
    h.clock.advance(0.05); // first tick
    // One tick adds 0.2 x 0.05 = 0.01 to the loaded 0.625.
    EXPECT_NEAR(h.scroll().zoomScale(), 0.635, 1e-12);
    // During the step the scroll view carries the real limits instead of the lock.
    EXPECT_DOUBLE_EQ(h.scroll().minimumZoomScale, h.zoom->minimumScale());
    EXPECT_DOUBLE_EQ(h.scroll().maximumZoomScale, h.zoom->maximumScale());
    EXPECT_EQ(durations, std::vector<double>{kZoomStepAnimation});
    // Re-framed and shown again after the step.
    const Rect f = h.canvasView().frame();
    expectRect(h.state->checkerBoardImageView->frame(), f.origin.x, f.origin.y, f.size.width, f.size.height);
    EXPECT_FALSE(h.state->checkerBoardImageView->isHidden());

    h.zoom->release();
    // The lock returns 0.05 s after the step and not a millisecond sooner.
    h.clock.advance(0.049);
    EXPECT_FALSE(h.scroll().isZoomLocked()) << "the step's animation is still running";
    h.clock.advance(0.001);
    EXPECT_TRUE(h.scroll().isZoomLocked());
    // Once relocked, a zoom request from outside the buttons is ignored.
    h.scroll().setZoomScale(2); // a pinch after a zoom step
    EXPECT_NEAR(h.scroll().zoomScale(), 0.635, 1e-12);
}

TEST(CanvasZoomTest, NeitherAReleaseNorATeardownLeavesATickBehind) {
    for (const bool tornDown : {false, true}) {
        CanvasHarness h({1200, 628});
        h.loadCanvas();
        h.zoom->pressMinus();
        if (tornDown) {
            // Pressed, and the editor goes away before the first step: no click step either.
            const double z = h.scroll().zoomScale();
            // Called in place of release; unlike release, it applies no click step.
            h.zoom->stopHolding();
            h.clock.advance(1.0);
            EXPECT_DOUBLE_EQ(h.scroll().zoomScale(), z);
        } else {
            // Two ticks run before the release.
            h.clock.advance(0.1);
            h.zoom->release();
            h.clock.advance(0.05); // the last step's animation
            const double z = h.scroll().zoomScale();
            h.clock.advance(1.0);
            EXPECT_DOUBLE_EQ(h.scroll().zoomScale(), z);
        }
        EXPECT_FALSE(h.zoom->isHolding()) << tornDown;
        // In both paths no timer or delayed callback is left queued on the manual clock.
        EXPECT_EQ(h.clock.pendingCount(), 0u) << tornDown;
    }
}

TEST(CanvasZoomTest, PressingAgainWhileHeldKeepsOneTimer) {
    CanvasHarness h({1200, 628});
    h.loadCanvas();
    h.zoom->pressPlus();
    // A second press while held must not start a second timer, which would double the rate and
    // reach 1.025 after a second.
    h.zoom->pressPlus();
    h.clock.advance(1.0);
    h.zoom->release();
    // Twenty ticks of 0.01 on top of 0.625, with no click step added by the release.
    EXPECT_NEAR(h.scroll().zoomScale(), 0.825, 1e-9);
    h.clock.advance(1.0);
    EXPECT_NEAR(h.scroll().zoomScale(), 0.825, 1e-9);
}

TEST(CanvasZoomTest, ZoomButtonsSitEitherSideOfTheTouchViewsMiddle) {
    CanvasHarness h;
    // Hidden and disabled beforehand so the setup's showing and enabling can be observed.
    h.state->zoomButtonPlus->setHidden(true);
    h.state->zoomButtonMinus->setHidden(true);
    h.state->zoomButtonPlus->setUserInteractionEnabled(false);
    std::vector<double> durations;
    h.animator.setPresentationHook([&](double d) { durations.push_back(d); });
    setUpZoomButtons(*h);
    // The touch view is 375 x 617, the buttons 50 wide.
    EXPECT_EQ(h.state->zoomButtonPlus->center(), (Point{187.5 + 25 + 10, 617 - 25 - 5}));
    EXPECT_EQ(h.state->zoomButtonMinus->center(), (Point{187.5 - 25 - 10, 617 - 25 - 5}));
    // setUpZoomButtons runs exactly one animation, of 0.25 s.
    EXPECT_EQ(durations, std::vector<double>{0.25});
    const auto& front = h.state->view->subviews();
    ASSERT_GE(front.size(), 2u);
    // The constructor added the overlay and title bar after the buttons, so this checks they were
    // brought to the front: plus second to last, minus on top.
    EXPECT_TRUE(front[front.size() - 1] == h.state->zoomButtonMinus &&
                front[front.size() - 2] == h.state->zoomButtonPlus);
    for (auto* button : {h.state->zoomButtonPlus.get(), h.state->zoomButtonMinus.get()}) {
        EXPECT_FALSE(button->isHidden());
        EXPECT_TRUE(button->isUserInteractionEnabled());
    }
}

TEST(CanvasZoomTest, TheEndOfAZoomCentresTheCanvasOverATenthOfASecond) {
    CanvasHarness h({1200, 628});
    h.loadCanvas();
    // Moves the canvas off centre so the recentring can be seen.
    h.canvasView().setCenter({10, 10});
    std::vector<double> durations;
    h.animator.setPresentationHook([&](double d) { durations.push_back(d); });
    scrollViewDidEndZooming(*h);
    // Back to the frame it had after load, reached in one 0.1 s animation.
    expectRect(h.canvasView().frame(), 0, (617 - 196.25) / 2, 375, 196.25);
    EXPECT_EQ(durations, std::vector<double>{0.1});
}

TEST(CanvasZoomTest, AButtonHeldWhileTheEditorGoesAwayZoomsNothing) {
    CanvasHarness h({1200, 628});
    h.loadCanvas();
    h.zoom->pressPlus();
    h.clock.advance(0.1);
    // A separate reference keeps the scroll view alive after the state is destroyed, so its zoom
    // can still be read.
    auto scroll = h.state->projectScrollView;
    const double z = scroll->zoomScale();
    // Destroys the editor state while the button is still held and ticks are due.
    h.state.reset();
    h.clock.advance(1.0);
    // The zoom stays where the last tick left it; no later tick reaches the scroll view.
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), z);
}
