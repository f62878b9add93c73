/*
 * Builds and runs the artwork catalogue's view tree: a navigation bar with two rules, a clipping
 * holder whose bounds origin y is the cross offset, the strip inside it whose bounds origin x is
 * the along-offset, and, for wallpapers, a side panel. The calls run in order: viewDidLoad builds
 * the views, viewWillAppear builds one thumbnail slot per item and row and starts its preview, and
 * viewDidAppear slides the strip in. Previews are decoded either on the main queue or by
 * background jobs that post the result back to the main queue. The first thumbnail drawn in a row
 * records its frame in mutex-guarded shared state, and the row's other thumbnails reuse it.
 * Deferred work holds a weak token to alive_, so it is skipped once the catalogue is destroyed.
 */
#include "content/content_catalogue.h"

#include "app/settings_keys.h"
#include "content/image_ops.h"
#include "platform/color.h"
#include "platform/files.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace plakio::content {

namespace {

constexpr const char* kPanelColor = "#ecf0f1";
constexpr const char* kTitleColor = "#25aae1";
constexpr double kRuleHeight = 2;
// Gap between a thumbnail and its frame view on each side; buildStrip also widens the strip by it
// so the frames of the outermost rows fall inside the strip's rect.
constexpr double kThumbnailFrameInset = 2;
constexpr double kThumbnailBorderWidth = 2.5;
constexpr double kSidePanelBorderWidth = 1;
// Preview files are small; anything larger than this is not a preview.
constexpr std::uintmax_t kPreviewMaxFileBytes = 8u << 20;

Color panelColor() {
    return colorFromHex(kPanelColor, 1);
}

struct PreviewOutcome {
    Rect frame;
    ImageRef image;
};

// The square format fills its box, so its row keeps no frame for the others to share.
bool keepsNoCachedFrame(const AdFormat& format) {
    return format.canvasPixels.width == format.canvasPixels.height;
}

// In the order adFormats() lists them, which is the top-to-bottom row order in four-format mode.
std::vector<int> allDigits() {
    std::vector<int> digits;
    for (const AdFormat& format : adFormats())
        digits.push_back(format.digit);
    return digits;
}

// Rounds to the nearest pixel but never below 1, so resampling is never asked for an empty image:
// 0.4 gives 1, 99.5 gives 100.
int pixels(double points) {
    return std::max(1, static_cast<int>(std::lround(points)));
}

} // namespace

// By digit, from 1 up; the square format's stays empty.
using RowFrames = std::array<std::optional<CachedThumbnailFrame>, formats::kAdFormats.size()>;

// The row frames, written by whichever thumbnail of a row is drawn first (on any thread) and read by the
// others.
struct ContentCatalogue::Shared {
    // Guards `frames` for the main thread and every background preview job.
    std::mutex mutex;
    RowFrames frames;
};

