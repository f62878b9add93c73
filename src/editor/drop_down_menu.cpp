#include "editor/drop_down_menu.h"

#include "editor/editor_metrics.h"

namespace plakio::editor {

const std::vector<MenuItem>& extraMenuItems() {
    static const std::vector<MenuItem> items{
        {"Exit", "exit.png"},
        {"Export", "export.png"},
        {"Save", "saveImage.png"},
        {"Redo", "redo.png"},
        {"Undo", "undo.png"},
        {"Layer Back", "layerBack.png"},
        {"Layer Front", "layerFront.png"},
        {"View Color", "defaultColor.png"},
    };
    return items;
}

void DropDownMenu::setUpExtraMenuButtons(Actions actions) {
    actions_ = std::move(actions);
    initDefaultMenu();
}

void DropDownMenu::initDefaultMenu() {
    items_ = extraMenuItems();
    const Rect button = s_.extraMenuButton ? s_.extraMenuButton->frame() : Rect{};
    frame_ = Rect::make(0, button.origin.y, dropDownMenuWidth(s_.services.device), button.size.height);
    if (s_.defaultDropDownMenu) {
        s_.defaultDropDownMenu->setFrame(frame_);
        s_.defaultDropDownMenu->setBackgroundColor(Color::clear());
    }
    s_.defaultDropDownMenuExpanding = false;
    s_.extraMenuButtonMode = kMenuButtonClosed;
}

void DropDownMenu::setExpanding(bool expanding) {
    s_.defaultDropDownMenuExpanding = expanding;
    s_.extraMenuButtonMode = expanding ? kMenuButtonOpen : kMenuButtonClosed;
}

void DropDownMenu::fold() {
    if (s_.extraMenuButtonMode == kMenuButtonOpen) setExpanding(false);
}

bool DropDownMenu::didSelectItemWithTitle(const std::string& title) {
    auto it = actions_.find(title);
    if (it == actions_.end()) return false;
    if (it->second) it->second();
    return true;
}

} // namespace plakio::editor
