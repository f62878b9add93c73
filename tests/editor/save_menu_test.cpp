// The save menu in virtual time: the text settings close first, the title and "Next" follow, and each
// button does its part (the save after its delay, the chooser, printing and mail through their hooks).
#include "editor_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace plakio::editor {
namespace {

using harness::EditorWorld;
using harness::RecordingDelegate;

// Builds a fixture that opens an editor on a 1080 x 1080 project in virtual time and swaps the
// save menu's hooks, and the editor's share-bubbles hook, for lambdas that append a label to
// `calls`. Each test can then read the order in which the menu reached out. The tests drive
// showSaveMenu, press and close, and advance the shared clock to cross the menu's timed steps.
// They then compare `calls`, the screen title, the log counts and the names the delegate recorded.
struct SaveMenuWorld {
    EditorWorld world;
    RecordingDelegate delegate{world.clock, 1080, 1080};
    // Member order matters: `editor` is initialised from `world` and `delegate`, which are
    // declared above it, so moving this field higher would open the editor with members not yet
    // constructed.
    std::unique_ptr<ProjectEditor> editor = world.open(delegate);
    std::vector<std::string> calls;

    SaveMenuWorld() {
        // Every hook captures `this`, so a SaveMenuWorld has to stay where it was built; the tests
        // keep it as a local and never copy it.
        SaveMenuHooks& h = editor->saveMenu().hooks();
        h.changeNextTitle = [this] { calls.push_back("next reads Save"); };
        h.setAddTextButtonHidden = [this](bool hidden) { calls.push_back(hidden ? "hide add text" : "show add text"); };
        h.refreshTabImages = [this] { calls.push_back("tab images"); };
        h.print = [this] { calls.push_back("print"); };
        h.mail = [this] { calls.push_back("mail"); };
        editor->hooks().showShareBubbles = [this] { calls.push_back("chooser"); };
    }
};

TEST(SaveMenu, OpensWithItsTitleAndNextReadsSaveShortlyAfter) {
    SaveMenuWorld w;
    EXPECT_EQ(w.editor->screenTitle(), "Wallpapers");
    w.editor->showSaveMenu();
    EXPECT_TRUE(w.editor->saveMenu().isOpen());
    EXPECT_EQ(w.editor->screenTitle(), "Save Options");
    EXPECT_EQ(w.editor->state().activeStep, ContentStep::Save);
    EXPECT_EQ(w.calls, std::vector<std::string>{"hide add text"});
    EXPECT_EQ(w.world.logCount("Show Save menu"), 1u);
    // The two advances bracket the Next title change: nothing has happened at 0.049 s, and the
    // change has arrived by 0.051 s, so it falls at about 0.05 s after opening.
    w.world.clock.advance(0.049);
    EXPECT_EQ(w.calls.size(), 1u);
    w.world.clock.advance(0.002);
    EXPECT_EQ(w.calls.back(), "next reads Save");
    EXPECT_FALSE(w.editor->saveMenu().isSettled());
    // The menu settles only after a further 0.5 s, by then 0.551 s after it opened.
    w.world.clock.advance(0.5);
    EXPECT_TRUE(w.editor->saveMenu().isSettled());

    // Chosen again while open: only the tab pictures are refreshed.
    w.calls.clear();
    w.editor->showSaveMenu();
    EXPECT_EQ(w.calls, std::vector<std::string>{"tab images"});
    EXPECT_EQ(w.world.logCount("Show Save menu"), 1u);
}

TEST(SaveMenu, AnOpenTextSettingsPanelClosesFirst) {
    SaveMenuWorld w;
    bool textOpen = true;
    std::function<void()> whenClosed;
    w.editor->saveMenu().hooks().isTextSettingsOpen = [&] { return textOpen; };
    w.editor->saveMenu().hooks().closeTextSettings = [&](std::function<void()> closed) {
        w.calls.push_back("close text settings");
        whenClosed = std::move(closed);
    };
    // Because the panel reports itself open, showSaveMenu hands its continuation to
    // closeTextSettings instead of opening; the menu opens only when that stored callback is run.
    w.editor->showSaveMenu();
    EXPECT_EQ(w.calls, std::vector<std::string>{"close text settings"});
    EXPECT_FALSE(w.editor->saveMenu().isOpen()) << "the menu waits for the panel";
    // The panel is marked closed before the continuation runs, so any query made while the menu
    // opens sees it shut.
    textOpen = false;
    ASSERT_TRUE(whenClosed);
    whenClosed();
    EXPECT_TRUE(w.editor->saveMenu().isOpen());
    EXPECT_EQ(w.calls, (std::vector<std::string>{"close text settings", "hide add text"}));
}

TEST(SaveMenu, TheButtonsSaveShareprintAndMail) {
    SaveMenuWorld w;
    w.editor->showSaveMenu();
    for (SaveMenuButton b : {SaveMenuButton::Share, SaveMenuButton::Airprint, SaveMenuButton::Email})
        w.editor->saveMenu().press(b);
    // Share reaches the editor's share-bubbles hook, logged as "chooser", and the other two
    // buttons reach the print and mail hooks. Each press adds one entry after the "hide add text"
    // left by opening.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"hide add text", "chooser", "print", "mail"}));
    EXPECT_EQ(w.world.logCount("Share"), 1u);
    EXPECT_FALSE(w.editor->resizeFrame().isVisible()) << "the frame never goes out with a picture";

    // Save: the overlay at once, the save decision 0.01 s later (nothing changed: a cancel).
    w.world.overlay.events.clear();
    w.editor->saveMenu().press(SaveMenuButton::Save);
    EXPECT_EQ(w.world.logCount("Save"), 1u);
    ASSERT_FALSE(w.world.overlay.events.empty());
    EXPECT_EQ(w.world.overlay.events[0].kind, "progress");
    // At the moment of the press nothing has reached the delegate yet; only the progress overlay
    // has appeared.
    EXPECT_TRUE(w.delegate.names().empty());
    w.world.clock.advance(0.01);
    EXPECT_EQ(w.delegate.names(), std::vector<std::string>{"cancel"});

    std::vector<std::string> keys;
    // The keys come back in menu order with save first, and they are compared as keys, not as
    // shown titles.
    for (const auto& b : saveMenuButtons()) keys.push_back(b.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"save", "share", "airprint", "email"}));
}

TEST(SaveMenu, ClosingSlidesOutThenGoesOn) {
    SaveMenuWorld w;
    int done = 0;
    // With the menu already shut, close calls its completion at once, before returning.
    w.editor->saveMenu().close([&] { ++done; });
    EXPECT_EQ(done, 1) << "nothing to close";
    w.editor->showSaveMenu();
    w.editor->saveMenu().close([&] { ++done; });
    EXPECT_FALSE(w.editor->saveMenu().isOpen());
    EXPECT_NE(w.editor->screenTitle(), "Save Options");
    EXPECT_EQ(done, 1);
    // The completion waits for the slide-out, and 0.3 s is enough for it to run; closing also
    // shows the add-text button again.
    w.world.clock.advance(0.3);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(w.calls.back(), "show add text");
}

} // namespace
} // namespace plakio::editor
