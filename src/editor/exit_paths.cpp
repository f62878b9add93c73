/*
 * The editor's ways out of an editing run, and the save that can keep the editor open. The menu's
 * Save schedules delayedSaveView, which either leaves as Exit does or posts saveCurrentDrawing to
 * the next turn of the loop and then tells the delegate, directly or through delayedSaveForTablet
 * on a tablet. saveAndStay uses the same saveCurrentDrawing, and every failure goes through
 * reportSaveFailure. Exit and Delete first ask through alerts whose actions are wrapped by
 * s_.guarded. All paths share EditorState's flags and the "isStartedEditing" setting.
 */
#include "editor/exit_paths.h"

#include "app/settings_keys.h"
#include "editor/canvas_zoom.h"
#include "editor/project_editor.h"
#include "editor/editor_metrics.h"
#include "editor/project_persistence.h"
#include "storage/project_trash.h"

namespace plakio::editor {

// The setting is cleared before the save runs; reportSaveFailure sets it back to true if the save
// then fails.
void ExitPaths::menuSave() {
    s_.services.settings.setBool(keys::isStartedEditing, false);
    s_.services.progress.showProgress("");
    // The lambda captures `this`, so this object must outlive the kMenuSaveDelay timer.
    s_.after(kMenuSaveDelay, [this] { delayedSaveView(); });
}

void ExitPaths::leaveWithoutSaving() {
    // Only a new project loses its folder; a project opened from disk keeps what it had on disk.
    if (s_.isNewDrawing) deleteCurrentDrawing();
    if (s_.delegate) s_.delegate->editorDidCancel(editor_);
    // Teardown is scheduled, not done here, so the editor still exists while the delegate handles
    // the cancel.
    s_.after(kTeardownAfterLeaving, [this] { editor_.tearDown(); });
}

void ExitPaths::delayedSaveView() {
    editor_.hideResizeBorder();
    // Save without changes acts as Exit: nothing is written, the gallery hears a cancel, and an
    // untouched new drawing is removed.
    if (!s_.didUserMakeChanges) {
        leaveWithoutSaving();
        return;
    }
    // The save runs on the next turn of the main loop; the gallery hears of it only once it succeeded.
    s_.post([this] {
        // A failed save stops here: no delegate call and no teardown, since reportSaveFailure
        // already left the editor open.
        if (!saveCurrentDrawing()) return;
        const SaveTimings timings = saveTimings(s_.services.device);
        // A tablet waits timings.tellDelegateAfter before the delegate hears of the save; other
        // idioms tell it at once and tear down after timings.teardownAfter.
        if (s_.services.device.idiom == Idiom::Pad) {
            s_.after(timings.tellDelegateAfter, [this] { delayedSaveForTablet(); });
            return;
        }
        if (s_.delegate) s_.delegate->editorDidSave(editor_);
        s_.after(timings.teardownAfter, [this] { editor_.tearDown(); });
    });
}

void ExitPaths::delayedSaveForTablet() {
    editor_.hideResizeBorder();
    if (s_.delegate) s_.delegate->editorDidSave(editor_);
    s_.after(saveTimings(s_.services.device).teardownAfter, [this] { editor_.tearDown(); });
    // This clears the setting again after the save succeeded; menuSave already cleared it before
    // the save began.
    s_.services.settings.setBool(keys::isStartedEditing, false);
}

void ExitPaths::reportSaveFailure(const std::string& message) {
    // The editor stays open with the project as it is, so the user can try again or leave.
    s_.services.settings.setBool(keys::isStartedEditing, true);
    s_.services.progress.showError(kNotSavedText);
    AlertRequest alert;
    alert.title = kSaveErrorTitle;
    alert.message = message;
    alert.style = AlertStyle::Error;
    // The only button has an empty handler, so closing the alert changes nothing else.
    alert.actions.push_back({kAlertCloseButton, AlertActionStyle::Cancel, {}});
    s_.services.alerts.show(std::move(alert));
}

bool ExitPaths::saveCurrentDrawing() {
    editor_.hideResizeBorder();
    // This check comes before the zoom is unlocked, so this path has nothing to lock again.
    if (s_.loadFailed) {
        reportSaveFailure("This project could not be opened, so it was not saved over.");
        return false;
    }
    // The flat copy is rendered from the canvas at its own size, whatever the zoom.
    editor_.canvasZoom().unlock();
    const auto status = saveDrawingWithFlatCopy(s_);
    if (!status) {
        // Only failure locks the zoom again here; on success it stays unlocked and the caller
        // decides, as saveAndStay locks it and the exit path tears down.
        editor_.canvasZoom().lock();
        // An empty status message falls back to a generic one, so the alert never has an empty
        // body.
        reportSaveFailure(status.message.empty() ? "The project could not be saved." : status.message);
        return false;
    }
    return true;
}

void ExitPaths::saveAndStay() {
    if (!s_.didUserMakeChanges) return;
    if (!saveCurrentDrawing()) return;
    editor_.canvasZoom().lock();
    // These steps run only after a successful save, so a failed save leaves didUserMakeChanges set
    // and the next save tries again.
    s_.clearUserChanges();
    s_.keepProjectFolder();
    s_.services.progress.showSuccess(kSavedText);
}

void ExitPaths::leaveForQuickAction() {
    s_.services.settings.setBool(keys::isStartedEditing, false);
    s_.post([this] {
        // A new drawing is deleted kQuickActionDeleteDelay (0.1 s) after the posted block runs, so
        // after the delegate call below.
        if (s_.isNewDrawing) s_.after(kQuickActionDeleteDelay, [this] { deleteCurrentDrawing(); });
        if (s_.delegate) s_.delegate->editorDidCancel(editor_);
        s_.after(kTeardownAfterQuickAction, [this] { editor_.tearDown(); });
    });
    // This runs within this call, before the posted block tells the delegate and schedules
    // teardown.
    if (s_.hooks.dismissScreen) s_.hooks.dismissScreen();
}

void ExitPaths::cancelConfirmation(Task left, Task stayed) {
    AlertRequest alert;
    alert.title = "Canceling Changes";
    alert.message = "Are you sure you want to exit without saving?";
    alert.style = AlertStyle::Warning;
    // Only leaveWithoutSaving goes through s_.guarded; `left` is called outside the guard, after
    // it.
    alert.actions.push_back({"Cancel Changes & Exit", AlertActionStyle::Default,
                             [run = s_.guarded([this] { leaveWithoutSaving(); }),
                              left = std::move(left)](const std::vector<std::string>&) {
                                 run();
                                 if (left) left();
                             }});
    alert.actions.push_back({"Cancel", AlertActionStyle::Cancel,
                             [stayed = std::move(stayed)](const std::vector<std::string>&) {
                                 if (stayed) stayed();
                             }});
    s_.services.alerts.show(std::move(alert));
}

void ExitPaths::deleteConfirmation() {
    AlertRequest alert;
    alert.title = "Deleting Drawing";
    alert.message = "Are you sure?";
    alert.style = AlertStyle::Warning;
    // Both deletion paths below end in `gone`: the trash path hands it to trashProjectFolder, the
    // direct path calls it itself.
    auto gone = s_.guarded([this] {
        if (s_.delegate) s_.delegate->editorDidDelete(editor_);
        s_.after(kTeardownAfterLeaving, [this] { editor_.tearDown(); });
    });
    auto confirmed = s_.guarded([this, gone] {
        const auto folder = projectFolderFor(s_);
        std::error_code ec;
        // A project never saved has no folder: nothing to put in the trash.
        if (s_.services.trash && folder && std::filesystem::exists(std::filesystem::symlink_status(*folder, ec))) {
            // The editor stays open when the user keeps the project or the deletion fails.
            storage::trashProjectFolder(*folder, *s_.services.trash, s_.services.alerts, gone, token_);
            // The return keeps `gone` from running here too; on this path only trashProjectFolder
            // may call it.
            return;
        }
        // Reached without a trash service, without a folder, or when the folder is not on disk.
        deleteCurrentDrawing();
        gone();
    });
    alert.actions.push_back({"Delete Drawing", AlertActionStyle::Destructive,
                             [confirmed](const std::vector<std::string>&) { confirmed(); }});
    // Cancel has an empty handler, so the editor stays as it was.
    alert.actions.push_back({"Cancel", AlertActionStyle::Cancel, {}});
    s_.services.alerts.show(std::move(alert));
}

void ExitPaths::deleteCurrentDrawing() {
    deleteProjectFolder(s_);
}

} // namespace plakio::editor
