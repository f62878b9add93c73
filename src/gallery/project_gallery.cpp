/*
 * Holds the home screen's logic: a list of project folders read from the store, carousel items
 * built from each folder's flat copy, and the flows that open, create, delete and share projects.
 * New projects can take a picker format, a typed size or a picture's size. The screen calls in
 * through the lifecycle, selection and swipe methods and is called back through GalleryHooks, any
 * of which may be unset. The chosen width and height are stored in fields exposed through the
 * delegate's size accessors before openEditor runs. Delayed or asynchronous work goes through
 * guarded or the alive_ token, so it does nothing once the gallery is destroyed.
 */
#include "gallery/project_gallery.h"

#include "app/settings_keys.h"
#include "editor/project_editor.h"
#include "export/export_size.h"
#include "platform/log.h"
#include "storage/premade_templates.h"
#include "storage/project_reader.h"
#include "storage/project_store.h"
#include "storage/project_trash.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plakio::gallery {

namespace fs = std::filesystem;

namespace {

// Twelve colour texts that bandColors converts once. The second half repeats the first in reverse
// order, so the cycle ends next to where it began.
constexpr std::array<const char*, 12> kBandColorTexts{
    "#3498dc", "#4aa3df", "#5faee3", "#75b9e7", "#8bc4eb", "#a0cfef",
    "#b6daf2", "#a0cfef", "#8bc4eb", "#75b9e7", "#5faee3", "#4aa3df",
};

// Built at compile time from the ad format table, one choice per format in the table's order, so
// adding a format to the table adds a picker choice and a quick-action name.
constexpr auto kNewProjectFormats = [] {
    std::array<NewProjectFormat, formats::kAdFormats.size()> choices{};
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const formats::AdFormat& f = formats::kAdFormats[i];
        choices[i] = {f.operation,
                      f.quickAction,
                      f.name,
                      f.use,
                      static_cast<unsigned long>(f.width),
                      static_cast<unsigned long>(f.height)};
    }
    return choices;
}();

} // namespace

const std::array<Color, 12>& bandColors() {
    // Function-local static: the conversion runs once, on the first call, and every caller shares
    // the same array.
    static const std::array<Color, 12> colors = [] {
        std::array<Color, 12> out{};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = colorFromHex(kBandColorTexts[i], 1);
        return out;
    }();
    return colors;
}

Color bandColorForIndex(std::size_t index) {
    // Taken modulo the cycle length: index 13 gets colour 1, the same as index 1.
    return bandColors()[index % bandColors().size()];
}

CarouselMetrics carouselMetrics(const DeviceInfo& device) {
    const double h = device.screenSize.height;
    // Pads and phones of other heights take a third of the screen height: a height of 1024 gives
    // round(341.33) = 341.
    double side = std::round(h / 3.0);
    if (device.idiom != Idiom::Pad) {
        if (h == 568)
            side = 190;
        else if (h == 667)
            side = 223;
    }
    // The band adds 11 percent of the side above and below: side 223 gives 2 * round(24.53) = 50,
    // so the band is 273.
    return {side, side + 2 * std::round(side * 0.11)};
}

int carouselColumns(const CarouselMetrics& metrics, double width) {
    const double column = metrics.thumbnailSide * kCarouselColumnRoom;
    // The negated comparisons also catch NaN, so a zero, negative, NaN or infinite size gives one
    // column.
    if (!(column > 0) || !(width > 0) || !std::isfinite(width)) return 1;
    // Example: side 190 needs 218.5 points per column, so a width of 500 gives floor(2.29) = 2
    // columns.
    return std::max(1, static_cast<int>(std::floor(width / column)));
}

int carouselVisibleBands(const CarouselMetrics& metrics, double height) {
    if (!(metrics.bandHeight > 0) || !(height > 0) || !std::isfinite(height)) return 1;
    // Clamped to 1..2: a height of 600 with bands of 273 gives floor(2.2) = 2, and a height of 200
    // gives 0, which is raised to 1.
    return std::clamp(static_cast<int>(std::floor(height / metrics.bandHeight)), 1, 2);
}

