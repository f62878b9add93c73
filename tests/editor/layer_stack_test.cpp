// The layer stack: where new layers go, how the active layer moves past its neighbours (and their
// labels), and the empty layer that replaces the last one removed.
#include "editor_harness.h"

#include "platform/uuid.h"
#include "storage/drawing_layer.h"

#include <gtest/gtest.h>

#include <map>

namespace plakio::editor {
namespace {

using harness::EditorWorld;
using harness::RecordingDelegate;
using harness::setStack;

// The layer container's children, back to front, by the identifier of the layer each shows ("+label"
// for a label).
std::vector<std::string> childOrder(ProjectEditor& editor) {
    // Maps each view still alive to a readable name so the container's children can be compared as
    // strings. A layer whose image view has expired gets no entry.
    std::map<const View*, std::string> names;
    for (const auto& layer : editor.layers())
        if (auto view = layer->imageView.lock()) names[view.get()] = layer->layerID;
    // Labels are named by the text they show. With the stacks built here that text matches the
    // Text layer's identifier, as expectations such as "Text1+label" show.
    for (const auto& label : editor.labels())
        names[label.get()] = label->label().text + "+label";
    std::vector<std::string> out;
    // Subviews run back to front. A child with no name becomes "?", so a stray or orphaned view
    // makes the comparison fail instead of being skipped.
    for (const auto& child : editor.state().layersView().subviews())
        out.push_back(names.count(child.get()) ? names[child.get()] : "?");
    return out;
}

// Identifiers in the editor's own order, where index 0 is the front layer, the same order the
// cases write as "front to back".
std::vector<std::string> layerIDs(const ProjectEditor& editor) {
    std::vector<std::string> out;
    for (const auto& layer : editor.layers())
        out.push_back(layer->layerID);
    return out;
}

// Each test gets its own world, delegate and editor. Members are built in declaration order, so
// the world exists before the delegate takes its clock, and the editor is opened only after the
// delegate it is given.
class LayerStackTest : public ::testing::Test {
  protected:
    EditorWorld world;
    RecordingDelegate delegate{world.clock, 1080, 1080};
    std::unique_ptr<ProjectEditor> editor = world.open(delegate);
};

// One placement scenario. setStack names each layer by its kind and position, for example "Brand0"
// and "Wallpaper1", and the expected lists use those names.
struct PlacementCase {
    const char* name;
    std::vector<std::string> before; // front to back
    std::vector<std::string> tabs;   // one new layer per tab, in order
    std::vector<std::string> after;  // identifiers front to back; "new<k>" is the k-th new layer
};

class WallpaperPlacementTest : public LayerStackTest, public ::testing::WithParamInterface<PlacementCase> {};

// Each new layer is renamed right after it is added, so the case can say where each one went.
// Renaming the active layer only works because adding a layer makes it active, which the last
// checks confirm.
TEST_P(WallpaperPlacementTest, NewLayerLandsWhereItsKindBelongs) {
    const PlacementCase& c = GetParam();
    setStack(*editor, c.before);
    for (size_t k = 0; k < c.tabs.size(); ++k) {
        editor->state().activeTabName = c.tabs[k];
        editor->addNewLayer();
        editor->activeLayer()->layerID = "new" + std::to_string(k + 1);
    }
    EXPECT_EQ(layerIDs(*editor), c.after);
    // With no labels, the layer at index i has its image view at child position count - 1 - i.
    std::vector<std::string> backToFront = c.after;
    // childOrder reads back to front, so the front-to-back list is reversed. For example,
    // {"new3","new2","new1","Wallpaper0"} becomes {"Wallpaper0","new1","new2","new3"}.
    std::reverse(backToFront.begin(), backToFront.end());
    EXPECT_EQ(childOrder(*editor), backToFront);
    // The new layer is active and framed.
    EXPECT_EQ(editor->activeLayer()->layerID, "new" + std::to_string(c.tabs.size()));
    EXPECT_TRUE(editor->resizeFrame().isVisible());
}

// The cases encode a placement rule for new layers. Layers from tabs other than Wallpaper go to
// index 0. A new Wallpaper goes just in front of the front-most existing wallpaper, or to the back
// if there is none. In "FrontMostWallpaperDecides" the stack Brand, Wallpaper, Brand, Wallpaper
// has its front-most wallpaper at index 1. new1 is inserted there and pushes Wallpaper1 to index
// 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, WallpaperPlacementTest,
    ::testing::Values(
        PlacementCase{"BrandsStackInFront",
                      {"Wallpaper"},
                      {"Brand", "Brand", "Brand"},
                      {"new3", "new2", "new1", "Wallpaper0"}},
        PlacementCase{"WallpaperGoesBehindOtherContentAndInFrontOfOldWallpaper",
                      {"Brand", "Wallpaper", "Extra"},
                      {"Wallpaper"},
                      {"Brand0", "new1", "Wallpaper1", "Extra2"}},
        PlacementCase{
            "FirstWallpaperGoesToTheBack", {"Brand", "Brand"}, {"Wallpaper"}, {"Brand0", "Brand1", "new1"}},
        PlacementCase{"FirstWallpaperOfAnEmptyProject", {}, {"Wallpaper"}, {"new1"}},
        PlacementCase{"FrontMostWallpaperDecides",
                      {"Brand", "Wallpaper", "Brand", "Wallpaper"},
                      {"Wallpaper"},
                      {"Brand0", "new1", "Wallpaper1", "Brand2", "Wallpaper3"}},
        PlacementCase{"WallpaperAtTheFrontStaysThere",
                      {"Wallpaper", "Brand"},
                      {"Wallpaper"},
                      {"new1", "Wallpaper0", "Brand1"}},
        PlacementCase{
            "TextAndExtraTabsAddInFront", {"Wallpaper"}, {"Text", "Save"}, {"new2", "new1", "Wallpaper0"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LayerStackTest, AWallpaperAfterAllWallpapersWereRemovedStaysInFront) {
    setStack(*editor, {"Brand", "Wallpaper"});
    editor->state().activeTabName = kTabWallpaper;
    editor->addNewLayer(); // finds a wallpaper: remembered for the rest of the editor's life
    // Trace: after the add the stack is Brand0, new wallpaper, Wallpaper1. Removing index 1 twice
    // drops the new wallpaper and then Wallpaper1, leaving Brand0 alone. The next wallpaper then
    // goes in front, not to the back as in "FirstWallpaperGoesToTheBack".
    editor->state().activeLayerIndex = 1;
    editor->removeActiveLayer();
    editor->state().activeLayerIndex = 1;
    editor->removeActiveLayer();
    ASSERT_EQ(harness::layerNames(*editor), (std::vector<std::string>{"Brand"}));
    editor->addNewLayer();
    EXPECT_EQ(harness::layerNames(*editor), (std::vector<std::string>{"Wallpaper", "Brand"}));
}

// One Layer Front/Back scenario. Layer lists read front to back and container children read back
// to front.
struct MoveCase {
    const char* name;
    std::vector<std::string> stack; // front to back
    // Index into the stack of the layer made active before the move.
    size_t active;
    bool editLabel; // the active layer's label is being edited
    bool front;     // "Layer Front", else "Layer Back"
    std::vector<std::string> layersAfter;
    std::vector<std::string> childrenAfter; // back to front
    // The active index expected after the move. It follows the moved layer when the active layer
    // is the one that moves.
    size_t activeAfter;
};

class LayerMoveTest : public LayerStackTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(LayerMoveTest, MovesPastNeighboursAndTheirLabels) {
    const MoveCase& c = GetParam();
    setStack(*editor, c.stack);
    EditorState& s = editor->state();
    s.activeLayerIndex = c.active;
    if (c.editLabel) {
        // A text layer's image view and its label share a centre, so the label to edit is found by
        // comparing centres.
        ImageView* active = editor->activeImageView();
        for (const auto& label : editor->labels())
            if (label->center() == active->center()) s.currentlyEditingLabel = label;
        // Without a match the editLabel cases would silently run the non-editing path, so the test
        // stops here.
        ASSERT_NE(s.currentlyEditingLabel, nullptr);
    }
    if (c.front)
        editor->sendLayerFront();
    else
        editor->sendLayerBack();
    EXPECT_EQ(layerIDs(*editor), c.layersAfter);
    EXPECT_EQ(childOrder(*editor), c.childrenAfter);
    EXPECT_EQ(s.activeLayerIndex, c.activeAfter);
}

// Stack front to back: Brand0, Text1 (with its label), Brand2; children back to front: Brand2, Text1,
// Text1+label, Brand0.
INSTANTIATE_TEST_SUITE_P(Cases, LayerMoveTest,
                         ::testing::Values(MoveCase{"BackPastTextGoesBehindItsLabelToo",
                                                    {"Brand", "Text", "Brand"},
                                                    0,
                                                    false,
                                                    false,
                                                    {"Text1", "Brand0", "Brand2"},
                                                    {"Brand2", "Brand0", "Text1", "Text1+label"},
                                                    1},
                                           MoveCase{"FrontPastTextGoesInFrontOfItsLabelToo",
                                                    {"Brand", "Text", "Brand"},
                                                    2,
                                                    false,
                                                    true,
                                                    {"Brand0", "Brand2", "Text1"},
                                                    {"Text1", "Text1+label", "Brand2", "Brand0"},
                                                    1},
                                           MoveCase{"FrontAtTheFrontDoesNothing",
                                                    {"Brand", "Text", "Brand"},
                                                    0,
                                                    false,
                                                    true,
                                                    {"Brand0", "Text1", "Brand2"},
                                                    {"Brand2", "Text1", "Text1+label", "Brand0"},
                                                    0},
                                           MoveCase{"BackAtTheBackDoesNothing",
                                                    {"Brand", "Text", "Brand"},
                                                    2,
                                                    false,
                                                    false,
                                                    {"Brand0", "Text1", "Brand2"},
                                                    {"Brand2", "Text1", "Text1+label", "Brand0"},
                                                    2},
                                           MoveCase{"EditedTextBackTakesItsLabelAlong",
                                                    {"Brand", "Text", "Brand"},
                                                    1,
                                                    true,
                                                    false,
                                                    {"Brand0", "Brand2", "Text1"},
                                                    {"Text1", "Text1+label", "Brand2", "Brand0"},
                                                    2},
                                           MoveCase{"EditedTextFrontTakesItsLabelAlong",
                                                    {"Brand", "Text", "Brand"},
                                                    1,
                                                    true,
                                                    true,
                                                    {"Text1", "Brand0", "Brand2"},
                                                    {"Brand2", "Brand0", "Text1", "Text1+label"},
                                                    0},
                                           MoveCase{"PlainNeighboursOneStep",
                                                    {"Brand", "Wallpaper"},
                                                    1,
                                                    false,
                                                    true,
                                                    {"Wallpaper1", "Brand0"},
                                                    {"Brand0", "Wallpaper1"},
                                                    0}),
                         [](const auto& p) { return std::string(p.param.name); });

// Index 2 is one past the last of two layers and changes nothing.
TEST_F(LayerStackTest, SendLayerBackOnIndexIgnoresAnIndexPastTheEnd) {
    setStack(*editor, {"Brand", "Wallpaper"});
    editor->sendLayerBackOnIndex(2);
    EXPECT_EQ(layerIDs(*editor), (std::vector<std::string>{"Brand0", "Wallpaper1"}));
    // Index 1 exchanges the two records, and activeLayerIndex then reads 1.
    editor->sendLayerBackOnIndex(1);
    EXPECT_EQ(layerIDs(*editor), (std::vector<std::string>{"Wallpaper1", "Brand0"}));
    EXPECT_EQ(editor->state().activeLayerIndex, 1u);
}

// placeContent adds a Brand layer in front of the project's initial empty layer, so there are two.
// The first removal leaves the active index on the remaining layer, and the second empties the
// stack.
TEST_F(LayerStackTest, RemovingTheLastLayerRefillsWithAnEmptyLayerHalfASecondLater) {
    EditorState& s = editor->state();
    harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    ASSERT_EQ(editor->layers().size(), 2u);
    s.activeTabName = kTabBrand;
    editor->removeActiveLayer();
    editor->removeActiveLayer();
    EXPECT_TRUE(editor->layers().empty());
    // Emptying the stack counts as a user change until the refill below.
    EXPECT_TRUE(s.didUserMakeChanges);

    // The clock steps to 0.49 s and then 0.51 s, bracketing the half-second delay, so a refill
    // that comes too early or too late fails here.
    world.clock.advance(0.49);
    EXPECT_TRUE(editor->layers().empty());
    world.clock.advance(0.02);
    ASSERT_EQ(editor->layers().size(), 1u);
    // The refilled layer is a Brand layer, matching the tab made active before the removals. It
    // has no image.
    EXPECT_EQ(editor->layers()[0]->layerName, storage::kLayerBrand);
    EXPECT_EQ(editor->activeImageView()->image(), nullptr);
    // The refill clears the change flag and hides the resize frame. The container then holds
    // exactly the one new view.
    EXPECT_FALSE(s.didUserMakeChanges);
    EXPECT_FALSE(editor->resizeFrame().isVisible());
    EXPECT_EQ(s.layersView().subviews().size(), 1u);
}

TEST_F(LayerStackTest, RemovalKeepsRemainingLayersAndRetagsThem) {
    setStack(*editor, {"Brand", "Extra", "Wallpaper"});
    editor->updateLayerTapGestures();
    editor->state().activeLayerIndex = 1;
    editor->removeActiveLayer();
    // Removing Extra1 from the middle keeps the other records as they were and moves the active
    // index to 0.
    EXPECT_EQ(layerIDs(*editor), (std::vector<std::string>{"Brand0", "Wallpaper2"}));
    EXPECT_EQ(editor->state().activeLayerIndex, 0u);
    // Tags track rows. Wallpaper2 moved from row 2 to row 1, so its view's tag must be 1, not 2.
    EXPECT_EQ(editor->layers()[1]->imageView.lock()->tag(), 1);
    // A full second is well past the refill delay, showing that the refill only happens once no
    // layer is left.
    world.clock.advance(1.0);
    EXPECT_EQ(editor->layers().size(), 2u); // nothing refilled
}

TEST_F(LayerStackTest, RemovingATextLayerTakesItsLabelWithItWhetherOrNotItWasEdited) {
    // Left behind, the words would stay on the canvas and in exports with no layer to select them by,
    // and vanish at the next save.
    for (const bool edited : {true, false}) {
        // The stack is rebuilt on each pass, so the second pass does not depend on what the first
        // one removed.
        setStack(*editor, {"Text", "Brand"});
        EditorState& s = editor->state();
        // The label is held here so it stays alive after the editor lets go of it, which lets its
        // superview be checked afterwards.
        const auto label = editor->labels()[0];
        if (edited) s.currentlyEditingLabel = label;
        // The Text layer at the front is the active one here, as the remaining "Brand1" shows.
        editor->removeActiveLayer();
        EXPECT_EQ(s.currentlyEditingLabel, nullptr) << edited;
        EXPECT_TRUE(editor->labels().empty()) << edited;
        EXPECT_EQ(label->superview(), nullptr) << edited;
        EXPECT_EQ(childOrder(*editor), (std::vector<std::string>{"Brand1"})) << edited;
    }
}

// A freshly opened project has exactly one visible, fully opaque Extra layer with a UUID
// identifier. Its view fills the layer container, and the Wallpaper tab is active.
TEST_F(LayerStackTest, NewProjectStartsWithOneEmptyExtraLayer) {
    ASSERT_EQ(editor->layers().size(), 1u);
    const auto& layer = *editor->layers()[0];
    EXPECT_EQ(layer.layerName, storage::kLayerExtra);
    EXPECT_TRUE(layer.visible);
    EXPECT_EQ(layer.transparency, 0);
    EXPECT_TRUE(looksLikeUuidString(layer.layerID));
    auto view = layer.imageView.lock();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->frame(), editor->state().layersView().bounds());
    EXPECT_EQ(editor->state().activeTabName, kTabWallpaper);
}

} // namespace
} // namespace plakio::editor
