// The resize frame: its border width by project size, where its buttons sit on each device, and the
// OK and delete buttons with their animations in virtual time.
#include "editor_harness.h"

#include "editor/editor_metrics.h"

#include <gtest/gtest.h>

namespace plakio::editor {
namespace {

using harness::EditorWorld;
using harness::RecordingDelegate;

// Each case is a project width and height and the border width the frame is expected to get for
// that size.
struct BorderCase {
    double w, h, width;
};

// The cases sit on each step of the larger side: 1000 gives 1 and 1001 gives 2, 3000 gives 2 and
// 3001 gives 3, 4000 gives 3 and 4001 gives 4. Either side can decide, since 4800 x 200 and 200 x
// 4001 both give 4.
TEST(ResizeBorderWidth, GrowsWithTheProjectSize) {
    const BorderCase cases[] = {
        {1200, 628, 2},  {800, 800, 1},   {4800, 200, 4},  {1000, 1000, 1}, {1001, 10, 2},
        {3000, 3000, 2}, {3000, 3001, 3}, {4000, 4000, 3}, {200, 4001, 4},  {1080, 1080, 2},
    };
    // The size is streamed after the expectation so that a failure names which of the ten cases
    // broke.
    for (const auto& c : cases)
        EXPECT_EQ(resizeBorderWidthForProjectSize(c.w, c.h), c.width) << c.w << " x " << c.h;
}

// Each case opens its own world because the width is applied when the editor loads, not when the
// size changes later.
TEST(ResizeBorderWidth, IsAppliedAtLoadInTheFrameColor) {
    const BorderCase cases[] = {{1200, 628, 2}, {800, 800, 1}, {4800, 200, 4}};
    for (const auto& c : cases) {
        EditorWorld world;
        // The delegate takes the project size as unsigned long, so the double sizes from the table
        // are cast.
        RecordingDelegate delegate{world.clock, static_cast<unsigned long>(c.w),
                                   static_cast<unsigned long>(c.h)};
        auto editor = world.open(delegate);
        const View& border = *editor->state().resizingBorderView;
        EXPECT_EQ(border.borderWidth(), c.width);
        EXPECT_EQ(stringFromColor(border.borderColor()), "#2F2E2C");
        // With no background colour, only the outline is drawn over the content.
        EXPECT_EQ(border.backgroundColor(), std::nullopt);
    }
}

// The name becomes the instantiated test's suffix, and margin is the expected gap from the top of
// the working area to the buttons' top edges.
struct DeviceCase {
    const char* name;
    DeviceInfo device;
    double margin;
};

class ResizeButtonPositionTest : public ::testing::TestWithParam<DeviceCase> {};

// The OK button's right edge and the delete button's left edge each sit 10 from the touch view's
// middle. For example, with mid 200 and a 60-wide OK button, its centre is at 160 and it spans 130
// to 190.
TEST_P(ResizeButtonPositionTest, ButtonsSitEitherSideOfTheWorkingAreasMiddle) {
    EditorWorld world(GetParam().device);
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate);
    EditorState& s = editor->state();
    harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    const double mid = s.touchView->center().x;
    const double m = GetParam().margin;
    const Size ok = s.resizeOkButton->bounds().size;
    const Size del = s.resizeDeleteButton->bounds().size;
    EXPECT_EQ(s.resizeOkButton->center(), (Point{mid - ok.width / 2 - 10, ok.height / 2 + m}));
    EXPECT_EQ(s.resizeDeleteButton->center(), (Point{mid + del.width / 2 + 10, del.height / 2 + m}));
    EXPECT_FALSE(s.resizeOkButton->isHidden());
    EXPECT_DOUBLE_EQ(s.checkerBoardImageView->alpha(), 1);

    // Hiding parks each button a full height above the top, with a y of minus its height, and
    // moves it one width further out from the middle. It also hides the checkerboard and turns off
    // the resize gestures.
    editor->hideResizeBorder();
    EXPECT_EQ(s.resizeOkButton->center(), (Point{mid - ok.width, -ok.height}));
    EXPECT_EQ(s.resizeDeleteButton->center(), (Point{mid + del.width, -del.height}));
    EXPECT_DOUBLE_EQ(s.checkerBoardImageView->alpha(), 0);
    EXPECT_TRUE(s.disableResizeGestures);
    EXPECT_FALSE(s.resizeOkButton->isHidden()); // until the slide is over
    // 0.21 s runs just past the 0.2 s slide, after which both buttons are hidden.
    world.clock.advance(0.21);
    EXPECT_TRUE(s.resizeOkButton->isHidden());
    EXPECT_TRUE(s.resizeDeleteButton->isHidden());
}

// The tall phone is the only device with a 40 top margin. The lambda turns each case's name into
// the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Devices, ResizeButtonPositionTest,
                         ::testing::Values(DeviceCase{"Phone", EditorWorld::phone(), 10},
                                           DeviceCase{"TallPhone", EditorWorld::tallPhone(), 40},
                                           DeviceCase{"Tablet", EditorWorld::tablet(), 10}),
                         [](const auto& p) { return std::string(p.param.name); });

