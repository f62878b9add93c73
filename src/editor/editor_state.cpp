/*
 * Gives the editor state a lifetime token that guards delayed work. Every posted, scheduled or
 * handed-out task, and every animation completion, keeps only a weak reference to alive_. Once the
 * state is destroyed, that reference expires and the wrapped work does nothing.
 */
#include "editor/editor_state.h"

#include "editor/tool_settings.h"

namespace plakio::editor {

Size EditorState::projectPixelSize() const {
    if (!delegate) return {};
    return {static_cast<double>(delegate->projectWidthValue()),
            static_cast<double>(delegate->projectHeightValue())};
}

namespace {

// The weak token is taken when the task is wrapped, not when it runs. The task runs only if the
// shared int it watches is still owned by a live state.
Task guardTask(const std::shared_ptr<int>& alive, Task task) {
    return [token = std::weak_ptr<int>(alive), task = std::move(task)] {
        if (!token.expired()) task();
    };
}

} // namespace

Task EditorState::guarded(Task task) const {
    return guardTask(alive_, std::move(task));
}

TimerId EditorState::post(Task task) {
    return services.queue.post(guardTask(alive_, std::move(task)));
}

TimerId EditorState::after(double seconds, Task task) {
    return services.queue.after(seconds, guardTask(alive_, std::move(task)));
}

void EditorState::animate(double duration, const std::function<void()>& changes,
                          std::function<void(bool finished)> completion) {
    std::function<void(bool)> guardedCompletion;
    // An empty completion is not wrapped, so the animator is handed an empty function rather than
    // a guard around nothing.
    if (completion)
        guardedCompletion = [token = std::weak_ptr<int>(alive_),
                             completion = std::move(completion)](bool done) {
            if (!token.expired()) completion(done);
        };
    services.animator.animate(duration, changes, std::move(guardedCompletion));
}

} // namespace plakio::editor
