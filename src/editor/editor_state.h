#pragma once
// The state of one open editor: views, the canvas with its layers and labels, flags and the services it
// reaches the platform through. The controller owns one; every collaborator (layer stack, transforms,
// resize frame, undo steps, zoom, canvas colours, lifecycle) works on it by reference, so no collaborator
// owns another's data and each stays small.
#include "editor/content_step.h"
#include "platform/view/animator.h"
#include "platform/color.h"
#include "platform/device.h"
#include "platform/geometry.h"
#include "platform/picture/image.h"
#include "platform/queue.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/view/view.h"
#include "storage/drawing_canvas.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plakio::editor {

class ProjectEditor;
class UndoManager;
class ToolSettings;
class ScrollView;

// What the editor tells its owner (the gallery) and asks of it.
class ProjectEditorDelegate {
  public:
    virtual ~ProjectEditorDelegate() = default;
    virtual void editorDidSave(ProjectEditor& editor) = 0;
    virtual void editorDidCancel(ProjectEditor& editor) = 0;
    virtual void editorDidDelete(ProjectEditor& editor) = 0;
    // Declared for handing a tool over; the editor never sends it.
    virtual void didPickTool(ProjectEditor& editor, const std::string& tool) = 0;
    // The project's size in pixels; for a stored project, the size of its flat copy.
    virtual unsigned long projectWidthValue() const = 0;
    virtual void setProjectWidthValue(unsigned long width) = 0;
    virtual unsigned long projectHeightValue() const = 0;
    virtual void setProjectHeightValue(unsigned long height) = 0;
};

// The platform services, by reference; they outlive the editor.
struct EditorServices {
    MainQueue& queue;
    Animator& animator;
    SettingsStore& settings;
    AlertService& alerts;
    ProgressOverlay& progress;
    const DeviceInfo& device;
    const ImageCodec& codec;
    const Renderer& renderer;
    // The documents directory; projects live in its "drawings" folder.
    std::filesystem::path documentsDirectory;
    // Where a project the user deletes goes; without one it is removed at once.
    Trash* trash = nullptr;
};

// Work that belongs to other subsystems (text controls, content picker, sharing, tips). The editor calls
// these where its behaviour reaches them; an unset hook does nothing.
struct EditorHooks {
    // The text tab: opening it (it takes the tab and the step), leaving it for another step, showing or
    // hiding its controls, and a label tapped for editing (the current label now).
    std::function<void()> showTextTab;
    std::function<void()> leaveTextTab;
    std::function<void(bool enabled)> enableTextSettingsInteraction;
    std::function<void()> selectTextSegment;
    std::function<void()> showCameraPrompt;
    std::function<void(const std::string& catalogue)> openContentPicker;
    std::function<void()> showShareBubbles;
    // The menu's "All Formats…": the design re-laid into the other formats.
    std::function<void()> showAllFormats;
    // The screen is going away: the owner dismisses it.
    std::function<void()> dismissScreen;
    std::function<void()> dismissCurrentPopover;
    // The screen was laid out anew for another size or device class (the window was resized): whatever
    // other subsystems placed on it follows.
    std::function<void()> screenDidResize;
    // The first-use tour starts (the first content was applied while it was armed).
    std::function<void()> showAnimatedInfoGuide;
};

// The tab whose content is being added; new layers take their kind from its name.
inline constexpr const char* kTabWallpaper = "Wallpaper";
inline constexpr const char* kTabBrand = "Brand";
inline constexpr const char* kTabText = "Text";

// Where an undone addition is parked until the next gesture removes it.
inline constexpr Point kDeleteLocation{4400, 4400};

struct EditorState {
    explicit EditorState(EditorServices s) : services(std::move(s)) {}
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;

    EditorServices services;
    EditorHooks hooks;
    ProjectEditorDelegate* delegate = nullptr;

    // --- Inputs -----------------------------------------------------------------------------------
    std::optional<std::string> drawingID;