// Members are built in declaration order: the world first, then the delegate, which uses its
// clock, then the editor, opened with both.
class ResizeButtonsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every animation the animator presents appends its duration here, so tests can assert the
        // exact sequence of animations.
        world.animator.setPresentationHook([this](double d) { durations.push_back(d); });
    }

    EditorWorld world;
    RecordingDelegate delegate{world.clock, 1080, 1080};
    std::unique_ptr<ProjectEditor> editor = world.open(delegate);
    std::vector<double> durations;
};

// The editor is built by hand so that no virtual time passes between viewDidLoad and the first
// checks.
TEST_F(ResizeButtonsTest, ButtonsAreInvisibleUntilTheLoadHasSettled) {
    EditorWorld fresh;
    RecordingDelegate d{fresh.clock, 1080, 1080};
    auto e = std::make_unique<ProjectEditor>(fresh.services());
    e->setDelegate(&d);
    e->viewDidLoad();
    EXPECT_DOUBLE_EQ(e->state().resizeOkButton->alpha(), 0);
    EXPECT_DOUBLE_EQ(e->state().resizeDeleteButton->alpha(), 0);
    EXPECT_TRUE(e->state().disableTapGestures);
    // After 0.1 s the buttons are fully opaque and taps work again.
    fresh.clock.advance(0.1);
    EXPECT_DOUBLE_EQ(e->state().resizeOkButton->alpha(), 1);
    EXPECT_DOUBLE_EQ(e->state().resizeDeleteButton->alpha(), 1);
    EXPECT_FALSE(e->state().disableTapGestures);
}

// The timeline runs from the press at t=0. The delete button slides for 0.2 s. The OK button jumps
// to 1.6, then shrinks to 0.3 over 2/15 s. Two 0.1 s steps follow, and at about 0.333 s it is
// hidden with its transform reset and its centre parked.
TEST_F(ResizeButtonsTest, OkHidesTheFrameAndPopsItsButton) {
    EditorState& s = editor->state();
    harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    const Point okHidden = editor->resizeFrame().okButtonHiddenCenter();
    const Point deleteHidden = editor->resizeFrame().deleteButtonHiddenCenter();
    // This clears the durations and the flag left by placing content, so only the press's own
    // effects are checked.
    durations.clear();
    s.didUserMakeChanges = false;

    editor->resizeOkButtonPressed();
    EXPECT_FALSE(editor->resizeFrame().isVisible());
    EXPECT_TRUE(s.disableResizeGestures);
    EXPECT_TRUE(s.didUserMakeChanges);
    EXPECT_EQ(s.resizeDeleteButton->center(), deleteHidden);
    EXPECT_EQ(s.resizeOkButton->transform(), AffineTransform::makeScale(1.6, 1.6));

    // 2/15 s is about 0.133 s, which is the end of the shrink to 0.3.
    world.clock.advance(2.0 / 15.0);
    EXPECT_EQ(s.resizeOkButton->transform(), AffineTransform::makeScale(0.3, 0.3));
    EXPECT_FALSE(s.resizeOkButton->isHidden());
    world.clock.advance(0.07);
    EXPECT_TRUE(s.resizeDeleteButton->isHidden()); // its slide ended at 0.2
    // At about 0.233 s the OK button is still between its two 0.1 s steps.
    world.clock.advance(0.03);
    EXPECT_FALSE(s.resizeOkButton->isHidden());
    world.clock.advance(0.1);
    EXPECT_TRUE(s.resizeOkButton->isHidden());
    EXPECT_EQ(s.resizeOkButton->transform(), AffineTransform::identity());
    EXPECT_EQ(s.resizeOkButton->center(), okHidden);
    EXPECT_EQ(durations, (std::vector<double>{0.2, 2.0 / 15.0, 0.1, 0.1}));

    // Pressed again with the frame already hidden: changed again, no animation.
    durations.clear();
    s.didUserMakeChanges = false;
    editor->resizeOkButtonPressed();
    EXPECT_TRUE(s.didUserMakeChanges);
    EXPECT_TRUE(durations.empty());
}

