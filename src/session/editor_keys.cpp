/*
 * Turns a key and what is in front of the page into one effect, and maps the shortcut names to
 * keys. keyEffect checks from the outside in: a page without keys or with the export chooser open,
 * then the tour, then typing, then the key itself, so an earlier check always wins over a later
 * one. One name table backs both the name lookup and the begin/end pair, so they see the same keys
 * in the same order.
 */
#include "session/editor_keys.h"

#include <iterator>

namespace plakio::session {

// Example: Escape while the tour runs and a label is being typed gives SkipTour, because the tour
// is checked before typing; Delete in that same situation gives None.
KeyEffect keyEffect(EditorKey key, const KeySituation& s) {
    if (!s.pageHasKeys || s.exportChooserOpen) return KeyEffect::None;
    if (s.tourRunning) return key == EditorKey::Escape ? KeyEffect::SkipTour : KeyEffect::None;
    if (s.typing) return KeyEffect::None;
    switch (key) {
    case EditorKey::Escape:
        if (s.layersPanelOpen) return KeyEffect::LayersPanelEscape;
        if (s.colorPanelOpen) return KeyEffect::CloseColorPanel;
        if (s.menuOpen) return KeyEffect::CloseMenu;
        return KeyEffect::None;
    case EditorKey::Delete:
        return s.layersPanelOpen ? KeyEffect::DeleteSelectedRow : KeyEffect::DeleteLayer;
    case EditorKey::Save: return KeyEffect::Save;
    case EditorKey::Undo: return KeyEffect::Undo;
    case EditorKey::Redo: return KeyEffect::Redo;
    case EditorKey::ToggleLayers: return KeyEffect::ToggleLayersPanel;
    case EditorKey::AllFormats:
        return KeyEffect::ShowAllFormats;
    case EditorKey::NewProject: return KeyEffect::LeaveForNewProject;
    // The editing keys and Export give None while any panel or the menu is open; only otherwise
    // does the inner switch pick their effect.
    case EditorKey::Nudge:
    case EditorKey::Duplicate:
    case EditorKey::BringForward:
    case EditorKey::SendBackward:
    case EditorKey::Export:
    case EditorKey::Copy:
    case EditorKey::Cut:
    case EditorKey::Paste:
        if (s.layersPanelOpen || s.colorPanelOpen || s.menuOpen) return KeyEffect::None;
        switch (key) {
        case EditorKey::Nudge: return KeyEffect::NudgeLayer;
        case EditorKey::Duplicate: return KeyEffect::DuplicateLayer;
        case EditorKey::BringForward: return KeyEffect::BringLayerForward;
        case EditorKey::SendBackward: return KeyEffect::SendLayerBackward;
        case EditorKey::Copy: return KeyEffect::CopyToClipboard;
        case EditorKey::Cut: return KeyEffect::CutToClipboard;
        case EditorKey::Paste: return KeyEffect::PasteFromClipboard;
        // Only Export reaches the default, as each other key of the outer group has its own case
        // above.
        default: return KeyEffect::OpenExportChooser;
        }
    }
    return KeyEffect::None;
}

namespace {

constexpr NamedKey kNamedKeys[] = {
    {EditorKey::Escape, "Escape"},         {EditorKey::Delete, "Delete"},
    {EditorKey::Save, "Save"},             {EditorKey::Undo, "Undo"},
    {EditorKey::Redo, "Redo"},             {EditorKey::ToggleLayers, "Layers"},
    {EditorKey::Nudge, "Nudge"},           {EditorKey::Duplicate, "Duplicate"},
    {EditorKey::BringForward, "Forward"},  {EditorKey::SendBackward, "Backward"},
    {EditorKey::Export, "Export"},         {EditorKey::NewProject, "New"},
    {EditorKey::Copy, "Copy"},             {EditorKey::Cut, "Cut"},
    {EditorKey::Paste, "Paste"},            {EditorKey::AllFormats, "AllFormats"},
};

} // namespace

const NamedKey* namedKeysBegin() {
    return std::begin(kNamedKeys);
}
const NamedKey* namedKeysEnd() {
    return std::end(kNamedKeys);
}

// A linear search with exact, case-sensitive comparison, so "escape" gives nothing.
std::optional<EditorKey> editorKeyNamed(std::string_view name) {
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name) return k.key;
    return std::nullopt;
}

} // namespace plakio::session