std::int64_t customPreviewSizeFor(const DeviceInfo& device) {
    if (device.idiom == Idiom::Pad) return 200;
    if (device.screenSize.height == 568) return 50;
    return 100;
}

double customPreviewCenterYFor(const DeviceInfo& device) {
    // A non-pad screen 568 tall gets a fixed centre. Others sit at half the height divided by 3 on
    // pads (a sixth) or by 4 elsewhere (an eighth).
    if (device.idiom != Idiom::Pad && device.screenSize.height == 568) return 35;
    const double centre = device.screenSize.height / 2;
    return device.idiom == Idiom::Pad ? centre / 3 : centre / 4;
}

const std::array<NewProjectFormat, formats::kAdFormats.size()>& newProjectFormats() {
    return kNewProjectFormats;
}

ProjectGallery::ProjectGallery(GalleryServices services) : s_(std::move(services)) {}

ProjectGallery::~ProjectGallery() = default;

Task ProjectGallery::guarded(Task task) const {
    // The weak token expires when the gallery, and with it alive_, is destroyed, so queued work
    // that outlives the gallery does nothing instead of using this.
    return [token = std::weak_ptr<int>(alive_), task = std::move(task)] {
        if (!token.expired()) task();
    };
}

// --- Lifecycle --------------------------------------------------------------------------------------------

void ProjectGallery::viewDidLoad() {
    // Posted rather than assigned: colorArray_ keeps its default colours until the queue runs this
    // task.
    s_.queue.post(guarded([this] { colorArray_ = bandColors(); }));
    drawings_.clear();
    s_.queue.after(kCleanupDelay, guarded([this] { cleanupOrphanedDrawings(); }));
    storage::installPremadeTemplatesIfNeeded(s_.settings, s_.device, s_.resourceDirectory,
                                             s_.documentsDirectory);
    s_.queue.after(kOverlayPlacementDelay, guarded([this] {
                       if (hooks_.placeProgressOverlay) hooks_.placeProgressOverlay();
                   }));
    customPreviewSize_ = customPreviewSizeFor(s_.device);
    defaultProjectSize_ = kDefaultProjectSize;
}

void ProjectGallery::deviceDidChange() {
    customPreviewSize_ = customPreviewSizeFor(s_.device);
}

void ProjectGallery::viewDidAppear() {
    populateDrawings();
}

// --- The list
// -----------------------------------------------------------------------------------------------

fs::path ProjectGallery::drawingsDirectory() const {
    return storage::ProjectStore(s_.documentsDirectory).drawingsDirectory();
}

void ProjectGallery::populateDrawings() {
    // Replaces the whole list from disk each time, so an index given out before a reload refers to
    // the new order after it.
    drawings_ = storage::ProjectStore(s_.documentsDirectory).populateDrawings();
    if (hooks_.reloadCarousel) hooks_.reloadCarousel();
}

void ProjectGallery::cleanupOrphanedDrawings() {
    // The job owns its copy of the store: it may still run after the gallery is gone.
    s_.background.async(
        [store = storage::ProjectStore(s_.documentsDirectory)] { store.cleanupOrphanedDrawings(); });
}

bool ProjectGallery::useNavigationController() const {
    return s_.settings.boolForKey(keys::NAVIGATE_TO_DRAW);
}

// --- Carousel
// -----------------------------------------------------------------------------------------------

CarouselItem ProjectGallery::itemAtIndex(std::size_t index) const {
    CarouselItem item;
    item.index = index;
    item.band = bandColorForIndex(index);
    // Item 0 is always the new-project item. Project items are shifted by one, so item i shows
    // drawings_[i - 1].
    if (index == 0) {
        item.isNewProject = true;
        return item;
    }
    // An index past the list returns an item with only its index and band set.
    if (index > drawings_.size()) return item;
    item.folder = drawings_[index - 1];
    item.identifier = item.folder.filename().string();
    // Through the same guarded reader as the editor and plakio-cli: a flat copy that is a link, a FIFO or
    // a header claiming a canvas beyond the product's gives no size and no picture.
    const storage::FlatCopySize flat = storage::readFlatCopySize(item.folder);
    item.pixelSize = flat.pixels;
    // Only the oversized case gets its own reason. A missing or damaged flat copy leaves the
    // reason empty, so selection shows the generic message.
    if (flat.oversized) item.unopenableReason = flat.problem + ".";
    // No flat copy path is given without a size, so an unreadable project shows the placeholder.
    if (item.pixelSize) item.flatCopy = item.folder / storage::kFlatFileName;
    return item;
}

