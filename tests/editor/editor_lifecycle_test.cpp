// The editor from open to teardown: what a load sets up, the save, exit and delete paths with their
// delegate calls and delays on phones and tablets, the quick-action exit, teardown, the drop-down menu,
// and loads and saves that fail.
#include "editor_harness.h"

#include "app/settings_keys.h"
#include "editor/tool_settings.h"
#include "platform/files.h"
#include "platform/uuid.h"
#include "storage/drawing_folder.h"
#include "storage/project_store.h"

#include <gtest/gtest.h>

namespace plakio::editor {
namespace {

namespace fs = std::filesystem;
using harness::EditorWorld;
using harness::RecordingDelegate;

// Every file of a folder with its bytes, to tell whether anything in it changed.
std::map<std::string, Bytes> snapshot(const fs::path& folder) {
    // Each top-level entry of the folder maps its file name to its bytes; subfolders are not
    // walked. An entry that cannot be read is stored as empty bytes, so two snapshots can still be
    // compared with ==.
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readFile(entry.path()).value_or(Bytes{});
    return files;
}

// A project saved by a first editor: one brand layer over the project's first empty layer.
std::string saveAProject(EditorWorld& world) {
    // The delegate is declared before the editor, so the editor is destroyed first when this
    // function returns and never outlives the delegate it was given.
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate);
    harness::placeContent(*editor, kTabBrand, Rect::make(40, 40, 200, 100));
    // EXPECT rather than ASSERT is used here because gtest's ASSERT macros only compile in
    // functions returning void, and this one returns the drawing's identifier.
    EXPECT_TRUE(editor->didSelectMenuItem(MenuItemId::Save));
    // Three seconds covers the phone's delayed "save" call (0.01 s) and its teardown (2.01 s) seen
    // in the save path cases.
    world.clock.advance(3);
    EXPECT_EQ(delegate.names(), (std::vector<std::string>{"save"}));
    // A new editor always has an identifier (the new-project test checks it), so the dereference
    // only relies on that.
    return *editor->drawingID();
}

// A fresh EditorWorld per test gives each test its own documents directory, settings, clock and
// captured log.
class EditorLifecycleTest : public ::testing::Test {
  protected:
    // Records when the screen was dismissed (each teardown asks for it).
    void watchTeardown(ProjectEditor& editor) {
        // Teardown asks the hooks to dismiss the screen; recording the clock time lets tests
        // measure the delay from a chosen moment, such as t0 taken just before the action.
        editor.hooks().dismissScreen = [this] { teardowns.push_back(world.clock.now()); };
    }