namespace {

// Decodes one preview and draws it for its box. `cacheRow` is the row's cache slot, or nothing for the
// square format, whose previews fill the box. Thumbnails are drawn at one pixel per point.
PreviewOutcome renderPreview(const ImageCodec& codec, const std::optional<std::filesystem::path>& path,
                             const Rect& box, std::optional<std::size_t> cacheRow, std::mutex& mutex,
                             RowFrames& frames, std::int64_t maxPixels) {
    // A missing path, a file over the byte cap, a failed read or a failed decode all leave
    // `preview` empty, and the thumbnail then gets no image.
    std::optional<Image> preview;
    if (path)
        if (auto bytes = readFile(*path, kPreviewMaxFileBytes)) preview = codec.decode(*bytes, maxPixels);
    const double side = box.size.width;
    // Resamples the decoded preview to w by h points at one pixel per point, or yields a null
    // image when there is nothing decoded.
    const auto draw = [&](double w, double h) -> ImageRef {
        if (!preview || preview->isNull()) return nullptr;
        return std::make_shared<const Image>(resampleImage(*preview, pixels(w), pixels(h)));
    };
    // No cache row means the image is stretched over the whole square box.
    if (!cacheRow) return {box, draw(side, side)};

    // The slot is copied out under the lock so that resampling happens without holding it.
    std::optional<CachedThumbnailFrame> cached;
    {
        std::lock_guard lock(mutex);
        cached = frames[*cacheRow];
    }
    // A slot with zero or negative height counts as empty.
    if (cached && cached->size.height > 0) {
        // The row's offset is stored relative to a box origin, so adding it to this box's origin
        // puts every thumbnail of the row at the same place in its own box.
        const Rect frame{box.origin.translated(cached->offset.x, cached->offset.y), cached->size};
        return {frame, draw(side, side)};
    }
    // Without an image nothing is cached, so a later thumbnail of the row that does decode still
    // gets to set the frame.
    if (!preview || preview->isNull()) return {box, nullptr};
    const Rect fitted =
        fitInBox({static_cast<double>(preview->width), static_cast<double>(preview->height)}, box);
    {
        std::lock_guard lock(mutex);
        auto& slot = frames[*cacheRow];
        // Checked again under the second lock because another job may have filled the slot since
        // the first read; the first writer wins. This thumbnail still uses its own fitted frame.
        // Example: box origin (100, 20) and fitted origin (100, 35) store offset (0, 15).
        if (!slot || slot->size.height <= 0)
            slot = CachedThumbnailFrame{{fitted.origin.x - box.origin.x, fitted.origin.y - box.origin.y},
                                        fitted.size};
    }
    return {fitted, draw(fitted.size.width, fitted.size.height)};
}

} // namespace

ContentCatalogue::ContentCatalogue(CatalogueServices services)
    : s_(services), shared_(std::make_shared<Shared>()) {}

ContentCatalogue::~ContentCatalogue() {
    // Drops queued jobs and waits for running ones before any member is destroyed. Results already
    // posted to the main queue are discarded later through the expired alive_ token.
    previewJobs_.cancelAndWait();
}

Task ContentCatalogue::guarded(Task task) const {
    // The weak pointer expires when alive_ dies with the catalogue, so a task that captured `this`
    // is skipped instead of running on a destroyed object.
    return [token = std::weak_ptr<int>(alive_), task = std::move(task)] {
        if (!token.expired()) task();
    };
}

const std::vector<Item>& ContentCatalogue::items() const {
    // A static empty list lets a reference be returned before viewDidLoad has filled sections_.
    static const std::vector<Item> none;
    return sections_.empty() ? none : sections_.front();
}

CatalogueMode ContentCatalogue::mode() const {
    if (!isWallpaperCatalogue()) return CatalogueMode::BrandDesigns;
    // wallpapersWithOneRow_ is set in viewDidLoad only when the project size matches a format.
    return wallpapersWithOneRow_ ? CatalogueMode::SingleFormat : CatalogueMode::AllFormats;
}

const AdFormat* ContentCatalogue::projectFormat() const {
    return adFormatForProjectSize(userProjectSize);
}

std::string ContentCatalogue::rowLabelFor(const AdFormat& format) const {
    return catalogueDevice() == CatalogueDevice::LargeTablet ? format.rowLabelLargeTablet : format.rowLabel;
}

std::string ContentCatalogue::sizeTitleFor(const AdFormat& format) const {
    return catalogueDevice() == CatalogueDevice::LargeTablet ? format.sizeTitleLargeTablet : format.sizeTitle;
}

Color ContentCatalogue::titleColor() {
    return colorFromHex(kTitleColor, 1);
}

double ContentCatalogue::titleFontSize() const {
    return catalogueDevice() == CatalogueDevice::LargeTablet ? 38 : 18;
}

double ContentCatalogue::titleDrawnFontSize() const {
    // Falls back to 44 before the bar exists. Example: a 50-point bar allows 18 + 6 × 0.4 = 20.4,
    // so a large tablet draws 20.4. With a bar of 44 or more, a device whose size is 18 stays at
    // 18.
    const double bar = navigationBar_ ? navigationBar_->bounds().size.height : 44;
    return std::min(titleFontSize(), 18 + (bar - 44) * 0.4);
}

double ContentCatalogue::titleScale() const {
    return catalogueDevice() == CatalogueDevice::LargeTablet ? 1.4 : 1.0;
}

