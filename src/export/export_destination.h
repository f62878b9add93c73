#pragma once
// Where a finished export goes: what the save dialog is asked, what its answer may be, the file name an
// answer becomes, and the folder the dialog opens in.
#include "export/export_image.h"
#include "platform/settings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plakio::exporting {

// The dialog's accept button: an export is written where the user says; a copy of a PDF already
// written is saved.
inline constexpr const char* kExportButton = "Export";
inline constexpr const char* kSaveButton = "Save";

struct SaveRequest {
    std::string suggestedName; // file name with its extension
    ExportFormat format;
    std::string acceptLabel = kExportButton;
};

// The user's answer: a file, nothing (cancelled), or the reason the answer cannot be used, which the
// user is shown.
struct SaveAnswer {
    std::optional<std::filesystem::path> file;
    std::string problem;

    static SaveAnswer chosen(std::filesystem::path file) { return {std::move(file), {}}; }
    static SaveAnswer cancelled() { return {}; }
    static SaveAnswer unusable(std::string problem) { return {std::nullopt, std::move(problem)}; }
};

class ExportDestination {
  public:
    virtual ~ExportDestination() = default;
    virtual void chooseFile(const SaveRequest& request, std::function<void(SaveAnswer)> done) = 0;
};

// The chosen file with the format's extension when it has another or none ("banner" -> "banner.png").
std::filesystem::path withExtension(const std::filesystem::path& file, ExportFormat format);

// The folder the save dialog opens in: where the last export went while that is still a folder,
// otherwise the Pictures folder.
class ExportFolder : public RememberedFolder {
  public:
    ExportFolder(SettingsStore& settings, std::filesystem::path pictures);
    const std::filesystem::path& pictures() const { return fallback(); }
};

} // namespace plakio::exporting