    EditorWorld world;
    std::vector<double> teardowns;
};

TEST_F(EditorLifecycleTest, ANewProjectHasOneEmptyLayerAndNoFolderUntilSaved) {
    // A 1200 x 628 project on the default phone (scale 2) gives a canvas of 1200/2 = 600 by 628/2
    // = 314 points, as checked below.
    RecordingDelegate delegate{world.clock, 1200, 628};
    auto editor = world.open(delegate);
    EditorState& s = editor->state();
    ASSERT_TRUE(editor->drawingID());
    EXPECT_TRUE(looksLikeUuidString(*editor->drawingID()));
    EXPECT_TRUE(s.isNewDrawing);
    EXPECT_FALSE(s.didUserMakeChanges);
    EXPECT_EQ(harness::layerNames(*editor), (std::vector<std::string>{"Extra"}));
    EXPECT_FALSE(fs::exists(world.drawings() / *editor->drawingID()));
    // The logged line ends with a space, and logCount matches whole lines exactly, so the trailing
    // space is part of what is counted.
    EXPECT_EQ(world.logCount("PROJECT SIZE: 1200 628 "), 1u);
    // The canvas is the project's size in points and white.
    EXPECT_EQ(s.layersView().bounds().size, (Size{600, 314}));
    EXPECT_TRUE(s.canvas.canvasColor().isSharedDefaultWhite());
    EXPECT_EQ(s.canvasView().backgroundColor(), s.canvas.canvasColor());
    EXPECT_EQ(s.activeTabName, kTabWallpaper);
    EXPECT_EQ(s.activeStep, ContentStep::Wallpapers);
    EXPECT_FALSE(editor->resizeFrame().isVisible());
    EXPECT_NE(editor->undoManager(), nullptr);
    // The undo manager keeps at most 99 steps.
    EXPECT_EQ(editor->undoManager()->levelsOfUndo(), 99);
    // Settings the load and the appearance write.
    EXPECT_TRUE(world.settings.boolForKey(keys::isStartedEditing));
    EXPECT_TRUE(world.settings.boolForKey(keys::ColorBrushBool));
    EXPECT_EQ(s.toolSettings->drawingTool, "Brush");
    EXPECT_EQ(editor->toolTitle(), "Brush");
    EXPECT_EQ(editor->toolButtonImageName(), std::nullopt);
    EXPECT_EQ(editor->tools().size(), 5u);
    // open() only advanced the clock half a second; the editor becomes first responder by the time
    // three more seconds have passed, not at once.
    EXPECT_FALSE(editor->isFirstResponder());
    world.clock.advance(3);
    EXPECT_TRUE(editor->isFirstResponder());
}

TEST_F(EditorLifecycleTest, TheFirstEditorArmsTheFirstUseTourOnce) {
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto first = world.open(delegate);
    // Only the first editor of this world arms the tour and writes both flags.
    EXPECT_TRUE(first->state().showFirstTimeInfo);
    EXPECT_TRUE(world.settings.boolForKey(keys::downloaded));
    EXPECT_TRUE(world.settings.boolForKey(keys::ShowKeyboardInfoOnce));
    // Clearing the flag between the two opens shows that the second editor neither arms the tour
    // nor writes the flag back.
    world.settings.setBool(keys::ShowKeyboardInfoOnce, false);
    auto second = world.open(delegate);
    EXPECT_FALSE(second->state().showFirstTimeInfo);
    EXPECT_FALSE(world.settings.boolForKey(keys::ShowKeyboardInfoOnce));
}

TEST_F(EditorLifecycleTest, TheCameraOpensWhenAQuickActionAskedForIt) {
    world.settings.setBool(keys::openCameraScreen, true);
    RecordingDelegate delegate{world.clock, 1080, 1080};
    // The editor is built by hand instead of through open() so that the hooks are in place before
    // viewDidLoad runs, and so the clock has not moved before the load.
    auto editor = std::make_unique<ProjectEditor>(world.services());
    editor->setDelegate(&delegate);
    std::vector<double> prompts;
    editor->hooks().showCameraPrompt = [&] { prompts.push_back(world.clock.now()); };
    std::vector<std::string> catalogues;
    editor->hooks().openContentPicker = [&](const std::string& c) { catalogues.push_back(c); };
    editor->viewDidLoad();
    // The load consumes the quick action's flag and opens the "brandWallpaper" catalogue
    // synchronously; the camera prompt follows on a timer.
    EXPECT_FALSE(world.settings.boolForKey(keys::openCameraScreen));
    EXPECT_EQ(catalogues, (std::vector<std::string>{"brandWallpaper"}));
    world.clock.advance(1);
    // Nothing advanced the clock before viewDidLoad, so the single prompt at 0.3 is the prompt's
    // delay after the load.
    EXPECT_EQ(prompts, (std::vector<double>{0.3}));
}

TEST_F(EditorLifecycleTest, DisappearingSavesTheToolSettingsAndResetsTheBrushTag) {
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate);
    world.settings.setInteger(keys::BrushTagValue, 3);
    editor->state().toolSettings->lineWidth = 12;
    editor->setSelectedProjectColor(Color::rgb(0, 0, 1));
    int popovers = 0;
    editor->hooks().dismissCurrentPopover = [&] { ++popovers; };
    // Disappearing resets the brush tag to 0, stores the line width, the tool name and the
    // selected colour as the primary colour, and dismisses the current popover exactly once.
    editor->viewWillDisappear();
    EXPECT_EQ(world.settings.integerForKey(keys::BrushTagValue), 0);
    EXPECT_EQ(world.settings.integerForKey(keys::DRAWING_LINE_WIDTH), 12);
    EXPECT_EQ(world.settings.stringForKey(keys::DRAWING_TOOL), "Brush");
    // The canvas colour is what the settings keep as the primary colour.
    EXPECT_EQ(world.settings.floatForKey(keys::DRAWING_COLOR1_BLUE), 1.0f);
    EXPECT_EQ(world.settings.floatForKey(keys::DRAWING_COLOR1_RED), 0.0f);
    EXPECT_EQ(popovers, 1);
}

