/*
 * Lists the other canvas sizes for a design, all checked at first; the user may toggle entries and
 * add a custom size through a dialog, and each change calls `changed`. create then saves one
 * re-laid project per checked size, one size per main-queue turn, collecting the new folders and
 * the failures. At the end it shows either success or an error listing the failures, and hands the
 * folders to `done`. Callbacks hold a weak reference to `alive_` and stop once it has expired.
 */
#include "relayout/formats_sheet.h"

#include "formats/ad_format_table.h"
#include "relayout/canvas_copy.h"

#include <algorithm>

namespace plakio::relayout {

namespace fs = std::filesystem;

namespace {

std::string formatName(PixelSize size) {
    // Only an exact match of both width and height names a format; any other size gets the custom
    // title.
    for (const formats::AdFormat& format : formats::kAdFormats)
        if (static_cast<std::uint64_t>(format.width) == size.width &&
            static_cast<std::uint64_t>(format.height) == size.height)
            return format.name;
    return kCustomSizeTitle;
}

} // namespace

FormatsSheet::FormatsSheet(FormatsSheetServices services, storage::DrawingCanvas design, double scale,
                           PixelSize pixels)
    : s_(std::move(services)), design_(std::move(design)), scale_(scale), pixels_(pixels) {
    for (const PixelSize size : otherFormats(pixels_))
        entries_.push_back({size, formatName(size), sizeText(size), true});
}

FormatsSheet::~FormatsSheet() = default;

std::size_t FormatsSheet::checkedCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const SheetEntry& e) { return e.checked; }));
}

void FormatsSheet::toggle(std::size_t index) {
    // Out-of-range indices are ignored, and so are toggles while creation runs.
    if (index >= entries_.size() || creating_) return;
    entries_[index].checked = !entries_[index].checked;
    notify();
}

void FormatsSheet::addSize(PixelSize size) {
    // A size already listed is checked again rather than added twice.
    for (SheetEntry& entry : entries_)
        if (entry.size == size) {
            entry.checked = true;
            notify();
            return;
        }
    entries_.push_back({size, formatName(size), sizeText(size), true});
    notify();
}

void FormatsSheet::notify() const {
    if (changed) changed();
}

void FormatsSheet::showCustomSizeDialog() {
    if (creating_) return;
    AlertRequest alert;
    alert.title = kCustomSizeTitle;
    alert.message = "";
    const std::string width = std::to_string(pixels_.width), height = std::to_string(pixels_.height);
    alert.textFields = {{"Width: " + width + " pixels", "", true},
                        {"Height: " + height + " pixels", "", true}};
    std::weak_ptr<int> alive = alive_;
    alert.actions.push_back({kCustomSizeAddButton, AlertActionStyle::Default,
                             [this, alive](const std::vector<std::string>& texts) {
                                 // Expiry of `alive_` means the sheet is gone, so `this` must not
                                 // be used.
                                 if (alive.expired()) return;
                                 // The field texts are read in order, width then height; a missing
                                 // field counts as empty.
                                 const auto size = acceptCustomSize(texts.size() > 0 ? texts[0] : "",
                                                                    texts.size() > 1 ? texts[1] : "");
                                 // Rejected input leaves the list unchanged and shows a warning
                                 // alert.
                                 if (!size) {
                                     AlertRequest error;
                                     error.title = kCustomSizeErrorTitle;
                                     error.message = kCustomSizeErrorMessage;
                                     error.style = AlertStyle::Warning;
                                     error.actions.push_back({kErrorButton, AlertActionStyle::Cancel, {}});
                                     s_.alerts.show(std::move(error));
                                     return;
                                 }
                                 addSize(*size);
                             }});
    alert.actions.push_back({kCustomSizeCancelButton, AlertActionStyle::Cancel, {}});
    s_.alerts.show(std::move(alert));
}

RelaidCanvas FormatsSheet::relaid(std::size_t index) const {
    // at() throws on an index outside the list.
    return relayCanvas(design_, scale_, entries_.at(index).size, s_.design.relayout());
}

void FormatsSheet::create(std::function<void(std::vector<fs::path> made)> done) {
    // Nothing happens while a run is in progress or when no size is checked.
    if (creating_ || checkedCount() == 0) return;
    creating_ = true;
    s_.progress.showProgress("");
    std::vector<PixelSize> sizes;
    // The checked sizes are copied now, so later changes to the entries do not affect this run.
    for (const SheetEntry& entry : entries_)
        if (entry.checked) sizes.push_back(entry.size);
    struct Run {
        std::vector<PixelSize> sizes;
        std::size_t next = 0;
        std::vector<fs::path> made;
        std::vector<std::string> failures;
        std::function<void(std::vector<fs::path>)> done;
    };
    // One Run is shared by every turn and carries the progress, the results and the completion
    // callback.
    auto run = std::make_shared<Run>(Run{std::move(sizes), 0, {}, {}, std::move(done)});
    std::weak_ptr<int> alive = alive_;
    // One size a turn, so the overlay is drawn and the window answers between them.
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, alive, run, step] {
        if (alive.expired()) return;
        if (run->next < run->sizes.size()) {
            const PixelSize size = run->sizes[run->next++];
            // A failed size is recorded with its error text, and the run goes on to the next size.
            const NewProject made = saveRelaid(design_, scale_, size, s_.documents, s_.design);
            if (made.folder)
                run->made.push_back(*made.folder);
            else
                run->failures.push_back(sizeText(size) + ": " + made.error);
            s_.queue.post(*step);
            return;
        }
        // The flag is cleared before the alerts and `done`, so the sheet accepts input again as
        // they run.
        creating_ = false;
        // The step holds itself; the queue runs a copy, so it can let go of it now that it is done.
        *step = nullptr;
        if (run->failures.empty()) {
            s_.progress.showSuccess(kCreatedText);
        } else {
            s_.progress.dismiss();
            AlertRequest error;
            error.title = kCreateErrorTitle;
            for (const std::string& failure : run->failures)
                error.message += (error.message.empty() ? "" : "\n") + failure;
            error.style = AlertStyle::Error;
            error.actions.push_back({kErrorButton, AlertActionStyle::Cancel, {}});
            s_.alerts.show(std::move(error));
        }
        // `done` receives the folders that were made, even when some sizes failed.
        if (run->done) run->done(std::move(run->made));
    };
    s_.queue.post(*step);
}

} // namespace plakio::relayout
