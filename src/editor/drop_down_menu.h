#pragma once
// The editor's top-right drop-down menu: eight items with an icon and a title each, opened and folded
// by the animated menu button. A selection is dispatched by the item's title.
#include "editor/editor_state.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plakio::editor {

struct MenuItem {
    std::string title;
    std::string icon;
};

// Top to bottom.
const std::vector<MenuItem>& extraMenuItems();

// The menu button's two modes.
inline constexpr int kMenuButtonClosed = 0;
inline constexpr int kMenuButtonOpen = 2;

class DropDownMenu {
  public:
    using Actions = std::map<std::string, std::function<void()>>;

    explicit DropDownMenu(EditorState& state) : s_(state) {}

    // Builds the menu with its items next to the menu button; `actions` maps each title to what it does.
    void setUpExtraMenuButtons(Actions actions);
    void initDefaultMenu();

    // The menu opened or folded; the button follows (animated).
    void setExpanding(bool expanding);
    // Folds the menu when the button shows it open.
    void fold();
    // Runs the item with this title; false for a title the menu does not have.
    bool didSelectItemWithTitle(const std::string& title);

    const std::vector<MenuItem>& items() const { return items_; }
    // Frame (0, menu button's y, width by device, menu button's height), left padding and the opening time.
    Rect frame() const { return frame_; }
    static constexpr double kLeftPadding = 5;
    static constexpr double kOpenDuration = 0.2;

  private:
    EditorState& s_;
    std::vector<MenuItem> items_;
    Actions actions_;
    Rect frame_;
};

} // namespace plakio::editor
