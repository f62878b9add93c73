#pragma once
// The catalogue of ready-made artwork in the editor's lower band: wallpapers in the four ad formats
// ("Ad Templates") or brand designs ("Choose Icon"). The user scrolls the strip and taps a thumbnail; the
// catalogue stores the chosen artwork's name under "BRUSH_PATTERN_IMAGE_NAME" and tells its delegate, the
// editor, which turns it into a layer. Thumbnails come from small preview files decoded on the background
// queue; full-size artwork is never read here.
//
// The strip is kept as our own view tree, unrotated: in strip coordinates x runs along the strip (the
// direction it scrolls) and y across it (the format rows). The strip's bounds origin x is the along-offset;
// the view that holds it has the cross offset as its bounds origin y.
#include "content/ad_formats.h"
#include "content/catalogue_layout.h"
#include "content/resource_lookup.h"
#include "platform/background_jobs.h"
#include "platform/color.h"
#include "platform/device.h"
#include "platform/picture/image.h"
#include "platform/queue.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/view/animator.h"
#include "platform/view/gestures.h"
#include "platform/view/view.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace plakio::content {

class ContentCatalogue;

// What the catalogue tells the editor. Sent on the main queue.
class ContentCatalogueDelegate {
  public:
    virtual ~ContentCatalogueDelegate() = default;
    // After every thumbnail tap, with `chosen` true; the catalogue stays open.
    virtual void catalogueWasDismissed(ContentCatalogue& catalogue, bool chosen) = 0;
    // The side panel's buttons.
    virtual void toolSettingsAction() = 0;
    virtual void setTransparentBackground() = 0;
    virtual void importAction() = 0;
};

// The platform services, by reference; they outlive the catalogue.
struct CatalogueServices {
    MainQueue& queue;
    BackgroundQueue& background;
    Animator& animator;
    SettingsStore& settings;
    ProgressOverlay& progress;
    const DeviceInfo& device;
    const ImageCodec& codec;
    const ResourceLookup& resources;
};

// Where the first thumbnail drawn in a row ended up inside its box; the row's other thumbnails take the
// same place.
struct CachedThumbnailFrame {
    Point offset;
    Size size;
};

// One thumbnail of the strip. Its button and frame view exist once its preview has been handled.
struct ThumbnailSlot {
    long tag = 0;
    int digit = 1;
    std::size_t index = 0;
    // The square box in strip coordinates.
    Rect box;
    std::string previewName;
    std::optional<std::filesystem::path> previewPath;
    // Loaded on the main queue rather than the background queue.
    bool loadsOnMainQueue = false;
    std::shared_ptr<ImageView> button;
    std::shared_ptr<View> frameView;
};

// A cross-fade of the title.
struct TitleTransition {
    std::string key;
    double duration = 0;
    std::string toText;
};

inline constexpr int kCatalogueStripTag = 99;
inline constexpr int kCatalogueSidePanelTag = 98;

class ContentCatalogue {
  public:
    explicit ContentCatalogue(CatalogueServices services);
    ~ContentCatalogue();
    ContentCatalogue(const ContentCatalogue&) = delete;
    ContentCatalogue& operator=(const ContentCatalogue&) = delete;

    // --- Inputs, set by the editor before the view loads ---------------------------------------------
    std::string tabName;
    // The project's width and height in pixels.
    Size userProjectSize;
    unsigned long xValue = 0, yValue = 0, widthValue = 0, heightValue = 0;
    unsigned long yValueForOptions = 0;
    ContentCatalogueDelegate* delegate = nullptr;

    // --- Lifecycle ------------------------------------------------------------------------------------
    // Items, side panel, size title and the title alternation (wallpapers), rules and the strip.
    void viewDidLoad();
    // Takes its frame, styles the title, attaches the swipes (four-format mode) and builds the thumbnails.
    void viewWillAppear();
    // Dismisses any progress overlay and brings the strip in.
    void viewDidAppear();
    // The editor's screen took a new size under the same device class: the catalogue takes its new frame
    // (the band keeps its height, so only the width and the place change) and the strip keeps its offsets.
    void setFrameValues(unsigned long x, unsigned long y, unsigned long width, unsigned long height,
                        unsigned long yForOptions);

    // --- Actions --------------------------------------------------------------------------------------
    // A thumbnail was tapped: stores the choice and tells the delegate. Codes naming no item do nothing.
    void buttonPressed(long tag);
    // A tap at a point of the catalogue's view: presses the thumbnail there, if any.
    bool tapAt(Point inView);
    void setBackgroundColor();
    void setBackgroundColorTransparent();
    void importPhotos();
    // Four-format mode: move to the next format row down or up.
    void menuDownSwipe();
    void menuUpSwipe();
    void animateTitle();
    void changeTitleforNewValue();
    // The strip scrolled along, or the format rows across (by the user or an animation).
    void setAlongOffset(double offset);
    void setCrossOffset(double offset);

