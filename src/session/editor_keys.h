#pragma once
// Which key does what on an open editor's page, by what is in front: the rule every shortcut of the page
// goes through. An alert, a sheet or the export chooser over the page, or a page not in front, takes every
// key; the first-use tour takes them all but Escape, which skips it; a label being typed leaves them to
// its text field; the layers panel has Escape and Delete before the colour panel and the menu do. The keys
// that edit the picked layer (arrows, duplicate, forward and back, the clipboard) and export act only on
// the canvas itself: with a panel or the menu open, those keys are theirs.
#include <optional>
#include <string_view>

namespace plakio::session {

enum class EditorKey {
    Escape,
    Delete,
    Save,
    Undo,
    Redo,
    ToggleLayers,
    Nudge, // an arrow key, with Shift a long step
    Duplicate,
    BringForward,
    SendBackward,
    Export,
    NewProject,
    Copy,
    Cut,
    Paste,
    AllFormats,
};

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
    NudgeLayer,
    DuplicateLayer,
    BringLayerForward,
    SendLayerBackward,
    OpenExportChooser,
    LeaveForNewProject,
    CopyToClipboard,
    CutToClipboard,
    PasteFromClipboard,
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
    // The export chooser lies over the page and has the keys (its ring, Enter, Escape).
    bool exportChooserOpen = false;
};

KeyEffect keyEffect(EditorKey key, const KeySituation& situation);

// The keys by the names the page's shortcuts use ("Escape", "Delete", "Save", "Undo", "Redo", "Layers",
// "Nudge", "Duplicate", "Forward", "Backward", "Export", "New", "Copy", "Cut", "Paste", "AllFormats").
std::optional<EditorKey> editorKeyNamed(std::string_view name);
// Every key, in the order above, with its name.
struct NamedKey {
    EditorKey key;
    const char* name;
};
const NamedKey* namedKeysBegin();
const NamedKey* namedKeysEnd();

// An arrow key moves the picked layer by this many project pixels, with Shift by the long step.
inline constexpr double kNudgePixels = 1;
inline constexpr double kLongNudgePixels = 10;

} // namespace plakio::session
