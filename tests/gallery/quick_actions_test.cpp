// The quick actions in virtual time with a real gallery and real editors: a cold start, an editor open
// with and without unsaved changes, types that are not ours, two actions in a row, and a settings flag
// that says otherwise than the screen.
#include "gallery/quick_actions.h"
#include "gallery_test_support.h"

#include "app/settings_keys.h"
#include "editor/project_editor.h"
#include "platform/settings.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "platform/view/animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio::gallery {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

const std::string kCarousel = "org.plakio.Plakio.Carousel";
const std::string kImage = "org.plakio.Plakio.Image";
const std::string kLink = "org.plakio.Plakio.Link";
const std::string kEvent = "org.plakio.Plakio.Event";

class QuickActions : public ::testing::Test {
  protected:
    QuickActions() {
        fs::create_directories(dir_.path / "Documents");
        // The editors of these tests are past their first start: no tour is armed.
        settings.setBool(keys::downloaded, true);
        // Each hook below stands in for the application side of the router, and each one records
        // what happened so the tests can check which calls arrived and when in virtual time.
        auto& h = gallery.hooks();
        // The screen opens an editor as the application does: made, loaded, shown, and named to the gallery.
        h.openEditor = [this](const std::string&, const std::optional<std::string>& id) {
            // The gallery's project width and height are read when the editor opens, so they show
            // which format the action chose. The clock time shows how long after the action the
            // editor opened.
            opened.push_back({gallery.projectWidthValue(), gallery.projectHeightValue(), clock.now()});
            // The editor shares the fixture's clock, animator, settings and alerts, so its own
            // timers run under the same manual clock and its questions land in the same recorded
            // alerts.
            auto e = std::make_unique<editor::ProjectEditor>(
                editor::EditorServices{clock, animator, settings, alerts, overlay, device, codec, renderer,
                                       dir_.path / "Documents"});
            e->setDrawingID(id);
            e->setDelegate(&gallery);
            // The carousel's camera offer is recorded with its time. ColdStart expects exactly one
            // such prompt for the carousel and none for the other types.
            e->hooks().showCameraPrompt = [this] { cameraPrompts.push_back(clock.now()); };
            // The editor is loaded and shown in this order before the gallery hears of it, so it
            // is fully set up when it becomes the live editor.
            e->viewDidLoad();
            e->viewWillAppear();
            e->viewDidAppear();
            // Naming the editor to the gallery is what makes liveEditor() return it. Without this
            // call the router would find no editor to close.
            gallery.editorDidOpen(*e);
            // The fixture keeps ownership. The unique_ptr keeps each editor at a fixed address
            // while the vector grows, so references handed out by openedEditor stay valid after
            // the gallery drops the editor.
            editors.push_back(std::move(e));
        };
        // Dismissal only records the time; the editor object stays alive in editors.
        h.dismissDrawing = [this] { dismissed.push_back(clock.now()); };
        router.hooks().showWindow = [this] { ++windowShown; };
    }

    void perform(const std::string& type) {
        // Every completion answer is appended in order, so a test can compare the whole sequence,
        // for example {true, true} for two handled actions.
        router.performActionForShortcutItem(type, [this](bool handled) { answers.push_back(handled); });
    }
    editor::ProjectEditor* live() const { return gallery.liveEditor(); }
    fs::path drawings() const { return dir_.path / "Documents" / "drawings"; }
    // An editor opened by the first action, given a second to settle.
    editor::ProjectEditor& openedEditor(const std::string& type = kLink) {
        // A cold start opens its editor 0.1 s after the action, so one second is more than enough.
        // Clearing answers leaves later checks seeing only the answers of the actions under test.
        perform(type);
        clock.advance(1);
        answers.clear();
        EXPECT_NE(live(), nullptr);
        return *live();
    }

    // One record per opened editor: the gallery's project size at that moment and the virtual time
    // of the opening.
    struct Opened {
        unsigned long width;
        unsigned long height;
        double at;
    };