// One row of the save path table: the device, whether the project was changed before Save, and
// what the gallery and the folder should see afterwards.
struct SaveCase {
    const char* name;
    DeviceInfo device;
    bool changed;
    const char* told;     // the delegate call
    double toldAfter;     // seconds after the menu's Save
    double teardownAfter; // seconds after the menu's Save
    // Whether layers.txt and flat.png exist in the project's folder after the save.
    bool folderWritten;
};

// Combines the lifecycle fixture (world and teardown times) with gtest's parameter access, so each
// row runs as its own test.
class SavePathTest : public EditorLifecycleTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavePathTest, TellsTheGalleryAndTearsDownOnTime) {
    const SaveCase& c = GetParam();
    // The device must be set before open(), because services() hands the world's device to the
    // editor when it is built.
    world.device = c.device;
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate);
    watchTeardown(*editor);
    // An unchanged project gets no content, so Save takes the "cancel" path and writes no folder.
    if (c.changed) harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    const fs::path folder = world.drawings() / *editor->drawingID();

    const double t0 = world.clock.now();
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Save));
    // Save clears the editing flag at once, before any delayed step, and shows a progress overlay.
    EXPECT_FALSE(world.settings.boolForKey(keys::isStartedEditing));
    ASSERT_FALSE(world.overlay.events.empty());
    EXPECT_EQ(world.overlay.events.back().kind, "progress");
    // Five seconds is past the longest delay in the table, 4.01 s for a tablet's teardown.
    world.clock.advance(5);

    // Exactly one delegate call is allowed, so a save must not also be reported as a cancel or
    // repeated.
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].what, c.told);
    EXPECT_NEAR(delegate.calls[0].at - t0, c.toldAfter, 1e-9);
    ASSERT_EQ(teardowns.size(), 1u);
    EXPECT_NEAR(teardowns[0] - t0, c.teardownAfter, 1e-9);
    EXPECT_EQ(fs::exists(folder / "layers.txt"), c.folderWritten);
    EXPECT_EQ(fs::exists(folder / "flat.png"), c.folderWritten);
    EXPECT_FALSE(world.settings.boolForKey(keys::isStartedEditing));
    EXPECT_TRUE(world.alerts.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavePathTest,
    ::testing::Values(
        SaveCase{"PhoneToldAtOnce", EditorWorld::phone(), true, "save", 0.01, 2.01, true},
        SaveCase{"TallPhoneToldAtOnce", EditorWorld::tallPhone(), true, "save", 0.01, 2.01, true},
        SaveCase{"TabletToldASecondLater", EditorWorld::tablet(), true, "save", 1.01, 4.01, true},
        SaveCase{"NothingToSaveOnAPhone", EditorWorld::phone(), false, "cancel", 0.01, 2.01, false},
        SaveCase{"NothingToSaveOnATablet", EditorWorld::tablet(), false, "cancel", 0.01, 2.01, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EditorLifecycleTest, ExitAsksFirstAndLeavesAStoredProjectAlone) {
    const std::string id = saveAProject(world);
    // The bytes of the stored project before the second editor touches it, to prove Exit writes
    // nothing.
    const auto before = snapshot(world.drawings() / id);
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate, id);
    watchTeardown(*editor);
    harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 10, 10));

    // Exit with changes does not leave at once; it shows a two-action warning first.
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Exit));
    ASSERT_EQ(world.alerts.shown.size(), 1u);
    const AlertRequest& alert = world.alerts.shown.back();
    EXPECT_EQ(alert.title, "Canceling Changes");
    EXPECT_EQ(alert.message, "Are you sure you want to exit without saving?");
    EXPECT_EQ(alert.style, AlertStyle::Warning);
    ASSERT_EQ(alert.actions.size(), 2u);
    EXPECT_EQ(alert.actions[0].title, "Cancel Changes & Exit");
    EXPECT_EQ(alert.actions[1].title, "Cancel");

    // Pressing Cancel dismisses the question only: five seconds later the gallery has heard
    // nothing and no teardown happened.
    ASSERT_TRUE(world.alerts.press("Cancel"));
    world.clock.advance(5);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_TRUE(teardowns.empty());

    // Asking again shows a fresh alert, so the press below finds its action on the newest one.
    editor->cancelConfirmation();
    const double t0 = world.clock.now();
    ASSERT_TRUE(world.alerts.press("Cancel Changes & Exit"));
    // The gallery is told "cancel" at the press, and the teardown follows two seconds later.
    EXPECT_EQ(delegate.names(), (std::vector<std::string>{"cancel"}));
    world.clock.advance(5);
    ASSERT_EQ(teardowns.size(), 1u);
    EXPECT_NEAR(teardowns[0] - t0, 2.0, 1e-9);
    // Byte for byte the stored project is unchanged, although the editor had changes.
    EXPECT_EQ(snapshot(world.drawings() / id), before);
    EXPECT_TRUE(world.settings.boolForKey(keys::isStartedEditing)); // Exit leaves it set
}

