#pragma once
// Deleting a project folder as a desktop user expects: into the desktop's trash, from where it can be
// restored. Where it cannot go there (no trash on that disk, no permission), it is deleted for good only
// once the user agrees; a failure to delete is shown, never ignored. The gallery and the editor both
// delete this way.
#include "platform/services.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace plakio::storage {

inline constexpr const char* kNoTrashTitle = "Can't Move to Trash";
inline constexpr const char* kDeletePermanentlyButton = "Delete Permanently";
inline constexpr const char* kNotDeletedTitle = "Project Not Deleted";

// `gone` runs once the folder is in the trash or deleted; not at all when the user keeps it or the
// deletion failed. `alive` guards the answer to the question, which may come after its asker went.
void trashProjectFolder(const std::filesystem::path& folder, Trash& trash, AlertService& alerts,
                        std::function<void()> gone, std::weak_ptr<int> alive);

} // namespace plakio::storage
