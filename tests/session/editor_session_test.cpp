// One open editor as a whole, in virtual time: who answers the editor's slots, where "Next" goes, the
// export made when the chooser first opens, and a teardown from any state an editor can be closed in
// (run under the sanitizers, a part reached after it went shows as an error).
#include "session/editor_session.h"

#include "../content/content_test_support.h"
#include "editor/save_menu.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"

#include <gtest/gtest.h>

namespace plakio::session {
namespace {

using namespace content::testsupport;

// Keeps every save request but only the latest completion and answers nothing itself. A test calls
// pending to answer as the user would, or leaves the write waiting.
class RecordingDestination final : public exporting::ExportDestination {
  public:
    void chooseFile(const exporting::SaveRequest& request, std::function<void(exporting::SaveAnswer)> done) override {
        requests.push_back(request);
        pending = std::move(done);
    }
    std::vector<exporting::SaveRequest> requests;
    std::function<void(exporting::SaveAnswer)> pending;
};

// Counts each screen notification so tests can check how often the session raised it.
class RecordingScreen final : public SessionScreen {
  public:
    void exportChooserDidOpen() override { ++choosersOpened; }
    void tourDidChange() override { ++tourChanges; }
    void newProjectWanted() override { ++newProjects; }
    int choosersOpened = 0;
    int newProjects = 0;
    int tourChanges = 0;
};

// The services of one open editor, each a recording fake; the session made and loaded as the page does.
class SessionWorld {
  public:
    // resources reads from resourcesFolder's path, so resourcesFolder must stay declared above
    // resources, because members are built in declaration order.
    SessionWorld() : documents("documents"), resourcesFolder("resources"), resources(resourcesFolder.path) {
        // Not the first editor ever opened: the tour stays off unless a test starts it.
        settings.setBool("downloaded", true);
    }

    // Builds fresh SessionServices around the same shared fakes on every call. The export services
    // come from a factory that counts its calls, which lets tests see when the export part is
    // first built.
    SessionServices services() {
        return SessionServices{
            editor::EditorServices{clock, animator, settings, alerts, overlay, device, codec, renderer,
                                   documents.path},
            text::TextServices{measurer, [] { return 3; }},
            clock,
            tourAnimator,
            [this]() -> std::optional<exporting::ExportServices> {
                ++exportServicesAsked;
                return exporting::ExportServices{clock,       background,  alerts, overlay, urls, destination,
                                                 exportCodec, exportRenderer, device, documents.path};
            },
            &clipboard};
    }

    // Follows the page's order: the view loads and appears, the content steps start, then half a
    // second of virtual time lets the work scheduled by opening run.
    EditorSession& open() {
        session = std::make_unique<EditorSession>(services(), delegate, screen);
        editor::ProjectEditor& editor = session->editor();
        editor.viewDidLoad();
        editor.viewWillAppear();
        editor.viewDidAppear();
        session->startContent(content::ContentServices{background, resources, picker});
        clock.advance(0.5);
        return *session;
    }

