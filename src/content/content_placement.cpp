/*
 * Places design content in the editor: it drives the tab bar and the "Next" sequence, builds and
 * swaps the catalogue view in the band below the canvas, and turns a chosen artwork or a picked or
 * imported photo into an image on a layer. A tab switch goes through slideOutAndOpen, which
 * animates the old strip out and then calls showCatalogue and insertCatalogue to build a fresh
 * catalogue at the place catalogueFrame computes. Deferred work is wrapped by guarded, whose weak
 * token of alive_ makes callbacks that run after destruction do nothing. Both content paths read
 * and decode first, then pick the target layer, size the view to the canvas's shorter side, trim,
 * centre and record an undo step. The free functions at the top compute frames, sizes and the
 * decode budget without touching editor state.
 */
#include "content/content_placement.h"

#include "app/settings_keys.h"
#include "content/ad_formats.h"
#include "content/image_ops.h"
#include "editor/scroll_view.h"
#include "editor/tool_settings.h"
#include "platform/color.h"
#include "platform/files.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace plakio::content {

namespace {

// Drawing tool name written into the tool settings whenever an artwork is applied.
constexpr const char* kBrushTool = "Brush";

// Truncates toward zero and maps zero, negatives and NaN (NaN > 0 is false) to 0: 12.7 gives 12,
// -3 gives 0.
unsigned long nonNegative(double value) {
    return value > 0 ? static_cast<unsigned long>(value) : 0UL;
}

// Only this device class gets the catalogue's extra insets in catalogueFrameFor.
bool isTallPhone(const DeviceInfo& device) {
    return device.deviceClass() == DeviceClass::TallPhone;
}

} // namespace

std::string artworkMissingMessage(const std::string& name) {
    return "The design \"" + name + "\" is missing from Plakio's resources.";
}

std::string artworkUnreadableMessage(const std::string& name) {
    return "The design \"" + name + "\" could not be read.";
}

// Tab names are matched exactly against the editor constants, index by index; a match appends
// "-active" to that image, so the name editor::kTabText turns the third entry into
// "EmojiText-mini-active".
std::array<std::string, 4> tabBarImagesFor(const std::string& activeTabName) {
    // The order here must match tabs[] below and the steps in kTabBarSteps.
    std::array<std::string, 4> images{"MemeWallpaper-mini", "MemeIcon-mini", "EmojiText-mini", "save-mini"};
    const char* tabs[] = {editor::kTabWallpaper, editor::kTabBrand, editor::kTabText, kTabSave};
    for (std::size_t i = 0; i < images.size(); ++i)
        if (activeTabName == tabs[i]) images[i] += "-active";
    return images;
}

CatalogueFrame catalogueFrameFor(double screenHeight, double toolbarHeight, double touchHeight,
                                 double screenWidth, const DeviceInfo& device) {
    // Example: screen 800, toolbar 50, touch area 400 gives a band of 350. The catalogue then sits
    // at y 400 and is 350 high, with its options at 175; on a tall phone the height is 330 and the
    // options sit at 165. A negative band clamps to 0.
    const double band = screenHeight - toolbarHeight - touchHeight;
    const bool tall = isTallPhone(device);
    CatalogueFrame frame;
    frame.yValueForOptions = nonNegative(band / 2 - (tall ? 10 : 0));
    frame.yValue = nonNegative(touchHeight);
    frame.heightValue = nonNegative(band - (tall ? 20 : 0));
    frame.xValue = 0;
    frame.widthValue = nonNegative(screenWidth);
    return frame;
}

// Example: canvas 300x400 gives s = 300; a square trim gives 300x300. In a 400x300 container the
// height equals the container's and the width falls short, so it scales by 400/300 to 400x400; as
// a brand design it becomes about 296x296. A trim of zero height falls back to a square.
Size artworkSize(Size canvasBounds, Size containerSize, const Rect& trim, bool brandDesign) {
    const double s = std::min(canvasBounds.width, canvasBounds.height);
    double w = trim.size.height > 0 ? s * trim.size.width / trim.size.height : s;
    double h = s;
    const double cw = containerSize.width, ch = containerSize.height;
    const auto scale = [&](double factor) {
        w *= factor;
        h *= factor;
    };
    // The comparisons are exact on purpose: an artwork exactly as high as the container and narrower
    // is widened to cover it; one that falls short in height grows to the container's height first.
    if (w < cw && h == ch) {
        scale(cw / w);
    } else if (h < ch) {
        scale(ch / h);
        if (w < cw && h == ch) scale(cw / w);
    }
    if (brandDesign) {
        w /= kBrandDesignShrink;
        h /= kBrandDesignShrink;
    }
    return {w, h};
}

