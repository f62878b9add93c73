#pragma once
// The "All Formats…" sheet: the open design (or a gallery project) shown re-laid in each of the other ad
// formats, each with a check box, plus sizes added through "Custom size…" (the custom-size dialog's
// rules: 200 to 4800 pixels a side, any aspect). "Create" makes one new project per checked size, beside
// the original, which is left as it was; the progress overlay shows while it works, and what failed is
// told in an alert that names the cause.
#include "platform/queue.h"
#include "platform/services.h"
#include "relayout/project_resizer.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plakio::relayout {

inline constexpr const char* kCustomSizeTitle = "Custom size";
inline constexpr const char* kCustomSizeAddButton = "Add this Size";
inline constexpr const char* kCustomSizeCancelButton = "Cancel";
inline constexpr const char* kCustomSizeErrorTitle = "Custom Size Error";
inline constexpr const char* kCustomSizeErrorMessage = "Please input a size from 200 to 4800 pixels a side";
inline constexpr const char* kCreateErrorTitle = "Formats Not Created";
inline constexpr const char* kErrorButton = "Ok";
// The overlay's text once every chosen size is a project.
inline constexpr const char* kCreatedText = "Formats Created";

struct SheetEntry {
    PixelSize size;
    // The format's name ("Link ad"), or "Custom size" for a size added by hand.
    std::string name;
    // "1200 x 628".
    std::string sizeText;
    bool checked = true;
};

struct FormatsSheetServices {
    MainQueue& queue;
    AlertService& alerts;
    ProgressOverlay& progress;
    DesignServices design;
    // Where the new projects go (its "drawings").
    std::filesystem::path documents;
};

class FormatsSheet {
  public:
    // `design` (a copy the sheet keeps) measures `pixels` divided by `scale`.
    FormatsSheet(FormatsSheetServices services, storage::DrawingCanvas design, double scale,
                 PixelSize pixels);
    ~FormatsSheet();
    FormatsSheet(const FormatsSheet&) = delete;
    FormatsSheet& operator=(const FormatsSheet&) = delete;

    const std::vector<SheetEntry>& entries() const { return entries_; }
    const storage::DrawingCanvas& design() const { return design_; }
    double scale() const { return scale_; }
    PixelSize pixels() const { return pixels_; }
    // How many sizes "Create" would make; it does nothing while none is checked.
    std::size_t checkedCount() const;

    void toggle(std::size_t index);
    // The custom-size dialog: two fields; a size outside the rules is refused in an alert and nothing is
    // added; an accepted size is added checked (or, when already listed, checked).
    void showCustomSizeDialog();
    // Entry `index` re-laid, for its preview.
    RelaidCanvas relaid(std::size_t index) const;
    // Makes a project of each checked size on the next turns of the main queue, under the progress
    // overlay; `done` hears the folders made, in the entries' order. A size that failed is skipped and
    // named, with its cause, in one alert at the end.
    void create(std::function<void(std::vector<std::filesystem::path> made)> done);
    bool isCreating() const { return creating_; }

    // The entries changed (a check box, an added size).
    std::function<void()> changed;

  private:
    void addSize(PixelSize size);
    void notify() const;

    FormatsSheetServices s_;
    storage::DrawingCanvas design_;
    double scale_;
    PixelSize pixels_;
    std::vector<SheetEntry> entries_;
    bool creating_ = false;
    // Answers that arrive after the sheet is gone do nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace plakio::relayout