    TempDir dir_;
    testing::ManualClock clock;
    testing::ManualBackgroundQueue background;
    Animator animator{clock};
    MemorySettingsStore settings;
    testing::RecordingAlerts alerts;
    testing::RecordingOverlay overlay;
    testing::RecordingTrash trash;
    testing::FakeCodec codec;
    testing::FakeRenderer renderer;
    DeviceInfo device{Idiom::Phone, {375, 667}, 2, 0, false};
    ProjectGallery gallery{GalleryServices{clock, background, settings, alerts, overlay, trash,
                                                     device, dir_.path / "Documents",
                                                     dir_.path / "resources"}};
    QuickActionRouter router{gallery, clock, settings};
    std::vector<std::unique_ptr<editor::ProjectEditor>> editors;
    std::vector<Opened> opened;
    std::vector<double> dismissed;
    std::vector<double> cameraPrompts;
    std::vector<bool> answers;
    int windowShown = 0;
};

// The expected project size for a type, and whether the action sets the openCameraScreen flag,
// which only the carousel does.
struct ColdCase {
    std::string type;
    unsigned long width;
    unsigned long height;
    bool camera;
};

class ColdStart : public QuickActions, public ::testing::WithParamInterface<ColdCase> {};

TEST_P(ColdStart, OpensTheFormatsNewProjectATenthOfASecondLater) {
    const ColdCase& c = GetParam();
    perform(c.type);
    EXPECT_EQ(windowShown, 1);
    // The flag is set at once, before the editor exists, so the editor can read it when it loads.
    EXPECT_EQ(settings.boolForKey(keys::openCameraScreen), c.camera);
    // At 0.09 s nothing has opened yet; at 0.1 s exactly one editor has. This pins the delay at a
    // tenth of a second.
    clock.advance(0.09);
    EXPECT_TRUE(opened.empty());
    clock.advance(0.01);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].width, c.width);
    EXPECT_EQ(opened[0].height, c.height);
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_NE(live(), nullptr);
    EXPECT_FALSE(live()->drawingID()->empty());
    // The carousel's editor offers the camera 0.3 s after it loads, and only that one.
    clock.advance(1);
    EXPECT_EQ(cameraPrompts.size(), c.camera ? 1u : 0u);
    // Once the editor has read the flag it is cleared, so a later project does not offer the
    // camera again.
    EXPECT_FALSE(settings.boolForKey(keys::openCameraScreen));
    EXPECT_FALSE(router.isBusy());
}

INSTANTIATE_TEST_SUITE_P(
    Types, ColdStart,
    ::testing::Values(ColdCase{kCarousel, 1080, 1080, true}, ColdCase{kImage, 1200, 900, false},
                      ColdCase{kLink, 1200, 628, false}, ColdCase{kEvent, 1200, 444, false}),
    [](const auto& test) { return test.param.type.substr(test.param.type.rfind('.') + 1); });

class UnknownType : public QuickActions, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnknownType, IsNotHandledAndChangesNothing) {
    // Once with no editor, once with an editor open: neither is touched.
    perform(GetParam());
    EXPECT_EQ(answers, std::vector<bool>{false});
    // An unknown type schedules nothing on the clock, opens no window and leaves the camera flag
    // alone.
    EXPECT_EQ(clock.pendingCount(), 0u);
    EXPECT_EQ(windowShown, 0);
    EXPECT_FALSE(settings.boolForKey(keys::openCameraScreen));
    EXPECT_FALSE(router.handleShortCutItem(GetParam()));
    EXPECT_TRUE(opened.empty());

    editor::ProjectEditor& open = openedEditor();
    windowShown = 0;
    perform(GetParam());
    clock.advance(5);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(live(), &open);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(dismissed.empty());
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(windowShown, 0);
}

INSTANTIATE_TEST_SUITE_P(Types, UnknownType,
                         ::testing::Values("", "Link", ".Link", "org.plakio.Plakio.link",
                                           "org.plakio.Plakio.Link ", "org.plakio.Plakio.Story",
                                           "com.example.Other.Link", "org.plakio.Plakio.Link.Event"),
                         [](const auto& test) { return std::to_string(test.index); });