// Same height and trim proportions as artworkSize, but without covering the container and without
// the brand-design shrink.
Size photoSize(Size canvasBounds, const Rect& trim) {
    const double s = std::min(canvasBounds.width, canvasBounds.height);
    return {trim.size.height > 0 ? s * trim.size.width / trim.size.height : s, s};
}

// Dimensions below 1 count as 1, so an empty canvas still gets the 1,048,576-pixel floor. A
// 750x1000 canvas allows 3,000,000 pixels when kDefaultMaxDecodePixels is larger.
std::int64_t photoDecodeBudget(Size canvasPixels) {
    const double area = std::max(1.0, canvasPixels.width) * std::max(1.0, canvasPixels.height);
    const double budget = std::clamp(4 * area, 1024.0 * 1024.0, static_cast<double>(kDefaultMaxDecodePixels));
    return static_cast<std::int64_t>(budget);
}

// --- Construction
// -------------------------------------------------------------------------------------------

ContentPlacement::ContentPlacement(editor::ProjectEditor& editor, ContentServices services)
    : editor_(editor), s_(editor.state()), services_(services),
      tabBarImages_(tabBarImagesFor(editor::kTabWallpaper)) {}

// Dismisses a picker that is still up, without animation, and detaches the catalogue view. alive_
// is released with the members after this body, which expires every token guarded has handed out.
ContentPlacement::~ContentPlacement() {
    if (pickerShown_) services_.picker.dismiss(false);
    if (catalogue_ && catalogue_->view()) catalogue_->view()->removeFromSuperview();
}

// The weak token is taken from alive_, so once this object is gone the wrapped task returns
// without running.
Task ContentPlacement::guarded(Task task) const {
    return s_.guarded([token = std::weak_ptr<int>(alive_), task = std::move(task)] {
        if (!token.expired()) task();
    });
}

// --- Tabs
// ---------------------------------------------------------------------------------------------------

void ContentPlacement::showWallpapers() {
    slideOutAndOpen(editor::kTabWallpaper, editor::ContentStep::Wallpapers, kWallpaperTab);
}

void ContentPlacement::showBrandDesigns() {
    slideOutAndOpen(editor::kTabBrand, editor::ContentStep::BrandDesigns, kBrandDesignTab);
}

// The tab is entered at once, so activeTabName already holds the new tab while the old strip
// slides out. The strip and panel are held by shared_ptr, so the animation keeps them even if the
// catalogue is replaced before it ends.
void ContentPlacement::slideOutAndOpen(const std::string& tabName, editor::ContentStep step,
                                       const std::string& catalogueName) {
    // Choosing the open tab again only refreshes the tab images: no animation and no new
    // catalogue.
    if (s_.activeTabName == tabName) {
        updateTabImagesWithActiveTab(s_.activeTabName);
        return;
    }
    leaveTextTab();
    // The new catalogue dismisses the overlay once it has appeared.
    s_.services.progress.showProgress("");
    s_.enterTab(tabName);
    std::shared_ptr<View> strip = catalogue_ ? catalogue_->strip() : nullptr;
    std::shared_ptr<View> panel = catalogue_ ? catalogue_->leftOptions() : nullptr;
    s_.animate(
        kTabSlideDuration,
        [strip, panel] {
            if (strip) {
                const Point c = strip->center();
                // Moves the strip fully off the left edge: a centre x of 200 and a width of 400
                // give -600.
                strip->setCenter({-c.x - strip->bounds().size.width, c.y});
            }
            if (panel) panel->setCenter({-panel->bounds().size.width, panel->center().y});
        },
        [this, step, catalogueName, token = std::weak_ptr<int>(alive_)](bool) {
            if (token.expired()) return;
            if (ImageView* active = editor_.activeImageView()) active->setUserInteractionEnabled(false);
            s_.enterStep(step);
            showCatalogue(catalogueName);
            updateTabImagesWithActiveTab(s_.activeTabName);
        });
}