TEST_F(EditorLifecycleTest, TheKeyboardsSaveWritesTheProjectAndStaysInTheEditor) {
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate);
    watchTeardown(*editor);
    EditorState& s = editor->state();
    editor->saveAndStay(); // nothing changed: nothing written
    EXPECT_FALSE(fs::exists(world.drawings() / *editor->drawingID()));

    ImageView& layer = harness::placeContent(*editor, kTabBrand, Rect::make(40, 40, 200, 100));
    // With content placed, saveAndStay writes flat.png but tells the gallery nothing and schedules
    // no teardown.
    editor->saveAndStay();
    world.clock.advance(5);
    const fs::path folder = world.drawings() / *editor->drawingID();
    ASSERT_TRUE(fs::exists(folder / "flat.png"));
    EXPECT_TRUE(delegate.calls.empty()) << "the gallery is not told: the editor stays";
    EXPECT_TRUE(teardowns.empty());
    // A save that stays clears the change flag, so a later Exit or save sees an unchanged project
    // until new edits.
    EXPECT_FALSE(s.didUserMakeChanges);
    EXPECT_TRUE(s.projectScrollView->isZoomLocked()) << "the layers keep the two-finger gestures";
    ASSERT_FALSE(world.overlay.events.empty());
    EXPECT_EQ(world.overlay.events.back().kind, "success");
    EXPECT_EQ(world.overlay.events.back().text, kSavedText);

    // Editing goes on and saves again; leaving afterwards keeps the saved project, new as it was.
    harness::tapAt(*editor, world.clock, layer.center());
    // The pan recogniser is driven straight to Began, then Ended, moving the tapped layer ten
    // points right and making a new change to save.
    harness::drivePan(*editor, {150, 300}, {{10, 0}});
    editor->saveAndStay();
    // Taken right after the second save; the later Exit must leave the folder exactly as this
    // snapshot.
    const auto saved = snapshot(folder);
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Exit));
    ASSERT_TRUE(world.alerts.press("Cancel Changes & Exit"));
    world.clock.advance(5);
    // Although the project was saved twice while staying, leaving through Exit still reports
    // "cancel", as for a new project.
    EXPECT_EQ(delegate.names(), (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(snapshot(folder), saved);
}

TEST_F(EditorLifecycleTest, DeleteAsksFirstThenRemovesTheFolder) {
    const std::string id = saveAProject(world);
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate, id);
    watchTeardown(*editor);
    // Delete does nothing until the user confirms it in a two-action alert.
    editor->deleteConfirmation();
    ASSERT_EQ(world.alerts.shown.size(), 1u);
    const AlertRequest& alert = world.alerts.shown.back();
    EXPECT_EQ(alert.title, "Deleting Drawing");
    EXPECT_EQ(alert.message, "Are you sure?");
    ASSERT_EQ(alert.actions.size(), 2u);
    EXPECT_EQ(alert.actions[0].title, "Delete Drawing");
    EXPECT_EQ(alert.actions[1].title, "Cancel");

    // Cancel keeps the folder on disk.
    ASSERT_TRUE(world.alerts.press("Cancel"));
    EXPECT_TRUE(fs::exists(world.drawings() / id));
    editor->deleteConfirmation();
    const double t0 = world.clock.now();
    // Confirming removes the folder and tells the gallery "delete" during the press itself; the
    // teardown comes two seconds after it.
    ASSERT_TRUE(world.alerts.press("Delete Drawing"));
    EXPECT_FALSE(fs::exists(world.drawings() / id));
    EXPECT_EQ(delegate.names(), (std::vector<std::string>{"delete"}));
    world.clock.advance(5);
    ASSERT_EQ(teardowns.size(), 1u);
    EXPECT_NEAR(teardowns[0] - t0, 2.0, 1e-9);
}

