#include "session/editor_wiring.h"

#include "editor/save_menu.h"

#include <utility>

namespace plakio::session {

void connectTextTool(editor::ProjectEditor& editor, text::TextTool& text) {
    editor::EditorHooks& hooks = editor.hooks();
    auto alive = [token = text.lifetime(), &text](auto call) {
        return [token, &text, call](auto&&... args) {
            if (!token.expired()) call(text, std::forward<decltype(args)>(args)...);
        };
    };
    hooks.showTextTab = alive([](text::TextTool& t) { t.showTextTab(); });
    hooks.leaveTextTab = alive([](text::TextTool& t) { t.leaveTextTab(); });
    hooks.enableTextSettingsInteraction =
        alive([](text::TextTool& t, bool enable) { t.enableTextSettingsInteraction(enable); });
    hooks.selectTextSegment = alive([](text::TextTool& t) { t.labelPickedUp(); });

    editor::SaveMenuHooks& menu = editor.saveMenu().hooks();
    menu.isTextSettingsOpen = [token = text.lifetime(), &text] { return !token.expired() && text.controlsShown(); };
    menu.closeTextSettings =
        alive([](text::TextTool& t, std::function<void()> closed) { t.closeControls(std::move(closed)); });
    menu.setAddTextButtonHidden = alive([](text::TextTool& t, bool hidden) { t.setAddButtonHidden(hidden); });
}

void connectContent(editor::ProjectEditor& editor, content::ContentPlacement& content) {
    editor::EditorHooks& hooks = editor.hooks();
    auto alive = [token = content.lifetime(), &content](auto call) {
        return [token, &content, call](auto&&... args) {
            if (!token.expired()) call(content, std::forward<decltype(args)>(args)...);
        };
    };
    hooks.openContentPicker =
        alive([](content::ContentPlacement& c, const std::string& tabName) { c.showCatalogue(tabName); });
    hooks.showCameraPrompt = alive([](content::ContentPlacement& c) { c.showCameraPrompt(); });
    hooks.screenDidResize = alive([](content::ContentPlacement& c) { c.screenDidResize(); });
}

void disconnectContent(editor::ProjectEditor& editor) {
    editor::EditorHooks& hooks = editor.hooks();
    hooks.openContentPicker = nullptr;
    hooks.showCameraPrompt = nullptr;
    hooks.screenDidResize = nullptr;
    editor::SaveMenuHooks& menu = editor.saveMenu().hooks();
    menu.changeNextTitle = nullptr;
    menu.refreshTabImages = nullptr;
}

void useSaveStepForSaveMenu(editor::ProjectEditor& editor, content::ContentPlacement& content) {
    content.useSaveStepForSaveMenu();
    editor::SaveMenuHooks& menu = editor.saveMenu().hooks();
    menu.changeNextTitle = [token = content.lifetime(), &content] {
        if (!token.expired()) content.changeNextTitle();
    };
    menu.refreshTabImages = [token = content.lifetime(), &content] {
        if (!token.expired()) content.refreshSaveTabImages();
    };
}

} // namespace plakio::session