std::optional<CachedThumbnailFrame> ContentCatalogue::cachedFrame(int digit) const {
    const AdFormat* format = adFormatForDigit(digit);
    // Unknown digits and the square format have no cache slot; the others use slot digit − 1.
    if (!format || keepsNoCachedFrame(*format)) return std::nullopt;
    std::lock_guard lock(shared_->mutex);
    const auto& frame = shared_->frames[static_cast<std::size_t>(digit - 1)];
    if (!frame || frame->size.height <= 0) return std::nullopt;
    return frame;
}

// --- Loading --------------------------------------------------------------------------------------------

void ContentCatalogue::viewDidLoad() {
    // One section only; items() reads its front.
    sections_ = {catalogueItems(tabName)};
    view_ =
        std::make_shared<View>(Rect::make(static_cast<double>(xValue), static_cast<double>(yValue),
                                          static_cast<double>(widthValue), static_cast<double>(heightValue)));
    if (isWallpaperCatalogue()) {
        // A project whose size matches a format shows only that format's row.
        if (const AdFormat* format = projectFormat()) {
            wallpapersWithOneRow_ = true;
            sizeTitle_ = sizeTitleFor(*format);
        } else if (userProjectSize.width > 0 && userProjectSize.height > 0) {
            // A project of its own size: the title under the canvas reads as the project's size, so it
            // names that one until a swipe names a row of formats.
            sizeTitle_ = customSizeTitle(userProjectSize);
        }
    }
    // The strip comes first so the side panel, added afterwards, lies above the strip holder.
    buildStrip();
    if (isWallpaperCatalogue()) {
        buildSidePanel();
        // Starts the alternation between the tab title and the size title; it then reschedules
        // itself.
        animateTitle();
    }
}

std::vector<int> ContentCatalogue::rowDigits() const {
    switch (mode()) {
    case CatalogueMode::AllFormats:
        return allDigits();
    case CatalogueMode::SingleFormat:
        // SingleFormat is chosen only after projectFormat() found a format in viewDidLoad.
        return {projectFormat()->digit};
    case CatalogueMode::BrandDesigns:
        break;
    }
    // Brand designs use one row with digit 1.
    return {1};
}

void ContentCatalogue::buildStrip() {
    const double width = static_cast<double>(widthValue);
    const double height = static_cast<double>(heightValue);
    const double barHeight = navigationBarHeight(catalogueDevice());

    navigationBar_ = std::make_shared<View>(Rect::make(0, 0, width, barHeight));
    if (catalogueDevice() == CatalogueDevice::LargeTablet)
        navigationBar_->setBackgroundColor(Color::rgb(1, 1, 1, 1));
    // One rule along the bar's top edge and one along its bottom edge.
    for (const double y : {0.0, barHeight - kRuleHeight}) {
        auto rule = std::make_shared<View>(Rect::make(0, y, width, kRuleHeight));
        rule->setBackgroundColor(panelColor());
        rule->setUserInteractionEnabled(false);
        navigationBar_->addSubview(rule);
    }
    view_->addSubview(navigationBar_);

    // The height is clamped at zero when the band is shorter than the bar. Clipping hides the rows
    // that the cross offset has scrolled out.
    stripHolder_ = std::make_shared<View>(Rect::make(0, barHeight, width, std::max(0.0, height - barHeight)));
    stripHolder_->setClipsToBounds(true);
    view_->addSubview(stripHolder_);

    // The strip reaches across every row (some start above its holder's top), and its coordinates across
    // are its holder's, so that the holder's bounds origin is the cross offset.
    const double side = stripMetrics(catalogueDevice()).boxSide;
    // Starts from the holder's own extent and grows to cover every row's box plus the frame inset.
    // Example: rows at cross −120 and 10 with side 100 give top −122 and bottom max(holder height,
    // 112).
    double top = 0, bottom = std::max(0.0, height - barHeight);
    for (const int digit : rowDigits()) {
        const double cross = crossPosition(catalogueDevice(), mode(), digit);
        top = std::min(top, cross - kThumbnailFrameInset);
        bottom = std::max(bottom, cross + side + kThumbnailFrameInset);
    }
    strip_ = std::make_shared<View>(Rect::make(0, top, width, bottom - top));
    // Bounds equal to the frame make strip coordinates match the holder's, so negative cross
    // positions lie above the holder's top.
    strip_->setBounds(Rect::make(0, top, width, bottom - top));
    strip_->setTag(kCatalogueStripTag);
    stripHolder_->addSubview(strip_);
    stripContentLength_ = stripLength(s_.device, !isWallpaperCatalogue(), items().size());
}