TEST_F(EditorLifecycleTest, ADeletedProjectGoesToTheTrashOrStaysWhenTheUserKeepsIt) {
    // The trash must be set on the world before saveAProject and open(), since services() passes
    // the world's trash pointer to each editor it builds.
    testing::RecordingTrash trash;
    trash.trashDirectory = world.documents / "Trash";
    world.trash = &trash;
    const std::string id = saveAProject(world);
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate, id);
    editor->deleteConfirmation();
    ASSERT_TRUE(world.alerts.press("Delete Drawing"));
    // The recording trash was asked to take exactly the project's folder, and moved it under
    // documents/Trash with its identifier kept.
    EXPECT_EQ(trash.trashed, std::vector<fs::path>{world.drawings() / id});
    EXPECT_TRUE(fs::exists(world.documents / "Trash" / id));
    EXPECT_EQ(delegate.names(), (std::vector<std::string>{"delete"}));

    // Where no trash takes it, the user is asked before anything is lost; keeping it keeps the editor.
    const std::string other = saveAProject(world);
    // A refusal text makes the trash decline, so the editor asks again with "Can't Move to Trash"
    // instead of deleting.
    trash.refusal = "No trash on this disk.";
    RecordingDelegate second{world.clock, 1080, 1080};
    auto again = world.open(second, other);
    again->deleteConfirmation();
    ASSERT_TRUE(world.alerts.press("Delete Drawing"));
    EXPECT_EQ(world.alerts.shown.back().title, "Can't Move to Trash");
    // Cancelling that second question keeps both the folder and the editor: the gallery is told
    // nothing.
    ASSERT_TRUE(world.alerts.press("Cancel"));
    EXPECT_TRUE(fs::exists(world.drawings() / other));
    EXPECT_TRUE(second.names().empty());
    again->deleteConfirmation();
    ASSERT_TRUE(world.alerts.press("Delete Drawing"));
    // Choosing to delete permanently removes the folder without the trash and only then tells the
    // gallery "delete".
    ASSERT_TRUE(world.alerts.press("Delete Permanently"));
    EXPECT_FALSE(fs::exists(world.drawings() / other));
    EXPECT_EQ(second.names(), (std::vector<std::string>{"delete"}));
}

