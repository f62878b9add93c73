#pragma once
// The views of the editor screen, as its layout makes them: the screen, the working area (touch view),
// the canvas scroll view holding the canvas, its white backdrop and checkerboard, the resize frame with
// its buttons, the zoom buttons, the title bar and the bottom toolbar with the "Next" and menu buttons.
#include "editor/editor_state.h"

namespace plakio::editor {

inline constexpr double kTitleBarHeight = 64;
inline constexpr double kEditorButtonSize = 44;
inline constexpr double kTextOverlayHeight = 120;

// Creates every view of the screen for a screen of `screen` points and a canvas of the project's size.
// The layers' image views are created later, inside the canvas's layer container.
void buildEditorViews(EditorState& state, Size screen);

// Frames the screen's views for a screen of `screen` points under the device class in force, as a load
// at that size leaves them: the bars at their class's sizes (the bottom toolbar raised as the class
// raises it), the working area and the canvas's scroll view with the room that is left, the menu button
// at the title bar's right end and the zoom buttons under the working area's middle. Nothing is created
// or dropped, and the canvas and its layers are not touched.
void layoutEditorViews(EditorState& state, Size screen);

// Raises the bottom toolbar and shortens the touch view and the canvas's scroll view by `amount` points.
void raiseBottomToolbar(EditorState& state, double amount);

} // namespace plakio::editor