    // --- What it shows --------------------------------------------------------------------------------
    const std::vector<std::vector<Item>>& sections() const { return sections_; }
    const std::vector<Item>& items() const;
    bool isWallpaperCatalogue() const { return isWallpaperTab(tabName); }
    bool wallpapersWithOneRow() const { return wallpapersWithOneRow_; }
    CatalogueMode mode() const;
    CatalogueDevice catalogueDevice() const { return catalogueDeviceFor(s_.device); }
    // The project's format in single-format mode.
    const AdFormat* projectFormat() const;

    const std::string& titleText() const { return titleText_; }
    const std::string& sizeTitle() const { return sizeTitle_; }
    bool stopTitleSwitch() const { return stopTitleSwitch_; }
    bool reloadTitleSwitch() const { return reloadTitleSwitch_; }
    const std::vector<TitleTransition>& titleTransitions() const { return titleTransitions_; }
    // The title label: two centred lines of bold system font in #25aae1, in a label of this size.
    static Size titleLabelSize() { return {400, 50}; }
    static Color titleColor();
    double titleFontSize() const;
    // The title as drawn: the device's size, but no larger than the bar holds with its two lines (it grows
    // 0.4 point per point of bar above 44, so a large tablet's 64-point bar draws 26, not 38).
    double titleDrawnFontSize() const;
    // The title view's scale (larger on a large tablet).
    double titleScale() const;

    double alongOffset() const { return alongOffset_; }
    double crossOffset() const { return crossOffset_; }
    // The strip's content length along.
    double stripContentLength() const { return stripContentLength_; }

    const std::vector<ThumbnailSlot>& thumbnails() const { return thumbnails_; }
    std::size_t loadedThumbnailCount() const { return loaded_; }
    // The cached frame of the row of this digit (1 to 3; brand designs use 1's), if one was drawn.
    std::optional<CachedThumbnailFrame> cachedFrame(int digit) const;

    // The swipe recognisers, attached to the view in four-format mode.
    const std::vector<std::shared_ptr<SwipeGestureRecognizer>>& swipeRecognizers() const { return swipes_; }

    // --- Views ----------------------------------------------------------------------------------------
    // The catalogue's view; the editor tags it `editor::kCatalogueViewTag`.
    const std::shared_ptr<View>& view() const { return view_; }
    const std::shared_ptr<View>& navigationBar() const { return navigationBar_; }
    // Holds the strip; its bounds origin y is the cross offset.
    const std::shared_ptr<View>& stripHolder() const { return stripHolder_; }
    // Tagged 99.
    const std::shared_ptr<View>& strip() const { return strip_; }
    // Tagged 98; wallpapers only.
    const std::shared_ptr<View>& leftOptions() const { return leftOptions_; }
    // Colour, transparent background, import, top to bottom.
    const std::vector<std::shared_ptr<ImageView>>& sidePanelButtons() const { return sidePanelButtons_; }

    // Previews are read at most this large, so a wrong preview file cannot cost much.
    static constexpr std::int64_t kPreviewMaxPixels = 1024 * 1024;

  private:
    struct Shared;

    void buildSidePanel();
    void buildStrip();
    void buildThumbnails();
    // The format digits of the strip's rows, top to bottom (1 for brand designs).
    std::vector<int> rowDigits() const;
    void loadThumbnail(std::size_t slot);
    void placeThumbnail(std::size_t slot, const Rect& frame, ImageRef image);
    void runEntrance();
    void swipe(StripSwipe direction);
    void fadeTitle(const std::string& key, const std::string& text);
    std::string rowLabelFor(const AdFormat& format) const;
    std::string sizeTitleFor(const AdFormat& format) const;
    // Work for later, dropped once this catalogue is gone.
    Task guarded(Task task) const;

    CatalogueServices s_;
    std::vector<std::vector<Item>> sections_;
    bool wallpapersWithOneRow_ = false;
    std::string titleText_;
    std::string sizeTitle_ = defaultSizeTitle();
    bool stopTitleSwitch_ = false;
    bool reloadTitleSwitch_ = false;
    std::vector<TitleTransition> titleTransitions_;
    double alongOffset_ = 0;
    double crossOffset_ = 0;
    double stripContentLength_ = 0;
    std::vector<ThumbnailSlot> thumbnails_;
    std::size_t loaded_ = 0;
    bool thumbnailsBuilt_ = false;
    std::vector<std::shared_ptr<SwipeGestureRecognizer>> swipes_;

    std::shared_ptr<View> view_;
    std::shared_ptr<View> navigationBar_;
    std::shared_ptr<View> stripHolder_;
    std::shared_ptr<View> strip_;
    std::shared_ptr<View> leftOptions_;
    std::vector<std::shared_ptr<ImageView>> sidePanelButtons_;

    // Shared with the preview jobs on the background queue, which may outlive the catalogue.
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // The preview jobs use the codec and the main queue of the services, which the editor owns and
    // destroys after the catalogue: the catalogue's teardown drops the jobs not started and waits for the
    // running ones. Last, so that it goes first.
    BackgroundJobs previewJobs_;
};

} // namespace plakio::content
