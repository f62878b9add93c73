/*
 * Fills the editor's and the save menu's hook slots with calls into the text tool and the content
 * steps. Each call is wrapped by whileAlive, which keeps a lifetime token taken from the part when
 * it is connected and drops the call once that token has expired. disconnectContent empties the
 * five slots that connectContent and useSaveStepForSaveMenu fill, and leaves the text tool's slots
 * set.
 */
#include "session/editor_wiring.h"

#include "editor/save_menu.h"

#include <utility>

namespace plakio::session {

namespace {

// `call(part, args...)` while the part lives; nothing once it has gone.
template <class Part, class Call> auto whileAlive(Part& part, Call call) {
    // The token is captured by value when the hook is made and checked on each call, while the
    // part is held by reference and reached only while the token lives; the call's result is
    // discarded.
    return [token = part.lifetime(), &part, call](auto&&... args) {
        if (!token.expired()) call(part, std::forward<decltype(args)>(args)...);
    };
}

} // namespace

void connectTextTool(editor::ProjectEditor& editor, text::TextTool& text) {
    editor::EditorHooks& hooks = editor.hooks();
    // Shortens whileAlive for this text tool, so each slot below only names the call to make.
    auto alive = [&text](auto call) { return whileAlive(text, call); };
    hooks.showTextTab = alive([](text::TextTool& t) { t.showTextTab(); });
    hooks.leaveTextTab = alive([](text::TextTool& t) { t.leaveTextTab(); });
    hooks.enableTextSettingsInteraction =
        alive([](text::TextTool& t, bool enable) { t.enableTextSettingsInteraction(enable); });
    hooks.selectTextSegment = alive([](text::TextTool& t) { t.labelPickedUp(); });

    editor::SaveMenuHooks& menu = editor.saveMenu().hooks();
    // Written out instead of using whileAlive because it must return a value: false once the text
    // tool is gone.
    menu.isTextSettingsOpen = [token = text.lifetime(), &text] { return !token.expired() && text.controlsShown(); };
    menu.closeTextSettings =
        alive([](text::TextTool& t, std::function<void()> closed) { t.closeControls(std::move(closed)); });
    menu.setAddTextButtonHidden = alive([](text::TextTool& t, bool hidden) { t.setAddButtonHidden(hidden); });
}

void connectContent(editor::ProjectEditor& editor, content::ContentPlacement& content) {
    editor::EditorHooks& hooks = editor.hooks();
    auto alive = [&content](auto call) { return whileAlive(content, call); };
    hooks.openContentPicker =
        alive([](content::ContentPlacement& c, const std::string& tabName) { c.showCatalogue(tabName); });
    hooks.showCameraPrompt = alive([](content::ContentPlacement& c) { c.showCameraPrompt(); });
    hooks.screenDidResize = alive([](content::ContentPlacement& c) { c.screenDidResize(); });
}

// Only the content steps' slots are emptied; the text tool's stay connected.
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
    // These two slots are filled only here, yet disconnectContent empties them together with
    // connectContent's three.
    menu.changeNextTitle = whileAlive(content, [](content::ContentPlacement& c) { c.changeNextTitle(); });
    menu.refreshTabImages = whileAlive(content, [](content::ContentPlacement& c) { c.refreshSaveTabImages(); });
}

} // namespace plakio::session