    // --- Views --------------------------------------------------------------------------------------
    // The screen; its background is the surround colour.
    std::shared_ptr<View> view;
    std::shared_ptr<ScrollView> projectScrollView;
    // The canvas view and the view holding the layers are the canvas's own views (`canvas.canvasView`,
    // `canvas.layersView`).
    std::shared_ptr<View> whiteProjectBackground;
    std::shared_ptr<ImageView> checkerBoardImageView;
    std::shared_ptr<View> touchView;
    std::shared_ptr<View> resizingBorderView;
    std::shared_ptr<View> resizeOkButton;
    std::shared_ptr<View> resizeDeleteButton;
    std::shared_ptr<View> zoomButtonPlus;
    std::shared_ptr<View> zoomButtonMinus;
    std::shared_ptr<View> bottomToolbar;
    std::shared_ptr<View> titleBar;
    std::shared_ptr<View> textOverlayView;
    // A button counts as enabled while its user interaction is on.
    std::shared_ptr<View> nextButton;
    std::shared_ptr<View> extraMenuButton;
    std::shared_ptr<View> defaultDropDownMenu;

    // --- The project ------------------------------------------------------------------------------
    // Layers (element 0 front-most), labels, canvas colour bookkeeping and title.
    storage::DrawingCanvas canvas;
    View& canvasView() const { return *canvas.canvasView; }
    View& layersView() const { return *canvas.layersView; }

    std::size_t activeLayerIndex = 0;
    std::shared_ptr<TextStickerView> currentlyEditingLabel;

    // --- Flags ------------------------------------------------------------------------------------
    bool isNewDrawing = false;
    bool didUserMakeChanges = false;
    bool isTearingDown = false;
    bool disableResizeGestures = false;
    bool disableTapGestures = true;
    bool disableGestures = false;
    bool isUserTriggeringUndo = false;
    // A load that failed leaves the editor open but never lets it write over the project.
    bool loadFailed = false;
    // The first-use tour is armed for this editor (it starts with the first content applied).
    bool showFirstTimeInfo = false;

    // --- Gesture bookkeeping ------------------------------------------------------------------------
    // Where the last undone addition was parked; nothing is parked before one.
    Point deletedUndoLayerCenterPoint = kDeleteLocation;

    // --- Tabs -------------------------------------------------------------------------------------
    std::string activeTabName;
    ContentStep activeStep = ContentStep::None;

    // --- Zoom ---------------------------------------------------------------------------------------
    // The zoom the canvas was fitted at when it loaded; new content is sized against it.
    double originalZoomScale = 1;

    // The layer container's centre, remembered at load.
    Point viewCenterPoint;

    // --- Owned parts, created at load and dropped at teardown ---------------------------------------
    std::shared_ptr<ToolSettings> toolSettings;
    std::shared_ptr<UndoManager> undoManager;

    // --- What the editor's neighbours (content placement, the text tool) change, by name ---------------
    void enterTab(std::string name) { activeTabName = std::move(name); }
    void enterStep(ContentStep step) { activeStep = step; }
    void markUserChanges() { didUserMakeChanges = true; }
    // What is on disk is what the editor shows (a fresh load, a save).
    void clearUserChanges() { didUserMakeChanges = false; }
    // A save that stays in the editor wrote the project's folder: leaving no longer removes it.
    void keepProjectFolder() { isNewDrawing = false; }
    // The layer the gestures and the tools act on, by its place in the canvas's list.
    void activateLayerAt(std::size_t index) { activeLayerIndex = index; }
    // Pinches and turns of the active layer stop while the resize frame or a load has them held.
    void holdResizeGestures(bool held) { disableResizeGestures = held; }
    // The label the text field types into, until typing stops.
    void startEditingLabel(std::shared_ptr<TextStickerView> label) { currentlyEditingLabel = std::move(label); }
    void stopEditingLabel() { currentlyEditingLabel.reset(); }
    // The first content is in: the tour is not armed again by this editor.
    void disarmFirstUseTour() { showFirstTimeInfo = false; }
    // A new addition: nothing undone is parked any more.
    void forgetParkedAddition() { deletedUndoLayerCenterPoint = kDeleteLocation; }

    // The project's size in pixels, as the delegate reports it (0 without a delegate).
    Size projectPixelSize() const;
    double screenScale() const { return services.device.scale; }

    // Delayed work and animation completions run only while this state exists: a controller torn down
    // and destroyed before its timers fire leaves them with nothing to touch.
    TimerId post(Task task);
    TimerId after(double seconds, Task task);
    void animate(double duration, const std::function<void()>& changes,
                 std::function<void(bool finished)> completion = {});
    // The task, made to do nothing once this state is gone (for handlers kept by alerts and the like).
    Task guarded(Task task) const;

  private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace plakio::editor