    // The clock is declared before the two animators that take it in their initializers.
    testing::ManualClock clock;
    testing::ManualBackgroundQueue background;
    Animator animator{clock};
    Animator tourAnimator{clock};
    MemorySettingsStore settings;
    testing::RecordingAlerts alerts;
    testing::RecordingOverlay overlay;
    testing::RecordingUrlOpener urls;
    DeviceInfo device = phone();
    testing::FakeCodec codec;
    testing::FakeRenderer renderer;
    testing::FakeTextMeasurer measurer;
    std::shared_ptr<testing::FakeCodec> exportCodec = std::make_shared<testing::FakeCodec>();
    std::shared_ptr<testing::FakeRenderer> exportRenderer = std::make_shared<testing::FakeRenderer>();
    RecordingDestination destination;
    testing::RecordingImagePicker picker;
    TempFolder documents;
    TempFolder resourcesFolder;
    RecordingResources resources;
    SizeDelegate delegate{1200, 628};
    RecordingScreen screen;
    testing::MemoryClipboard clipboard;
    int exportServicesAsked = 0;
    // Declared last so it is destroyed first, before the fakes it refers to.
    std::unique_ptr<EditorSession> session;
};

TEST(EditorSession, EveryEditorSlotIsAnsweredByTheSessionsPartsAndTheContentSlotsOnlyWhileTheyAreThere) {
    SessionWorld w;
    EditorSession& session = w.open();
    editor::EditorHooks& hooks = session.editor().hooks();
    editor::SaveMenuHooks& menu = session.editor().saveMenu().hooks();
    struct Slot {
        const char* name;
        bool set;
        bool content; // set by the content steps
    };
    // Rebuilt on each call so the flags reflect the hooks as they are at that moment, before and
    // after stopContent.
    auto slots = [&] {
        return std::vector<Slot>{
            {"showTextTab", bool(hooks.showTextTab), false},
            {"leaveTextTab", bool(hooks.leaveTextTab), false},
            {"enableTextSettingsInteraction", bool(hooks.enableTextSettingsInteraction), false},
            {"selectTextSegment", bool(hooks.selectTextSegment), false},
            {"showShareBubbles", bool(hooks.showShareBubbles), false},
            {"showAnimatedInfoGuide", bool(hooks.showAnimatedInfoGuide), false},
            {"openContentPicker", bool(hooks.openContentPicker), true},
            {"showCameraPrompt", bool(hooks.showCameraPrompt), true},
            {"screenDidResize", bool(hooks.screenDidResize), true},
            {"isTextSettingsOpen", bool(menu.isTextSettingsOpen), false},
            {"closeTextSettings", bool(menu.closeTextSettings), false},
            {"setAddTextButtonHidden", bool(menu.setAddTextButtonHidden), false},
            {"print", bool(menu.print), false},
            {"mail", bool(menu.mail), false},
            {"changeNextTitle", bool(menu.changeNextTitle), true},
            {"refreshTabImages", bool(menu.refreshTabImages), true},
        };
    };
    // While the content steps run, every slot has an answer.
    for (const Slot& slot : slots()) EXPECT_TRUE(slot.set) << slot.name;

    // The catalogue the editor asks for is the content steps'.
    hooks.openContentPicker(content::kBrandDesignTab);
    w.clock.advance(1);
    ASSERT_NE(session.content()->catalogue(), nullptr);
    EXPECT_EQ(session.content()->catalogue()->tabName, content::kBrandDesignTab);
    // The text tab the editor opens is the text tool's.
    hooks.showTextTab();
    w.clock.advance(1);
    EXPECT_TRUE(session.text().isTextTabOpen());

    session.stopContent();
    // Stopping the content steps clears only the slots marked content and leaves the others
    // answered.
    for (const Slot& slot : slots()) EXPECT_EQ(slot.set, !slot.content) << slot.name;
    EXPECT_EQ(session.content(), nullptr);
}

TEST(EditorSession, NextWalksTheContentStepsWhileTheyAreThereAndSavesWithoutThem) {
    SessionWorld w;
    EditorSession& session = w.open();
    editor::ProjectEditor& editor = session.editor();
    EXPECT_EQ(editor.state().activeStep, editor::ContentStep::Wallpapers);
    // While the content steps exist, Next moves from Wallpapers to BrandDesigns and never reaches
    // the size delegate.
    session.next();
    w.clock.advance(2);
    EXPECT_EQ(editor.state().activeStep, editor::ContentStep::BrandDesigns);
    EXPECT_TRUE(w.delegate.calls.empty());

    // A label makes a change to save.
    session.stopContent();
    session.editor().hooks().showTextTab();
    w.clock.advance(1);
    session.text().addLabel();
    session.text().typeText("SALE");
    session.text().finishTyping();
    w.clock.advance(1);
    // With the content steps gone, Next saves the change instead; the overlay shows "Saved" and
    // the delegate is still untouched.
    session.next();
    w.clock.advance(2);
    // Saved, and the editor stays open.
    ASSERT_FALSE(w.overlay.events.empty());
    EXPECT_EQ(w.overlay.events.back().kind, "success");
    EXPECT_EQ(w.overlay.events.back().text, "Saved");
    EXPECT_TRUE(w.delegate.calls.empty());
}

TEST(EditorSession, APictureGivenBeforeTheContentStepsWaitsForThemAndBecomesTheBackground) {
    SessionWorld w;
    // The session is opened by hand here, so startContent has not been called when the picture
    // arrives.
    w.session = std::make_unique<EditorSession>(w.services(), w.delegate, w.screen);
    editor::ProjectEditor& editor = w.session->editor();
    editor.viewDidLoad();
    editor.viewWillAppear();
    editor.viewDidAppear();
    ASSERT_TRUE(w.session->importPicture(*w.codec.encodePng(Image::filled(600, 314, 0xFF996633u))));
    EXPECT_EQ(editor.activeImageView()->image(), nullptr) << "waits for the content steps";

    w.session->startContent(content::ContentServices{w.background, w.resources, w.picker});
    // Once startContent runs, the held picture becomes the wallpaper. The 600x314 picture comes
    // out 1200 wide, the delegate's width.
    ASSERT_NE(editor.activeImageView()->image(), nullptr);
    EXPECT_EQ(editor.activeImageView()->image()->width, 1200);
    EXPECT_EQ(editor.layers().front()->layerName, "Wallpaper");
    EXPECT_TRUE(editor.state().didUserMakeChanges);
    EXPECT_NE(w.session->content()->catalogue(), nullptr) << "the wallpapers stay offered over the picture";

    // Once they are there, a picture that is none is refused at once, and the first stays.
    EXPECT_FALSE(w.session->importPicture(Bytes{'n', 'o'}));
    ASSERT_FALSE(w.alerts.shown.empty());
    EXPECT_EQ(w.alerts.shown.back().title, content::kPhotoErrorTitle);
    EXPECT_EQ(editor.activeImageView()->image()->width, 1200);
}

// The export flow and its services are built at the first showShareBubbles, not at open. That is
// why a title set after opening still gives the suggested name "Autumn Sale.png".
TEST(EditorSession, TheExportIsMadeWhenTheChooserFirstOpensWithTheProjectsTitleThen) {
    SessionWorld w;
    EditorSession& session = w.open();
    EXPECT_EQ(session.exportFlow(), nullptr);
    EXPECT_EQ(w.exportServicesAsked, 0);
    // The project got its title after the editor opened.
    session.editor().state().canvas.drawingTitle = "Autumn Sale";
    session.editor().hooks().showShareBubbles();
    ASSERT_NE(session.exportFlow(), nullptr);
    EXPECT_TRUE(session.exportFlow()->isChooserOpen());
    EXPECT_EQ(w.screen.choosersOpened, 1);
    session.exportFlow()->choose(exporting::BubbleId::Png);
    w.clock.advance(1);
    ASSERT_EQ(w.destination.requests.size(), 1u);
    EXPECT_EQ(w.destination.requests[0].suggestedName, "Autumn Sale.png");
    // Opened again: the same flow.
    w.destination.pending(exporting::SaveAnswer::cancelled());
    w.clock.advance(1);
    session.editor().hooks().showShareBubbles();
    EXPECT_EQ(w.exportServicesAsked, 1);
    EXPECT_EQ(w.screen.choosersOpened, 2);
}

TEST(EditorSession, ClosesFromAnyStateWithoutReachingAPartThatWent) {
    // Each state an editor can be closed in; after the session went, what it left scheduled runs and
    // reaches nothing of it.
    struct Case {
        const char* what;
        std::function<void(SessionWorld&, EditorSession&)> bringAbout;
    };
    const Case cases[] = {
        {"the tour running",
         [](SessionWorld& w, EditorSession& s) {
             s.editor().hooks().showAnimatedInfoGuide();
             w.clock.advance(1);
             ASSERT_TRUE(s.tour().isRunning());
         }},
        {"the photo library open",
         [](SessionWorld& w, EditorSession& s) {
             s.content()->showPhotoPrompt();
             w.clock.advance(0.1);
             ASSERT_FALSE(w.picker.presented.empty());
         }},
        {"a label being typed",
         [](SessionWorld& w, EditorSession& s) {
             s.editor().hooks().showTextTab();
             w.clock.advance(1);
             s.text().addLabel();
             s.text().typeText("HALF TYPED");
         }},
        {"the save menu sliding in",
         [](SessionWorld& w, EditorSession& s) {
             s.editor().showSaveMenu();
             w.clock.advance(0.05);
         }},
        {"an export being written",
         [](SessionWorld& w, EditorSession& s) {
             s.editor().hooks().showShareBubbles();
             s.exportFlow()->choose(exporting::BubbleId::Png);
             w.clock.advance(0.5);
             // The destination may not have been asked yet. When it has, a chosen path is given so
             // that a write is under way at teardown.
             if (w.destination.pending)
                 w.destination.pending(exporting::SaveAnswer::chosen(w.documents.path / "out.png"));
         }},
    };
    // Each case gets a fresh world, so one teardown cannot affect the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionWorld w;
        EditorSession& session = w.open();
        c.bringAbout(w, session);
        // Recorded before teardown so that only a dismissal made by the teardown itself counts.
        const size_t dismissals = w.picker.dismissals.size();
        // Only the session goes; the fakes stay alive. Draining and advancing twice lets
        // background work that schedules timers, and timers that queue background work, both run
        // after the session is gone.
        w.session.reset();
        w.background.drain();
        w.clock.advance(10);
        w.background.drain();
        w.clock.advance(10);
        // In this one case the teardown itself must dismiss the open picker.
        if (std::string(c.what) == "the photo library open") {
            EXPECT_GT(w.picker.dismissals.size(), dismissals) << "the library stays open over nothing";
        }
    }
}

// --- The clipboard, drops and Ctrl+N ---------------------------------------------------------------------

Bytes photoFile(const testing::FakeCodec& codec, std::uint32_t argb = 0xFF20A040) {
    // A 300x200 PNG of one colour; a different argb gives different pixels, so two dropped files
    // can be told apart.
    return *codec.encodePng(Image::filled(300, 200, argb));
}

TEST(EditorSession, APickedLayerCopiedInOneProjectIsPastedWithItsPictureInAnother) {
    SessionWorld from;
    EditorSession& source = from.open();
    ASSERT_TRUE(source.content()->importPhoto(photoFile(from.codec)));
    ASSERT_TRUE(source.editor().resizeFrame().isVisible());
    // Copy needs a picked layer with its resize frame shown. It puts both the layer data and a PNG
    // on the clipboard.
    ASSERT_TRUE(source.pressKey(EditorKey::Copy, true));
    ASSERT_TRUE(from.clipboard.held.layer);
    ASSERT_TRUE(from.clipboard.held.imagePng) << "other programs get a picture";

    SessionWorld to;
    EditorSession& target = to.open();
    // The second world gets the first world's clipboard contents, as another project would.
    to.clipboard.held = from.clipboard.held;
    const size_t before = target.editor().layers().size();
    ASSERT_TRUE(target.pressKey(EditorKey::Paste, true));
    EXPECT_EQ(target.editor().layers().size(), before + 1);
    // The pasted layer lands at the front, index 0, at the same centre and with the same pixels as
    // the source.
    const auto pasted = target.editor().layers()[0]->imageView.lock();
    const auto original = source.editor().activeLayer()->imageView.lock();
    EXPECT_EQ(pasted->center(), original->center()) << "in place in another project";
    EXPECT_EQ(pasted->image()->pixels, original->image()->pixels);

    // Pasted again where its twin stands: a little aside.
    ASSERT_TRUE(target.pressKey(EditorKey::Paste, true));
    const auto again = target.editor().layers()[0]->imageView.lock();
    EXPECT_NE(again->center(), pasted->center());
    // Each paste is one undo step, so two undos bring the count back to before.
    target.editor().undo();
    target.editor().undo();
    EXPECT_EQ(target.editor().layers().size(), before);
}

TEST(EditorSession, CutTakesThePickedLayerOutAsOneStepAndNothingPickedCopiesTheBanner) {
    SessionWorld w;
    EditorSession& session = w.open();
    editor::ProjectEditor& editor = session.editor();
    ASSERT_TRUE(session.content()->importPhoto(photoFile(w.codec)));
    const auto layer = editor.activeLayer();
    // Cut removes the layer and puts it on the clipboard; a single undo brings it back.
    ASSERT_TRUE(session.pressKey(EditorKey::Cut, true));
    EXPECT_TRUE(std::find(editor.layers().begin(), editor.layers().end(), layer) == editor.layers().end());
    EXPECT_TRUE(w.clipboard.held.layer);
    editor.undo();
    EXPECT_TRUE(std::find(editor.layers().begin(), editor.layers().end(), layer) != editor.layers().end());

    // No frame on a layer: the whole banner goes to the clipboard as a picture, and nothing is cut.
    editor.hideResizeBorder();
    w.clipboard.held = {};
    // With no frame shown, Cut returns false and leaves the clipboard empty. Copy instead puts a
    // PNG of the whole banner at the delegate's 1200x628.
    EXPECT_FALSE(session.pressKey(EditorKey::Cut, true));
    EXPECT_FALSE(w.clipboard.held.imagePng);
    ASSERT_TRUE(session.pressKey(EditorKey::Copy, true));
    EXPECT_FALSE(w.clipboard.held.layer);
    ASSERT_TRUE(w.clipboard.held.imagePng);
    const auto banner = w.codec.decode(*w.clipboard.held.imagePng);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->width, 1200);
    EXPECT_EQ(banner->height, 628);
}

