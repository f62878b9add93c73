// Undo and redo of the editor's steps: gestures, additions parked at the delete location and removed by
// the next gesture, the label and its layer view moving together, and the 99-step limit.
#include "editor_harness.h"

#include "storage/drawing_layer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace plakio::editor {
namespace {

using harness::EditorWorld;
using harness::RecordingDelegate;

// Each test gets a fresh world, a recording delegate at 1080 by 1080 and an editor opened on it.
// Members are initialized in declaration order, so world and delegate exist before open runs.
class UndoStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The drags here check the gestures' arithmetic; where a drag snaps is the snapping's own test.
        editor->transforms().setSnapping(false);
    }
    // A fixed screen point that each pan starts from. With snapping off, a pan moves the layer by
    // exactly its offsets.
    Point onScreen() const { return {150, 300}; }
    EditorState& s() const { return editor->state(); }

    EditorWorld world;
    RecordingDelegate delegate{world.clock, 1080, 1080};
    std::unique_ptr<ProjectEditor> editor = world.open(delegate);
};

TEST_F(UndoStepsTest, AfterAHundredGesturesOnlyTheLastNinetyNineUndo) {
    ImageView& layer = harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    // Drops the placement's step, so the history holds only the pans.
    editor->undoManager()->removeAllActions();
    const Point start = layer.center();
    for (int i = 0; i < 100; ++i)
        harness::drivePan(*editor, onScreen(), {{1, 0}});
    EXPECT_EQ(layer.center(), start.translated(100, 0));
    EXPECT_EQ(editor->undoManager()->undoCount(), 99u);
    // A hundred undos against 99 kept steps: the last undo finds nothing. The first pan was
    // dropped at the limit and stays applied, so the layer ends one point to the right of its
    // start.
    for (int i = 0; i < 100; ++i)
        editor->undo();
    EXPECT_EQ(layer.center(), start.translated(1, 0));
    EXPECT_EQ(editor->undoManager()->redoCount(), 99u);
}

TEST_F(UndoStepsTest, UndoneAdditionIsParkedAndTheNextGestureRemovesIt) {
    const Point aCenter = harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100)).center();
    ImageView& b = harness::placeContent(*editor, kTabBrand, Rect::make(300, 300, 100, 100));
    // The weak reference shows when the view itself is destroyed; the parked view survives until
    // the next gesture.
    std::weak_ptr<View> bRef = b.weak_from_this();
    const Point bCenter = b.center();

    // Undoing B's addition moves B to kDeleteLocation and keeps it in the layers view rather than
    // removing it, so a redo can bring it back.
    editor->undo();
    EXPECT_EQ(b.center(), kDeleteLocation);
    EXPECT_TRUE(editor->state().isUserTriggeringUndo);
    EXPECT_TRUE(editor->state().didUserMakeChanges);
    EXPECT_EQ(b.superview(), &editor->state().layersView()); // parked, not yet removed
    EXPECT_EQ(world.logCount("Find And Delete Old Layers 0"), 0u);

    // Redo before touching anything brings it back.
    editor->redo();
    EXPECT_EQ(b.center(), bCenter);
    editor->undo();
    EXPECT_EQ(b.center(), kDeleteLocation);

    // Gestures need the frame: pick A, then move it.
    harness::tapAt(*editor, world.clock, aCenter);
    // B's record still comes first in the layer list, so A is at index 1. Once the gesture removes
    // B, A is at index 0.
    ASSERT_EQ(editor->activeImageView(), editor->layers()[1]->imageView.lock().get());
    harness::drivePan(*editor, onScreen(), {{10, 0}});
    EXPECT_EQ(world.logCount("Find And Delete Old Layers 0"), 1u);
    EXPECT_TRUE(bRef.expired());
    EXPECT_FALSE(editor->state().isUserTriggeringUndo);
    // The undone addition left the project, record and all; A is still the layer the gesture moved.
    ASSERT_EQ(editor->layers().size(), 2u);
    EXPECT_EQ(editor->state().layersView().subviews().size(), 2u);
    EXPECT_EQ(editor->activeImageView(), editor->layers()[0]->imageView.lock().get());
    ASSERT_NE(editor->layers()[0]->imageView.lock(), nullptr);
    EXPECT_EQ(editor->layers()[0]->imageView.lock()->center(), aCenter.translated(10, 0));
}