double ProjectGallery::initializeCarouselViewDelay() {
    if (!firstItemRequested_) {
        firstItemRequested_ = true;
        // The first request starts a 2 s timer. Until it fires every item waits kItemBuildDelay;
        // after it fires, items wait 0.
        s_.queue.after(kItemBuildDelayPeriod, guarded([this] { stopCarouselGradientDelay_ = true; }));
    }
    return stopCarouselGradientDelay_ ? 0.0 : kItemBuildDelay;
}

std::optional<OpeningAnimation> ProjectGallery::takeOpeningAnimation() {
    // The animation is returned only once per gallery object; nothing in this class resets the
    // flag.
    if (triggerOnlyOneTime_) return std::nullopt;
    triggerOnlyOneTime_ = true;
    return OpeningAnimation{};
}

// --- Selection
// ----------------------------------------------------------------------------------------------

void ProjectGallery::didSelectItemAtIndex(std::size_t index) {
    if (index == 0) {
        // The new-project item dismisses any overlay before the picker shows.
        s_.progress.dismiss();
        showProjectSizePicker();
        return;
    }
    if (index > drawings_.size()) return;
    // The item is rebuilt from disk on every selection, so a flat copy that changed since the list
    // was drawn is read afresh.
    const CarouselItem item = itemAtIndex(index);
    if (!item.pixelSize) {
        AlertRequest alert;
        alert.title = kUnopenableTitle;
        alert.message =
            item.unopenableReason.empty() ? std::string(kUnopenableMessage) : item.unopenableReason;
        alert.style = AlertStyle::Warning;
        alert.actions.push_back({kUnopenableButton, AlertActionStyle::Cancel, {}});
        s_.alerts.show(std::move(alert));
        return;
    }
    // The editor opens at the flat copy's size, so these fields must be set before openEditor
    // runs.
    projectWidthValue_ = static_cast<unsigned long>(item.pixelSize->width);
    projectHeightValue_ = static_cast<unsigned long>(item.pixelSize->height);
    // Clears a picture left from an earlier picture opening, so an existing project never receives
    // it.
    pendingPicture_.reset();
    // prepareForSegue also puts up the progress overlay, so it runs even when no openEditor hook
    // is set.
    const auto id = prepareForSegue(static_cast<long>(index));
    if (hooks_.openEditor)
        hooks_.openEditor(useNavigationController() ? kShowDrawingInNavSegue : kShowDrawingModalSegue, id);
}

std::optional<std::string> ProjectGallery::prepareForSegue(long sender) {
    if (hooks_.placeProgressOverlay) hooks_.placeProgressOverlay();
    s_.progress.showProgress("");
    // Index 0, negative indexes and indexes past the list give no identifier, which openEditor
    // treats as a new project.
    if (sender <= 0 || static_cast<std::size_t>(sender) > drawings_.size()) return std::nullopt;
    return drawings_[static_cast<std::size_t>(sender) - 1].filename().string();
}

void ProjectGallery::showProjectSizePicker() {
    if (hooks_.showProjectSizePicker) hooks_.showProjectSizePicker();
}

void ProjectGallery::closeProjectSizePicker() {
    if (hooks_.closeProjectSizePicker) hooks_.closeProjectSizePicker();
}

void ProjectGallery::openNewProject(const NewProjectFormat& format, bool fromPicker) {
    if (fromPicker) closeProjectSizePicker();
    projectWidthValue_ = format.width;
    projectHeightValue_ = format.height;
    createProjectWithNewSize();
}