TEST(EditorSession, APastedPictureOrTextBecomesALayerAndForeignDataIsLeftAlone) {
    SessionWorld w;
    EditorSession& session = w.open();
    editor::ProjectEditor& editor = session.editor();
    const size_t before = editor.layers().size();

    w.clipboard.held = {};
    w.clipboard.held.imagePng = photoFile(w.codec);
    // A PNG on the clipboard becomes an image layer.
    ASSERT_TRUE(session.pressKey(EditorKey::Paste, true));
    ASSERT_TRUE(editor.activeImageView()->image());

    // Layer data that is not ours is passed over for the text that comes with it.
    w.clipboard.held = {};
    w.clipboard.held.layer = Bytes{'n', 'o', 'p', 'e'};
    w.clipboard.held.text = "Summer sale";
    ASSERT_TRUE(session.pressKey(EditorKey::Paste, true));
    ASSERT_FALSE(editor.labels().empty());
    EXPECT_EQ(editor.labels().front()->label().text, "Summer sale");
    EXPECT_EQ(editor.activeLayer()->layerName, "Text");

    w.clipboard.held = {};
    // An empty clipboard returns false. An unreadable PNG returns false and raises the import's
    // alert without adding a layer. Layers from the successful pastes remain.
    EXPECT_FALSE(session.pressKey(EditorKey::Paste, true)) << "an empty clipboard pastes nothing";
    w.clipboard.held.imagePng = Bytes{1, 2, 3};
    const size_t alerts = w.alerts.shown.size();
    const size_t layers = editor.layers().size();
    EXPECT_FALSE(session.pressKey(EditorKey::Paste, true));
    EXPECT_EQ(w.alerts.shown.size(), alerts + 1) << "the import's alert";
    EXPECT_EQ(editor.layers().size(), layers);
    EXPECT_GT(editor.layers().size(), before);
}