TEST_F(UndoStepsTest, UndoingATextAdditionMovesTheLabelAndItsLayerViewAway) {
    EditorState& s = editor->state();
    // What the text tool does when it adds a label.
    s.activeTabName = kTabText;
    editor->addNewLayerVector();
    ImageView& layerView = *editor->activeImageView();
    layerView.setFrame(Rect::make(100, 100, 120, 40));
    auto label = std::make_shared<TextStickerView>(Rect::make(0, 0, 120, 40));
    label->setCenter(layerView.center());
    editor->activeLayer()->label = label;
    s.canvas.labels.insert(s.canvas.labels.begin(), label);
    s.layersView().addSubview(label);
    s.currentlyEditingLabel = label;
    const Point placed = layerView.center();
    // Registers the step whose undo leaves the label at kDeleteLocation, as the checks after the
    // undo expect.
    editor->setTranslate(placed, *label, kDeleteLocation);
    s.deletedUndoLayerCenterPoint = kDeleteLocation;
    editor->setUpResizingStrokeBorderOnly();

    editor->undo();
    EXPECT_EQ(label->center(), kDeleteLocation);
    EXPECT_EQ(layerView.center(), kDeleteLocation);
    EXPECT_EQ(s.currentlyEditingLabel, nullptr);

    // The next gesture on another layer takes the parked addition out of the project: its image view,
    // its label and its record.
    const storage::LayerRef textLayer = editor->layers()[0];
    ImageView& other = harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 50, 50));
    // The pinch is the gesture that takes the parked text addition out of the project.
    harness::drivePinch(*editor, {1.5});
    EXPECT_EQ(world.logCount("Find And Delete Old Layers 1"), 1u);
    EXPECT_EQ(layerView.superview(), nullptr);
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_TRUE(s.canvas.labels.empty());
    EXPECT_EQ(std::count(editor->layers().begin(), editor->layers().end(), textLayer), 0);
    EXPECT_NE(other.transform(), AffineTransform::identity());
    EXPECT_EQ(editor->activeImageView(), &other);
}

TEST_F(UndoStepsTest, DeletingThePickedLayerIsOneStep) {
    ImageView& a = harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    const Point aPlaced = a.center();
    harness::drivePan(*editor, onScreen(), {{10, 10}});
    ImageView& b = harness::placeContent(*editor, kTabBrand, Rect::make(200, 200, 100, 100));
    const auto order = [&] {
        std::vector<const View*> views;
        for (const auto& v : editor->state().layersView().subviews())
            views.push_back(v.get());
        return views;
    };
    const std::vector<const View*> before = order();
    // Newly placed layers come first in the list, so index 0 is B, the last one placed.
    const storage::LayerRef bRecord = editor->layers()[0];
    editor->resizeDeleteButtonPressed();
    world.clock.advance(1);
    ASSERT_EQ(editor->layers().size(), 2u);
    EXPECT_EQ(b.superview(), nullptr);

    editor->undo(); // the deletion: B comes back where it was, picked
    ASSERT_EQ(editor->layers().size(), 3u);
    EXPECT_EQ(editor->layers()[0], bRecord);
    EXPECT_EQ(order(), before);
    EXPECT_EQ(editor->activeImageView(), &b);
    editor->redo(); // deleted again
    EXPECT_EQ(editor->layers().size(), 2u);
    EXPECT_EQ(b.superview(), nullptr);
    // Undoing the redone deletion puts B back in the layers view, so the earlier steps can be
    // walked next.
    editor->undo();
    EXPECT_EQ(b.superview(), &editor->state().layersView());
    editor->undo(); // B's addition
    EXPECT_EQ(b.center(), kDeleteLocation);
    editor->undo(); // A's move
    EXPECT_EQ(a.center(), aPlaced);
}