// An open catalogue is removed first and the call repeats once; clearing the flag is what lets the
// second pass go on to insert.
void ContentPlacement::showCatalogue(const std::string& tabName) {
    if (isChildViewShowing_) {
        isChildViewShowing_ = false;
        removeCatalogue();
        showCatalogue(tabName);
        return;
    }
    // While the save menu is open, text settings stop taking input and insertion waits until the
    // menu has slid out. Without a slide-out hook the catalogue is inserted at once.
    if (hooks_.isRightTabsShowing && hooks_.isRightTabsShowing()) {
        if (s_.hooks.enableTextSettingsInteraction) s_.hooks.enableTextSettingsInteraction(false);
        if (hooks_.slideSaveMenuOut) {
            hooks_.slideSaveMenuOut(guarded([this, tabName] { insertCatalogue(tabName); }));
            return;
        }
    }
    insertCatalogue(tabName);
}

// Removes any view carrying the catalogue tag as well as the owned view. The owner moves to
// retired_ so that a catalogue whose own callback led here is not destroyed beneath that call; it
// is dropped on a later posted turn.
void ContentPlacement::removeCatalogue() {
    if (View* screen = s_.view.get())
        if (View* inserted = screen->viewWithTag(editor::kCatalogueViewTag)) inserted->removeFromSuperview();
    if (catalogue_ && catalogue_->view()) catalogue_->view()->removeFromSuperview();
    if (catalogue_) {
        retired_ = std::move(catalogue_);
        s_.post(guarded([this] { retired_.reset(); }));
    }
}

CatalogueFrame ContentPlacement::catalogueFrame() const {
    // Dereferences s_.view, so callers check it first. A missing toolbar or touch view counts as
    // height 0.
    const double screenHeight = s_.view->bounds().size.height;
    const double toolbarHeight = s_.bottomToolbar ? s_.bottomToolbar->bounds().size.height : 0;
    const double touchHeight = s_.touchView ? s_.touchView->bounds().size.height : 0;
    return catalogueFrameFor(screenHeight, toolbarHeight, touchHeight, s_.view->bounds().size.width,
                             s_.services.device);
}

void ContentPlacement::screenDidResize() {
    // Does nothing unless a catalogue is attached to a superview.
    if (!s_.view || !catalogue_ || !catalogue_->view() || !catalogue_->view()->superview()) return;
    // A change of device class rebuilds the catalogue for the same tab; otherwise only the frame
    // values are pushed to the existing one.
    if (catalogueDeviceFor(s_.services.device) != catalogueBuiltFor_) {
        const std::string tabName = catalogue_->tabName;
        isChildViewShowing_ = false;
        removeCatalogue();
        insertCatalogue(tabName);
        return;
    }
    const CatalogueFrame frame = catalogueFrame();
    catalogue_->setFrameValues(frame.xValue, frame.yValue, frame.widthValue, frame.heightValue,
                               frame.yValueForOptions);
}