// Pressing OK ends typing: the label is no longer current and stops taking touches.
TEST_F(ResizeButtonsTest, OkEndsLabelEditing) {
    harness::setStack(*editor, {"Text"});
    EditorState& s = editor->state();
    s.currentlyEditingLabel = editor->labels()[0];
    s.currentlyEditingLabel->setUserInteractionEnabled(true);
    // This puts the frame up without its buttons, as it is while a label is being edited.
    editor->setUpResizingStrokeBorderOnly();
    editor->resizeOkButtonPressed();
    EXPECT_EQ(s.currentlyEditingLabel, nullptr);
    EXPECT_FALSE(editor->labels()[0]->isUserInteractionEnabled());
}

// Delete mirrors OK with the roles swapped: the OK button slides away and the delete button pops.
// The four recorded durations match the OK case.
TEST_F(ResizeButtonsTest, DeleteRemovesTheLayerAndPopsItsOwnButton) {
    EditorState& s = editor->state();
    harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    durations.clear();
    editor->resizeDeleteButtonPressed();
    EXPECT_EQ(editor->layers().size(), 1u);
    EXPECT_TRUE(s.didUserMakeChanges);
    EXPECT_TRUE(editor->resizeFrame().isVisible()); // hidden 0.01 s later
    world.clock.advance(0.01);
    EXPECT_FALSE(editor->resizeFrame().isVisible());
    EXPECT_EQ(s.resizeOkButton->center(), editor->resizeFrame().okButtonHiddenCenter());
    EXPECT_EQ(s.resizeDeleteButton->transform(), AffineTransform::makeScale(1.6, 1.6));
    // The clock is now 0.35 s after the press, past the 0.01 s delay plus the pop of about 0.333
    // s.
    world.clock.advance(0.34);
    EXPECT_TRUE(s.resizeDeleteButton->isHidden());
    EXPECT_TRUE(s.resizeOkButton->isHidden());
    EXPECT_EQ(s.resizeDeleteButton->transform(), AffineTransform::identity());
    EXPECT_EQ(durations, (std::vector<double>{0.2, 2.0 / 15.0, 0.1, 0.1}));
}

// The delete button counts as available only while the frame is visible, its buttons are shown and
// their fade-in after load has finished.
TEST_F(ResizeButtonsTest, TheDeleteButtonIsAvailableOnlyWhileTheFrameShowsIt) {
    EditorWorld fresh;
    RecordingDelegate d{fresh.clock, 1080, 1080};
    auto e = std::make_unique<ProjectEditor>(fresh.services());
    e->setDelegate(&d);
    e->viewDidLoad();
    harness::placeContent(*e, kTabBrand, Rect::make(0, 0, 100, 100));
    EXPECT_FALSE(e->isDeleteButtonAvailable()) << "still settling after the load: the button is invisible";
    fresh.clock.advance(0.1);
    EXPECT_TRUE(e->isDeleteButtonAvailable());
    EXPECT_TRUE(e->resizeFrame().buttonsOnScreen()) << "the title gives way to the buttons";

    e->resizeOkButtonPressed();
    EXPECT_FALSE(e->isDeleteButtonAvailable());
    // A full second ensures that every slide and pop has finished before checking where the
    // buttons are.
    fresh.clock.advance(1);
    EXPECT_FALSE(e->resizeFrame().buttonsOnScreen());
    e->setUpResizingStrokeBorder();
    EXPECT_TRUE(e->isDeleteButtonAvailable());
    e->hideResizeBorder();
    EXPECT_FALSE(e->isDeleteButtonAvailable());
    // Editing a label: the frame is up without its buttons.
    harness::setStack(*e, {"Text"});
    e->setUpResizingStrokeBorderOnly();
    EXPECT_FALSE(e->isDeleteButtonAvailable());
    fresh.clock.advance(1);
    EXPECT_FALSE(e->resizeFrame().buttonsOnScreen()) << "parked above the screen while a label is typed";
}

// Removing the last layer empties the list at once. Within 0.5 s a fresh layer appears, and the
// change flag ends up false even though a delete sets it.
TEST_F(ResizeButtonsTest, DeletingTheOnlyLayerLeavesAnEmptyOneWithTheFrameHidden) {
    EditorState& s = editor->state();
    // The active tab is set so that the replacement layer's name can be checked as "Brand".
    s.activeTabName = kTabBrand;
    editor->setUpResizingStrokeBorder();
    editor->resizeDeleteButtonPressed();
    EXPECT_TRUE(editor->layers().empty());
    world.clock.advance(0.5);
    ASSERT_EQ(editor->layers().size(), 1u);
    EXPECT_EQ(editor->layers()[0]->layerName, "Brand");
    EXPECT_FALSE(editor->resizeFrame().isVisible());
    EXPECT_FALSE(s.didUserMakeChanges);
}

} // namespace
} // namespace plakio::editor