void ProjectGallery::createNewCarouselProject() {
    createNewProjectNamed("createNewCarouselProject");
}
void ProjectGallery::createNewImageProject() {
    createNewProjectNamed("createNewImageProject");
}
void ProjectGallery::createNewLinkProject() {
    createNewProjectNamed("createNewLinkProject");
}
void ProjectGallery::createNewEventProject() {
    createNewProjectNamed("createNewEventProject");
}
void ProjectGallery::carouselProject3DTouch() {
    createNewProjectNamed("carouselProject3DTouch");
}
void ProjectGallery::imageProject3DTouch() {
    createNewProjectNamed("imageProject3DTouch");
}
void ProjectGallery::linkProject3DTouch() {
    createNewProjectNamed("linkProject3DTouch");
}
void ProjectGallery::eventProject3DTouch() {
    createNewProjectNamed("eventProject3DTouch");
}

bool ProjectGallery::createNewProjectNamed(const std::string& operation) {
    // Each format is checked by operation name and then by quick-action name, in table order. A
    // picker operation closes the picker; a quick action leaves it as it is.
    for (const NewProjectFormat& format : kNewProjectFormats) {
        if (operation == format.operation) {
            openNewProject(format, true);
            return true;
        }
        if (operation == format.quickAction) {
            openNewProject(format, false);
            return true;
        }
    }
    return false;
}

void ProjectGallery::customProjectSizePicker() {
    plakioLog("SetUp Size ");
    closeProjectSizePicker();
    const double side = static_cast<double>(customPreviewSize_);
    auto setPreview = [this](std::optional<Size> box) {
        customPreview_ = box;
        if (hooks_.customPreviewChanged) hooks_.customPreviewChanged();
    };
    AlertRequest alert;
    alert.title = "";
    alert.message = "Create your Project in specific size.";
    alert.style = AlertStyle::Edit;
    // The placeholders show the default side; empty fields are left for acceptNewProjectSize to
    // handle.
    const std::string standard = std::to_string(exporting::kDefaultProjectSide);
    alert.textFields = {{"Width: " + standard + " pixels", "", true},
                        {"Height: " + standard + " pixels", "", true}};
    // Runs on each edit. It caps the edited field, redraws the preview from both fields scaled to
    // the preview's side, and returns the texts to show.
    alert.fieldEdited = [setPreview, side](size_t edited, const std::vector<std::string>& texts) {
        std::vector<std::string> next = texts;
        if (edited < next.size()) next[edited] = exporting::capField(next[edited]);
        if (next.size() >= 2) setPreview(exporting::previewBox(next[0], next[1], side));
        return next;
    };
    // The alert's actions may run after the gallery is gone, so they check this token before using
    // this.
    std::weak_ptr<int> alive = alive_;
    alert.actions.push_back({"Create in this Size", AlertActionStyle::Default,
                             [this, alive, setPreview](const std::vector<std::string>& texts) {
                                 if (alive.expired()) return;
                                 // The preview is cleared before validation, so it disappears even
                                 // when the size is refused.
                                 setPreview(std::nullopt);
                                 const auto size = exporting::acceptNewProjectSize(
                                     texts.size() > 0 ? texts[0] : "", texts.size() > 1 ? texts[1] : "");
                                 if (!size) {
                                     AlertRequest error;
                                     error.title = "Creating Project Error";
                                     error.message = "Please input size greater than 200 pixels";
                                     error.style = AlertStyle::Warning;
                                     error.soundName = exporting::kSizeErrorSound;
                                     error.actions.push_back({"Ok", AlertActionStyle::Cancel, {}});
                                     s_.alerts.show(std::move(error));
                                     return;
                                 }
                                 plakioLog("New Size");
                                 projectWidthValue_ = static_cast<unsigned long>(size->width);
                                 projectHeightValue_ = static_cast<unsigned long>(size->height);
                                 createProjectWithNewSize();
                             }});
    alert.actions.push_back({"Cancel", AlertActionStyle::Cancel, [alive, setPreview](const auto&) {
                                 if (!alive.expired()) setPreview(std::nullopt);
                             }});
    s_.alerts.show(std::move(alert));
    // The preview appears as a square of the device's preview side as soon as the dialog shows,
    // before any field is typed.
    setPreview(Size{side, side});
}