TEST_F(EditorLifecycleTest, AQuickActionClosesANewProjectWithoutSaving) {
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate);
    harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    // A folder left by an earlier save of this new project goes too.
    fs::create_directories(world.drawings() / *editor->drawingID());
    std::vector<double> dismissals;
    // The dismissals are recorded here directly, since this path dismisses twice and the times of
    // both are checked.
    editor->hooks().dismissScreen = [&] { dismissals.push_back(world.clock.now()); };
    const double t0 = world.clock.now();
    // The flag is set by hand so that the test can see leaveForQuickAction clear it.
    world.settings.setBool(keys::isStartedEditing, true);

    editor->leaveForQuickAction();
    EXPECT_FALSE(world.settings.boolForKey(keys::isStartedEditing));
    // The screen is dismissed synchronously and the gallery is not told yet.
    EXPECT_EQ(dismissals.size(), 1u); // at once, without waiting
    EXPECT_TRUE(delegate.calls.empty());
    // runPending runs the queued work without moving time: the gallery hears "cancel", but the
    // leftover folder is still there.
    world.clock.runPending();
    EXPECT_EQ(delegate.names(), (std::vector<std::string>{"cancel"}));
    EXPECT_TRUE(fs::exists(world.drawings() / *editor->drawingID()));
    world.clock.advance(0.1);
    // Starting from t0 the folder is gone within 0.1 s, and the teardown's own dismissal comes at
    // t0 + 1.0, after 1.1 s of advancing in all.
    EXPECT_FALSE(fs::exists(world.drawings() / *editor->drawingID()));
    world.clock.advance(1);
    ASSERT_EQ(dismissals.size(), 2u); // the teardown asks again
    EXPECT_NEAR(dismissals[1] - t0, 1.0, 1e-9);
    // The teardown ran exactly once although the screen was dismissed twice.
    EXPECT_EQ(world.logCount("Old Views released from memory"), 1u);
}

TEST_F(EditorLifecycleTest, TeardownEmptiesEverythingAndLaterWorkFindsNothingToDo) {
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate);
    harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    // The stack now holds a text record with its label, so the label list is not empty before the
    // teardown.
    harness::setStack(*editor, {"Text", "Brand", "Wallpaper"});
    harness::drivePan(*editor, {150, 300}, {{3, 3}});
    // A weak pointer shows the screen's view itself is released, not just the state's pointer to
    // it.
    std::weak_ptr<View> screen = editor->state().view;
    editor->removeActiveLayer();      // leaves a refill check pending
    editor->updateLayerTapGestures(); // leaves the labels' tap refresh pending

    editor->tearDown();
    const EditorState& s = editor->state();
    EXPECT_TRUE(s.isTearingDown);
    EXPECT_TRUE(editor->layers().empty());
    EXPECT_TRUE(editor->labels().empty());
    // Teardown clears both the undo and the redo steps, including those left by the placement and
    // the pan.
    EXPECT_FALSE(editor->undoManager()->canUndo());
    EXPECT_FALSE(editor->undoManager()->canRedo());
    EXPECT_EQ(s.toolSettings, nullptr);
    EXPECT_TRUE(editor->tools().empty());
    EXPECT_EQ(s.view, nullptr);
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(s.canvasView().subviews().empty());
    EXPECT_TRUE(s.layersView().subviews().empty());
    // Without a dispatcher, no later touch can reach the torn-down editor.
    EXPECT_EQ(editor->gestures().dispatcher(), nullptr);
    EXPECT_EQ(world.logCount("Old Views released from memory"), 1u);

    // Five seconds lets the pending refill check and tap refresh run; they find no layers to work
    // on.
    world.clock.advance(5);
    EXPECT_TRUE(editor->layers().empty());
    editor->viewDidLoad(); // a load while tearing down does nothing
    EXPECT_EQ(editor->state().view, nullptr);
}

