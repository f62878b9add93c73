// Picking the active layer with a tap, through the editor's touch dispatcher: the front-most view
// rectangle under the finger wins, transparent or not, rotated or not; text layers start label editing.
#include "editor_harness.h"

#include "storage/drawing_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace plakio::editor {
namespace {

using harness::EditorWorld;
using harness::RecordingDelegate;

class LayerSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Front to back: B (200..400), A (100..300), the project's first empty layer (the whole canvas).
        a = &harness::placeContent(*editor, kTabBrand, Rect::make(100, 100, 200, 200));
        b = &harness::placeContent(*editor, kTabBrand, Rect::make(200, 200, 200, 200));
        // Confirm, so that the frame (which takes touches itself) is out of the way.
        editor->resizeOkButtonPressed();
        world.clock.advance(1.5);
    }

    // The view of the active layer after a tap at a point of the layer container.
    View* tapped(Point p) {
        harness::tapAt(*editor, world.clock, p);
        world.clock.advance(0.5);
        return editor->activeImageView();
    }

    EditorWorld world;
    RecordingDelegate delegate{world.clock, 1080, 1080};
    std::unique_ptr<ProjectEditor> editor = world.open(delegate);
    ImageView* a = nullptr;
    ImageView* b = nullptr;
};

TEST_F(LayerSelectionTest, FrontMostRectangleUnderTheFingerWins) {
    ImageView* empty = editor->layers()[2]->imageView.lock().get();
    struct Case {
        Point at;
        View* expected;
    };
    const Case cases[] = {
        {{250, 250}, b},    // A and B overlap: B is in front
        {{150, 150}, a},    // A only
        {{350, 350}, b},    // B only
        {{50, 480}, empty}, // only the empty full-canvas layer
        {{299, 201}, b},    // inside both, on B's corner
    };
    for (const auto& c : cases) {
        editor->state().activeLayerIndex = 0;
        EXPECT_EQ(tapped(c.at), c.expected) << "tap at " << toString(c.at);
    }
}

TEST_F(LayerSelectionTest, RotatedLayerIsHitWhereItsTurnedRectangleLies) {
    a->setTransform(AffineTransform::makeRotation(std::numbers::pi / 4));
    editor->updateLayerTapGestures();
    ImageView* empty = editor->layers()[2]->imageView.lock().get();
    // A's corner region is now empty; its rotated tip reaches above its old top edge.
    EXPECT_EQ(tapped({110, 110}), empty);
    EXPECT_EQ(tapped({200, 70}), a);
    EXPECT_EQ(tapped({190, 320}), a);
}

TEST_F(LayerSelectionTest, OneTapSelectsOnceEvenAfterRepeatedRefreshes) {
    for (int i = 0; i < 5; ++i)
        editor->updateLayerTapGestures();
    world.clock.advance(1.5);
    int selections = 0;
    editor->hooks().enableTextSettingsInteraction = [&](bool) { ++selections; };
    harness::tapAt(*editor, world.clock, {150, 150});
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(editor->activeImageView(), a);
    EXPECT_TRUE(editor->resizeFrame().isVisible());
    EXPECT_EQ(editor->state().resizingBorderView->frame(), a->frame());
}

TEST_F(LayerSelectionTest, ATagOutsideTheListPicksNothing) {
    b->setTag(7);
    editor->state().activeLayerIndex = 1;
    harness::tapAt(*editor, world.clock, {350, 350});
    EXPECT_EQ(editor->state().activeLayerIndex, 1u);
    EXPECT_FALSE(editor->resizeFrame().isVisible());
}

TEST_F(LayerSelectionTest, TapsOnImageLayersWaitUntilTheLoadHasSettled) {
    editor->state().disableTapGestures = true;
    editor->state().activeLayerIndex = 0;
    harness::tapAt(*editor, world.clock, {150, 150});
    EXPECT_EQ(editor->activeImageView(), b);
}

