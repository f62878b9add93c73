/*
 * Runs the editor's save menu: opening it into the Save step, closing it, and sending each button
 * press to its action. open_ records whether the menu is up, and settled_ records whether its
 * buttons have finished sliding in. Both are cleared on close. Timers started by open check open_
 * when they fire, so a close in the meantime cancels their effect.
 */
#include "editor/save_menu.h"

#include "editor/project_editor.h"
#include "platform/log.h"

namespace plakio::editor {

const std::vector<SaveMenuButtonInfo>& saveMenuButtons() {
    // Built once on first call, and the same vector is returned every time after.
    static const std::vector<SaveMenuButtonInfo> buttons{
        {SaveMenuButton::Save, "save", "Save", "saveImage"},
        {SaveMenuButton::Share, "share", "Share", "share"},
        {SaveMenuButton::Airprint, "airprint", "Print", "airprint"},
        {SaveMenuButton::Email, "email", "Email", "email"},
    };
    return buttons;
}

void SaveMenu::showSaveMenu() {
    // Asking again while the Save step is already open only refreshes the tab images.
    if (s_.activeStep == ContentStep::Save && open_) {
        if (hooks_.refreshTabImages) hooks_.refreshTabImages();
        return;
    }
    if (hooks_.isTextSettingsOpen && hooks_.isTextSettingsOpen() && hooks_.closeTextSettings) {
        // Open text settings are closed first, and the menu opens only once that close completes.
        hooks_.closeTextSettings(s_.guarded([this] { open(); }));
        return;
    }
    open();
}

void SaveMenu::open() {
    open_ = true;
    settled_ = false;
    if (hooks_.setAddTextButtonHidden) hooks_.setAddTextButtonHidden(true);
    if (ImageView* active = editor_.activeImageView()) active->setUserInteractionEnabled(false);
    plakioLog("Show Save menu");
    s_.enterStep(ContentStep::Save);
    s_.enterTab("Save");
    // The screen slides the buttons up over this time; they take presses once in place.
    s_.after(kSlideInDuration, [this] { settled_ = open_; });
    s_.after(kNextTitleDelay, [this] {
        if (open_ && hooks_.changeNextTitle) hooks_.changeNextTitle();
    });
}

void SaveMenu::close(std::function<void()> done) {
    if (!open_) {
        // Closing a menu that is not open runs `done` at once. Otherwise `done` runs only after
        // the slide-out time.
        if (done) done();
        return;
    }
    open_ = false;
    settled_ = false;
    if (hooks_.setAddTextButtonHidden) hooks_.setAddTextButtonHidden(false);
    s_.after(kSlideOutDuration, [done = std::move(done)] {
        if (done) done();
    });
}

void SaveMenu::saveMenuActionSave() {
    plakioLog("Save");
    // The progress indicator goes up at once, and the save itself starts after
    // ExitPaths::kMenuSaveDelay.
    s_.services.progress.showProgress("");
    s_.after(ExitPaths::kMenuSaveDelay, [this] { editor_.delayedSaveView(); });
}

void SaveMenu::saveMenuActionShare() {
    plakioLog("Share");
    if (s_.hooks.showShareBubbles) s_.hooks.showShareBubbles();
}

void SaveMenu::saveMenuActionAirprint() {
    // The frame is never part of what leaves the editor.
    editor_.hideResizeBorder();
    if (hooks_.print) hooks_.print();
}

void SaveMenu::saveMenuActionEmail() {
    editor_.hideResizeBorder();
    if (hooks_.mail) hooks_.mail();
}

void SaveMenu::press(SaveMenuButton button) {
    switch (button) {
    case SaveMenuButton::Save:
        saveMenuActionSave();
        break;
    case SaveMenuButton::Share:
        saveMenuActionShare();
        break;
    case SaveMenuButton::Airprint:
        saveMenuActionAirprint();
        break;
    case SaveMenuButton::Email:
        saveMenuActionEmail();
        break;
    }
}

} // namespace plakio::editor