TEST(EditorSession, DroppedPicturesLandWhereTheyAreDroppedAndABadOneOnlyAlerts) {
    SessionWorld w;
    EditorSession& session = w.open();
    editor::ProjectEditor& editor = session.editor();
    const editor::EditorState& s = editor.state();
    const Point screenPoint{120, 200};
    // The drop point is turned into the layers view's coordinates, which is where each accepted
    // picture must be centred.
    const Point expected = s.layersView().convertPointFrom(screenPoint, s.view.get());
    const size_t alerts = w.alerts.shown.size();
    // dropPhotos returns how many pictures it accepted: the empty file is refused with one alert,
    // so two of the three are accepted.
    EXPECT_EQ(session.dropPhotos({photoFile(w.codec), Bytes{}, photoFile(w.codec, 0xFF0000FF)}, screenPoint), 2);
    EXPECT_EQ(w.alerts.shown.size(), alerts + 1);
    int atDrop = 0;
    for (const auto& layer : editor.layers())
        if (const auto view = layer->imageView.lock(); view && view->image() && view->center() == expected) ++atDrop;
    EXPECT_EQ(atDrop, 2);
    // Each accepted drop is its own undo step, so after two undos no visible picture is left at
    // the drop point.
    editor.undo();
    editor.undo();
    for (const auto& layer : editor.layers()) {
        if (const auto view = layer->imageView.lock()) {
            EXPECT_FALSE(view->image() && view->center() == expected && !view->isHidden());
        }
    }
}