// The order matters: frame values and the delegate are set before viewDidLoad, and the view joins
// the screen before viewWillAppear. The swipe recognizers are attached once the view exists, and
// catalogue_ and the device class are stored before viewDidAppear so any callback from it sees the
// new catalogue.
void ContentPlacement::insertCatalogue(const std::string& tabName) {
    if (!s_.view) return;
    isChildViewShowing_ = true;
    const DeviceInfo& device = s_.services.device;
    const CatalogueFrame frame = catalogueFrame();

    CatalogueServices services{s_.services.queue,    services_.background, s_.services.animator,
                               s_.services.settings, s_.services.progress, device,
                               s_.services.codec,    services_.resources};
    auto catalogue = std::make_unique<ContentCatalogue>(services);
    catalogue->tabName = tabName;
    if (s_.delegate)
        catalogue->userProjectSize = {static_cast<double>(s_.delegate->projectWidthValue()),
                                      static_cast<double>(s_.delegate->projectHeightValue())};
    catalogue->xValue = frame.xValue;
    catalogue->yValue = frame.yValue;
    catalogue->widthValue = frame.widthValue;
    catalogue->heightValue = frame.heightValue;
    catalogue->yValueForOptions = frame.yValueForOptions;
    catalogue->delegate = this;
    catalogue->viewDidLoad();
    const std::shared_ptr<View>& view = catalogue->view();
    // The tag lets removeCatalogue find this view on the screen even when it is no longer owned.
    view->setTag(editor::kCatalogueViewTag);
    s_.view->addSubview(view);
    catalogue->viewWillAppear();
    for (const auto& swipe : catalogue->swipeRecognizers())
        editor_.gestures().attach(*view, swipe);

    // The controls of the screen stay in front of the band.
    if (s_.nextButton)
        if (View* parent = s_.nextButton->superview()) parent->bringSubviewToFront(s_.nextButton.get());
    if (s_.extraMenuButton)
        if (View* parent = s_.extraMenuButton->superview())
            parent->bringSubviewToFront(s_.extraMenuButton.get());
    if (s_.defaultDropDownMenu)
        if (View* parent = s_.defaultDropDownMenu->superview())
            parent->bringSubviewToFront(s_.defaultDropDownMenu.get());
    if (s_.bottomToolbar)
        if (View* parent = s_.bottomToolbar->superview()) parent->bringSubviewToFront(s_.bottomToolbar.get());

    catalogue_ = std::move(catalogue);
    catalogueBuiltFor_ = catalogueDeviceFor(device);
    catalogue_->viewDidAppear();
}

// Wallpapers go to brand designs, brand designs to text, and text to the save menu hook, if one is
// set. From the save step the overlay goes up first and the save runs on a later timer turn,
// guarded against destruction.
void ContentPlacement::nextStep() {
    switch (s_.activeStep) {
    case editor::ContentStep::Wallpapers:
        showBrandDesigns();
        break;
    case editor::ContentStep::BrandDesigns:
        showTextStep();
        break;
    case editor::ContentStep::Text:
        if (hooks_.showSaveMenu) hooks_.showSaveMenu();
        break;
    case editor::ContentStep::Save:
        s_.services.progress.showProgress("");
        s_.after(kSaveDelay, guarded([this] { editor_.delayedSaveView(); }));
        break;
    case editor::ContentStep::None:
        break;
    }
}

void ContentPlacement::leaveTextTab() {
    // Acts only while the text tab is active and the hook is set.
    if (s_.activeTabName == editor::kTabText && s_.hooks.leaveTextTab) s_.hooks.leaveTextTab();
}

void ContentPlacement::showTextStep() {
    if (s_.activeTabName == editor::kTabText) {
        updateTabImagesWithActiveTab(s_.activeTabName);
        return;
    }
    // The save menu slides out first, as it does before a catalogue: left open, its title stays and
    // "Next" from the text step would find it open and skip the save step.
    if (hooks_.isRightTabsShowing && hooks_.isRightTabsShowing() && hooks_.slideSaveMenuOut) {
        // Re-enters this method once the menu is closed, so all the checks above run again.
        hooks_.slideSaveMenuOut(guarded([this] { showTextStep(); }));
        return;
    }
    isChildViewShowing_ = false;
    removeCatalogue();
    updateTabImagesWithActiveTab(editor::kTabText);
    // The text tool takes the tab and the step over; without one, the step is still taken.
    if (s_.hooks.showTextTab) {
        s_.hooks.showTextTab();
    } else {
        s_.enterTab(editor::kTabText);
        s_.enterStep(editor::ContentStep::Text);
    }
}

// The text tab is left first, while activeTabName still names it; leaveTextTab checks that name.
void ContentPlacement::showSaveStep() {
    leaveTextTab();
    s_.enterStep(editor::ContentStep::Save);
    s_.enterTab(kTabSave);
    isChildViewShowing_ = false;
    removeCatalogue();
    updateTabImagesWithActiveTab(kTabSave);
    changeNextTitle();
}