TEST_F(UndoStepsTest, ADeletedTextLayerComesBackWithItsLabelInFrontOfItsView) {
    harness::setStack(*editor, {"Brand", "Text", "Wallpaper"});
    EditorState& s = editor->state();
    // Index 1 of the stack is the Text layer, which the delete button then acts on.
    s.activeLayerIndex = 1;
    const storage::LayerRef text = editor->layers()[1];
    const auto label = text->label.lock();
    ASSERT_NE(label, nullptr);
    const auto before = harness::layerNames(*editor);
    // A copy of the view order, compared after the undo to check that the label goes back in front
    // of its layer view.
    const std::vector<std::shared_ptr<View>> views = s.layersView().subviews();
    editor->setUpResizingStrokeBorder();
    editor->resizeDeleteButtonPressed();
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_TRUE(s.canvas.labels.empty());
    editor->undo();
    EXPECT_EQ(harness::layerNames(*editor), before);
    EXPECT_EQ(s.layersView().subviews(), views);
    ASSERT_EQ(s.canvas.labels.size(), 1u);
    EXPECT_EQ(s.canvas.labels[0], label);
    EXPECT_EQ(editor->activeLayer(), text);
}

TEST_F(UndoStepsTest, UndoingTheLastLayersDeletionTakesBackTheEmptyLayerThatReplacedIt) {
    ImageView& only = *editor->activeImageView();
    only.setImage(harness::solidImage());
    const storage::LayerRef record = editor->layers()[0];
    editor->setUpResizingStrokeBorder();
    editor->resizeDeleteButtonPressed();
    world.clock.advance(1);
    ASSERT_EQ(editor->layers().size(), 1u); // an empty one of the current kind
    ASSERT_NE(editor->layers()[0], record);
    // Undo also takes out the empty replacement, leaving the original record and a single view.
    editor->undo();
    ASSERT_EQ(editor->layers().size(), 1u);
    EXPECT_EQ(editor->layers()[0], record);
    EXPECT_EQ(s().layersView().subviews().size(), 1u);
}

TEST_F(UndoStepsTest, ShortcutsAndTheMenuShareOneManager) {
    ImageView& layer = harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    const Point start = layer.center();
    harness::drivePan(*editor, onScreen(), {{10, 0}});
    // The shortcuts and the editor state reach the same manager, so history made through either
    // one is walked by the other.
    UndoManager* shortcuts = editor->undoManager();
    ASSERT_EQ(shortcuts, editor->state().undoManager.get());
    // A direct undo on the manager skips the menu's extra work: the frame stays visible and
    // isUserTriggeringUndo stays false.
    shortcuts->undo(); // Ctrl+Z: the step only, without confirming the frame
    EXPECT_EQ(layer.center(), start);
    EXPECT_TRUE(editor->resizeFrame().isVisible());
    EXPECT_FALSE(editor->state().isUserTriggeringUndo);
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Redo));
    EXPECT_EQ(layer.center(), start.translated(10, 0));
    shortcuts->undo();
    shortcuts->redo(); // Ctrl+Shift+Z
    EXPECT_EQ(layer.center(), start.translated(10, 0));
}

TEST_F(UndoStepsTest, MenuUndoConfirmsTheFrameAndMarksTheProjectChanged) {
    harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    editor->state().didUserMakeChanges = false;
    // The menu's undo hides the resize frame and marks the project changed. Its redo leaves
    // didUserMakeChanges as it was.
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Undo));
    EXPECT_FALSE(editor->resizeFrame().isVisible());
    EXPECT_TRUE(editor->state().didUserMakeChanges);
    EXPECT_TRUE(editor->state().isUserTriggeringUndo);
    editor->state().didUserMakeChanges = false;
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Redo));
    EXPECT_FALSE(editor->state().didUserMakeChanges);
}

} // namespace
} // namespace plakio::editor
