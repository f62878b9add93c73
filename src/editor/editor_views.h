#pragma once
// The views of the editor screen, as its layout makes them: the screen, the working area (touch view),
// the canvas scroll view holding the canvas, its white backdrop and checkerboard, the resize frame with
// its buttons, the zoom buttons, the title bar and the bottom toolbar with the "Next" and menu buttons.
#include "editor/editor_state.h"

namespace plakio::editor {

inline constexpr double kTitleBarHeight = 64;
inline constexpr double kEditorButtonSize = 44;
inline constexpr double kTextOverlayHeight = 120;

// Creates every view of the screen for the device's screen size and a canvas of the project's size.
// The layers' image views are created later, inside the canvas's layer container.
void buildEditorViews(EditorState& state);

// Raises the bottom toolbar and shortens the touch view by `amount` points.
void raiseBottomToolbar(EditorState& state, double amount);

} // namespace plakio::editor