void ContentPlacement::openTab(editor::ContentStep step) {
    switch (step) {
    case editor::ContentStep::Wallpapers:
        showWallpapers();
        break;
    case editor::ContentStep::BrandDesigns:
        showBrandDesigns();
        break;
    case editor::ContentStep::Save:
        if (hooks_.showSaveMenu) hooks_.showSaveMenu();
        break;
    case editor::ContentStep::Text:
        showTextStep();
        break;
    case editor::ContentStep::None:
        break;
    }
}

// The hooks capture a reference to the editor's save menu.
void ContentPlacement::useSaveStepForSaveMenu() {
    // The save step opens the editor's save menu in place of the catalogue; leaving it for a catalogue
    // slides the menu out first.
    editor::SaveMenu& menu = editor_.saveMenu();
    hooks_.isRightTabsShowing = [&menu] { return menu.isOpen(); };
    hooks_.slideSaveMenuOut = [&menu](std::function<void()> done) { menu.close(std::move(done)); };
    // With the menu already open, it is shown again without re-entering the save step.
    hooks_.showSaveMenu = guarded([this] {
        const bool alreadyOpen = editor_.saveMenu().isOpen();
        if (!alreadyOpen) showSaveStep();
        editor_.showSaveMenu();
    });
}

void ContentPlacement::refreshSaveTabImages() {
    tabBarImages_ = tabBarImagesFor(kTabSave);
}

void ContentPlacement::resumeOnLoadedEditor() {
    // Does nothing without a screen or while a catalogue is already showing.
    if (!s_.view || isChildViewShowing_) return;
    if (s_.activeTabName.empty()) s_.enterTab(editor::kTabWallpaper);
    if (s_.activeStep == editor::ContentStep::Text) {
        updateTabImagesWithActiveTab(editor::kTabText);
        return;
    }
    // The tab name is left as it is here, so any tab other than the brand tab opens the wallpaper
    // catalogue.
    if (s_.activeStep == editor::ContentStep::None || s_.activeStep == editor::ContentStep::Save)
        s_.enterStep(editor::ContentStep::Wallpapers);
    showCatalogue(s_.activeTabName == editor::kTabBrand ? kBrandDesignTab : kWallpaperTab);
}

void ContentPlacement::changeNextTitle() {
    nextButtonTitle_ = kSaveTitle;
}

void ContentPlacement::updateTabImagesWithActiveTab(const std::string& tabName) {
    // The title goes back from "Save" to "Next" at once; the images follow after kTabImagesDelay.
    if (nextButtonTitle_ == kSaveTitle) nextButtonTitle_ = kNextTitle;
    s_.after(kTabImagesDelay, guarded([this, tabName] { tabBarImages_ = tabBarImagesFor(tabName); }));
}

// --- Choosing the target layer ---------------------------------------------------------------------------

void ContentPlacement::chooseTargetLayer() {
    // Guarantees at least one layer before the active one is read.
    if (editor_.layers().empty()) editor_.addNewLayer();
    storage::LayerRef layer = editor_.activeLayer();
    ImageView* view = editor_.activeImageView();
    // A record whose view was removed (an undone addition cleared away by a gesture) cannot be filled.
    if (!layer || !view || view->image() || layer->layerName == storage::kLayerText) {
        // A new layer is neither renamed nor given the resize frame here; only an empty active
        // layer is reused.
        editor_.addNewLayer();
        return;
    }
    // Any tab other than wallpaper or brand, such as text or save, names the layer as extra
    // content.
    if (s_.activeTabName == editor::kTabWallpaper)
        layer->layerName = storage::kLayerWallpaper;
    else if (s_.activeTabName == editor::kTabBrand)
        layer->layerName = storage::kLayerBrand;
    else
        layer->layerName = storage::kLayerExtra;
    editor_.setUpResizingStrokeBorder();
}

// --- Applying a catalogue choice
// ----------------------------------------------------------------------------