TEST_F(QuickActions, AnEditorWithoutChangesClosesUnsavedAndTheNewProjectOpensASecondLater) {
    editor::ProjectEditor& first = openedEditor(kLink);
    const std::string firstID = *first.drawingID();
    const double start = clock.now();
    perform(kImage);
    // Advancing by zero runs only the work that is already due. The editor without changes is
    // dismissed right away, with no question asked.
    clock.advance(0);
    EXPECT_EQ(live(), nullptr) << "the editor is closing";
    ASSERT_EQ(dismissed.size(), 1u);
    EXPECT_TRUE(alerts.shown.empty()) << "nothing to lose, nothing to ask";
    // Counted from the action, the new editor opens at 1.1 s: at 1.09 s there is still one record,
    // and at 1.1 s there are two.
    clock.advance(1.09);
    EXPECT_EQ(opened.size(), 1u);
    clock.advance(0.01);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NEAR(opened[1].at - start, 1.1, 1e-9);
    EXPECT_EQ(opened[1].height, 900u);
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_NE(live(), nullptr);
    EXPECT_NE(*live()->drawingID(), firstID);
    // The abandoned new project left nothing on disk.
    clock.advance(5);
    // Five seconds later the folder of the closed, unsaved project is gone.
    EXPECT_FALSE(fs::exists(drawings() / firstID));
}

TEST_F(QuickActions, AnEditorWithChangesAsksWithExitsQuestionAndKeepingItDropsTheAction) {
    editor::ProjectEditor& open = openedEditor();
    open.state().didUserMakeChanges = true;
    perform(kEvent);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Canceling Changes");
    EXPECT_EQ(alerts.shown[0].message, "Are you sure you want to exit without saving?");
    // Ten seconds pass with the question still open. Nothing is closed or opened, and no answer is
    // reported.
    clock.advance(10);
    EXPECT_EQ(live(), &open) << "nothing happens until the user answers";
    EXPECT_TRUE(dismissed.empty());
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(answers.empty());

    // Keeping the editor answers false straight away. The changes flag survives, and the router is
    // free for the next action.
    ASSERT_TRUE(alerts.press("Cancel"));
    EXPECT_EQ(answers, std::vector<bool>{false});
    clock.advance(10);
    EXPECT_EQ(live(), &open);
    EXPECT_TRUE(open.state().didUserMakeChanges);
    EXPECT_FALSE(router.isBusy());
}

