// Moving, scaling and rotating the active layer: the gates every gesture passes, the arithmetic of each
// gesture on image and text layers, and the undo step each finished gesture leaves.
#include "editor_harness.h"

#include "storage/drawing_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace plakio::editor {
namespace {

using harness::EditorWorld;
using harness::RecordingDelegate;

// Component-wise tolerance for transforms. Rotations go through sine and cosine, so exact equality
// would fail on rounding.
constexpr double kTolerance = 1e-9;

// Compares all six affine components within kTolerance instead of using the transform's own
// equality.
void expectTransformNear(const AffineTransform& actual, const AffineTransform& expected) {
    EXPECT_NEAR(actual.a, expected.a, kTolerance);
    EXPECT_NEAR(actual.b, expected.b, kTolerance);
    EXPECT_NEAR(actual.c, expected.c, kTolerance);
    EXPECT_NEAR(actual.d, expected.d, kTolerance);
    EXPECT_NEAR(actual.tx, expected.tx, kTolerance);
    EXPECT_NEAR(actual.ty, expected.ty, kTolerance);
}

class LayerTransformsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The drags here check the gestures' arithmetic; where a drag snaps is the snapping's own test.
        editor->transforms().setSnapping(false);
        // A Brand image layer 200 wide and 100 high at (100, 100). The pinch test's 800 is four
        // times this width.
        layer = &harness::placeContent(*editor, kTabBrand, Rect::make(100, 100, 200, 100));
        // Counted after the layer is placed, so later checks see only the steps the gestures
        // themselves leave.
        undoBefore = editor->undoManager()->undoCount();
    }

    // A point inside the touch view, in window coordinates.
    Point inside() const { return {150, 300}; }

    EditorWorld world;
    RecordingDelegate delegate{world.clock, 1080, 1080};
    std::unique_ptr<ProjectEditor> editor = world.open(delegate);
    // Not owned. It points into the editor's view tree, which the editor member keeps alive.
    ImageView* layer = nullptr;
    size_t undoBefore = 0;
};

// A state in which every gesture must be ignored. arrange puts the editor into that state before
// the gestures are driven.
struct GateCase {
    const char* name;
    std::function<void(ProjectEditor&)> arrange;
    const char* logLine; // nullptr: ignored without a word
};

class GestureGateTest : public LayerTransformsTest, public ::testing::WithParamInterface<GateCase> {};

// All three kinds of gesture are driven in each state. None of them may move the view, add an undo
// step or mark the project as changed.
TEST_P(GestureGateTest, IgnoredGesturesMoveNothingAndLeaveNoStep) {
    const GateCase& c = GetParam();
    c.arrange(*editor);
    ImageView* target = editor->activeImageView();
    ASSERT_NE(target, nullptr);
    const Point center = target->center();
    const AffineTransform transform = target->transform();
    // The log and the change flag are reset after arrange, so only what the gestures do is
    // measured, not what arrange did.
    world.log.clear();
    editor->state().didUserMakeChanges = false;

    harness::drivePan(*editor, inside(), {{5, 5}, {20, 0}});
    harness::drivePinch(*editor, {1.5, 2});
    harness::driveRotation(*editor, {0.3});

    EXPECT_EQ(target->center(), center);
    EXPECT_EQ(target->transform(), transform);
    EXPECT_EQ(editor->undoManager()->undoCount(), undoBefore);
    EXPECT_FALSE(editor->state().didUserMakeChanges);
    if (c.logLine)
        EXPECT_GE(world.logCount(c.logLine), 1u);
    else
        EXPECT_TRUE(world.log.empty());
}