void ContentPlacement::showContentError(const std::string& title, const std::string& message) {
    // The single cancel-style button has no handler, so the alert only informs.
    AlertRequest alert;
    alert.title = title;
    alert.message = message;
    alert.style = AlertStyle::Error;
    alert.actions.push_back({kContentErrorButton, AlertActionStyle::Cancel, {}});
    s_.services.alerts.show(std::move(alert));
}

std::optional<Image> ContentPlacement::loadChosenArtwork() {
    // A missing setting is read as an empty name and still looked up.
    const std::string name = s_.services.settings.stringForKey(keys::BRUSH_PATTERN_IMAGE_NAME).value_or("");
    const bool wallpaper = s_.activeTabName == editor::kTabWallpaper;
    const auto path =
        services_.resources.pathForResource(name, wallpaper ? kWallpaperType : kBrandDesignType);
    if (!path) {
        showContentError(kArtworkErrorTitle, artworkMissingMessage(name));
        return std::nullopt;
    }
    std::optional<Image> image;
    // A failed file read and a failed or empty decode both end in the unreadable message.
    if (auto bytes = readFile(*path)) image = s_.services.codec.decode(*bytes);
    if (!image || image->isNull()) {
        showContentError(kArtworkErrorTitle, artworkUnreadableMessage(name));
        return std::nullopt;
    }
    return image;
}

// The refresh at the end is scheduled whether or not anything was chosen; only a missing target
// view after the layer choice returns early and skips it.
void ContentPlacement::catalogueWasDismissed(ContentCatalogue&, bool chosen) {
    // A choice reaching us from a catalogue that is no longer the open step's (a tap landing while the
    // strip was leaving) applies nothing: artwork belongs to the wallpaper and brand-design steps only.
    if (!editor::stepPlacesArtwork(s_.activeStep)) chosen = false;
    if (chosen) {
        // Read before anything changes, so that a missing or damaged artwork leaves the project alone.
        if (std::optional<Image> artwork = loadChosenArtwork()) {
            chooseTargetLayer();
            ImageView* target = editor_.activeImageView();
            if (!target) return;
            if (s_.toolSettings) s_.toolSettings->drawingTool = kBrushTool;
            editor_.refreshToolTitleAndButton();

            // Remembered with the project, so that the design re-laid into another format can take the
            // same artwork drawn for that format.
            if (const auto layer = editor_.activeLayer())
                layer->artworkName =
                    s_.services.settings.stringForKey(keys::BRUSH_PATTERN_IMAGE_NAME).value_or("");

            // The image is set after the frame has its final size and centred last, so the centre
            // applies to the final size.
            ImageView& view = *target;
            const Size canvas = s_.canvasView().bounds().size;
            const double side = std::min(canvas.width, canvas.height);
            view.setFrame(Rect::make(0, 0, side, side));
            const Rect trim = cropRectForImage(*artwork);
            const Size size = artworkSize(canvas, s_.layersView().frame().size, trim,
                                          s_.activeTabName == editor::kTabBrand);
            view.setFrame(Rect{{0, 0}, size});
            view.setImage(std::make_shared<const Image>(cropImage(*artwork, trim)));
            view.setCenter(s_.viewCenterPoint);
            editor_.updateStrokeBorder();

            // On the wallpaper tab the guide shows at once. From the brand tab the editor switches
            // back to wallpapers and shows the guide after kHintsAfterWallpapers. The first-use
            // tour is disarmed in both cases.
            if (s_.showFirstTimeInfo) {
                if (s_.activeTabName == editor::kTabWallpaper) {
                    if (s_.hooks.showAnimatedInfoGuide) s_.hooks.showAnimatedInfoGuide();
                } else {
                    showWallpapers();
                    s_.after(kHintsAfterWallpapers, guarded([this] {
                                 if (s_.hooks.showAnimatedInfoGuide) s_.hooks.showAnimatedInfoGuide();
                             }));
                }
                s_.disarmFirstUseTour();
            }
            s_.markUserChanges();
            // A weak reference is passed, so an undo step for a view removed in the meantime is
            // skipped.
            registerAdditionUndo(view.weak_from_this());
            if (s_.currentlyEditingLabel && s_.currentlyEditingLabel->isUserInteractionEnabled())
                s_.stopEditingLabel();
        }
    }
    scheduleRefreshAfterChoice();
}

