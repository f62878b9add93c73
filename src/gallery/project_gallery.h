#pragma once
// The gallery, the application's home screen: the user's projects as a vertical carousel of thumbnails,
// newest first, behind a first item that starts a new project. Selecting a project opens the editor on
// it at the pixel size of its flat copy; the new-project item opens a picker of the four ad formats. The
// editor reports back through `ProjectEditorDelegate`, and the list is rebuilt every time the
// gallery comes into view again.
//
// The screen itself (carousel, picker, navigation) is drawn by the application; it gives the gallery the
// hooks below and reads what to show from here, so every rule of the home screen lives in this class.
#include "editor/editor_state.h"
#include "formats/ad_format_table.h"
#include "gallery/picture_opening.h"
#include "platform/color.h"
#include "platform/device.h"
#include "platform/geometry.h"
#include "platform/queue.h"
#include "platform/services.h"
#include "platform/settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio::gallery {

// Texts and resource names of the home screen.
inline constexpr const char* kBrandSavedText = "Brand saved";
inline constexpr const char* kNewProjectImage = "Blueprint0.png";
inline constexpr const char* kShowDrawingInNavSegue = "ShowDrawingInNavSegue";
inline constexpr const char* kShowDrawingModalSegue = "ShowDrawingModalSegue";
// Said when a listed project has no usable flat copy: its size is stored nowhere else, so it cannot open.
inline constexpr const char* kUnopenableTitle = "Project Can't Be Opened";
inline constexpr const char* kUnopenableMessage =
    "The picture of this project (flat.png) is missing or damaged, so its size is unknown. "
    "You can still delete it from the gallery.";
inline constexpr const char* kUnopenableButton = "Ok";


// Delays and durations, in seconds.
inline constexpr double kCleanupDelay = 4.0;
inline constexpr double kOverlayPlacementDelay = 0.7;
inline constexpr double kItemBuildDelay = 0.5;
inline constexpr double kItemBuildDelayPeriod = 2.0;
inline constexpr double kScrollToTopDuration = 0.6;
inline constexpr double kPickerFadeDuration = 0.4;
inline constexpr double kSwipeScrollDuration = 0.6;
inline constexpr double kDeleteButtonSlideDuration = 0.5;

inline constexpr std::int64_t kDefaultProjectSize = 600;
// The new-project item shows its picture at this fraction of the thumbnail.
inline constexpr double kNewProjectImageScale = 0.8;

// The item bands, cycled by item index: a blue that lightens towards the middle of the cycle and back.
const std::array<Color, 12>& bandColors();
Color bandColorForIndex(std::size_t index);

// The sizes of one carousel item on a device, in points.
struct CarouselMetrics {
    // The square thumbnail in front of the band.
    double thumbnailSide;
    // The colour band: as wide as the screen and about a third of its height.
    double bandHeight;
};
CarouselMetrics carouselMetrics(const DeviceInfo& device);
// How many projects stand side by side in a gallery `width` points wide: a window wider than the device
// shows more projects, each on its own band at the class's size, rather than wider empty bands. A column
// keeps at least `kCarouselColumnRoom` times the picture's side around it, and as many columns as keep
// that stand side by side, so that pictures fill their cells; there is always one.
inline constexpr double kCarouselColumnRoom = 1.15;
int carouselColumns(const CarouselMetrics& metrics, double width);
// How many bands of projects a carousel of this height shows at once: as many as fit, at least one and at
// most two (after a save, the carousel scrolls to the top unless it shows exactly one).
int carouselVisibleBands(const CarouselMetrics& metrics, double height);

// The side of the proportion preview of the custom-size dialog.
std::int64_t customPreviewSizeFor(const DeviceInfo& device);
// Where the preview's centre rests, from the top of the screen.
double customPreviewCenterYFor(const DeviceInfo& device);

