#include "editor/editor_state.h"

#if __has_include("editor/tool_settings.h")
#include "editor/tool_settings.h"
#define PLAKIO_EDITOR_HAS_TOOL_SETTINGS 1
#endif

namespace plakio::editor {

void EditorState::setCanvasColor(const Color& color) {
    canvas.setCanvasColor(color);
#ifdef PLAKIO_EDITOR_HAS_TOOL_SETTINGS
    if (toolSettings) toolSettings->primaryColor = color;
#endif
}

Size EditorState::projectPixelSize() const {
    if (!delegate) return {};
    return {static_cast<double>(delegate->projectWidthValue()), static_cast<double>(delegate->projectHeightValue())};
}

} // namespace plakio::editor
