#include "session/editor_keys.h"

namespace plakio::session {

KeyEffect keyEffect(EditorKey key, const KeySituation& s) {
    if (!s.pageHasKeys) return KeyEffect::None;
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
    }
    return KeyEffect::None;
}

std::optional<EditorKey> editorKeyNamed(std::string_view name) {
    if (name == "Escape") return EditorKey::Escape;
    if (name == "Delete") return EditorKey::Delete;
    if (name == "Save") return EditorKey::Save;
    if (name == "Undo") return EditorKey::Undo;
    if (name == "Redo") return EditorKey::Redo;
    if (name == "Layers") return EditorKey::ToggleLayers;
    if (name == "AllFormats") return EditorKey::AllFormats;
    return std::nullopt;
}

} // namespace plakio::session
