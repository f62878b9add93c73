#pragma once
// The editor's side of design content: the tab bar and the "Next" sequence (wallpapers, brand designs,
// text, save), the catalogue it inserts below the canvas, and the two ways content becomes a layer: an
// artwork chosen in the catalogue and a photo from the camera or the photo library. Both end the same
// way: the active layer (or a new one) gets a trimmed image as high as the canvas's shorter side,
// centred, with an undo step.
//
// One `ContentPlacement` belongs to one editor. Create it before the editor's view loads: it takes over
// the editor's hooks for opening the content picker and the camera prompt. Destroy it before the editor.
#include "content/content_catalogue.h"
#include "content/resource_lookup.h"
#include "editor/editor_teardown.h"
#include "editor/project_editor.h"
#include "platform/device.h"
#include "platform/geometry.h"
#include "platform/picture/image.h"
#include "platform/queue.h"
#include "platform/services.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plakio::content {

inline constexpr const char* kTabSave = "Save";

inline constexpr const char* kNextTitle = "Next";
inline constexpr const char* kSaveTitle = "Save";

inline constexpr double kTabSlideDuration = 0.3;
inline constexpr double kTabImagesDelay = 0.5;
inline constexpr double kSaveDelay = 0.01;
inline constexpr double kRefreshAfterChoice = 0.5;
inline constexpr double kHintsAfterWallpapers = 0.6;
// Brand designs are placed this much smaller than a wallpaper of the same proportions.
inline constexpr double kBrandDesignShrink = 1.35;
// Undoing a photo import moves the photo here (not to the delete location).
inline constexpr Point kPhotoUndoLocation{900, 400};

// The import prompt.
inline constexpr const char* kImportPromptIcon = "importIcon.png";
inline constexpr const char* kImportPromptColor = "#444444";
inline constexpr const char* kImportPromptText = "From where would you like to import?";
inline constexpr const char* kImportCameraButton = "Camera";
inline constexpr const char* kImportLibraryButton = "Photo Library";
inline constexpr const char* kImportCancelButton = "Cancel";

// What the user is told when content cannot be placed; the project is left as it was.
inline constexpr const char* kArtworkErrorTitle = "Design Not Available";
inline constexpr const char* kPhotoErrorTitle = "Photo Not Imported";
inline constexpr const char* kPhotoUnreadableMessage =
    "This photo could not be read. Please choose another one.";
inline constexpr const char* kPhotoPickerFailedMessage =
    "The photo library could not be opened. Nothing was changed; please try again.";
inline constexpr const char* kContentErrorButton = "Ok";
// "The design "NAME" is missing from Plakio's resources." / "... could not be read."
std::string artworkMissingMessage(const std::string& name);
std::string artworkUnreadableMessage(const std::string& name);

// The steps the tab bar's four buttons stand for, left to right.
inline constexpr std::array<editor::ContentStep, 4> kTabBarSteps{
    editor::ContentStep::Wallpapers, editor::ContentStep::BrandDesigns, editor::ContentStep::Text,
    editor::ContentStep::Save};

// The four tab buttons' images (wallpapers, brand designs, text, save), the active tab's highlighted.
// A tab name other than "Wallpaper", "Brand", "Text" and "Save" leaves all four plain.
std::array<std::string, 4> tabBarImagesFor(const std::string& activeTabName);

// Where the catalogue sits on the editor's screen: the band between the canvas's touch area and the
// bottom toolbar. H is the screen view's height, T the toolbar's, V the touch area's.
struct CatalogueFrame {
    unsigned long xValue = 0, yValue = 0, widthValue = 0, heightValue = 0;
    unsigned long yValueForOptions = 0;
};
CatalogueFrame catalogueFrameFor(double screenHeight, double toolbarHeight, double touchHeight,
                                 double screenWidth, const DeviceInfo& device);

// The size an artwork's image view takes: as high as the canvas's shorter side with the proportions of
// its opaque part, grown to cover the layer container where it falls short, and for a brand design
// made 1.35 times smaller.
Size artworkSize(Size canvasBounds, Size containerSize, const Rect& trim, bool brandDesign);
// A photo's image view: as high as the canvas's shorter side with the proportions of the photo.
Size photoSize(Size canvasBounds, const Rect& trim);

// The most pixels a photo is decoded at for a canvas of this many pixels: enough to fit it sharply,
// never the whole of a photo many times larger.
std::int64_t photoDecodeBudget(Size canvasPixels);

// The parts of other subsystems that the content steps reach: the save menu and the screen's bars (the
// first-use tour is the editor's own hook). Unset hooks do nothing.
struct ContentHooks {
    std::function<void()> showSaveMenu;
    // The save menu is open (`isRightTabsShowing`).
    std::function<bool()> isRightTabsShowing;
    // Closes the open save menu: clears its flag, slides it and its buttons out by the view's width in
    // 0.3 s, puts the buttons back at their places and then calls `done`.
    std::function<void(std::function<void()> done)> slideSaveMenuOut;
    std::function<void(bool hidden)> setStatusAndNavigationBarsHidden;
};

struct ContentServices {
    BackgroundQueue& background;
    const ResourceLookup& resources;
    ImagePicker& picker;
};