// Runs a turn later. Following the header's note on kPhotoUndoLocation, undoing an added artwork
// moves its view to editor::kDeleteLocation.
void ContentPlacement::registerAdditionUndo(const std::weak_ptr<View>& imageView) {
    s_.post(guarded([this, imageView] {
        auto view = imageView.lock();
        if (!view) return;
        editor_.setTranslate(view->center(), *view, editor::kDeleteLocation);
        s_.forgetParkedAddition();
        // Zoomed in since the project opened: the frame may be off screen, so show it on the new layer.
        if (s_.projectScrollView && s_.projectScrollView->zoomScale() > s_.originalZoomScale &&
            s_.resizingBorderView) {
            s_.resizingBorderView->setTransform(AffineTransform::identity());
            s_.resizingBorderView->setFrame(view->frame());
            s_.resizingBorderView->setHidden(false);
            view->setHidden(false);
        }
    }));
}

void ContentPlacement::scheduleRefreshAfterChoice() {
    // Waits kRefreshAfterChoice so the tap gestures pick up the new layer; a hidden delete button
    // also resets the resize frame.
    s_.after(kRefreshAfterChoice, guarded([this] {
                 editor_.updateLayerTapGestures();
                 if (s_.resizeDeleteButton && s_.resizeDeleteButton->isHidden()) {
                     editor_.hideResizeBorder();
                     editor_.setUpResizingStrokeBorder();
                 }
             }));
}

// Forwards the catalogue's delegate call to the editor unchanged.
void ContentPlacement::toolSettingsAction() {
    editor_.toolSettingsAction();
}

void ContentPlacement::setTransparentBackground() {
    editor_.setTransparentBackground();
}

void ContentPlacement::importAction() {
    // Logs the request, then shows the source prompt.
    plakioLog("Ask for Import Photo");
    showImportPrompt();
}

// --- Photos
// -------------------------------------------------------------------------------------------------

void ContentPlacement::showImportPrompt() {
    // Any open popover is dismissed before the alert appears.
    editor_.dismissCurrentPopover();
    AlertRequest alert;
    alert.title = "";
    alert.message = kImportPromptText;
    alert.iconName = kImportPromptIcon;
    alert.tintColor = colorFromHex(kImportPromptColor, 1);
    // The camera button is offered only on devices that report a camera.
    if (s_.services.device.hasCamera)
        alert.actions.push_back(
            {kImportCameraButton, AlertActionStyle::Default,
             [this, post = guarded([this] { showCameraPrompt(); })](const auto&) { s_.post(post); }});
    // Each choice posts its guarded prompt, so the picker opens on a later turn rather than inside
    // the alert's handler.
    alert.actions.push_back(
        {kImportLibraryButton, AlertActionStyle::Default,
         [this, post = guarded([this] { showPhotoPrompt(); })](const auto&) { s_.post(post); }});
    alert.actions.push_back({kImportCancelButton, AlertActionStyle::Cancel, {}});
    s_.services.alerts.show(std::move(alert));
}

void ContentPlacement::showCameraPrompt() {
    ImagePicker& picker = services_.picker;
    // Without a camera (a desktop) the quick action that asks for one gets the photo library instead.
    if (!s_.services.device.hasCamera || !picker.isSourceTypeAvailable(ImagePickerSource::Camera)) {
        showPhotoPrompt();
        return;
    }
    ImagePickerRequest request;
    request.source = ImagePickerSource::Camera;
    request.allowsEditing = false;
    request.fullScreen = true;
    request.animated = true;
    // Set before presenting so the destructor can dismiss a picker that is still up.
    pickerShown_ = true;
    picker.present(request, *this);
}

void ContentPlacement::showPhotoPrompt() {
    ImagePicker& picker = services_.picker;
    const bool phone = s_.services.device.idiom != Idiom::Pad;
    // On a phone the library is presented without an availability check; on a pad an unavailable
    // library returns silently.
    if (!phone && !picker.isSourceTypeAvailable(ImagePickerSource::PhotoLibrary)) return;
    ImagePickerRequest request;
    request.source = ImagePickerSource::PhotoLibrary;
    request.allowsEditing = false;
    // Full screen only on phones; on a pad the picker is not full screen.
    request.fullScreen = phone;
    request.animated = true;
    pickerShown_ = true;
    picker.present(request, *this);
}

