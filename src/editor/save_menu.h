#pragma once
// The editor's save menu, the last of the content steps: four buttons (Save, Share, Print, Email) that
// slide up in place of the catalogue. Opening it closes the text settings first; its title is "Save
// Options" and "Next" reads "Save" shortly after it opened. Printing and mail belong to the sharing
// targets and the chooser to the export flow: the screen connects them through the hooks.
#include "editor/editor_state.h"

#include <functional>
#include <string>
#include <vector>

namespace plakio::editor {

class ProjectEditor;

inline constexpr const char* kSaveMenuTitle = "Save Options";

enum class SaveMenuButton { Save, Share, Airprint, Email };

struct SaveMenuButtonInfo {
    SaveMenuButton id;
    // A stable name for object names; never shown.
    std::string key;
    std::string title;
    std::string icon;
};
// In the order they are shown.
const std::vector<SaveMenuButtonInfo>& saveMenuButtons();

struct SaveMenuHooks {
    // The text settings panel, which goes first (in 0.3 s) when it is open.
    std::function<bool()> isTextSettingsOpen;
    std::function<void(std::function<void()> closed)> closeTextSettings;
    // The add-text button hides while the menu is open.
    std::function<void(bool hidden)> setAddTextButtonHidden;
    // The tab bar's pictures, refreshed when the save tab is chosen again.
    std::function<void()> refreshTabImages;
    // "Next" now reads "Save" (the content steps own the button).
    std::function<void()> changeNextTitle;
    std::function<void()> print;
    std::function<void()> mail;
};

class SaveMenu {
  public:
    SaveMenu(EditorState& state, ProjectEditor& editor) : s_(state), editor_(editor) {}

    SaveMenuHooks& hooks() { return hooks_; }

    void showSaveMenu();
    // Slides the menu out (0.3 s) and then calls `done`; at once when it is not open.
    void close(std::function<void()> done);
    // The menu is open (`isRightTabsShowing`).
    bool isOpen() const { return open_; }
    // The buttons are in their places (the slide-in is over).
    bool isSettled() const { return settled_; }

    void saveMenuActionSave();
    void saveMenuActionShare();
    void saveMenuActionAirprint();
    void saveMenuActionEmail();
    // A button by its id.
    void press(SaveMenuButton button);

    static constexpr double kTextSettingsCloseDuration = 0.3;
    static constexpr double kSlideInDuration = 0.5;
    static constexpr double kSlideOutDuration = 0.3;
    static constexpr double kNextTitleDelay = 0.05;

  private:
    void open();

    EditorState& s_;
    ProjectEditor& editor_;
    SaveMenuHooks hooks_;
    bool open_ = false;
    bool settled_ = false;
};

} // namespace plakio::editor