TEST_F(EditorLifecycleTest, TimersOutliveADestroyedEditorHarmlessly) {
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate);
    harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Save));
    // The resize frame's delete button is pressed while the save's delayed steps are still
    // waiting.
    editor->resizeDeleteButtonPressed();
    editor.reset();
    // Ten seconds is well past every delay seen in the save cases, so every timer queued by the
    // destroyed editor has fired without reaching the delegate.
    world.clock.advance(10);
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(EditorLifecycleTest, AFailedLoadIsShownAndNeverSavedOver) {
    const std::string id = saveAProject(world);
    const fs::path folder = world.drawings() / id;
    // The layer list is replaced with text that cannot be read as an archive; the snapshot after
    // it is what must never change.
    ASSERT_TRUE(writeFileAtomically(folder / "layers.txt", std::string_view("not an archive")));
    const auto before = snapshot(folder);

    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate, id);
    watchTeardown(*editor);
    // A failed load shows an alert naming layers.txt and leaves the editor with no layers at all,
    // not even the empty first layer.
    EXPECT_TRUE(editor->state().loadFailed);
    ASSERT_EQ(world.alerts.shown.size(), 1u);
    EXPECT_EQ(world.alerts.shown[0].title, "Opening Error");
    EXPECT_NE(world.alerts.shown[0].message.find("layers.txt"), std::string::npos);
    EXPECT_TRUE(editor->layers().empty());

    // Editing still works after a failed load, but Save writes nothing, reports an error, tells
    // the gallery nothing, tears nothing down and leaves the editing flag set.
    harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Save));
    world.clock.advance(5);
    EXPECT_EQ(snapshot(folder), before);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_TRUE(teardowns.empty());
    EXPECT_EQ(world.alerts.shown.back().title, "Saving Error");
    EXPECT_EQ(world.overlay.events.back().kind, "error");
    EXPECT_TRUE(world.settings.boolForKey(keys::isStartedEditing)); // still editing

    // Leaving is still possible and writes nothing either.
    editor->cancelConfirmation();
    ASSERT_TRUE(world.alerts.press("Cancel Changes & Exit"));
    EXPECT_EQ(delegate.names(), (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(snapshot(folder), before);
}

TEST_F(EditorLifecycleTest, AFailedSaveIsReportedKeepsTheOldProjectAndTheEditorOpen) {
    const std::string id = saveAProject(world);
    const fs::path folder = world.drawings() / id;
    const auto before = snapshot(folder);

    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate, id);
    watchTeardown(*editor);
    ASSERT_FALSE(editor->state().loadFailed);
    harness::placeContent(*editor, kTabBrand, Rect::make(0, 0, 100, 100));
    // Making the codec fail its encodes makes this save fail while writing.
    world.codec.failEncoding = true;
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Save));
    world.clock.advance(5);

    // The failed save leaves the stored project byte for byte as it was before this editor opened
    // it.
    EXPECT_EQ(snapshot(folder), before);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_TRUE(teardowns.empty());
    ASSERT_FALSE(world.alerts.shown.empty());
    EXPECT_EQ(world.alerts.shown.back().title, "Saving Error");
    EXPECT_FALSE(world.alerts.shown.back().message.empty());
    ASSERT_FALSE(world.overlay.events.empty());
    EXPECT_EQ(world.overlay.events.back().kind, "error");
    EXPECT_TRUE(world.settings.boolForKey(keys::isStartedEditing));
    // The canvas is locked for gestures again, and the project can still be edited and saved.
    EXPECT_EQ(editor->state().projectScrollView->maximumZoomScale, 0);
    // The loaded project's two layers (the brand layer and the first empty layer) plus the one
    // just placed: 2 + 1 = 3, so no layer was lost.
    EXPECT_EQ(editor->layers().size(), 3u);

    // With encoding restored, the same editor saves normally: one "save" call, one teardown, and a
    // folder that now differs from the old one.
    world.codec.failEncoding = false;
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Save));
    world.clock.advance(5);
    EXPECT_EQ(delegate.names(), (std::vector<std::string>{"save"}));
    EXPECT_EQ(teardowns.size(), 1u);
    EXPECT_NE(snapshot(folder), before);
}

