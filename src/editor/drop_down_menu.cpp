/*
 * Holds the fixed item table and the menu's state. setUpExtraMenuButtons stores the actions and
 * then rebuilds the menu through initDefaultMenu: it copies the items, lays the menu out, clears
 * its background and marks it closed. layOut places the menu on the menu button's row, and
 * didSelectItem runs the action mapped to an id.
 */
#include "editor/drop_down_menu.h"

#include "editor/editor_metrics.h"

namespace plakio::editor {

const std::vector<MenuItem>& extraMenuItems() {
    // Built once on first call and shared by every menu; the order is top to bottom.
    static const std::vector<MenuItem> items{
        {MenuItemId::Exit, "exit", "Exit", "exit.png", true},
        {MenuItemId::Export, "export", "Export", "export.png"},
        {MenuItemId::AllFormats, "allFormats", "All Formats\u2026", "allFormats.png"},
        {MenuItemId::Save, "save", "Save", "saveImage.png"},
        {MenuItemId::Redo, "redo", "Redo", "redo.png"},
        {MenuItemId::Undo, "undo", "Undo", "undo.png"},
        {MenuItemId::LayerBack, "layerBack", "Layer Back", "layerBack.png"},
        {MenuItemId::LayerFront, "layerFront", "Layer Front", "layerFront.png"},
        {MenuItemId::ViewColor, "viewColor", "View Color", "defaultColor.png"},
        {MenuItemId::Delete, "delete", "Delete Project", "deleteProject.png", true},
    };
    return items;
}

std::optional<MenuItemId> menuItemForKey(const std::string& key) {
    for (const MenuItem& item : extraMenuItems())
        if (item.key == key) return item.id;
    return std::nullopt;
}

bool isMenuItemDimmed(MenuItemId id, bool canUndo, bool canRedo) {
    if (id == MenuItemId::Undo) return !canUndo;
    if (id == MenuItemId::Redo) return !canRedo;
    return false;
}

void DropDownMenu::setUpExtraMenuButtons(Actions actions) {
    // The actions are stored before the menu is rebuilt.
    actions_ = std::move(actions);
    initDefaultMenu();
}

void DropDownMenu::initDefaultMenu() {
    items_ = extraMenuItems();
    layOut();
    if (s_.defaultDropDownMenu) s_.defaultDropDownMenu->setBackgroundColor(Color::clear());
    open_ = false;
}

void DropDownMenu::layOut() {
    const Rect button = s_.extraMenuButton ? s_.extraMenuButton->frame() : Rect{};
    // Example: a button at y = 20 and 44 high gives the frame (0, 20, device width, 44).
    frame_ = Rect::make(0, button.origin.y, dropDownMenuWidth(s_.services.device), button.size.height);
    if (s_.defaultDropDownMenu) s_.defaultDropDownMenu->setFrame(frame_);
}

void DropDownMenu::setExpanding(bool expanding) {
    // Only the open flag is recorded here.
    open_ = expanding;
}

void DropDownMenu::fold() {
    setExpanding(false);
}

bool DropDownMenu::didSelectItem(MenuItemId id) {
    auto it = actions_.find(id);
    if (it == actions_.end()) return false;
    // An id mapped to an empty function still returns true without running anything.
    if (it->second) it->second();
    return true;
}

} // namespace plakio::editor