TEST_F(LayerSelectionTest, ATapWithNoLayersOnlyLogs) {
    editor->state().activeLayerIndex = 0;
    editor->removeActiveLayer();
    editor->removeActiveLayer();
    editor->removeActiveLayer();
    ASSERT_TRUE(editor->layers().empty());
    harness::tapAt(*editor, world.clock, {150, 150});
    EXPECT_EQ(world.logCount("ZERO LAYERS"), 1u);
}

class TextLayerSelectionTest : public ::testing::Test {
  protected:
    EditorWorld world;
    RecordingDelegate delegate{world.clock, 1080, 1080};
    std::unique_ptr<ProjectEditor> editor = world.open(delegate);
};

TEST_F(TextLayerSelectionTest, TappingATextLayerEditsItsLabelAndTappingAnImageLayerEndsThat) {
    harness::setStack(*editor, {"Text", "Brand"});
    EditorState& s = editor->state();
    s.disableTapGestures = false;
    editor->updateLayerTapGestures();
    world.clock.advance(1.5);
    int textSegment = 0;
    editor->hooks().selectTextSegment = [&] { ++textSegment; };

    const auto label = editor->labels()[0];
    const Point textCenter = editor->layers()[0]->imageView.lock()->center();
    harness::tapAt(*editor, world.clock, textCenter);
    EXPECT_EQ(s.currentlyEditingLabel, label);
    EXPECT_TRUE(label->isUserInteractionEnabled());
    EXPECT_EQ(s.activeLayerIndex, 0u);
    EXPECT_EQ(textSegment, 1);
    // The frame without its buttons; the chrome is dimmed and off.
    EXPECT_TRUE(editor->resizeFrame().isVisible());
    EXPECT_TRUE(s.resizeOkButton->isHidden());
    EXPECT_TRUE(s.resizeDeleteButton->isHidden());
    EXPECT_LT(s.resizeOkButton->center().y, 0);
    EXPECT_FALSE(s.nextButton->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(s.nextButton->alpha(), 0.2);
    EXPECT_DOUBLE_EQ(s.extraMenuButton->alpha(), 0.2);
    EXPECT_FALSE(s.disableResizeGestures);

    // A tap on the image layer leaves label editing: the frame goes, the chrome comes back, and the
    // frame returns on the tapped layer a moment later.
    const Point brandPoint = editor->layers()[1]->imageView.lock()->frame().origin.translated(45, 25);
    harness::tapAt(*editor, world.clock, brandPoint);
    EXPECT_EQ(s.currentlyEditingLabel, nullptr);
    EXPECT_FALSE(label->isUserInteractionEnabled());
    EXPECT_TRUE(s.nextButton->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(s.nextButton->alpha(), 1.0);
    EXPECT_EQ(s.activeLayerIndex, 1u);
    EXPECT_FALSE(editor->resizeFrame().isVisible());
    world.clock.advance(0.25);
    EXPECT_TRUE(editor->resizeFrame().isVisible());
    EXPECT_EQ(s.resizingBorderView->frame(), editor->activeImageView()->frame());
}

TEST_F(TextLayerSelectionTest, ATapOnALabelPicksItsOwnLayerWhereverItIsInTheStack) {
    // The label of the back layer, moved clear of every other layer's view: its words are what is hit.
    harness::setStack(*editor, {"Brand", "Text"});
    EditorState& s = editor->state();
    s.disableTapGestures = false;
    const auto label = editor->labels()[0];
    ASSERT_EQ(editor->layers()[1]->label.lock(), label);
    label->setCenter({300, 300});
    editor->updateLayerTapGestures();
    world.clock.advance(1.5);
    harness::tapAt(*editor, world.clock, {300, 300});
    EXPECT_EQ(s.activeLayerIndex, 1u);
    EXPECT_EQ(s.currentlyEditingLabel, label);
}

} // namespace
} // namespace plakio::editor
