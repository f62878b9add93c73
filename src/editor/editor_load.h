#pragma once
// Opening the editor: the order in which its screen is set up when it loads (views, layers, tool
// settings, the project itself, zoom, menus, gestures, undo), with the delayed steps that follow, and
// what happens as it appears and disappears.
#include "editor/editor_state.h"
#include "editor/gesture_registry.h"

namespace plakio::editor {

class ProjectEditor;

inline constexpr const char* kWallpaperCatalogue = "brandWallpaper";

class EditorLoad {
  public:
    EditorLoad(EditorState& state, ProjectEditor& editor, GestureRegistry& gestures)
        : s_(state), editor_(editor), gestures_(gestures) {}

    void viewDidLoad();
    void viewWillAppear();
    void viewDidAppear();
    void viewWillDisappear();

    // An existing project is loaded; a new one gets an identifier and one empty layer.
    void initializeDrawing();
    void initializeNewDrawing();
    // Loads the project folder. A failure is shown and leaves the editor unable to save over the project.
    void loadDrawingFromID();
    // Arms the first-use tour the first time an editor opens.
    void animationFinished();

    static constexpr double kFirstUseCheckDelay = 0.8;
    static constexpr double kCameraPromptDelay = 0.3;
    static constexpr double kFirstResponderDelay = 3.0;
    static constexpr double kUnlockTapsDelay = 0.1;
    static constexpr double kLargeTabletRestyleDelay = 1.0;

  private:
    void finishLayout();

    EditorState& s_;
    ProjectEditor& editor_;
    GestureRegistry& gestures_;
};

} // namespace plakio::editor