void ContentCatalogue::buildSidePanel() {
    const CatalogueDevice device = catalogueDevice();
    const Size size = sidePanelSize(device);
    leftOptions_ = std::make_shared<View>(Rect{{0, 0}, size});
    leftOptions_->setTag(kCatalogueSidePanelTag);
    leftOptions_->setBackgroundColor(panelColor());
    // Parked outside the left edge until the strip comes in.
    leftOptions_->setCenter(
        {-size.width / 2, navigationBarHeight(device) / 2 + static_cast<double>(yValueForOptions)});

    // Icons are as large as both the width, less 14, and a quarter of the height, less 6, allow.
    // Example: a 60 by 240 panel gives min(46, 54) = 46.
    const double side = std::min(size.width - 14, size.height / 4 - 6);
    const char* icons[] = {kColorPickerIcon, kClearColorIcon, kImportIcon};
    for (std::size_t i = 0; i < 3; ++i) {
        auto button = std::make_shared<ImageView>(Rect::make(0, 0, side, side));
        // The three buttons are centred at one, two and three quarters of the panel's height.
        button->setCenter({size.width / 2, size.height * static_cast<double>(i + 1) / 4});
        button->setBorderWidth(kSidePanelBorderWidth);
        button->setBorderColor(panelColor());
        // A missing, oversized or undecodable icon leaves the button without an image.
        if (auto path = s_.resources.pathForResource(icons[i]))
            if (auto bytes = readFile(*path, kPreviewMaxFileBytes))
                if (auto icon = s_.codec.decode(*bytes, kPreviewMaxPixels))
                    button->setImage(std::make_shared<const Image>(std::move(*icon)));
        leftOptions_->addSubview(button);
        // This order is what tapAt's indices 0, 1 and 2 rely on.
        sidePanelButtons_.push_back(std::move(button));
    }
    view_->addSubview(leftOptions_);
}

void ContentCatalogue::viewWillAppear() {
    // Does nothing until viewDidLoad has created the view.
    if (!view_) return;
    view_->setFrame(Rect::make(static_cast<double>(xValue), static_cast<double>(yValue),
                               static_cast<double>(widthValue), static_cast<double>(heightValue)));
    // Hidden until viewDidAppear places the strip off to the side and shows it.
    strip_->setAlpha(0);
    titleText_ = isWallpaperCatalogue() ? kWallpaperTabTitle : kBrandDesignTabTitle;
    // The empty check keeps repeated appearances from adding duplicate recognisers.
    if (mode() == CatalogueMode::AllFormats && swipes_.empty()) {
        for (const SwipeDirection direction : {SwipeDirection::Down, SwipeDirection::Up}) {
            auto swipe = std::make_shared<SwipeGestureRecognizer>();
            swipe->direction = direction;
            // Works together with the strip's own scrolling.
            swipe->shouldRecognizeSimultaneously = [](const GestureRecognizer&, const GestureRecognizer&) {
                return true;
            };
            // Acts only once a swipe is recognised, not on other state changes.
            swipe->setAction([this, direction](GestureRecognizer& r) {
                if (r.state() != GestureState::Recognized) return;
                if (direction == SwipeDirection::Down)
                    menuDownSwipe();
                else
                    menuUpSwipe();
            });
            swipes_.push_back(std::move(swipe));
        }
    }
    buildThumbnails();
}

