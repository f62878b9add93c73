// The keyboard's edits of the picked layer: nudges by pixels, one place forward or back, a duplicate;
// each one undo step that redo brings back.
#include "editor_harness.h"

#include "editor/layer_clipboard.h"
#include "editor/undo_manager.h"
#include "storage/drawing_layer.h"

#include <gtest/gtest.h>

#include <limits>

namespace plakio::editor {
namespace {

using harness::EditorWorld;
using harness::RecordingDelegate;
using harness::setStack;

// Gathers each layer's layerID in the order of editor.layers(), so a whole stack order can be
// checked in one comparison; index 0 is the front, as the forward and back test shows when "Text1"
// reaches index 0 and further forward moves are refused.
std::vector<std::string> layerIDs(const ProjectEditor& editor) {
    std::vector<std::string> out;
    for (const auto& layer : editor.layers()) out.push_back(layer->layerID);
    return out;
}

// Members are built in the order they are declared: the delegate needs world.clock and the editor
// needs the delegate. Moving editor above delegate would open the project with a delegate that is
// not yet built. Each test gets a fresh world and editor.
class LayerCommandsTest : public ::testing::Test {
  protected:
    EditorWorld world; // a phone at scale 2: one point is two pixels
    // The delegate shares the world's clock, so advancing world.clock drives the editor's timing.
    RecordingDelegate delegate{world.clock, 1080, 1080};
    std::unique_ptr<ProjectEditor> editor = world.open(delegate);
    LayerCommands& commands() { return editor->layerCommands(); }
    // Dereferences the active image view without a check, so it is only called after setStack has
    // left a layer picked.
    View& picked() { return *editor->activeImageView(); }
    // Tests record this before acting and compare afterwards, so they count only the undo steps
    // their own commands add.
    size_t undoCount() { return editor->undoManager()->undoCount(); }
};

// Nudges take pixels and the view moves in points: at scale 2, nudge(1, 0) then nudge(0, -10)
// moves the center by (0.5, -5). The two nudges are two undo steps, and undo takes them off last
// first.
TEST_F(LayerCommandsTest, ANudgeMovesThePickedLayerByPixelsAsOneStep) {
    setStack(*editor, {"Brand", "Wallpaper"});
    const Point start = picked().center();
    const double k = editor->screenScale();
    const size_t steps = undoCount();
    ASSERT_TRUE(commands().nudge(1, 0));
    ASSERT_TRUE(commands().nudge(0, -10));
    EXPECT_EQ(picked().center(), (Point{start.x + 1 / k, start.y - 10 / k}));
    EXPECT_EQ(undoCount(), steps + 2);
    EXPECT_TRUE(editor->state().didUserMakeChanges);
    editor->undo();
    EXPECT_EQ(picked().center(), (Point{start.x + 1 / k, start.y}));
    editor->undo();
    EXPECT_EQ(picked().center(), start);
    // Redo brings back only the first nudge, because only one undo was taken back.
    editor->redo();
    EXPECT_EQ(picked().center(), (Point{start.x + 1 / k, start.y}));
}

// A text layer's label moves by the same offset as its image view: 10 pixels at scale 2 is 5
// points on each axis. Afterwards both centers match, and one undo returns both to start.
TEST_F(LayerCommandsTest, ANudgedLabelTakesItsLayerAlong) {
    setStack(*editor, {"Text", "Wallpaper"});
    const auto label = editor->layers()[0]->label.lock();
    const Point start = label->center();
    ASSERT_TRUE(commands().nudge(10, 10));
    const double d = 10 / editor->screenScale();
    EXPECT_EQ(label->center(), (Point{start.x + d, start.y + d}));
    EXPECT_EQ(picked().center(), label->center());
    editor->undo();
    EXPECT_EQ(label->center(), start);
    EXPECT_EQ(picked().center(), start);
}

// With its image set to null, the picked layer gets false from both commands, no undo step is
// added and no layer is added.
TEST_F(LayerCommandsTest, AnEmptyLayerHasNothingToNudgeOrDuplicate) {
    setStack(*editor, {"Brand"});
    static_cast<ImageView&>(picked()).setImage(nullptr);
    const size_t steps = undoCount();
    EXPECT_FALSE(commands().nudge(1, 0));
    EXPECT_FALSE(commands().duplicate());
    EXPECT_EQ(undoCount(), steps);
    EXPECT_EQ(editor->layers().size(), 1u);
}

// Layer IDs are the kind followed by its starting place in the stack. Going back swaps "Text1"
// with "Wallpaper2", and two forward moves bring it to the front. Refused moves add no step, so
// exactly three undos restore the first order.
TEST_F(LayerCommandsTest, ForwardAndBackMoveOnePlaceAndUndoPutsItBack) {
    setStack(*editor, {"Brand", "Text", "Wallpaper"});
    editor->state().activateLayerAt(1); // the text layer
    const auto before = layerIDs(*editor);
    ASSERT_TRUE(commands().moveOneStep(false));
    EXPECT_EQ(layerIDs(*editor), (std::vector<std::string>{"Brand0", "Wallpaper2", "Text1"}));
    EXPECT_FALSE(commands().moveOneStep(false)) << "already at the back";
    ASSERT_TRUE(commands().moveOneStep(true));
    ASSERT_TRUE(commands().moveOneStep(true));
    EXPECT_EQ(layerIDs(*editor), (std::vector<std::string>{"Text1", "Brand0", "Wallpaper2"}));
    EXPECT_FALSE(commands().moveOneStep(true)) << "already at the front";
    editor->undo();
    editor->undo();
    editor->undo();
    EXPECT_EQ(layerIDs(*editor), before);
    // A single redo replays only the first undone move, the step to the back.
    editor->redo();
    EXPECT_EQ(layerIDs(*editor), (std::vector<std::string>{"Brand0", "Wallpaper2", "Text1"}));
}

// The loop checks both an image layer and a text layer on the same editor; setStack rebuilds the
// stack each time, and the label count is read fresh in each pass. The copy goes in at index 1,
// which pushes its source to index 2.
TEST_F(LayerCommandsTest, ADuplicateStandsRightInFrontOfItsLayerAndUndoTakesItOut) {
    for (const std::string kind : {"Brand", "Text"}) {
        setStack(*editor, {"Wallpaper", kind, "Brand"});
        editor->state().activateLayerAt(1);
        const auto source = editor->layers()[1];
        const auto sourceView = source->imageView.lock();
        const size_t labels = editor->labels().size();
        ASSERT_TRUE(commands().duplicate()) << kind;
        ASSERT_EQ(editor->layers().size(), 4u) << kind;
        const auto copy = editor->layers()[1];
        EXPECT_EQ(editor->state().activeLayerIndex, 1u) << "the copy is picked";
        EXPECT_EQ(editor->layers()[2], source);
        EXPECT_EQ(copy->layerName, source->layerName);
        EXPECT_NE(copy->layerID, source->layerID);
        const auto view = copy->imageView.lock();
        // The copy is offset in pixels like a nudge, so the points are kDuplicateOffsetPixels
        // divided by the screen scale. Its size and image are the same as the source's.
        const double d = LayerCommands::kDuplicateOffsetPixels / editor->screenScale();
        EXPECT_EQ(view->center(), sourceView->center().translated(d, d)) << kind;
        EXPECT_EQ(view->bounds(), sourceView->bounds());
        EXPECT_EQ(view->image(), sourceView->image());
        // Drawn above its source (and the source's label) and below the layer in front.
        const auto& children = editor->state().layersView().subviews();
        // Gives a view's index among the layer container's subviews; a higher index is drawn
        // later, so it sits above.
        auto at = [&](const View* v) {
            return std::find_if(children.begin(), children.end(), [&](auto& c) { return c.get() == v; }) -
                   children.begin();
        };
        EXPECT_GT(at(view.get()), at(sourceView.get())) << kind;
        EXPECT_LT(at(view.get()), at(editor->layers()[0]->imageView.lock().get())) << kind;
        if (kind == "Text") {
            const auto label = copy->label.lock();
            ASSERT_TRUE(label);
            EXPECT_EQ(label->label().text, source->label.lock()->label().text);
            EXPECT_EQ(editor->labels().size(), labels + 1);
            EXPECT_GT(at(label.get()), at(source->label.lock().get()));
        }
        // Undo takes the copy's view out of the container, and redo puts the very same layer
        // object back at index 1.
        editor->undo();
        EXPECT_EQ(editor->layers().size(), 3u) << kind;
        EXPECT_EQ(editor->labels().size(), labels) << kind;
        EXPECT_EQ(view->superview(), nullptr) << kind;
        editor->redo();
        EXPECT_EQ(editor->layers().size(), 4u) << kind;
        EXPECT_EQ(editor->layers()[1], copy) << kind;
    }
}

// With screenScale 1, the snapshot's geometry counts as pixels. Placing it at scale k divides by
// k, so a width of 200 becomes 100 points at scale 2. The pasted layer is placed at index 0 and
// picked.
TEST_F(LayerCommandsTest, ASnapshotFromAnotherDensityKeepsItsPixels) {
    setStack(*editor, {"Brand"});
    auto snapshot = commands().snapshotOfPicked();
    ASSERT_TRUE(snapshot);
    // As if copied in a project shown at scale 1: its points are pixels there.
    snapshot->screenScale = 1;
    const Rect bounds = snapshot->geometry.bounds;
    ASSERT_TRUE(commands().place(*snapshot, {0, 0}));
    EXPECT_EQ(editor->state().activeLayerIndex, 0u);
    const double k = editor->screenScale();
    EXPECT_NEAR(picked().bounds().size.width, bounds.size.width / k, 1e-9);
    EXPECT_NEAR(picked().center().x, snapshot->geometry.center.x / k, 1e-9);
    editor->undo();
    EXPECT_EQ(editor->layers().size(), 1u);
}

// The snapshot goes through bytes with the shared codec and is placed in a second editor with a
// different canvas size. Both editors come from the same world, so center and bounds come back
// unchanged. Transparency, the label's text and its color survive; an image layer keeps its
// pixels.
TEST_F(LayerCommandsTest, ACopiedLayerComesBackWithItsStylingInAnotherProject) {
    for (const std::string kind : {"Brand", "Text"}) {
        setStack(*editor, {kind, "Wallpaper"});
        if (kind == "Text") {
            auto label = editor->layers()[0]->label.lock();
            label->label().textColor = Color::rgb(1, 0, 0, 1);
            label->label().strokeWidth = -3;
        }
        editor->layers()[0]->transparency = 40;
        const auto snapshot = commands().snapshotOfPicked();
        ASSERT_TRUE(snapshot) << kind;
        const auto bytes = encodeLayerSnapshot(*snapshot, world.codec);
        ASSERT_TRUE(bytes) << kind;

        RecordingDelegate otherDelegate{world.clock, 1200, 628};
        auto other = world.open(otherDelegate);
        std::string error;
        const auto back = decodeLayerSnapshot(*bytes, world.codec, &error);
        ASSERT_TRUE(back) << kind << ": " << error;
        ASSERT_TRUE(other->layerCommands().place(*back, {0, 0})) << kind;
        const auto pasted = other->layers()[0];
        EXPECT_EQ(pasted->layerName, kind);
        EXPECT_EQ(pasted->transparency, 40);
        const auto view = pasted->imageView.lock();
        EXPECT_EQ(view->center(), snapshot->geometry.center) << kind;
        EXPECT_EQ(view->bounds(), snapshot->geometry.bounds) << kind;
        if (kind == "Text") {
            const auto label = pasted->label.lock();
            ASSERT_TRUE(label);
            EXPECT_EQ(label->label().text, "Text0");
            EXPECT_EQ(stringFromColor(label->label().textColor), "#FF0000");
        } else {
            ASSERT_TRUE(view->image());
            EXPECT_EQ(view->image()->pixels, snapshot->image->pixels);
        }
        // The paste is a single undo step, so one undo takes it off the front.
        other->undo();
        EXPECT_NE(other->layers()[0], pasted) << "the paste is one undo step";
    }
}

// Every damaged input must be refused with a non-empty error, while the undamaged bytes still
// decode even when no error string is passed.
TEST_F(LayerCommandsTest, ClipboardDataThatIsNoLayerOfOursIsRefused) {
    setStack(*editor, {"Brand"});
    const Bytes good = *encodeLayerSnapshot(*commands().snapshotOfPicked(), world.codec);
    // Each case works on its own copy of the good bytes, so one mutation never leaks into another
    // case.
    auto changed = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    LayerSnapshot wild = *commands().snapshotOfPicked();
    wild.geometry.center.x = 1e300;
    LayerSnapshot scaled = *commands().snapshotOfPicked();
    scaled.screenScale = 1000;
    struct Case {
        const char* what;
        Bytes data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"another magic", changed([](Bytes& b) { b[0] = 'X'; })},
        {"another version", changed([](Bytes& b) { b[8] = 9; })},
        {"cut short", Bytes(good.begin(), good.end() - 5)},
        {"trailing bytes", changed([](Bytes& b) { b.push_back(0); })},
        {"a part longer than the data", changed([](Bytes& b) { b[9] = 0xFF; b[12] = 0x7F; })},
        {"a picture that is no picture", changed([&](Bytes& b) {
             // The picture is the last part: its first bytes are the codec's signature.
             const std::size_t png = world.codec.encodePng(*commands().snapshotOfPicked()->image)->size();
             // XOR with 0xFF changes the byte whatever its value was. The picture part is found by
             // measuring back from the end by the size of a fresh encoding of the same image.
             b[b.size() - png] ^= 0xFF;
         })},
        {"geometry out of range", *encodeLayerSnapshot(wild, world.codec)},
        {"a screen scale out of range", *encodeLayerSnapshot(scaled, world.codec)},
    };
    // An error string is made for each case, so an error left over from one case cannot satisfy
    // the next.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeLayerSnapshot(c.data, world.codec, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_TRUE(decodeLayerSnapshot(good, world.codec, nullptr));
}

} // namespace
} // namespace plakio::editor
