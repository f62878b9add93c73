#pragma once
// Which key does what on an open editor's page, by what is in front: the rule every shortcut of the page
// goes through. An alert, a sheet over the page or a page not in front takes every key; the first-use
// tour takes them all but Escape, which skips it; a label being typed leaves them to its text field; the
// layers panel has Escape and Delete before the colour panel and the menu do.
#include <optional>
#include <string_view>

namespace plakio::session {

enum class EditorKey { Escape, Delete, Save, Undo, Redo, ToggleLayers, AllFormats };

enum class KeyEffect {
    None,
    SkipTour,
    LayersPanelEscape, // the panel's own Escape: leaves edit mode, else closes
    CloseColorPanel,
    CloseMenu,
    DeleteSelectedRow,
    DeleteLayer,
    Save,
    Undo,
    Redo,
    ToggleLayersPanel,
    ShowAllFormats,
};

struct KeySituation {
    // The page is in front and nothing of the window (an alert, a sheet) lies over it.
    bool pageHasKeys = true;
    bool tourRunning = false;
    bool typing = false;
    bool layersPanelOpen = false;
    bool colorPanelOpen = false;
    bool menuOpen = false;
};

KeyEffect keyEffect(EditorKey key, const KeySituation& situation);

// The keys by the names the page's shortcuts use ("Escape", "Delete", "Save", "Undo", "Redo", "Layers",
// "AllFormats").
std::optional<EditorKey> editorKeyNamed(std::string_view name);

} // namespace plakio::session