void ProjectGallery::createNewProjectWithPicture(PictureToOpen picture) {
    plakioLog("New Project With Picture");
    closeProjectSizePicker();
    projectWidthValue_ = static_cast<unsigned long>(picture.projectSize.width);
    projectHeightValue_ = static_cast<unsigned long>(picture.projectSize.height);
    // Kept until the editor takes it with takePendingPicture. Selecting a project or creating any
    // other new project clears it.
    pendingPicture_ = std::move(picture.bytes);
    // Sender 0 gives no identifier, so the editor opens a new project at the picture's size.
    const auto id = prepareForSegue(0);
    if (hooks_.openEditor)
        hooks_.openEditor(useNavigationController() ? kShowDrawingInNavSegue : kShowDrawingModalSegue, id);
}

std::optional<Bytes> ProjectGallery::takePendingPicture() {
    // std::exchange returns the picture and leaves nothing behind, so a second call gets nothing.
    return std::exchange(pendingPicture_, std::nullopt);
}

void ProjectGallery::createProjectWithNewSize() {
    // Any other new project starts empty, even when a picture's editor never came to take its picture.
    pendingPicture_.reset();
    const auto id = prepareForSegue(0);
    if (hooks_.openEditor)
        hooks_.openEditor(useNavigationController() ? kShowDrawingInNavSegue : kShowDrawingModalSegue, id);
}

// --- Swipes
// -------------------------------------------------------------------------------------------------

bool ProjectGallery::isProjectItem(std::optional<std::size_t> index) const {
    // True only for 1..drawings_.size(); nothing and item 0 are refused.
    return index && *index >= 1 && *index <= drawings_.size();
}

void ProjectGallery::swipeLeft(std::optional<std::size_t> index) {
    // One delete button at a time: while it shows, further left swipes do nothing.
    if (!isProjectItem(index) || deleteButtonIndex_) return;
    if (hooks_.scrollToItem) hooks_.scrollToItem(*index, kSwipeScrollDuration);
    deleteButtonIndex_ = index;
    if (hooks_.deleteButtonChanged) hooks_.deleteButtonChanged(index, kDeleteButtonSlideDuration);
}

void ProjectGallery::swipeRight(std::optional<std::size_t> index) {
    if (!isProjectItem(index)) return;
    // Swiping back the way the button came puts it away, as a user expects; it never shares behind it.
    if (deleteButtonIndex_) {
        hideDeleteButton();
        return;
    }
    if (hooks_.scrollToItem) hooks_.scrollToItem(*index, kSwipeScrollDuration);
    shareItemAtIndex(*index);
}

void ProjectGallery::hideDeleteButton() {
    if (!deleteButtonIndex_) return;
    deleteButtonIndex_.reset();
    if (hooks_.deleteButtonChanged) hooks_.deleteButtonChanged(std::nullopt, kDeleteButtonSlideDuration);
}

void ProjectGallery::deleteButtonTapped() {
    // Copied before hiding, since hideDeleteButton clears deleteButtonIndex_.
    const std::optional<std::size_t> index = deleteButtonIndex_;
    if (!index) return;
    hideDeleteButton();
    deleteItemAtIndex(*index);
}

void ProjectGallery::deleteItemAtIndex(std::size_t index) {
    if (!isProjectItem(index)) return;
    plakioLog("Delete %ld", static_cast<long>(index));
    // A copy of the path, because the list may change before the trash callback runs.
    const fs::path folder = drawings_[index - 1];
    // forgetItem is wrapped by guarded, so a completion that arrives after the gallery is gone
    // does nothing here.
    storage::trashProjectFolder(folder, s_.trash, s_.alerts, guarded([this, folder] { forgetItem(folder); }),
                                alive_);
}