TEST(EditorSession, CtrlNLeavesForANewProjectAskingFirstOnlyWhenThereAreChanges) {
    {
        SessionWorld w;
        EditorSession& session = w.open();
        // With the changes cleared, NewProject leaves at once without asking.
        session.editor().state().clearUserChanges();
        ASSERT_TRUE(session.pressKey(EditorKey::NewProject, true));
        EXPECT_EQ(w.screen.newProjects, 1);
    }
    {
        SessionWorld w;
        EditorSession& session = w.open();
        ASSERT_TRUE(session.content()->importPhoto(photoFile(w.codec)));
        // An imported photo counts as a change, so an alert asks first. "Cancel" keeps the editor
        // open, while "Cancel Changes & Exit" leaves.
        ASSERT_TRUE(session.pressKey(EditorKey::NewProject, true));
        EXPECT_EQ(w.screen.newProjects, 0) << "unsaved work: asked first";
        ASSERT_TRUE(w.alerts.press("Cancel"));
        EXPECT_EQ(w.screen.newProjects, 0);
        ASSERT_TRUE(session.pressKey(EditorKey::NewProject, true));
        ASSERT_TRUE(w.alerts.press("Cancel Changes & Exit"));
        EXPECT_EQ(w.screen.newProjects, 1);
    }
}

} // namespace
} // namespace plakio::session