// Two gates log a line: a hidden resize frame logs "Touch disabled" and an empty layer logs "CLEAR
// VIEW". Running tips and a text layer whose label is not being edited are ignored silently.
INSTANTIATE_TEST_SUITE_P(
    Cases, GestureGateTest,
    ::testing::Values(GateCase{"FrameHidden", [](ProjectEditor& e) { e.resizeOkButtonPressed(); },
                               "Touch disabled"},
                      GateCase{"EmptyLayer",
                               [](ProjectEditor& e) {
                                   e.state().activeLayerIndex = 1; // the project's first, empty layer
                               },
                               "CLEAR VIEW"},
                      GateCase{"TipsRunning",
                               [](ProjectEditor& e) { e.state().disableGestures = true; }, nullptr},
                      GateCase{"TextLayerWithoutEditedLabel",
                               [](ProjectEditor& e) {
                                   e.state().activeTabName = kTabText;
                                   // The vector text layer becomes active and is given an image,
                                   // so the empty-layer gate, which logs, is not what stops the
                                   // gestures.
                                   e.addNewLayerVector();
                                   e.activeImageView()->setImage(harness::solidImage());
                               },
                               nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LayerTransformsTest, PanMovesByScreenPointsAndUndoesToWhereItBegan) {
    // Requiring a zoom other than 1 makes the check below meaningful: the image layer moves by the
    // summed screen deltas, (5+20+0, 5+0-10) = (25, -5), not by canvas points.
    ASSERT_NE(editor->state().projectScrollView->zoomScale(), 1.0); // the canvas is shown scaled
    const Point start = layer->center();
    harness::drivePan(*editor, inside(), {{5, 5}, {20, 0}, {0, -10}});
    EXPECT_EQ(layer->center(), start.translated(25, -5));
    // The resize border follows the moved view's frame.
    EXPECT_EQ(editor->state().resizingBorderView->frame(), layer->frame());
    EXPECT_TRUE(editor->state().didUserMakeChanges);
    // The whole pan leaves one undo step. Undo returns the view to where the pan began, and redo
    // returns it to where the pan ended.
    ASSERT_EQ(editor->undoManager()->undoCount(), undoBefore + 1);

    editor->undo();
    EXPECT_EQ(layer->center(), start);
    editor->redo();
    EXPECT_EQ(layer->center(), start.translated(25, -5));
}

TEST_F(LayerTransformsTest, APanEndingOutsideTheTouchViewLeavesNoStep) {
    const Point start = layer->center();
    // The steps are deltas. From 40 above the bottom edge, the positions are 30 above, then 10
    // above, then 20 below. Only the first two, 10 + 20 = 30, moved the layer, and the pan ending
    // off the touch view left no step.
    const double bottom = editor->state().touchView->frame().maxY();
    // In, then down across the touch view's bottom edge, ending on the toolbar.
    const Point from{150, bottom - 40};
    harness::drivePan(*editor, from, {{0, 10}, {0, 20}, {0, 30}});
    EXPECT_EQ(layer->center(), start.translated(0, 30)); // the steps inside only
    EXPECT_EQ(editor->undoManager()->undoCount(), undoBefore);
}

// Each pinch multiplies the current scale and leaves its own step. 2 × 2 = 4, so the 200-wide
// layer becomes 800 wide, and undo walks back through 2 to identity.
TEST_F(LayerTransformsTest, TwoPinchesOfTwoMakeFourTimesWithOneStepEach) {
    harness::drivePinch(*editor, {2});
    harness::drivePinch(*editor, {2});
    expectTransformNear(layer->transform(), AffineTransform::makeScale(4, 4));
    EXPECT_DOUBLE_EQ(layer->frame().size.width, 800);
    ASSERT_EQ(editor->undoManager()->undoCount(), undoBefore + 2);

    editor->undo();
    expectTransformNear(layer->transform(), AffineTransform::makeScale(2, 2));
    editor->undo();
    expectTransformNear(layer->transform(), AffineTransform::identity());
    editor->redo();
    editor->redo();
    expectTransformNear(layer->transform(), AffineTransform::makeScale(4, 4));
}

TEST_F(LayerTransformsTest, PinchAndRotationPivotAboutTheCentreAndUndoInTurn) {
    const Point center = layer->center();
    // The expected transform is scale 3 then a 0.5 rad turn, about the unchanged centre. Undo
    // takes back the rotation step first, then the pinch.
    harness::drivePinch(*editor, {1.5, 2}); // 1.5 then 2 more: 3 in all
    harness::driveRotation(*editor, {0.25, 0.25});
    const AffineTransform expected = AffineTransform::makeScale(3, 3).rotated(0.5);
    expectTransformNear(layer->transform(), expected);
    EXPECT_EQ(layer->center(), center);
    ASSERT_EQ(editor->undoManager()->undoCount(), undoBefore + 2);
    editor->undo();
    expectTransformNear(layer->transform(), AffineTransform::makeScale(3, 3));
    editor->undo();
    expectTransformNear(layer->transform(), AffineTransform::identity());
}

TEST_F(LayerTransformsTest, OnlyRotationCombinesWithOtherGestures) {
    auto& t = editor->transforms();
    // Rotation pairs with both pinch and pan, but pan and pinch exclude each other.
    EXPECT_TRUE(GestureRecognizer::canRecognizeSimultaneously(*t.rotationRecognizer(), *t.pinchRecognizer()));
    EXPECT_TRUE(GestureRecognizer::canRecognizeSimultaneously(*t.panRecognizer(), *t.rotationRecognizer()));
    EXPECT_FALSE(GestureRecognizer::canRecognizeSimultaneously(*t.panRecognizer(), *t.pinchRecognizer()));
    // Installing the gestures again (a text layer was added) keeps one set.
    const size_t before = editor->gestures().recognizersFor(editor->state().view.get()).size();
    editor->setUpGestures();
    EXPECT_EQ(editor->gestures().recognizersFor(editor->state().view.get()).size(), before);
}

TEST_F(LayerTransformsTest, TwoFingersSpreadingAndTurningScaleAndRotateTogether) {
    TouchDispatcher& touches = *editor->gestures().dispatcher();
    const Point mid = harness::windowPointOf(*editor, layer->center());
    double t = world.clock.now();
    // Both fingers start 40 points either side of the layer's centre, in window coordinates, so
    // they are 80 apart.
    touches.handleTouches({{1, TouchPhase::Began, mid.translated(-40, 0), t},
                           {2, TouchPhase::Began, mid.translated(40, 0), t}});
    // Spread from 80 to 160 apart while turning by 0.6 rad, in small frames.
    const int frames = 20;
    Point first, second;
    for (int i = 1; i <= frames; ++i) {
        world.clock.advance(0.016);
        t = world.clock.now();
        // Over 20 frames the half-distance grows from 42 to 80, making the fingers 160 apart at
        // the end, while the angle grows to 0.6 rad. The fingers stay opposite each other, so
        // their midpoint never moves.
        const double r = 40 + 40.0 * i / frames;
        const double angle = 0.6 * i / frames;
        const Point d{r * std::cos(angle), r * std::sin(angle)};
        first = {mid.x - d.x, mid.y - d.y};
        second = {mid.x + d.x, mid.y + d.y};
        touches.handleTouches({{1, TouchPhase::Moved, first, t}, {2, TouchPhase::Moved, second, t}});
    }
    world.clock.advance(0.016);
    t = world.clock.now();
    touches.handleTouches({{1, TouchPhase::Ended, first, t}, {2, TouchPhase::Ended, second, t}});

    const AffineTransform m = layer->transform();
    // The bounds are loose, not 2 and 0.6. The check is only that scaling and rotation both took
    // effect within one touch sequence.
    EXPECT_GT(m.xScale(), 1.2);
    EXPECT_GT(m.rotationAngle(), 0.2);
    // The pinch and the rotation each leave their own step.
    EXPECT_EQ(editor->undoManager()->undoCount(), undoBefore + 2); // one step per gesture
}

// A Text layer at the front with its label being edited and active. Gestures act on the label, and
// the layer's image view is expected to follow it.
class TextLayerTransformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The drags here check the gestures' arithmetic; where a drag snaps is the snapping's own test.
        editor->transforms().setSnapping(false);
        harness::setStack(*editor, {"Text", "Brand"});
        EditorState& s = editor->state();
        label = editor->labels()[0];
        layerView = editor->layers()[0]->imageView.lock();
        s.currentlyEditingLabel = label;
        s.activeLayerIndex = 0;
        editor->setUpResizingStrokeBorderOnly();
    }

    EditorWorld world;
    RecordingDelegate delegate{world.clock, 1080, 1080};
    std::unique_ptr<ProjectEditor> editor = world.open(delegate);
    std::shared_ptr<TextStickerView> label;
    std::shared_ptr<ImageView> layerView;
};