void ProjectGallery::forgetItem(const fs::path& folder) {
    // Found by path, not by index, because the list may have been reloaded or shortened while the
    // trash was working.
    const auto it = std::find(drawings_.begin(), drawings_.end(), folder);
    if (it == drawings_.end()) return;
    const auto index = static_cast<std::size_t>(it - drawings_.begin()) + 1;
    // The hook gets the carousel index (list position + 1) before the entry is erased.
    if (hooks_.removeCarouselItem) hooks_.removeCarouselItem(index);
    drawings_.erase(it);
    // A delete button on a later item moves down by one so it stays on the same project: a button
    // at 5 with item 3 removed is now at 4.
    if (deleteButtonIndex_ && *deleteButtonIndex_ > index) --*deleteButtonIndex_;
}

void ProjectGallery::shareItemAtIndex(std::size_t index) {
    if (index == 0 || index > drawings_.size()) return;
    plakioLog("Share");
    // Stored as a list index, not a carousel index: item 3 shares drawings_[2].
    sharedProjectIndex_ = index - 1;
    if (hooks_.shareTapped) hooks_.shareTapped();
}

// --- The editor's outcomes
// ------------------------------------------------------------------------------------

void ProjectGallery::editorDidSave(editor::ProjectEditor& editor) {
    didSaveDrawing(&editor);
}

void ProjectGallery::editorDidCancel(editor::ProjectEditor& editor) {
    didCancelDrawing(&editor);
}

void ProjectGallery::editorDidDelete(editor::ProjectEditor& editor) {
    didDeleteDrawing(&editor);
}

void ProjectGallery::didPickTool(editor::ProjectEditor&, const std::string&) {}

void ProjectGallery::editorDidOpen(editor::ProjectEditor& editor) {
    openEditor_ = &editor;
}

void ProjectGallery::editorDidClose(const editor::ProjectEditor& editor) {
    // Only the editor recorded as open clears the record, so a late close of an older editor
    // leaves a newer one in place.
    if (openEditor_ == &editor) openEditor_ = nullptr;
}

editor::ProjectEditor* ProjectGallery::liveEditor() const {
    // An editor that is tearing down is not handed out, even before it reports closing.
    if (!openEditor_ || openEditor_->state().isTearingDown) return nullptr;
    return openEditor_;
}

void ProjectGallery::didSaveDrawing(editor::ProjectEditor* editor) {
    // The editor has ended its run: it is being closed and is nobody's to act on any more.
    openEditor_ = nullptr;
    if (hooks_.dismissDrawing) hooks_.dismissDrawing();
    if (delegate_ && editor) delegate_->editorDidSave(*editor);
    // Without a visibleItemCount hook the count is 0, which also scrolls to the top.
    const int visible = hooks_.visibleItemCount ? hooks_.visibleItemCount() : 0;
    if (visible != 1 && hooks_.scrollCarouselToTop) hooks_.scrollCarouselToTop(kScrollToTopDuration);
    if (hooks_.placeProgressOverlay) hooks_.placeProgressOverlay();
    // When this setting is true the overlay simply goes away; otherwise it shows the saved text.
    if (s_.settings.boolForKey(keys::ShowKeyboardInfoOnce))
        s_.progress.dismiss();
    else
        s_.progress.showSuccess(kBrandSavedText);
}

void ProjectGallery::didCancelDrawing(editor::ProjectEditor* editor) {
    openEditor_ = nullptr;
    if (hooks_.dismissDrawing) hooks_.dismissDrawing();
    if (delegate_ && editor) delegate_->editorDidCancel(*editor);
    s_.progress.dismiss();
    if (hooks_.placeProgressOverlay) hooks_.placeProgressOverlay();
}

void ProjectGallery::didDeleteDrawing(editor::ProjectEditor* editor) {
    openEditor_ = nullptr;
    if (hooks_.dismissDrawing) hooks_.dismissDrawing();
    if (delegate_ && editor) delegate_->editorDidDelete(*editor);
    s_.progress.dismiss();
    if (hooks_.placeProgressOverlay) hooks_.placeProgressOverlay();
}

} // namespace plakio::gallery