void ContentCatalogue::buildThumbnails() {
    // Later appearances reuse the slots and views already built.
    if (thumbnailsBuilt_) return;
    thumbnailsBuilt_ = true;
    const CatalogueMode catalogueMode = mode();
    const bool brand = catalogueMode == CatalogueMode::BrandDesigns;
    const StripMetrics metrics = stripMetrics(catalogueDevice());
    const std::vector<int> rows = rowDigits();

    const auto& list = items();
    thumbnails_.reserve(list.size() * rows.size());
    // Slots are item-major: item n's row r is at n × rows.size() + r.
    for (std::size_t n = 0; n < list.size(); ++n) {
        for (const int digit : rows) {
            ThumbnailSlot slot;
            slot.digit = digit;
            slot.index = n;
            // The tag goes to the button and comes back through tapAt to buttonPressed.
            slot.tag = selectionCode(digit, n);
            slot.box = Rect::make(columnPosition(metrics, brand, n),
                                  crossPosition(catalogueDevice(), catalogueMode, digit), metrics.boxSide,
                                  metrics.boxSide);
            slot.previewName = previewName(tabName, list[n], brand ? nullptr : adFormatForDigit(digit));
            slot.previewPath = s_.resources.pathForResource(slot.previewName, kPreviewType);
            // Brand designs and the first row of four-format mode load on the main queue; every
            // other slot uses the background queue.
            slot.loadsOnMainQueue = brand || (catalogueMode == CatalogueMode::AllFormats && digit == 1);
            thumbnails_.push_back(std::move(slot));
        }
    }
    for (std::size_t i = 0; i < thumbnails_.size(); ++i)
        loadThumbnail(i);
}

void ContentCatalogue::loadThumbnail(std::size_t index) {
    const ThumbnailSlot& slot = thumbnails_[index];
    // The square format fills its box and keeps no cached frame; brand designs share the first row's.
    std::optional<std::size_t> cacheRow;
    // Brand designs share slot 0, which is also digit 1's; wallpapers use digit − 1 unless the
    // format is square or unknown.
    if (!isWallpaperCatalogue())
        cacheRow = 0;
    else if (const AdFormat* format = adFormatForDigit(slot.digit); format && !keepsNoCachedFrame(*format))
        cacheRow = static_cast<std::size_t>(slot.digit - 1);

    // The job holds the shared state by shared_ptr and copies of the path and box, and never
    // touches `this`.
    auto job = [codec = &s_.codec, shared = shared_, path = slot.previewPath, box = slot.box, cacheRow] {
        return renderPreview(*codec, path, box, cacheRow, shared->mutex, shared->frames, kPreviewMaxPixels);
    };
    if (slot.loadsOnMainQueue) {
        // Runs the decode later on the main queue itself, skipped if the catalogue is gone by
        // then.
        s_.queue.post(guarded([this, index, job] {
            const PreviewOutcome outcome = job();
            placeThumbnail(index, outcome.frame, outcome.image);
        }));
        return;
    }
    // Decodes on the background queue, then posts placement to the main queue, where the token is
    // checked before `this` is used.
    previewJobs_.run(s_.background, [job, queue = &s_.queue, token = std::weak_ptr<int>(alive_), this,
                                     index] {
        PreviewOutcome outcome = job();
        queue->post([token, this, index, outcome = std::move(outcome)] {
            if (token.expired()) return;
            placeThumbnail(index, outcome.frame, outcome.image);
        });
    });
}

void ContentCatalogue::placeThumbnail(std::size_t index, const Rect& frame, ImageRef image) {
    ThumbnailSlot& slot = thumbnails_[index];
    // A slot that already has its button is left alone.
    if (slot.button) return;
    // The frame view surrounds the thumbnail by the inset on every side: frame (10, 10, 80, 60)
    // gives (8, 8, 84, 64).
    auto frameView = std::make_shared<View>(Rect::make(
        frame.origin.x - kThumbnailFrameInset, frame.origin.y - kThumbnailFrameInset,
        frame.size.width + 2 * kThumbnailFrameInset, frame.size.height + 2 * kThumbnailFrameInset));
    frameView->setBackgroundColor(Color::rgb(1, 1, 1, 1));
    frameView->setBorderWidth(kThumbnailBorderWidth);
    frameView->setBorderColor(panelColor());
    frameView->setClipsToBounds(true);
    // Not interactive, so hit tests pass through to the button.
    frameView->setUserInteractionEnabled(false);

    auto button = std::make_shared<ImageView>(frame);
    button->setImage(std::move(image));
    button->setTag(static_cast<int>(slot.tag));
    button->setClipsToBounds(true);

    strip_->addSubview(frameView);
    strip_->addSubview(button);
    strip_->bringSubviewToFront(button.get());
    slot.frameView = std::move(frameView);
    slot.button = std::move(button);
    // Counts placed thumbnails, including ones that have no image.
    ++loaded_;
}