TEST_F(EditorLifecycleTest, TheMenuHasTenItemsAndActsById) {
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate);
    // The items in the menu's order, each with its title and icon file name.
    const std::vector<std::pair<std::string, std::string>> expected{{"Exit", "exit.png"},
                                                                    {"Export", "export.png"},
                                                                    {"All Formats\u2026", "allFormats.png"},
                                                                    {"Save", "saveImage.png"},
                                                                    {"Redo", "redo.png"},
                                                                    {"Undo", "undo.png"},
                                                                    {"Layer Back", "layerBack.png"},
                                                                    {"Layer Front", "layerFront.png"},
                                                                    {"View Color", "defaultColor.png"},
                                                                    {"Delete Project", "deleteProject.png"}};
    const auto& items = editor->dropDownMenu().items();
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].title, expected[i].first);
        EXPECT_EQ(items[i].icon, expected[i].second);
    }
    // On the default phone the menu is 165 wide and as tall as the button that opens it.
    EXPECT_EQ(editor->dropDownMenu().frame().size.width, 165);
    EXPECT_EQ(editor->dropDownMenu().frame().size.height,
              editor->state().extraMenuButton->frame().size.height);

    int shares = 0;
    editor->hooks().showShareBubbles = [&] { ++shares; };
    // The menu is opened before each choice, and each choice folds it again.
    editor->setMenuExpanding(true);
    EXPECT_TRUE(editor->isMenuOpen());
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Export));
    EXPECT_EQ(shares, 1);
    EXPECT_FALSE(editor->isMenuOpen());

    int allFormats = 0;
    editor->hooks().showAllFormats = [&] { ++allFormats; };
    editor->setMenuExpanding(true);
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::AllFormats));
    EXPECT_EQ(allFormats, 1);
    EXPECT_FALSE(editor->isMenuOpen());

    editor->setMenuExpanding(true);
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::ViewColor));
    EXPECT_EQ(world.alerts.shown.back().title, "View Color");
    EXPECT_FALSE(editor->isMenuOpen());

    // The background colour panel opens over a folded menu.
    editor->setMenuExpanding(true);
    editor->toolSettingsAction();
    EXPECT_TRUE(editor->canvasBackground().panel());
    EXPECT_FALSE(editor->isMenuOpen());
    editor->closeToolSettings();

    // Our own last item reaches the delete path, which asks first.
    editor->setMenuExpanding(true);
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::Delete));
    EXPECT_EQ(world.alerts.shown.back().title, "Deleting Drawing");
    EXPECT_FALSE(editor->isMenuOpen());
    EXPECT_TRUE(delegate.names().empty());

    // With Brand at the front, Layer Back moves it behind the wallpaper and Layer Front brings it
    // back to the front.
    harness::setStack(*editor, {"Brand", "Wallpaper"});
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::LayerBack));
    EXPECT_EQ(harness::layerNames(*editor), (std::vector<std::string>{"Wallpaper", "Brand"}));
    ASSERT_TRUE(editor->didSelectMenuItem(MenuItemId::LayerFront));
    EXPECT_EQ(harness::layerNames(*editor), (std::vector<std::string>{"Brand", "Wallpaper"}));
    // An identifier that matches no item is refused with false.
    EXPECT_FALSE(editor->didSelectMenuItem(static_cast<MenuItemId>(99)));
}

TEST_F(EditorLifecycleTest, ALargeTabletGetsTheWiderMenu) {
    // This larger tablet screen gets a menu 195 wide, against 165 on the default phone.
    world.device = {Idiom::Pad, {1024, 1366}, 2, 20, false};
    RecordingDelegate delegate{world.clock, 1080, 1080};
    auto editor = world.open(delegate);
    EXPECT_EQ(editor->dropDownMenu().frame().size.width, 195);
}

} // namespace
} // namespace plakio::editor