TEST_F(QuickActions, AnEditorWithChangesClosesOnlyWhenTheUserAgrees) {
    editor::ProjectEditor& open = openedEditor();
    open.state().didUserMakeChanges = true;
    perform(kEvent);
    // The destructive button closes the editor synchronously. The new project then follows 1.1 s
    // after the press, not after the action.
    ASSERT_TRUE(alerts.press("Cancel Changes & Exit"));
    const double answered = clock.now();
    EXPECT_EQ(live(), nullptr);
    EXPECT_EQ(dismissed.size(), 1u);
    clock.advance(1.2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NEAR(opened[1].at - answered, 1.1, 1e-9);
    EXPECT_EQ(opened[1].height, 444u);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(QuickActions, TwoInARowRunOneAfterTheOther) {
    perform(kLink);
    perform(kEvent);
    // The second action is queued while the first one runs.
    EXPECT_EQ(router.waitingCount(), 1u);
    clock.advance(0.1);
    // The first has opened its editor; the second finds that editor and closes it.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].height, 628u);
    EXPECT_EQ(live(), nullptr);
    clock.advance(1.1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].height, 444u);
    // 1.2 s is the 0.1 s cold-start delay plus the 1.1 s that follows closing the first action's
    // editor.
    EXPECT_NEAR(opened[1].at, 1.2, 1e-9);
    EXPECT_EQ(dismissed.size(), 1u);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    ASSERT_NE(live(), nullptr);
    EXPECT_EQ(live(), editors.back().get());
    EXPECT_FALSE(router.isBusy());
}

TEST_F(QuickActions, APictureOpensItsProjectInTurnAndOnlyThatEditorGetsIt) {
    // The picture's own size is 120 by 90, but the project opens at the size given in
    // PictureToOpen, here 1200 by 900.
    const Bytes bytes = *codec.encodePng(Image::filled(120, 90, 0xFF3366CCu));
    perform(kLink);
    router.openPicture(PictureToOpen{bytes, {1200, 900}}, [this](bool handled) { answers.push_back(handled); });
    EXPECT_EQ(router.waitingCount(), 1u);
    clock.advance(0.1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(gallery.takePendingPicture(), std::nullopt) << "the link project opened without a picture";
    // The picture finds the link's editor, closes it and opens its own project a second later.
    clock.advance(1.1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].width, 1200u);
    EXPECT_EQ(opened[1].height, 900u);
    EXPECT_EQ(gallery.takePendingPicture(), bytes);
    EXPECT_EQ(gallery.takePendingPicture(), std::nullopt) << "taken once";
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    // Each of the two handled actions showed the window once.
    EXPECT_EQ(windowShown, 2);

    // With changes in that editor, Exit's question comes first; keeping the editor keeps the picture out.
    live()->state().didUserMakeChanges = true;
    router.openPicture(PictureToOpen{bytes, {1080, 1080}}, [this](bool handled) { answers.push_back(handled); });
    ASSERT_TRUE(alerts.press("Cancel"));
    clock.advance(5);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(gallery.takePendingPicture(), std::nullopt);
    // The answer is false and nothing new opened, so the picture was never stored for a project.
    EXPECT_EQ(answers.back(), false);
}

TEST_F(QuickActions, APictureLeftUntakenIsNotGivenToTheNextNewProject) {
    router.openPicture(PictureToOpen{*codec.encodePng(Image::filled(10, 10, 0xFF000000u)), {1080, 1080}});
    clock.advance(0.1);
    ASSERT_EQ(opened.size(), 1u);
    // Its editor never took it (a page that failed to load); the next project starts empty.
    editors.back()->leaveForQuickAction();
    gallery.createNewLinkProject();
    EXPECT_EQ(gallery.takePendingPicture(), std::nullopt);
}

TEST_F(QuickActions, ASecondActionWaitsForTheAnswerToTheFirstOnesQuestion) {
    editor::ProjectEditor& open = openedEditor();
    open.state().didUserMakeChanges = true;
    perform(kImage);
    perform(kCarousel);
    clock.advance(5);
    // The queued carousel action does not ask its own question while the image action's question
    // is still open.
    EXPECT_EQ(alerts.shown.size(), 1u) << "one question at a time";
    ASSERT_TRUE(alerts.press("Cancel Changes & Exit"));
    clock.advance(1.1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].height, 900u);
    // The image editor has no changes: the carousel's action closes it without asking.
    clock.advance(1.1);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].height, 1080u);
    EXPECT_EQ(alerts.shown.size(), 1u);
    // The answers are only those of the image and carousel actions, because openedEditor cleared
    // the first one's answer.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

TEST_F(QuickActions, TheSettingsFlagIsNotTakenForTheScreen) {
    // A flag left set with no editor open: the action goes straight to the gallery.
    settings.setBool(keys::isStartedEditing, true);
    perform(kLink);
    clock.advance(0.1);
    // The stale isStartedEditing flag did not lead to a dismissal. The project opened after the
    // plain 0.1 s delay.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(dismissed.empty());

    // An editor open with the flag cleared (its save failed, say): it is found and closed all the same.
    clock.advance(1);
    settings.setBool(keys::isStartedEditing, false);
    perform(kImage);
    clock.advance(0);
    // With the flag cleared, the open editor is still dismissed. This shows the router looks at
    // the live editor, not at the setting.
    EXPECT_EQ(dismissed.size(), 1u);
    clock.advance(1.1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].height, 900u);
}

TEST_F(QuickActions, AnEditorThatReportedItsOutcomeIsNotLiveAnyMore) {
    editor::ProjectEditor& open = openedEditor();
    EXPECT_EQ(live(), &open);
    gallery.editorDidSave(open);
    // Saving is an outcome, so the editor stops being live. A later open followed by a close
    // leaves it not live as well.
    EXPECT_EQ(live(), nullptr);
    gallery.editorDidOpen(open);
    gallery.editorDidClose(open);
    EXPECT_EQ(live(), nullptr);
}

} // namespace
} // namespace plakio::gallery
