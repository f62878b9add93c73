// The layers panel's rules on a list of its own (reports, the active layer through deletions and moves,
// edit mode, "RefreshTable"), then the panel opened from a real editor: what each report does to the
// canvas (text layers with their labels, hidden layers, the view order), a new layer saved like any other,
// undo next to the panel's changes, and the previews drawn from the live layers.
#include "editor_harness.h"

#include "editor/layer_previews.h"
#include "app/settings_keys.h"
#include "editor/layers_panel.h"
#include "editor/layers_panel_layout.h"
#include "platform/uuid.h"
#include "storage/drawing_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace plakio::editor {
namespace {

using harness::EditorWorld;
using harness::RecordingDelegate;
using harness::setStack;
using storage::LayerRef;

// --- The panel on a list of its own
// -------------------------------------------------------------------------

// Notes every report with the record's identifier and, to show that the list had already changed, the
// list's identifiers at that moment.
class RecordingPanelDelegate final : public LayersPanelDelegate {
  public:
    // Keeps a reference to the list, not a copy, so each report records the list as it stands at
    // that moment. The list must outlive this delegate.
    explicit RecordingPanelDelegate(const std::vector<LayerRef>& list) : list_(list) {}

    void didRenameLayer(LayersPanel&, const LayerRef& l) override { note("rename", l); }
    void didDeleteLayer(LayersPanel&, const LayerRef& l) override { note("delete", l); }
    void didMoveLayer(LayersPanel&, const LayerRef& l, std::size_t to) override {
        note("move>" + std::to_string(to), l);
    }
    void didAddLayer(LayersPanel&, const LayerRef& l) override {
        // Gives the new record a known identifier before noting it, so the test can name a record
        // whose identifier the panel left unset.
        l->layerID = "NEW";
        note("add", l);
    }
    void didActivateLayer(LayersPanel&, const LayerRef& l) override { note("activate", l); }
    void didChangeLayerVisibility(LayersPanel&, const LayerRef& l) override {
        // Reads the flag at report time, so "hide"/"show" shows that the record had already
        // changed when the report came.
        note(l->visible ? "show" : "hide", l);
    }
    void didChangeLayerTransparency(LayersPanel&, const LayerRef& l) override {
        note("transparency", l);
    }

    std::vector<std::string> reports;
    std::vector<std::vector<std::string>> listAtReport;

  private:
    // Each report pairs with a snapshot of the list's identifiers taken at the same moment, so the
    // two vectors share indices.
    void note(const std::string& what, const LayerRef& layer) {
        reports.push_back(what + " " + layer->layerID);
        std::vector<std::string> ids;
        for (const auto& l : list_)
            ids.push_back(l->layerID);
        listAtReport.push_back(ids);
    }
    const std::vector<LayerRef>& list_;
};

// Every record is a Brand layer, so each row's name reads "Brand" whatever its identifier.
std::vector<LayerRef> recordsNamed(const std::vector<std::string>& ids) {
    std::vector<LayerRef> out;
    for (const auto& id : ids) {
        auto layer = std::make_shared<storage::KVDrawingLayer>();
        layer->layerID = id;
        layer->layerName = storage::kLayerBrand;
        out.push_back(layer);
    }
    return out;
}

std::vector<std::string> idsOf(const std::vector<LayerRef>& list) {
    std::vector<std::string> out;
    for (const auto& l : list)
        out.push_back(l->layerID);
    return out;
}

class PanelRules : public ::testing::Test {
  protected:
    // Opens the panel on `ids` with row `active` active, as the editor opens it.
    void open(const std::vector<std::string>& ids, std::size_t active) {
        // The delegate is set last, so nothing the setup calls could report reaches it. Opening is
        // expected to report nothing.
        layers = recordsNamed(ids);
        panel.setLayers(layers);
        panel.setActiveLayerIndex(active);
        panel.setDelegate(&delegate);
    }
    // Finds a record by identifier, or nullptr if no listed record has it.
    LayerRef record(const std::string& id) const {
        for (const auto& l : layers)
            if (l->layerID == id) return l;
        return nullptr;
    }

    // Declaration order matters: the clock is built before the panel that takes it, and layers
    // before the delegate that holds a reference to it.
    testing::ManualClock clock;
    std::vector<LayerRef> layers;
    LayersPanel panel{clock};
    RecordingPanelDelegate delegate{layers};
};

TEST_F(PanelRules, OpeningShowsTheListInOrderWithTheActiveMarkAndReportsNothing) {
    open({"A", "B", "C"}, 1);
    const auto rows = panel.rows();
    ASSERT_EQ(rows.size(), 3u);
    // Rows hold the very records of the list, compared as pointers, not copies.
    EXPECT_EQ(rows[0].layer, layers[0]);
    EXPECT_EQ(rows[2].layer, layers[2]);
    EXPECT_EQ(rows[1].name, "Brand");
    EXPECT_TRUE(rows[1].active);
    EXPECT_FALSE(rows[0].active || rows[2].active);
    EXPECT_EQ(rows[0].eyeImageName, "eyeVisable");
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_EQ(panel.editButtonTitle(), "Edit");
}

TEST_F(PanelRules, ATapActivatesTheRowsLayerAndReportsItEveryTime) {
    open({"A", "B", "C"}, 0);
    // A repeated tap on the active row reports again. A row past the end is ignored without a
    // report.
    panel.didSelectRow(2);
    panel.didSelectRow(2);
    panel.didSelectRow(7); // no such row
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"activate C", "activate C"}));
    EXPECT_EQ(panel.activeLayerIndex(), 2u);
}