// One fixed choice of the new-project picker, in the picker's order: an ad format of the formats' table.
struct NewProjectFormat {
    // The gallery operation the choice runs, e.g. "createNewLinkProject".
    const char* operation;
    // The quick action's operation for the same size, e.g. "linkProject3DTouch".
    const char* quickAction;
    const char* name;
    // What the size is for, shown under it.
    const char* use;
    unsigned long width;
    unsigned long height;
};
const std::array<NewProjectFormat, formats::kAdFormats.size()>& newProjectFormats();

// The opening animation of the carousel (once per screen): hidden when the first item is requested,
// shown `delay` later at `startFactor` times the screen height below its place, then moved through the
// steps (offsets from its resting place, negative is above it).
struct OpeningStep {
    double duration;
    double offset;
};
struct OpeningAnimation {
    double delay = 0.5;
    double startFactor = 1.8;
    std::array<OpeningStep, 3> steps{{{1.3, -150}, {0.6, 20}, {0.4, 0}}};
};

// What one item of the carousel shows.
struct CarouselItem {
    std::size_t index = 0;
    bool isNewProject = false;
    // The project's folder name; empty for the new-project item.
    std::string identifier;
    std::filesystem::path folder;
    // The flat copy, present only when its header reads as a PNG; otherwise a placeholder is shown.
    std::optional<std::filesystem::path> flatCopy;
    // The project's pixel size from the flat copy's header; nothing when it cannot be known or is beyond
    // what a canvas can be.
    std::optional<Size> pixelSize;
    // Said instead of the usual message when the project cannot open for a reason of its own (a flat copy
    // claiming a canvas too large), naming the file and the value.
    std::string unopenableReason;
    Color band;
};

// What the screen must do for the gallery. Unset hooks do nothing.
struct GalleryHooks {
    // `drawings` changed: show the new list.
    std::function<void()> reloadCarousel;
    std::function<void()> showProjectSizePicker;
    std::function<void()> closeProjectSizePicker;
    // Opens the editor through the named segue; `drawingID` is nothing for a new project of
    // `projectWidthValue` x `projectHeightValue`.
    std::function<void(const std::string& segue, const std::optional<std::string>& drawingID)> openEditor;
    // Closes the editor (dismissed when presented, popped from the navigation stack otherwise).
    std::function<void()> dismissDrawing;
    std::function<void(double duration)> scrollCarouselToTop;
    // How many items the carousel shows at once (one or two).
    std::function<int()> visibleItemCount;
    // Puts the progress overlay below the carousel's first items.
    std::function<void()> placeProgressOverlay;
    // An item was deleted by a swipe: remove it with animation.
    std::function<void(std::size_t index)> removeCarouselItem;
    // Scrolls so that item `index` is in view, in `duration` seconds.
    std::function<void(std::size_t index, double duration)> scrollToItem;
    // The delete button of a left swipe slides in beside item `index`, or (nothing) back out, in
    // `duration` seconds.
    std::function<void(std::optional<std::size_t> index, double duration)> deleteButtonChanged;
    // Opens the export chooser for `drawings`[`sharedProjectIndex`].
    std::function<void()> shareTapped;
    // The new-project size dialog's proportion preview changed (shown, resized or gone).
    std::function<void()> customPreviewChanged;
};

struct GalleryServices {
    MainQueue& queue;
    BackgroundQueue& background;
    SettingsStore& settings;
    AlertService& alerts;
    ProgressOverlay& progress;
    // Deleted projects go here where the desktop has one.
    Trash& trash;
    const DeviceInfo& device;
    // Projects live in its "drawings" folder.
    std::filesystem::path documentsDirectory;
    // Holds the "Premade Templates" folder.
    std::filesystem::path resourceDirectory;
};

class ProjectGallery final : public editor::ProjectEditorDelegate {
  public:
    explicit ProjectGallery(GalleryServices services);
    ~ProjectGallery() override;
    ProjectGallery(const ProjectGallery&) = delete;
    ProjectGallery& operator=(const ProjectGallery&) = delete;