// --- Entrance ---------------------------------------------------------------------------------------------

void ContentCatalogue::setFrameValues(unsigned long x, unsigned long y, unsigned long width,
                                                   unsigned long height, unsigned long yForOptions) {
    xValue = x;
    yValue = y;
    widthValue = width;
    heightValue = height;
    yValueForOptions = yForOptions;
    // Before the view loads, only the values are stored for viewDidLoad.
    if (!view_) return;
    const double w = static_cast<double>(width);
    const double h = static_cast<double>(height);
    view_->setFrame(Rect::make(static_cast<double>(x), static_cast<double>(y), w, h));
    const double barHeight = navigationBarHeight(catalogueDevice());
    // Keeps each view's origin and height and changes only its width.
    const auto widen = [w](View& v) {
        const Rect f = v.frame();
        v.setFrame(Rect{f.origin, {w, f.size.height}});
    };
    if (navigationBar_) {
        widen(*navigationBar_);
        for (const auto& rule : navigationBar_->subviews())
            widen(*rule);
    }
    if (stripHolder_) {
        // The holder's bounds origin is the cross offset, which a new frame keeps.
        stripHolder_->setFrame(Rect::make(0, barHeight, w, std::max(0.0, h - barHeight)));
    }
    if (strip_) widen(*strip_);
    // Keeps the panel's x, parked off-screen or slid in, and moves only its y.
    if (leftOptions_)
        leftOptions_->setCenter(
            {leftOptions_->center().x, barHeight / 2 + static_cast<double>(yValueForOptions)});
}

void ContentCatalogue::setAlongOffset(double offset) {
    // The value is stored even before the strip exists.
    alongOffset_ = offset;
    if (!strip_) return;
    Rect bounds = strip_->bounds();
    bounds.origin.x = offset;
    strip_->setBounds(bounds);
}

void ContentCatalogue::setCrossOffset(double offset) {
    crossOffset_ = offset;
    if (!stripHolder_) return;
    Rect bounds = stripHolder_->bounds();
    bounds.origin.y = offset;
    stripHolder_->setBounds(bounds);
}

void ContentCatalogue::viewDidAppear() {
    s_.progress.dismiss();
    if (!strip_) return;
    // Starts one catalogue width away from the rest position, from which the entrance steps slide
    // the strip in.
    setAlongOffset(-static_cast<double>(widthValue));
    strip_->setAlpha(1);
    runEntrance();
}

void ContentCatalogue::runEntrance() {
    const bool wallpapers = isWallpaperCatalogue();
    if (wallpapers) {
        const AdFormat* format = projectFormat();
        // Uses digit 4 when the project has no matching format.
        setCrossOffset(entranceCrossOffset(catalogueDevice(), mode(), format ? format->digit : 4));
    }
    const auto steps = entranceSteps(!wallpapers);
    const auto token = std::weak_ptr<int>(alive_);
    // Ignores the animation's finished flag and chains the next step only while the catalogue is
    // alive.
    const auto guardedCompletion = [token](std::function<void()> next) {
        return [token, next = std::move(next)](bool) {
            if (!token.expired()) next();
        };
    };
    s_.animator.animate(
        steps[0].duration,
        [this, steps] {
            setAlongOffset(steps[0].alongOffset);
            // Centring at half its width brings the panel's left edge to 0, sliding it in with the
            // first step.
            if (leftOptions_)
                leftOptions_->setCenter({leftOptions_->bounds().size.width / 2, leftOptions_->center().y});
        },
        guardedCompletion([this, steps, guardedCompletion] {
            s_.animator.animate(
                steps[1].duration, [this, steps] { setAlongOffset(steps[1].alongOffset); },
                guardedCompletion([this, steps] {
                    s_.animator.animate(steps[2].duration,
                                        [this, steps] { setAlongOffset(steps[2].alongOffset); });
                }));
        }));
}