TEST_F(PanelRules, TheEyeTurnsTheRecordItWasPressedForEvenAfterTheRowsMoved) {
    open({"A", "B", "C"}, 0);
    const LayerRef b = record("B");
    panel.editTapped();
    // Visibility is addressed by record, not by row. After B moves to row 2, pressing its eye must
    // still change B and not C, which now shows in row 1.
    panel.moveRow(b, 2); // B's row is now 2; row 1 shows C
    delegate.reports.clear();
    panel.changeVisibility(b);
    EXPECT_FALSE(b->visible);
    EXPECT_TRUE(record("C")->visible);
    EXPECT_EQ(panel.rows()[2].eyeImageName, "eyeHidden");
    panel.changeVisibility(b);
    EXPECT_TRUE(b->visible);
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"hide B", "show B"}));
    // A record no longer listed is left alone.
    auto gone = recordsNamed({"X"})[0];
    // A record that is not in the list is neither changed nor reported.
    panel.changeVisibility(gone);
    EXPECT_TRUE(gone->visible);
    EXPECT_EQ(delegate.reports.size(), 2u);
}

TEST_F(PanelRules, AddPutsAnEmptyRecordInFrontReportsItThenItsActivation) {
    open({"A", "B"}, 1);
    // The add puts a new record at index 0, reports it, and then reports its activation, moving
    // the active index from 1 to 0.
    panel.addTapped();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(idsOf(layers), (std::vector<std::string>{"NEW", "A", "B"}));
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"add NEW", "activate NEW"}));
    // The record reached the editor empty and already listed.
    EXPECT_EQ(delegate.listAtReport[0], (std::vector<std::string>{"NEW", "A", "B"}));
    EXPECT_EQ(panel.activeLayerIndex(), 0u);
    // Not while editing.
    panel.editTapped();
    panel.addTapped();
    EXPECT_EQ(layers.size(), 3u);
    EXPECT_FALSE(panel.isAddEnabled());
}

struct DeleteCase {
    const char* name;
    std::size_t active;
    std::string deleted;
    std::vector<std::string> reports;
    std::string activeAfter;
};

class PanelDeletes : public PanelRules, public ::testing::WithParamInterface<DeleteCase> {};

// Rows A to E. The delete happens in edit mode, because outside it a delete is ignored.
TEST_P(PanelDeletes, TheActiveLayerStaysTheSameRecordOrGivesWayAndEveryChangeIsReported) {
    const DeleteCase& c = GetParam();
    open({"A", "B", "C", "D", "E"}, c.active);
    panel.editTapped();
    panel.commitDelete(record(c.deleted));
    EXPECT_EQ(delegate.reports, c.reports);
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(panel.activeLayer()->layerID, c.activeAfter);
    EXPECT_TRUE(panel.rows()[panel.activeLayerIndex()].active);
    // The deletion was reported on the changed list.
    EXPECT_EQ(delegate.listAtReport[0].size(), 4u);
}

// When the deleted row was the active last row, no row follows it, so the row above becomes
// active: E goes and D, now last, takes over.
INSTANTIATE_TEST_SUITE_P(Cases, PanelDeletes,
                         ::testing::Values(
                             // The active record moves up a row: the editor hears where it is now.
                             DeleteCase{"AboveTheActiveRow", 3, "A", {"delete A", "activate D"}, "D"},
                             // Nothing changes for the active layer.
                             DeleteCase{"BelowTheActiveRow", 1, "D", {"delete D"}, "B"},
                             // The next layer takes its place, and the editor hears of it.
                             DeleteCase{"TheActiveRow", 2, "C", {"delete C", "activate D"}, "D"},
                             DeleteCase{"TheActiveLastRow", 4, "E", {"delete E", "activate D"}, "D"},
                             DeleteCase{"TheActiveFirstRow", 0, "A", {"delete A", "activate B"}, "B"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PanelRules, DeletingDownToOneLayerLeavesEditModeAndOneLayerCannotBeEdited) {
    open({"A", "B"}, 0);
    panel.editTapped();
    ASSERT_TRUE(panel.isEditing());
    // Edit mode shows "Done", hides the row controls and raises the shield.
    EXPECT_EQ(panel.editButtonTitle(), "Done");
    EXPECT_FALSE(panel.rowControlsShown());
    EXPECT_TRUE(panel.shieldShown());
    panel.commitDelete(record("B"));
    // Going down to one layer ends edit mode by itself and restores the row controls and Add.
    EXPECT_FALSE(panel.isEditing());
    EXPECT_EQ(panel.editButtonTitle(), "Edit");
    EXPECT_TRUE(panel.rowControlsShown());
    EXPECT_TRUE(panel.isAddEnabled());
    // With one layer "Edit" does nothing and the row offers no delete.
    panel.editTapped();
    EXPECT_FALSE(panel.isEditing());
    EXPECT_FALSE(panel.canEditRows());
    panel.commitDelete(record("A"));
    EXPECT_EQ(layers.size(), 1u);
}

TEST_F(PanelRules, RowsAreDeletedAndMovedOnlyInEditMode) {
    open({"A", "B", "C"}, 0);
    // Outside edit mode, delete, move and keyboard delete are all ignored and report nothing.
    panel.commitDelete(record("B"));
    panel.moveRow(record("A"), 2);
    panel.deleteSelectedRow();
    EXPECT_EQ(idsOf(layers), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(delegate.reports.empty());
    // Delete on a keyboard takes the selected row, which is the active one.
    panel.editTapped();
    panel.didSelectRow(1);
    panel.deleteSelectedRow();
    EXPECT_EQ(idsOf(layers), (std::vector<std::string>{"A", "C"}));
    // Deleting the active row B reports the deletion and then the activation of C, which took row
    // 1.
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"activate B", "delete B", "activate C"}));
}