    GalleryHooks& hooks() { return hooks_; }
    const DeviceInfo& device() const { return s_.device; }
    // The gallery's own owner, told about the editor's outcomes in turn; optional, not owned.
    editor::ProjectEditorDelegate* delegate() const { return delegate_; }
    void setDelegate(editor::ProjectEditorDelegate* delegate) { delegate_ = delegate; }

    // --- Lifecycle ------------------------------------------------------------------------------------
    // Band colours, the orphan cleanup 4 s later, the premade templates (once per installation), the
    // overlay's place and the custom-size values.
    void viewDidLoad();
    // Every time the screen comes into view, the editor's return included: the list is rebuilt.
    void viewDidAppear();

    // --- The list -------------------------------------------------------------------------------------
    std::filesystem::path drawingsDirectory() const;
    // Project folders, newest first by the date of their "layers.txt"; reloads the carousel.
    void populateDrawings();
    // Removes, on the background queue, every entry of the drawings folder that is not a project.
    void cleanupOrphanedDrawings();
    bool useNavigationController() const;
    const std::vector<std::filesystem::path>& drawings() const { return drawings_; }
    const std::array<Color, 12>& colorArray() const { return colorArray_; }

    // --- Carousel -------------------------------------------------------------------------------------
    // The projects plus the new-project item.
    std::size_t numberOfItemsInCarousel() const { return drawings_.size() + 1; }
    CarouselItem itemAtIndex(std::size_t index) const;
    CarouselMetrics metrics() const { return carouselMetrics(s_.device); }
    // An item view was asked for: how long to wait before building it (0.5 s during the first 2 s after
    // the first request, then 0).
    double initializeCarouselViewDelay();
    // The opening animation, the first time it is asked for; nothing after that.
    std::optional<OpeningAnimation> takeOpeningAnimation();
    bool triggerOnlyOneTime() const { return triggerOnlyOneTime_; }
    bool stopCarouselGradientDelay() const { return stopCarouselGradientDelay_; }

    // --- Selection ------------------------------------------------------------------------------------
    // Item 0 opens the size picker; a project opens the editor at the size of its flat copy, or says
    // why it cannot when the flat copy is missing or damaged.
    void didSelectItemAtIndex(std::size_t index);
    // The picker's choices and the quick actions' entry points.
    void showProjectSizePicker();
    void closeProjectSizePicker();
    void createNewCarouselProject();
    void createNewImageProject();
    void createNewLinkProject();
    void createNewEventProject();
    void carouselProject3DTouch();
    void imageProject3DTouch();
    void linkProject3DTouch();
    void eventProject3DTouch();
    // A picker choice by its operation or quick-action name; false for a name that is neither.
    bool createNewProjectNamed(const std::string& operation);
    // Opens the editor on a new project of `projectWidthValue` x `projectHeightValue`.
    void createProjectWithNewSize();
    // A picture opened with Plakio: a new project of the picture's project size, whose editor takes the
    // picture as its background once it is open (`takePendingPicture`).
    void createNewProjectWithPicture(PictureToOpen picture);
    // The picture the editor opened last is to place; nothing when it was opened for anything else. Taken
    // once: the next editor opened starts empty again.
    std::optional<Bytes> takePendingPicture();
    // The new-project size dialog: two free fields (capped at 4800), a proportion preview, and a new
    // project of the typed size (empty fields are 600) or an error below 200.
    void customProjectSizePicker();
    // The preview box in points while the dialog is open; nothing otherwise.
    std::optional<Size> customPreview() const { return customPreview_; }
    // The segue's preparation: the overlay spins while the editor loads, and the editor gets the folder
    // name of item `sender` (nothing for 0 or below: a new project).
    std::optional<std::string> prepareForSegue(long sender);