// --- Choice -----------------------------------------------------------------------------------------------

void ContentCatalogue::buttonPressed(long tag) {
    // A tag naming no item yields nothing, and the tap is ignored.
    const auto value = choiceValue(tabName, items(), tag);
    if (!value) return;
    // The choice is stored before the delegate is told.
    s_.settings.setString(keys::BRUSH_PATTERN_IMAGE_NAME, *value);
    if (delegate) delegate->catalogueWasDismissed(*this, true);
}

bool ContentCatalogue::tapAt(Point inView) {
    if (!view_) return false;
    View* hit = view_->hitTest(inView);
    if (!hit) return false;
    // Side panel buttons are checked first, by index: 0 colour, 1 transparent, anything else
    // import.
    for (std::size_t i = 0; i < sidePanelButtons_.size(); ++i) {
        if (sidePanelButtons_[i].get() != hit) continue;
        if (i == 0)
            setBackgroundColor();
        else if (i == 1)
            setBackgroundColorTransparent();
        else
            importPhotos();
        return true;
    }
    for (const auto& slot : thumbnails_) {
        // Slots whose preview has not yet been placed have a null button, which never matches the
        // non-null hit.
        if (slot.button.get() != hit) continue;
        buttonPressed(slot.tag);
        return true;
    }
    return false;
}

void ContentCatalogue::setBackgroundColor() {
    if (delegate) delegate->toolSettingsAction();
}

void ContentCatalogue::setBackgroundColorTransparent() {
    if (delegate) delegate->setTransparentBackground();
}

void ContentCatalogue::importPhotos() {
    if (delegate) delegate->importAction();
}

// --- Title and swipes
// ---------------------------------------------------------------------------------------

void ContentCatalogue::fadeTitle(const std::string& key, const std::string& text) {
    // The transition is recorded and the text switches at once.
    titleTransitions_.push_back({key, kTitleFadeDuration, text});
    titleText_ = text;
}

void ContentCatalogue::animateTitle() {
    // While a swipe pause is running the chain stops here, and the flag asks the pause's end to
    // restart it.
    if (stopTitleSwitch_) {
        reloadTitleSwitch_ = true;
        return;
    }
    if (titleText_ == kWallpaperTabTitle)
        fadeTitle(kTitleFadeToSizeKey, sizeTitle_);
    else
        fadeTitle(kTitleFadeToTabTitleKey, kWallpaperTabTitle);
    // Reschedules itself, so the title keeps alternating at this interval.
    s_.queue.after(kTitleSwitchInterval, guarded([this] { animateTitle(); }));
}

void ContentCatalogue::changeTitleforNewValue() {
    titleText_ = sizeTitle_;
    // A pause is already pending, so further swipes do not lengthen it.
    if (reloadTitleSwitch_) return;
    stopTitleSwitch_ = true;
    reloadTitleSwitch_ = true;
    // After the pause the alternation resumes from the size title, and the reload flag clears only
    // after that restart.
    s_.queue.after(kTitlePauseAfterSwipe, guarded([this] {
                       stopTitleSwitch_ = false;
                       animateTitle();
                       reloadTitleSwitch_ = false;
                   }));
}

void ContentCatalogue::menuDownSwipe() {
    swipe(StripSwipe::Down);
}

void ContentCatalogue::menuUpSwipe() {
    swipe(StripSwipe::Up);
}

void ContentCatalogue::swipe(StripSwipe direction) {
    // Only four-format mode has rows to swipe between.
    if (mode() != CatalogueMode::AllFormats) return;
    plakioLog("OFC %F", crossOffset_);
    const auto move = swipeTarget(catalogueDevice(), crossOffset_, direction);
    // Without a target the offset and the title stay as they are.
    if (!move) return;
    s_.animator.animate(kSwipeAnimationDuration, [this, to = move->toOffset] { setCrossOffset(to); });
    // The title names the row moved to and is then held through a pause.
    if (const AdFormat* format = adFormatForDigit(move->digit)) sizeTitle_ = rowLabelFor(*format);
    changeTitleforNewValue();
}

} // namespace plakio::content
