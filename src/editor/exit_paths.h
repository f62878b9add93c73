#pragma once
// How an editing run ends: Save (with the phone's and the tablet's timings), Exit and Delete behind their
// confirmations, and the quick action's exit. Each tells the gallery and schedules the teardown. A save
// that fails, or a project that failed to load, is never reported as saved: the editor stays open.
#include "editor/editor_state.h"

#include <memory>
#include <string>

namespace plakio::editor {

class ProjectEditor;

inline constexpr const char* kSaveErrorTitle = "Saving Error";
inline constexpr const char* kNotSavedText = "Not saved";
inline constexpr const char* kSavedText = "Saved";
inline constexpr const char* kLoadErrorTitle = "Opening Error";
inline constexpr const char* kAlertCloseButton = "Ok";

class ExitPaths {
  public:
    ExitPaths(EditorState& state, ProjectEditor& editor) : s_(state), editor_(editor) {}

    // The menu's "Save": "isStartedEditing" NO, the progress overlay, and the save decision 0.01 s later.
    void menuSave();
    void delayedSaveView();
    void delayedSaveForTablet();
    // Hides the resize frame and writes the folder with its flat copy. Reports a failure through the
    // progress overlay and an alert; a project that failed to load is not written at all.
    bool saveCurrentDrawing();
    // The keyboard's save (Ctrl+S): writes the project and keeps editing it. What is on disk is then what
    // the editor shows, a new project is new no longer (leaving keeps its folder), and the canvas is
    // locked for the layers' gestures again. Without changes nothing is written.
    void saveAndStay();
    void leaveForQuickAction();
    // Exit's question. "Cancel Changes & Exit" leaves without saving, then runs `left`; "Cancel" keeps the
    // editor open and runs `stayed`. Each runs even when the editor went away while the question was up.
    void cancelConfirmation(Task left = {}, Task stayed = {});
    void deleteConfirmation();
    void deleteCurrentDrawing();

    static constexpr double kMenuSaveDelay = 0.01;
    static constexpr double kQuickActionDeleteDelay = 0.1;

  private:
    void reportSaveFailure(const std::string& message);
    // Leaving without a save: a new project is removed, the gallery told of a cancel.
    void leaveWithoutSaving();

    EditorState& s_;
    ProjectEditor& editor_;
    // Lives as long as these paths: answers to the deletion's question come back only while it does.
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

} // namespace plakio::editor