class ContentPlacement final : public ContentCatalogueDelegate, public ImagePickerDelegate {
  public:
    ContentPlacement(editor::ProjectEditor& editor, ContentServices services);
    ~ContentPlacement() override;
    ContentPlacement(const ContentPlacement&) = delete;
    ContentPlacement& operator=(const ContentPlacement&) = delete;

    ContentHooks& hooks() { return hooks_; }
    // Expires when the placement goes: whoever calls into it later checks this first.
    std::weak_ptr<const int> lifetime() const { return alive_; }

    // --- Tabs and "Next" --------------------------------------------------------------------------------
    void showWallpapers();
    void showBrandDesigns();
    // Inserts a catalogue for "brandWallpaper" or "brandDesign" in the band below the canvas.
    void showCatalogue(const std::string& tabName);
    void nextStep();
    // The save menu opened: "Next" now reads "Save".
    void changeNextTitle();
    // The save tab was chosen again: its pictures are shown anew.
    void refreshSaveTabImages();
    // The save step without a menu of its own: the catalogue closes (nothing can be applied outside the
    // step it belongs to), the tab bar lights "Save" and "Next" reads "Save".
    void showSaveStep();
    void updateTabImagesWithActiveTab(const std::string& tabName);
    // The text step: the catalogue closes and the text tool opens its tab.
    void showTextStep();
    // The tab bar's buttons, by the step each one stands for: wallpapers and brand designs open their
    // catalogue, text opens the text tab, save opens the save menu.
    void openTab(editor::ContentStep step);
    // Until the save menu is part of the application, the save step stands for it: "Next" from the
    // text tab reaches the save step, whose "Next" saves.
    void useSaveStepForSaveMenu();
    // Taken on by an editor whose screen has loaded already: the catalogue of its step opens now, as it
    // would have at load. A step without a catalogue (none yet, or the save step) starts over at the
    // wallpapers.
    void resumeOnLoadedEditor();

    const std::string& nextButtonTitle() const { return nextButtonTitle_; }
    const std::array<std::string, 4>& tabBarImages() const { return tabBarImages_; }
    bool isChildViewShowing() const { return isChildViewShowing_; }
    // The inserted catalogue, if any.
    ContentCatalogue* catalogue() const { return catalogue_.get(); }

    // --- The catalogue's delegate ----------------------------------------------------------------------
    void catalogueWasDismissed(ContentCatalogue& catalogue, bool chosen) override;
    void toolSettingsAction() override;
    void setTransparentBackground() override;
    void importAction() override;

    // --- Photos -----------------------------------------------------------------------------------------
    void showImportPrompt();
    void showCameraPrompt();
    void showPhotoPrompt();
    void didFinishPickingMediaWithInfo(ImagePicker& picker, const PickedMedia& media) override;
    // A photo's file bytes (PNG or JPEG) brought in as the photo library's pick is: into the picked empty
    // layer or a new one, fitted and trimmed, one undo step; `at`: where its centre goes (a drop), in the
    // canvas's points, else the canvas's middle. False, with the import's alert, when it cannot be read.
    bool importPhoto(const Bytes& data, std::optional<Point> at = std::nullopt);
    void imagePickerControllerDidCancel(ImagePicker& picker) override;
    void imagePickerControllerDidFail(ImagePicker& picker) override;

    // --- The screen ------------------------------------------------------------------------------------
    // The editor's screen was laid out anew (the window was resized): the open catalogue takes the band's
    // new place and width; when the device class changed with it, the catalogue of the same tab is built
    // anew for the new class, since its thumbnails and rows are sized by the class.
    void screenDidResize();

    // --- Shared steps -----------------------------------------------------------------------------------
    // Adds a layer when the stack is empty, the active layer already shows an image or is a text layer;
    // otherwise renames the empty active layer after the open tab and shows the resize frame on it.
    void chooseTargetLayer();
    // The photo decoded within the import's budget and scaled to the canvas's pixels; nothing when the
    // bytes are no picture.
    std::optional<Image> fittedPhoto(const Bytes& data) const;
    void placePhoto(const Image& fitted, std::optional<Point> at);

  private:
    void leaveTextTab();
    void insertCatalogue(const std::string& tabName);
    // Where the catalogue goes on the editor's screen as it is laid out now.
    CatalogueFrame catalogueFrame() const;
    void removeCatalogue();
    void slideOutAndOpen(const std::string& tabName, editor::ContentStep step,
                         const std::string& catalogueName);
    // Reads and decodes the chosen artwork; on failure says so and returns nothing.
    std::optional<Image> loadChosenArtwork();
    void registerAdditionUndo(const std::weak_ptr<View>& imageView);
    void scheduleRefreshAfterChoice();
    void showContentError(const std::string& title, const std::string& message);
    Task guarded(Task task) const;

    editor::ProjectEditor& editor_;
    editor::EditorState& s_;
    ContentServices services_;
    ContentHooks hooks_;
    std::unique_ptr<ContentCatalogue> catalogue_;
    // The class the open catalogue was built for.
    CatalogueDevice catalogueBuiltFor_ = CatalogueDevice::Phone;
    // A catalogue replaced while one of its own calls may still be on the stack; dropped a turn later.
    std::unique_ptr<ContentCatalogue> retired_;
    bool isChildViewShowing_ = false;
    std::string nextButtonTitle_ = kNextTitle;
    std::array<std::string, 4> tabBarImages_;
    bool pickerShown_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace plakio::content