struct MoveCase {
    const char* name;
    std::size_t active;
    std::string moved;
    std::size_t to;
    std::vector<std::string> after;
    std::vector<std::string> reports;
};

class PanelMoves : public PanelRules, public ::testing::WithParamInterface<MoveCase> {};

// The active record is captured as a pointer, so the check is on identity, whichever row it ends
// in.
TEST_P(PanelMoves, TheActiveRecordStaysActiveWhereverItsRowGoes) {
    const MoveCase& c = GetParam();
    open({"A", "B", "C", "D"}, c.active);
    const LayerRef active = layers[c.active];
    panel.editTapped();
    panel.moveRow(record(c.moved), c.to);
    EXPECT_EQ(idsOf(layers), c.after);
    EXPECT_EQ(delegate.reports, c.reports);
    EXPECT_EQ(panel.activeLayer(), active);
}

// A report of activation follows a move only when the active record's row changes. Moving D to the
// front pushes active B from row 1 to 2, while moving B behind active A leaves A on row 0. A
// target of 9 is clamped to the last row, 3, and reported as "move>3".
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelMoves,
    ::testing::Values(
        MoveCase{"TheActiveRowDown", 1, "B", 3, {"A", "C", "D", "B"}, {"move>3 B", "activate B"}},
        MoveCase{"AnotherRowPastTheActiveOne", 1, "D", 0, {"D", "A", "B", "C"}, {"move>0 D", "activate B"}},
        MoveCase{"AnotherRowBehindTheActiveOne", 0, "B", 3, {"A", "C", "D", "B"}, {"move>3 B"}},
        MoveCase{"PastTheEndGoesToTheLastRow", 3, "A", 9, {"B", "C", "D", "A"}, {"move>3 A", "activate D"}},
        MoveCase{"ToItsOwnRowDoesNothing", 2, "C", 2, {"A", "B", "C", "D"}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PanelRules, RefreshTableRedrawsTheRowsATenthOfASecondLaterOnce) {
    open({"A", "B"}, 0);
    const auto content = panel.contentRevision();
    // Two requests coalesce into one redraw, 0.1 s after the request. At 0.09 s nothing has
    // happened, at 0.11 s there is one bump, and a second later there is still only one.
    panel.refreshTable();
    panel.refreshTable();
    clock.advance(0.09);
    EXPECT_EQ(panel.contentRevision(), content);
    clock.advance(0.02);
    EXPECT_EQ(panel.contentRevision(), content + 1);
    clock.advance(1);
    EXPECT_EQ(panel.contentRevision(), content + 1);
}

TEST_F(PanelRules, ClosingByTheButtonEscapeOrATapBesideItButNotThroughTheShield) {
    open({"A", "B"}, 0);
    int closed = 0;
    panel.onClose = [&] { ++closed; };
    panel.editTapped();
    // In edit mode the shield catches the outside tap. Escape first leaves edit mode; after that
    // escape, an outside tap and Done each close, three in all.
    panel.tapOutside();
    EXPECT_EQ(closed, 0);
    panel.escapePressed(); // leaves edit mode first
    EXPECT_FALSE(panel.isEditing());
    EXPECT_EQ(closed, 0);
    panel.escapePressed();
    panel.tapOutside();
    panel.doneTapped();
    EXPECT_EQ(closed, 3);
}

TEST(LayersPanelLayout, ADragLandsOnTheRowUnderTheDraggedRowsMiddle) {
    struct Case {
        std::size_t from;
        double offset;
        std::size_t to;
    };
    // Read with rows 100 high and four rows. The dragged row's middle starts at from×100 + 50 and
    // moves by offset. For example, 0 + 50 + 51 = 101 falls in row 1, and 350 − 120 = 230 falls in
    // row 2. Offsets beyond either end clamp to rows 0 and 3.
    for (const Case c : {Case{0, 0, 0}, Case{0, 49, 0}, Case{0, 51, 1}, Case{0, 240, 2}, Case{3, -120, 2},
                         Case{3, -1000, 0}, Case{1, 1e9, 3}})
        EXPECT_EQ(dropRowForDrag(c.from, c.offset, 100, 4), c.to) << c.from << " " << c.offset;
    // A NaN offset leaves the row where it was, and with no rows the answer is 0.
    EXPECT_EQ(dropRowForDrag(2, std::nan(""), 100, 4), 2u);
    EXPECT_EQ(dropRowForDrag(0, 10, 100, 0), 0u);
}

TEST(LayersPanelLayout, TheSheetFitsEveryScreenAtTheRightEdgeBelowTheTitleBar) {
    for (const DeviceInfo& device : {EditorWorld::phone(), EditorWorld::tablet()}) {
        for (const Size screen : {Size{320, 480}, Size{375, 667}, Size{768, 1024}, Size{1920, 1080}}) {
            // The sheet starts 64 points down, below the title bar, and runs to the bottom. Its
            // right edge is the screen's right edge, with some editor left visible on the left.
            const Rect frame = layersPanelFrame(device, screen, 64);
            EXPECT_EQ(frame.origin.y, 64);
            EXPECT_DOUBLE_EQ(frame.origin.x + frame.size.width, screen.width);
            EXPECT_GT(frame.origin.x, 0) << "some of the editor stays in sight";
            EXPECT_EQ(frame.size.height, screen.height - 64);
            const LayersPanelMetrics m = layersPanelMetrics(device, screen);
            // A row's preview and eye, plus 60 points, fit within the sheet's width on every
            // listed screen size.
            EXPECT_LE(m.previewSize.width + m.eyeSize.width + 60, frame.size.width);
        }
    }
}

// --- The panel opened from the editor ----------------------------------------------------------------------

// The layer container's children, back to front, by layer identifier ("+label" for a label).
std::vector<std::string> childOrder(ProjectEditor& editor) {
    std::map<const View*, std::string> names;
    for (const auto& layer : editor.layers()) {
        if (auto view = layer->imageView.lock()) names[view.get()] = layer->layerID;
        if (auto label = layer->label.lock()) names[label.get()] = layer->layerID + "+label";
    }
    std::vector<std::string> out;
    for (const auto& child : editor.state().layersView().subviews())
        out.push_back(names.count(child.get()) ? names[child.get()] : "?");
    return out;
}

std::vector<std::string> layerIDs(const ProjectEditor& editor) {
    std::vector<std::string> out;
    for (const auto& layer : editor.layers())
        out.push_back(layer->layerID);
    return out;
}

class PanelInTheEditor : public ::testing::Test {
  protected:
    // Opening goes through the editor. The panel it returns is the editor's own, and closing
    // clears it.
    LayersPanel& openPanel() {
        editor->openLayersPanel();
        EXPECT_NE(editor->layersPanel(), nullptr);
        return *editor->layersPanel();
    }
    LayerRef layer(const std::string& id) const {
        for (const auto& l : editor->layers())
            if (l->layerID == id) return l;
        return nullptr;
    }
    // Each live view's tag must equal its row index, because a tap on the canvas picks the layer
    // by tag.
    void expectTagsMatchRows() {
        for (std::size_t i = 0; i < editor->layers().size(); ++i) {
            if (auto view = editor->layers()[i]->imageView.lock()) {
                EXPECT_EQ(view->tag(), static_cast<int>(i)) << editor->layers()[i]->layerID;
            }
        }
    }

    EditorWorld world;
    RecordingDelegate delegate{world.clock, 1200, 628};
    std::unique_ptr<ProjectEditor> editor = world.open(delegate);
};

TEST_F(PanelInTheEditor, OpensOnTheEditorsOwnListAtItsActiveLayer) {
    setStack(*editor, {"Brand", "Text", "Wallpaper"});
    editor->state().activeLayerIndex = 2;
    editor->setMenuExpanding(true);
    LayersPanel& panel = openPanel();
    EXPECT_FALSE(editor->isMenuOpen()) << "the menu folds";
    EXPECT_EQ(panel.activeLayerIndex(), 2u);
    EXPECT_EQ(panel.numberOfRows(), 3u);
    // The same list: a change of the editor's shows in the rows.
    editor->state().canvas.layers.pop_back();
    EXPECT_EQ(panel.rows().size(), 2u);
    editor->closeLayersPanel();
    EXPECT_EQ(editor->layersPanel(), nullptr);
}

TEST_F(PanelInTheEditor, ComesInSlowlyOnceWhileTheColorPanelsCloseHoldsAnimateView) {
    // Just after the colour panel's close button: the slow fade-in, and the flag is taken.
    world.settings.setBool(keys::AnimateView, true);
    EXPECT_EQ(openPanel().entrance().seconds, kLayersPanelSlowEntrance.seconds);
    EXPECT_EQ(editor->layersPanel()->entrance().startOpacity, kLayersPanelSlowEntrance.startOpacity);
    EXPECT_FALSE(world.settings.boolForKey(keys::AnimateView));
    editor->closeLayersPanel();
    // Any other time: the usual quick slide, opaque.
    EXPECT_EQ(openPanel().entrance().seconds, LayersPanelEntrance{}.seconds);
    EXPECT_EQ(editor->layersPanel()->entrance().startOpacity, 1.0);
}

TEST_F(PanelInTheEditor, IsNotOfferedWhileALabelIsTyped) {
    EXPECT_TRUE(editor->isLayersPanelAvailable());
    // With the editor's chrome disabled, the panel is unavailable and a request to open it does
    // nothing.
    editor->setChromeEnabled(false);
    EXPECT_FALSE(editor->isLayersPanelAvailable());
    editor->openLayersPanel();
    EXPECT_EQ(editor->layersPanel(), nullptr);
}

TEST_F(PanelInTheEditor, ActivatingARowMakesItTheEditorsActiveLayerWithTheFrameOnIt) {
    setStack(*editor, {"Brand", "Extra", "Wallpaper"});
    LayersPanel& panel = openPanel();
    // Activating row 1 moves the editor's active index there and puts the resize frame over that
    // layer's view.
    panel.didSelectRow(1);
    EXPECT_EQ(editor->state().activeLayerIndex, 1u);
    EXPECT_EQ(editor->activeLayer(), layer("Extra1"));
    EXPECT_TRUE(editor->resizeFrame().isVisible());
    EXPECT_EQ(editor->state().resizingBorderView->frame(), layer("Extra1")->imageView.lock()->frame());
}

TEST_F(PanelInTheEditor, ANewLayerIsMadeLikeAnyOtherAndSavesAndLoads) {
    EditorState& s = editor->state();
    s.activeTabName = kTabBrand;
    const std::size_t before = editor->layers().size();
    LayersPanel& panel = openPanel();
    // The panel's add goes through the editor's usual layer creation. The new record gets a UUID,
    // takes the Brand tab's kind, is visible, and its view becomes the container's front-most
    // child, sized to the container.
    panel.addTapped();
    ASSERT_EQ(editor->layers().size(), before + 1);
    const LayerRef added = editor->layers()[0];
    EXPECT_TRUE(looksLikeUuidString(added->layerID)) << added->layerID;
    EXPECT_EQ(added->layerName, storage::kLayerBrand);
    EXPECT_TRUE(added->visible);
    auto view = added->imageView.lock();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(s.layersView().subviews().back(), view) << "in front of every other view";
    EXPECT_EQ(view->frame(), s.layersView().bounds());
    EXPECT_EQ(s.activeLayerIndex, 0u);
    EXPECT_TRUE(s.didUserMakeChanges);
    // Adding at row 0 shifts every other row down by one, so every view's tag must shift too.
    expectTagsMatchRows();

    // Saved and loaded back with its identifier.
    ASSERT_TRUE(editor->saveCurrentDrawing());
    // A separate reader loads the saved folder into a fresh 600 × 314 canvas. The new layer must
    // come back first in the list with the same identifier.
    const auto folder = world.drawings() / *editor->drawingID();
    storage::DrawingFolder reader({world.codec, world.renderer, world.clock, 2});
    auto canvas = storage::DrawingCanvas::withSize({600, 314});
    ASSERT_TRUE(reader.loadDrawingLayers(folder, canvas));
    ASSERT_EQ(canvas.layers.size(), before + 1);
    EXPECT_EQ(canvas.layers[0]->layerID, added->layerID);
}

TEST_F(PanelInTheEditor, ALayerAddedOnTheTextTabIsNotATextLayerWithoutWords) {
    editor->state().activeTabName = kTabText;
    openPanel().addTapped();
    // On the Text tab the panel adds an Extra layer, since nothing has been typed for a text layer
    // to show.
    EXPECT_EQ(editor->layers()[0]->layerName, storage::kLayerExtra);
}

TEST_F(PanelInTheEditor, DeletingATextLayerTakesItsLabelAndTheActiveLayerFollows) {
    setStack(*editor, {"Brand", "Text", "Wallpaper"});
    EditorState& s = editor->state();
    s.activeLayerIndex = 2;
    const auto label = layer("Text1")->label.lock();
    LayersPanel& panel = openPanel();
    panel.editTapped();
    // Deleting Text1 removes its label from the container and the editor's label list. Active
    // Wallpaper2 moves from row 2 to row 1 and stays the same record.
    panel.commitDelete(layer("Text1"));
    EXPECT_EQ(layerIDs(*editor), (std::vector<std::string>{"Brand0", "Wallpaper2"}));
    EXPECT_EQ(childOrder(*editor), (std::vector<std::string>{"Wallpaper2", "Brand0"}));
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_TRUE(editor->labels().empty());
    EXPECT_EQ(editor->activeLayer(), layer("Wallpaper2")) << "the same layer, one row up";
    EXPECT_EQ(s.activeLayerIndex, 1u);
    expectTagsMatchRows();
}

TEST_F(PanelInTheEditor, DeletingTheActiveLayerMovesTheFrameToTheLayerThatTookItsRow) {
    setStack(*editor, {"Brand", "Extra", "Wallpaper"});
    LayersPanel& panel = openPanel();
    // Row 1, Extra1, is made active before the delete, so the deletion hits the active layer.
    panel.didSelectRow(1);
    panel.editTapped();
    panel.commitDelete(layer("Extra1"));
    // Wallpaper2 took row 1, so it becomes active and the resize frame moves onto its view.
    EXPECT_EQ(editor->activeLayer(), layer("Wallpaper2"));
    EXPECT_EQ(editor->state().resizingBorderView->frame(), layer("Wallpaper2")->imageView.lock()->frame());
    // The editor never refills: the panel keeps at least one layer.
    world.clock.advance(1);
    EXPECT_EQ(editor->layers().size(), 2u);
}

TEST_F(PanelInTheEditor, HidingATextLayerHidesItsLabelAndBothComeBack) {
    setStack(*editor, {"Text", "Brand"});
    const LayerRef text = layer("Text0");
    const auto label = text->label.lock();
    LayersPanel& panel = openPanel();
    // Hiding a text layer through the panel hides both its view and its label, and marks the
    // project as changed. Showing it again restores both.
    panel.changeVisibility(text);
    EXPECT_TRUE(text->imageView.lock()->isHidden());
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(editor->state().didUserMakeChanges);
    panel.changeVisibility(text);
    EXPECT_FALSE(text->imageView.lock()->isHidden());
    EXPECT_FALSE(label->isHidden());
}

TEST_F(PanelInTheEditor, AnUndoneAdditionStaysHiddenWhenItsLayerIsShownAgain) {
    ImageView& added = harness::placeContent(*editor, kTabBrand, Rect::make(20, 20, 100, 100));
    editor->undo(); // parked at the delete location
    // The undone addition's view is hidden while parked at the delete location.
    ASSERT_TRUE(added.isHidden());
    LayersPanel& panel = openPanel();
    const LayerRef record = editor->layers()[0];
    // Hiding and then showing its record leaves the record visible, but the parked view stays
    // hidden.
    panel.changeVisibility(record);
    panel.changeVisibility(record);
    EXPECT_TRUE(record->visible);
    EXPECT_TRUE(added.isHidden());
    // Redone, it shows as its layer says.
    editor->redo();
    // Redo shows the view again, because its record says visible.
    EXPECT_FALSE(added.isHidden());
}

TEST_F(PanelInTheEditor, AMoveRestacksTheViewsWithEachLabelInFrontOfItsLayer) {
    setStack(*editor, {"Brand", "Text", "Extra", "Wallpaper"});
    EditorState& s = editor->state();
    s.activeLayerIndex = 1;
    LayersPanel& panel = openPanel();
    panel.editTapped();
    // Wallpaper3 moves to the front. The views restack to match the new order, and Text1's label
    // stays directly in front of its own view.
    panel.moveRow(layer("Wallpaper3"), 0);
    EXPECT_EQ(layerIDs(*editor), (std::vector<std::string>{"Wallpaper3", "Brand0", "Text1", "Extra2"}));
    EXPECT_EQ(childOrder(*editor),
              (std::vector<std::string>{"Extra2", "Text1", "Text1+label", "Brand0", "Wallpaper3"}));
    EXPECT_EQ(editor->activeLayer(), layer("Text1")) << "still the text layer, now on row 2";
    // The active record stays Text1, and the index follows it: row 1 becomes 2 after the first
    // move and 3 after the second.
    EXPECT_EQ(s.activeLayerIndex, 2u);
    panel.moveRow(layer("Text1"), 3);
    EXPECT_EQ(childOrder(*editor),
              (std::vector<std::string>{"Text1", "Text1+label", "Extra2", "Brand0", "Wallpaper3"}));
    EXPECT_EQ(s.activeLayerIndex, 3u);
    expectTagsMatchRows();
    // A tap on the canvas picks by the new tags.
    world.clock.advance(2);
    // The tap lands on Wallpaper3's view. It selects that layer only if the tags were rewritten to
    // the new rows.
    harness::tapAt(*editor, world.clock, layer("Wallpaper3")->imageView.lock()->center());
    EXPECT_EQ(editor->activeLayer(), layer("Wallpaper3"));
}

TEST_F(PanelInTheEditor, UndoKeepsWorkingBesideThePanelsChangesWhichAreNotSteps) {
    ImageView& a = harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    ImageView& b = harness::placeContent(*editor, kTabBrand, Rect::make(200, 100, 100, 100));
    const Point bStart = b.center();
    harness::drivePan(*editor, {150, 300}, {{30, 0}});
    ASSERT_EQ(b.center(), bStart.translated(30, 0));
    // The two placements and the pan are three undo steps. b, placed last, is the front, active
    // layer the pan moved.
    const auto steps = editor->undoManager()->undoCount();

    LayersPanel& panel = openPanel();
    panel.editTapped();
    // A move, a hide and a delete of the project's initial empty layer, which is row 2 after the
    // two placements. The count afterwards shows none of them added a step.
    panel.moveRow(editor->layers()[0], 1);
    panel.changeVisibility(editor->layers()[2]);
    panel.commitDelete(editor->layers()[2]); // the empty layer the project started with
    EXPECT_EQ(editor->undoManager()->undoCount(), steps) << "none of these is an undo step";

    // Undo takes back the move, as before; the panel draws its rows again a moment later.
    const auto content = panel.contentRevision();
    editor->undo();
    EXPECT_EQ(b.center(), bStart);
    // Undo makes the panel redraw its rows after the refresh delay. 0.2 s is past the 0.1 s seen
    // in the RefreshTable test, and the panel's active record matches the editor's again.
    world.clock.advance(0.2);
    EXPECT_EQ(panel.contentRevision(), content + 1);
    EXPECT_EQ(panel.activeLayer(), editor->activeLayer());
    // Then the additions, which park the views as usual.
    editor->undo();
    editor->undo();
    // The next two undos take back the placements, which park both views at kDeleteLocation.
    EXPECT_EQ(a.center(), kDeleteLocation);
    EXPECT_EQ(b.center(), kDeleteLocation);
}

TEST_F(PanelInTheEditor, UndoOfAStepOnADeletedLayerTouchesNoOtherLayer) {
    ImageView& keep = harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    harness::placeContent(*editor, kTabBrand, Rect::make(200, 100, 100, 100));
    harness::drivePan(*editor, {150, 300}, {{30, 0}});
    const Point kept = keep.center();
    LayersPanel& panel = openPanel();
    panel.editTapped();
    // The front layer, the one the pan moved, is deleted. The undo that follows targets that
    // deleted layer's step.
    panel.commitDelete(editor->layers()[0]); // the layer just moved
    editor->undo();
    // The remaining placed layer keeps its position and nothing is re-added: the two layers left
    // are the kept one and the project's initial one.
    EXPECT_EQ(keep.center(), kept);
    EXPECT_EQ(editor->layers().size(), 2u);
}

TEST_F(PanelInTheEditor, HiddenLayersAndTheNewOrderAreSavedAndLoadedBack) {
    setStack(*editor, {"Text", "Brand", "Wallpaper"});
    LayersPanel& panel = openPanel();
    panel.changeVisibility(layer("Text0"));
    panel.editTapped();
    // Wallpaper2 moves to row 1, giving Text0, Wallpaper2, Brand1. The reloaded canvas must have
    // that order, with the text layer, its label and its view all hidden.
    panel.moveRow(layer("Wallpaper2"), 1);
    ASSERT_TRUE(editor->saveCurrentDrawing());

    storage::DrawingFolder reader({world.codec, world.renderer, world.clock, 2});
    auto canvas = storage::DrawingCanvas::withSize({600, 314});
    ASSERT_TRUE(reader.loadDrawingLayers(world.drawings() / *editor->drawingID(), canvas));
    std::vector<std::string> ids;
    for (const auto& l : canvas.layers)
        ids.push_back(l->layerID);
    EXPECT_EQ(ids, (std::vector<std::string>{"Text0", "Wallpaper2", "Brand1"}));
    EXPECT_FALSE(canvas.layers[0]->visible);
    ASSERT_EQ(canvas.labels.size(), 1u);
    EXPECT_TRUE(canvas.labels[0]->isHidden());
    EXPECT_TRUE(canvas.layers[0]->imageView.lock()->isHidden());
}

TEST_F(PanelInTheEditor, ActivatingAnotherLayerPutsTheTextControlsAwayButNotForTheLabelTheyStyle) {
    setStack(*editor, {"Text", "Brand"});
    std::vector<bool> controls;
    // Records each call that switches the text settings controls on or off.
    editor->hooks().enableTextSettingsInteraction = [&](bool on) { controls.push_back(on); };
    editor->state().currentlyEditingLabel = layer("Text0")->label.lock();
    LayersPanel& panel = openPanel();
    // Activating the layer whose label is being edited leaves the controls and the edited label
    // alone.
    panel.didSelectRow(0);
    EXPECT_TRUE(controls.empty());
    EXPECT_NE(editor->state().currentlyEditingLabel, nullptr);
    // Activating another layer switches the controls off once and clears the edited label.
    panel.didSelectRow(1);
    EXPECT_EQ(controls, (std::vector<bool>{false}));
    EXPECT_EQ(editor->state().currentlyEditingLabel, nullptr);
}

TEST_F(PanelInTheEditor, TheToolButtonOpensAndClosesTheToolsColorPanel) {
    // The tool button starts with the "Brush" title and no image. Pressed once it opens the colour
    // panel; pressed again it closes it, which has gone after a second.
    EXPECT_EQ(editor->toolTitle(), "Brush");
    EXPECT_EQ(editor->toolButtonImageName(), std::nullopt);
    editor->toolButtonPressed();
    ASSERT_NE(editor->canvasBackground().panel(), nullptr);
    editor->toolButtonPressed();
    world.clock.advance(1);
    EXPECT_EQ(editor->canvasBackground().panel(), nullptr);
}

TEST_F(PanelInTheEditor, TeardownClosesThePanel) {
    openPanel();
    // Teardown clears both the layers panel and the preview cache.
    editor->tearDown();
    EXPECT_EQ(editor->layersPanel(), nullptr);
    EXPECT_EQ(editor->layerPreviews(), nullptr);
}

// --- Previews
// ------------------------------------------------------------------------------------------------

// Notes which of the container's children would be drawn at each render.
class ShownChildrenRenderer final : public Renderer {
  public:
    // Records which direct children of the root are not hidden, and whether the root had a
    // background colour, at each render. The drawing itself is passed to a fake renderer. The
    // record fields are mutable because render is const.
    Image render(const View& root, const RenderOptions& options) const override {
        std::vector<const View*> shown;
        for (const auto& child : root.subviews())
            if (!child->isHidden()) shown.push_back(child.get());
        drawn.push_back(shown);
        grounds.push_back(root.backgroundColor().has_value());
        return inner.render(root, options);
    }
    std::optional<Bytes> onePagePdf(const Image& image, Size pageSize) const override {
        return inner.onePagePdf(image, pageSize);
    }
    mutable std::vector<std::vector<const View*>> drawn;
    mutable std::vector<bool> grounds;
    testing::FakeRenderer inner;
};

TEST_F(PanelInTheEditor, APreviewDrawsItsLayerAloneAtTheCellsSizeAndLeavesTheCanvasAsItWas) {
    setStack(*editor, {"Text", "Brand", "Wallpaper"});
    const LayerRef text = layer("Text0");
    // The layer, its view and its label are all hidden beforehand, to show that a hidden layer
    // still appears in its own preview.
    text->visible = false; // a hidden layer still shows in its preview
    text->imageView.lock()->setHidden(true);
    text->label.lock()->setHidden(true);
    View& container = editor->state().layersView();
    container.setBackgroundColor(Color::rgb(1, 0, 0, 1));
    std::vector<bool> hiddenBefore;
    for (const auto& child : container.subviews())
        hiddenBefore.push_back(child->isHidden());

    ShownChildrenRenderer renderer;
    // The 2 matches the doubling of cell sizes seen below: a cell 59 wide gives a picture 118
    // wide.
    LayerPreviews previews(renderer, container, 2);
    const Image& picture = previews.previewFor(text, {59, 91}, 0);
    ASSERT_EQ(renderer.drawn.size(), 1u);
    // Only the text layer's view and its label were visible while drawing: the preview shows its
    // layer alone.
    EXPECT_EQ(renderer.drawn[0],
              (std::vector<const View*>{text->imageView.lock().get(), text->label.lock().get()}));
    EXPECT_FALSE(renderer.grounds[0]) << "drawn on a clear ground";
    // The whole canvas (600 x 314 points) fitted into the cell, at the screen's scale.
    EXPECT_EQ(picture.width, 118);
    EXPECT_LE(picture.height, 182);
    EXPECT_NEAR(picture.height, 118 * 314.0 / 600, 1);
    std::vector<bool> hiddenAfter;
    for (const auto& child : container.subviews())
        hiddenAfter.push_back(child->isHidden());
    // Each child's hidden state and the container's red background are back as they were after
    // drawing.
    EXPECT_EQ(hiddenAfter, hiddenBefore);
    EXPECT_EQ(container.backgroundColor(), Color::rgb(1, 0, 0, 1));

    // Kept per layer until the content changes or the cell does.
    previews.previewFor(text, {59, 91}, 0);
    previews.previewFor(layer("Brand1"), {59, 91}, 0);
    previews.previewFor(text, {59, 91}, 0);
    // Repeats with the same layer, cell and revision come from the cache, so text, Brand and text
    // again make only two drawings.
    EXPECT_EQ(previews.drawCount(), 2);
    previews.previewFor(text, {59, 91}, 1);
    previews.previewFor(text, {161, 109}, 1);
    // A new content revision, then a new cell size, each force a fresh drawing, for four in all.
    EXPECT_EQ(previews.drawCount(), 4);
}

TEST_F(PanelInTheEditor, ALayerWithoutAViewOnTheCanvasHasAnEmptyPreviewAndNothingIsWrittenToDisk) {
    setStack(*editor, {"Brand", "Wallpaper"});
    // Brand0's view is taken off the canvas, so its layer has nothing to draw.
    layer("Brand0")->imageView.lock()->removeFromSuperview();
    LayersPanel& panel = openPanel();
    const Image& empty =
        editor->layerPreviews()->previewFor(layer("Brand0"), {161, 109}, panel.contentRevision());
    // The result is still a real image, not a null one, with every pixel zero.
    ASSERT_FALSE(empty.isNull());
    EXPECT_TRUE(
        std::all_of(empty.pixels.begin(), empty.pixels.end(), [](std::uint32_t p) { return p == 0; }));
    editor->layerPreviews()->previewFor(layer("Wallpaper1"), {161, 109}, panel.contentRevision());
    // Previews are kept in memory only: no layerPreview entry appears in the drawings folder.
    EXPECT_FALSE(std::filesystem::exists(world.drawings() / "layerPreview"));
}

} // namespace
} // namespace plakio::editor
