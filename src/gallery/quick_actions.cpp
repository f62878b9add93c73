/*
 * Routes quick actions and desktop-opened pictures to the gallery one at a time. Each request goes
 * into `waiting_`, and `runNext` takes the front one while `busy_` blocks any other start. If the
 * gallery has a live editor, `runNext` closes it first, asking when there are changes, and waits
 * `kQuickActionAfterEditorClosed` before calling `open`. `open` schedules the new project, then
 * `finish` reports the result and `runNext` goes on. Every deferred step is wrapped by `guarded`,
 * so nothing runs after the router is gone.
 */
#include "gallery/quick_actions.h"

#include "app/settings_keys.h"
#include "editor/project_editor.h"
#include "platform/log.h"

namespace plakio::gallery {

QuickActionRouter::QuickActionRouter(ProjectGallery& gallery, MainQueue& queue,
                                     SettingsStore& settings, std::string bundleIdentifier)
    : gallery_(gallery), queue_(queue), settings_(settings), bundleIdentifier_(std::move(bundleIdentifier)) {}

QuickActionRouter::~QuickActionRouter() = default;

Task QuickActionRouter::guarded(Task task) const {
    // The weak pointer expires once the router's `alive_` is freed, so a task the queue fires
    // after destruction does nothing instead of touching a dead `this`.
    return [token = std::weak_ptr<int>(alive_), task = std::move(task)] {
        if (!token.expired()) task();
    };
}

void QuickActionRouter::performActionForShortcutItem(const std::string& type,
                                                     std::function<void(bool)> completion) {
    // An unknown type is answered false at once and is never queued, so it does not wait behind a
    // busy router.
    const auto action = quickActionForType(type, bundleIdentifier_);
    if (!action) {
        plakioLog("Unknown quick action %s", type.c_str());
        if (completion) completion(false);
        return;
    }
    enqueue({*action, nullptr, std::move(completion)});
}

void QuickActionRouter::openPicture(PictureToOpen picture, std::function<void(bool)> completion) {
    // The picture is held by a shared pointer so that every copy of the request captured by later
    // tasks shares one picture, which the creation task then moves out.
    enqueue({std::nullopt, std::make_shared<PictureToOpen>(std::move(picture)), std::move(completion)});
}

void QuickActionRouter::enqueue(Request request) {
    waiting_.push_back(std::move(request));
    // Only an idle router starts work here. Otherwise the chain of `finish` and `runNext` picks
    // the request up later.
    if (!busy_) runNext();
}

void QuickActionRouter::runNext() {
    // With nothing left, clearing `busy_` lets the next `enqueue` start the chain again.
    if (waiting_.empty()) {
        busy_ = false;
        return;
    }
    busy_ = true;
    Request request = std::move(waiting_.front());
    waiting_.pop_front();

    editor::ProjectEditor* editor = gallery_.liveEditor();
    if (!editor) {
        open(std::move(request));
        return;
    }
    // The request is shared because both confirmation callbacks and the delayed `open` may need
    // it.
    auto afterClosing = std::make_shared<Request>(std::move(request));
    if (editor->state().didUserMakeChanges) {
        // The user's work is never thrown away unasked: Exit's question decides.
        editor->cancelConfirmation(guarded([this, afterClosing] {
                                       // Confirmed exit: the editor closes, and the action opens
                                       // only after the longer delay.
                                       queue_.after(kQuickActionAfterEditorClosed,
                                                    guarded([this, afterClosing] { open(*afterClosing); }));
                                   }),
                                   guarded([this, afterClosing] {
                                       // Kept editor: the action is dropped with false, and the
                                       // queue still moves on so later requests are not stuck.
                                       finish(*afterClosing, false);
                                       runNext();
                                   }));
        return;
    }
    settings_.setBool(keys::isStartedEditing, false);
    editor->leaveForQuickAction();
    queue_.after(kQuickActionAfterEditorClosed, guarded([this, afterClosing] { open(*afterClosing); }));
}

// `busy_` stays true through this call until the delayed `finish`, so a request arriving meanwhile
// waits.
void QuickActionRouter::open(Request request) {
    if (request.action) {
        handleShortCutItem(quickActionType(*request.action, bundleIdentifier_));
    } else if (request.picture) {
        queue_.after(kQuickActionEntryDelay, guarded([this, picture = request.picture] {
                         gallery_.createNewProjectWithPicture(std::move(*picture));
                     }));
        if (hooks_.showWindow) hooks_.showWindow();
    }
    // The next action waits until this one's editor has opened, so that it finds and closes that editor.
    queue_.after(kQuickActionEntryDelay, guarded([this, request] {
                     // Completion runs only after the entry delay, so a caller told true sees the
                     // project's opening already scheduled.
                     finish(request, true);
                     runNext();
                 }));
}

void QuickActionRouter::finish(const Request& request, bool handled) {
    if (request.completion) request.completion(handled);
}

bool QuickActionRouter::handleShortCutItem(const std::string& type) {
    const auto action = quickActionForType(type, bundleIdentifier_);
    if (!action) return false;
    const formats::AdFormat& format = quickActionFormat(*action);
    // The camera flag is set before the delayed creation runs, for formats whose action opens the
    // camera.
    if (format.actionOpensCamera) settings_.setBool(keys::openCameraScreen, true);
    // The operation name is copied into the task so that it does not depend on `format` when the
    // task fires.
    queue_.after(kQuickActionEntryDelay, guarded([this, operation = std::string(format.quickAction)] {
                     gallery_.createNewProjectNamed(operation);
                 }));
    if (hooks_.showWindow) hooks_.showWindow();
    return true;
}

} // namespace plakio::gallery