// Clears the flag first, then dismisses with animation.
void ContentPlacement::imagePickerControllerDidCancel(ImagePicker& picker) {
    pickerShown_ = false;
    picker.dismiss(true);
}

// Dismisses without animation, then reports the failure; the project is untouched.
void ContentPlacement::imagePickerControllerDidFail(ImagePicker& picker) {
    pickerShown_ = false;
    picker.dismiss(false);
    showContentError(kPhotoErrorTitle, kPhotoPickerFailedMessage);
}

// Canvas points times the screen scale give the target pixels: a 375x500 canvas at scale 2 gives
// 750x1000 and a budget of 3,000,000. Empty bytes return nothing before any decoding.
std::optional<Image> ContentPlacement::fittedPhoto(const Bytes& data) const {
    const double k = s_.screenScale();
    const Size canvas = s_.canvasView().bounds().size;
    const Size canvasPixels{k * canvas.width, k * canvas.height};
    if (data.empty()) return std::nullopt;
    auto photo = s_.services.codec.decode(data, photoDecodeBudget(canvasPixels));
    if (!photo || photo->isNull()) return std::nullopt;
    return imageByScalingProportionallyToSize(*photo, canvasPixels);
}

void ContentPlacement::didFinishPickingMediaWithInfo(ImagePicker& picker, const PickedMedia& media) {
    // Everything that can fail happens before the project is touched.
    const std::optional<Image> fitted = fittedPhoto(media.originalImage);
    if (!fitted) {
        // On failure the picker is dismissed before the alert is shown.
        pickerShown_ = false;
        picker.dismiss(true);
        showContentError(kPhotoErrorTitle, kPhotoUnreadableMessage);
        return;
    }
    // On success the layer is chosen before the picker is dismissed, and the photo is then placed
    // at the canvas's middle.
    chooseTargetLayer();
    pickerShown_ = false;
    picker.dismiss(true);
    placePhoto(*fitted, std::nullopt);
}

bool ContentPlacement::importPhoto(const Bytes& data, std::optional<Point> at) {
    // Refuses without a screen or during teardown, returning false without an alert.
    if (!s_.view || s_.isTearingDown) return false;
    const std::optional<Image> fitted = fittedPhoto(data);
    if (!fitted) {
        showContentError(kPhotoErrorTitle, kPhotoUnreadableMessage);
        return false;
    }
    chooseTargetLayer();
    placePhoto(*fitted, at);
    return true;
}

// Unlike an artwork, the photo's undo step is registered at once, not on a later turn.
void ContentPlacement::placePhoto(const Image& fitted, std::optional<Point> at) {
    const Size canvas = s_.canvasView().bounds().size;
    ImageView* target = editor_.activeImageView();
    if (!target) return;

    const Rect trim = cropRectForImage(fitted);
    ImageView& view = *target;
    const double side = std::min(canvas.width, canvas.height);
    view.setFrame(Rect::make(0, 0, side, side));
    view.setFrame(Rect{{0, 0}, photoSize(canvas, trim)});
    view.setImage(std::make_shared<const Image>(cropImage(fitted, trim)));
    // A photo carries no catalogue artwork name, so any name left from an earlier artwork is
    // cleared.
    if (const auto layer = editor_.activeLayer()) layer->artworkName.clear();
    view.setCenter(at ? *at : s_.viewCenterPoint);
    editor_.updateStrokeBorder();

    if (hooks_.setStatusAndNavigationBarsHidden) hooks_.setStatusAndNavigationBarsHidden(true);
    s_.markUserChanges();
    // The centre is read before setTranslate and written back after it, so the view ends where it
    // was placed whatever setTranslate did to it.
    const Point placed = view.center();
    editor_.setTranslate(placed, view, kPhotoUndoLocation);
    view.setCenter(placed);
}

} // namespace plakio::content
