#pragma once
// The editor's top-right drop-down menu: items with an icon and a title each, opened and folded by the
// animated menu button; the last one deletes the project, after asking. Items are known by their id, so a translated title changes nothing.
#include "editor/editor_state.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plakio::editor {

// `Delete` is ours: the delete path (`deleteConfirmation`) had no control that reached it.
// `AllFormats` is ours too: the design re-laid into the other ad formats as new projects.
enum class MenuItemId { Exit, Export, Save, Redo, Undo, LayerBack, LayerFront, ViewColor, Delete, AllFormats };

struct MenuItem {
    MenuItemId id;
    // A stable name for the item, for object names and scripts; never shown.
    std::string key;
    std::string title;
    std::string icon;
    // Shown in the destructive colour: the item leaves the editor.
    bool destructive = false;
};

// Top to bottom.
const std::vector<MenuItem>& extraMenuItems();
// The item with this key, if there is one.
std::optional<MenuItemId> menuItemForKey(const std::string& key);
// Undo and Redo are dimmed while there is nothing to undo or redo; the others never are.
bool isMenuItemDimmed(MenuItemId id, bool canUndo, bool canRedo);

class DropDownMenu {
  public:
    using Actions = std::map<MenuItemId, std::function<void()>>;

    explicit DropDownMenu(EditorState& state) : s_(state) {}

    // Builds the menu with its items next to the menu button; `actions` maps each item to what it does.
    void setUpExtraMenuButtons(Actions actions);
    void initDefaultMenu();
    // The screen took a new size or class: the menu follows its button and takes its class's width. An
    // open menu stays open.
    void layOut();

    // The menu opened or folded; the button follows (animated).
    void setExpanding(bool expanding);
    void fold();
    bool isOpen() const { return open_; }
    // Runs the item; false for an item the menu has no action for.
    bool didSelectItem(MenuItemId id);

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
    bool open_ = false;
};

} // namespace plakio::editor