// Text gestures work in canvas points. Screen deltas of zoom×10 and zoom×20 move the label by
// exactly 10 and 20. The image layer's pan, by contrast, moves by the screen delta itself.
TEST_F(TextLayerTransformTest, PanMovesTheLabelInCanvasPointsAndTheLayerViewFollows) {
    const double zoom = editor->state().projectScrollView->zoomScale();
    const Point start = label->center();
    harness::drivePan(*editor, {150, 300}, {{zoom * 10, 0}, {0, zoom * 20}});
    EXPECT_NEAR(label->center().x, start.x + 10, 1e-9);
    EXPECT_NEAR(label->center().y, start.y + 20, 1e-9);
    // The layer's view stays centred on the label, and the single undo step restores both.
    EXPECT_EQ(layerView->center(), label->center());

    // The undo step moves the label and its layer's view together.
    editor->undo();
    EXPECT_EQ(label->center(), start);
    EXPECT_EQ(layerView->center(), start);
}

// After a pinch of 2 the layer's view copies the label's transform and takes the size of the
// label's text bounds. Hit tests on the view therefore match the text.
TEST_F(TextLayerTransformTest, PinchAndRotationBringTheLayerViewAndTheFrameToTheLabel) {
    harness::drivePinch(*editor, {2});
    expectTransformNear(label->transform(), AffineTransform::makeScale(2, 2));
    expectTransformNear(layerView->transform(), label->transform());
    EXPECT_EQ(layerView->bounds().size, label->label().bounds().size);
    EXPECT_EQ(layerView->center(), label->center());

    // Turned a quarter: the frame is the turned text's, centred on it, and a tap on the text where it
    // now stands (beyond the unturned box) finds the layer.
    const Size text = label->label().bounds().size;
    harness::driveRotation(*editor, {std::numbers::pi / 2});
    expectTransformNear(label->transform(), AffineTransform::makeScale(2, 2).rotated(std::numbers::pi / 2));
    expectTransformNear(layerView->transform(), label->transform());
    const Rect frame = editor->state().resizingBorderView->frame();
    // A quarter turn at scale 2 swaps and doubles the sides. Text 100 wide and 40 high would give
    // a frame 80 wide and 200 high, centred on the label.
    EXPECT_NEAR(frame.size.width, 2 * text.height, 1e-6);
    EXPECT_NEAR(frame.size.height, 2 * text.width, 1e-6);
    EXPECT_NEAR(frame.center().x, label->center().x, 1e-6);
    EXPECT_NEAR(frame.center().y, label->center().y, 1e-6);
    View& container = editor->state().layersView();
    // The point is 0.9 text widths below the centre. Turned and doubled, the text reaches a full
    // width from the centre, so the point is on the text. The assertion that follows puts the
    // point beyond the unturned box's half-height at scale 2.
    const Point beyond = label->center().translated(0, text.width * 0.9);
    ASSERT_GT(text.width * 0.9, text.height) << "beyond the unturned box";
    // The point is converted into the layer view's own coordinates, so pointInside is judged
    // against the view's turned bounds.
    EXPECT_TRUE(layerView->pointInside(layerView->convertPointFrom(beyond, &container)));

    // Its undo step turns both back.
    editor->undo();
    // Undo removes only the rotation step, and the pinch remains on both label and view.
    expectTransformNear(label->transform(), AffineTransform::makeScale(2, 2));
    expectTransformNear(layerView->transform(), label->transform());
}

} // namespace
} // namespace plakio::editor