    // --- Swipes -----------------------------------------------------------------------------------------
    // A swipe on item `index`, or on no item (nothing). The new-project item and misses are ignored.
    // Left: the delete button slides in beside the item, unless one is showing already. Right: shares
    // the item; while a delete button shows, a right swipe only puts it away.
    void swipeLeft(std::optional<std::size_t> index);
    void swipeRight(std::optional<std::size_t> index);
    // The item whose delete button shows, if any.
    std::optional<std::size_t> deleteButtonIndex() const { return deleteButtonIndex_; }
    // The delete button was pressed: its project is deleted.
    void deleteButtonTapped();
    // Puts the delete button away without deleting (a tap elsewhere, Escape, scrolling on).
    void hideDeleteButton();
    // Deletes the project of item `index`: into the desktop's trash, or, where it cannot go there and the
    // user agrees, for good. What goes wrong is said. Item 0 and unknown items do nothing.
    void deleteItemAtIndex(std::size_t index);
    // Starts sharing the project of item `index`.
    void shareItemAtIndex(std::size_t index);
    std::size_t sharedProjectIndex() const { return sharedProjectIndex_; }

    // --- The editor's outcomes (ProjectEditorDelegate) ------------------------------------------
    void editorDidSave(editor::ProjectEditor& editor) override;
    void editorDidCancel(editor::ProjectEditor& editor) override;
    void editorDidDelete(editor::ProjectEditor& editor) override;
    void didPickTool(editor::ProjectEditor& editor, const std::string& tool) override;
    // The same outcomes where the screen reports them without an editor object at hand.
    void didSaveDrawing(editor::ProjectEditor* editor = nullptr);
    void didCancelDrawing(editor::ProjectEditor* editor = nullptr);
    void didDeleteDrawing(editor::ProjectEditor* editor = nullptr);

    // --- The open editor ---------------------------------------------------------------------------------
    // The screen tells the gallery which editor it opened and when that editor is gone. The quick actions
    // find the open editor here, never by a flag in the settings that a save, an exit or a failure may
    // have left behind.
    void editorDidOpen(editor::ProjectEditor& editor);
    void editorDidClose(const editor::ProjectEditor& editor);
    // The editor open now; nothing once it has reported its outcome (saved, cancelled, deleted) or is
    // being torn down.
    editor::ProjectEditor* liveEditor() const;

    unsigned long projectWidthValue() const override { return projectWidthValue_; }
    void setProjectWidthValue(unsigned long width) override { projectWidthValue_ = width; }
    unsigned long projectHeightValue() const override { return projectHeightValue_; }
    void setProjectHeightValue(unsigned long height) override { projectHeightValue_ = height; }

    std::int64_t defaultProjectSize() const { return defaultProjectSize_; }
    std::int64_t customPreviewSize() const { return customPreviewSize_; }
    // The device changed class (the window was resized): the sizes that depend on it follow.
    void deviceDidChange();

  private:
    void openNewProject(const NewProjectFormat& format, bool fromPicker);
    bool isProjectItem(std::optional<std::size_t> index) const;
    // The folder is gone: the item leaves the carousel and the list.
    void forgetItem(const std::filesystem::path& folder);

    Task guarded(Task task) const;

    GalleryServices s_;
    GalleryHooks hooks_;
    editor::ProjectEditorDelegate* delegate_ = nullptr;
    editor::ProjectEditor* openEditor_ = nullptr;
    std::vector<std::filesystem::path> drawings_;
    std::array<Color, 12> colorArray_{};
    unsigned long projectWidthValue_ = 0;
    unsigned long projectHeightValue_ = 0;
    std::int64_t defaultProjectSize_ = 0;
    std::int64_t customPreviewSize_ = 0;
    std::optional<Size> customPreview_;
    std::optional<Bytes> pendingPicture_;
    std::size_t sharedProjectIndex_ = 0;
    std::optional<std::size_t> deleteButtonIndex_;
    bool triggerOnlyOneTime_ = false;
    bool stopCarouselGradientDelay_ = false;
    bool firstItemRequested_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace plakio::gallery
