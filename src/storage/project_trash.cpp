/*
 * Moves a project folder to the trash and, when that fails, asks the user before deleting it for
 * good, then reports a failed deletion in a second alert. Success on either path ends in the
 * `gone` callback; Cancel and failure do not.
 */
#include "storage/project_trash.h"

namespace plakio::storage {

namespace {

void showNotDeleted(AlertService& alerts, const std::string& message) {
    AlertRequest alert;
    alert.title = kNotDeletedTitle;
    // An empty error falls back to generic text.
    alert.message = message.empty() ? std::string("The project could not be deleted.") : message;
    alert.style = AlertStyle::Error;
    alert.actions.push_back({"Ok", AlertActionStyle::Cancel, {}});
    alerts.show(std::move(alert));
}

} // namespace

void trashProjectFolder(const std::filesystem::path& folder, Trash& trash, AlertService& alerts,
                        std::function<void()> gone, std::weak_ptr<int> alive) {
    const TrashResult trashed = trash.moveToTrash(folder);
    if (trashed.trashed) {
        if (gone) gone();
        return;
    }
    // Nothing is destroyed for good without the user saying so.
    AlertRequest alert;
    alert.title = kNoTrashTitle;
    alert.message =
        (trashed.error.empty() ? std::string("This project could not be moved to the trash.") : trashed.error) +
        " Delete it permanently? This cannot be undone.";
    alert.style = AlertStyle::Warning;
    // The folder is captured by value, since the caller's path may be gone when the answer
    // arrives; trash and alerts are captured by reference and must outlive the alert.
    alert.actions.push_back({kDeletePermanentlyButton, AlertActionStyle::Destructive,
                             [folder, &trash, &alerts, gone = std::move(gone),
                              alive = std::move(alive)](const std::vector<std::string>&) {
                                 // If the asker's owner was released, nothing is deleted and gone
                                 // never runs.
                                 if (alive.expired()) return;
                                 const TrashResult deleted = trash.deletePermanently(folder);
                                 if (!deleted.trashed) {
                                     showNotDeleted(alerts, deleted.error);
                                     return;
                                 }
                                 if (gone) gone();
                             }});
    alert.actions.push_back({"Cancel", AlertActionStyle::Cancel, {}});
    alerts.show(std::move(alert));
}

} // namespace plakio::storage
