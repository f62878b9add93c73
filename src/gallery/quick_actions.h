#pragma once
// The four quick actions, each a new project of one ad format, as the application delegate handles them:
// an open editor is closed first (without saving), then, 0.1 s later, the gallery's entry point of the
// action's format opens the new project. A picture opened with Plakio from the desktop takes the same
// road to a new project of its own size.
//
// Where the classic handling went wrong, this one does not:
// - The open editor is the one the gallery says is live, not whatever a settings flag claims.
// - An editor with unsaved changes asks first, with Exit's own question; keeping the editor drops the
//   action.
// - Actions arriving while one is being carried out wait their turn: the second one finds the editor the
//   first one opened and closes it in its turn.
// - The action goes to the gallery object itself, never to "the screen on top".
#include "app/quick_action_types.h"
#include "gallery/picture_opening.h"
#include "gallery/project_gallery.h"
#include "platform/queue.h"
#include "platform/settings.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plakio::gallery {

inline constexpr double kQuickActionEntryDelay = 0.1;
inline constexpr double kQuickActionAfterEditorClosed = 1.0;

struct QuickActionHooks {
    // The window comes to the front ("make key and visible").
    std::function<void()> showWindow;
};

class QuickActionRouter {
  public:
    QuickActionRouter(ProjectGallery& gallery, MainQueue& queue, SettingsStore& settings,
                      std::string bundleIdentifier = kApplicationId);
    ~QuickActionRouter();
    QuickActionRouter(const QuickActionRouter&) = delete;
    QuickActionRouter& operator=(const QuickActionRouter&) = delete;

    QuickActionHooks& hooks() { return hooks_; }

    // Carries out the action of `type`; `completion` runs exactly once with whether it was handled: false at
    // once for a type that is not one of the four (nothing changes), false when the user keeps an editor
    // with unsaved changes, true once the action's project is being opened.
    void performActionForShortcutItem(const std::string& type,
                                      std::function<void(bool handled)> completion = {});
    // A picture opened with Plakio (read and checked already), in turn with the actions and alike: an open
    // editor is closed first (asking when it has changes), then a new project of the picture's size opens
    // with the picture as its background. `completion` as for an action.
    void openPicture(PictureToOpen picture, std::function<void(bool handled)> completion = {});
    // Maps the type to the gallery's entry point and schedules it; false (and nothing else) for a type
    // that is not one of the four.
    bool handleShortCutItem(const std::string& type);

    // An action is being carried out, and how many wait behind it.
    bool isBusy() const { return busy_; }
    std::size_t waitingCount() const { return waiting_.size(); }

  private:
    // An action, or a picture to open.
    struct Request {
        std::optional<QuickAction> action;
        std::shared_ptr<PictureToOpen> picture;
        std::function<void(bool)> completion;
    };
    void enqueue(Request request);
    void runNext();
    void open(Request request);
    void finish(const Request& request, bool handled);
    Task guarded(Task task) const;

    ProjectGallery& gallery_;
    MainQueue& queue_;
    SettingsStore& settings_;
    std::string bundleIdentifier_;
    QuickActionHooks hooks_;
    std::deque<Request> waiting_;
    bool busy_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace plakio::gallery
