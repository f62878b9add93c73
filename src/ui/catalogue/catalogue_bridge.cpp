/*
 * Keeps QML's view of the editor's content catalogue in step with the logic. setEditor wires the
 * editor's signals: a created controller leads to attach, which starts the session's content steps
 * and keeps their placement; a destroying controller leads to detach; and each presentation change
 * leads to sync. sync notices a new catalogue, rebuilds the thumbnail model under a fresh serial,
 * publishes previews into the shared image store as they load, and reads the strip's presented
 * offsets. It emits changed only when the gathered state differs from the last. The actions pass
 * taps, swipes and tab changes to the logic and then run afterWork.
 */
#include "catalogue/catalogue_bridge.h"

#include "catalogue/content_environment.h"
#include "content/ad_formats.h"
#include "content/catalogue_layout.h"
#include "editor/project_editor.h"
#include "editor/editor_bridge.h"
#include "platform/picture/image.h"
#include "platform/qt/qt_image.h"

#include <QQmlEngine>

#include <cmath>
#include <cstring>

namespace plakio::ui {

namespace {

QRectF toRect(const Rect& r) {
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

QImage toQImage(const Image& image) {
    if (image.isNull()) return {};
    // Copies row by row. Source row y starts y*width pixels in and is width*4 bytes long: in a 3×2
    // image, row 1 starts at pixel 3 and copies 12 bytes.
    QImage out(image.width, image.height, QImage::Format_ARGB32_Premultiplied);
    // Both keep 0xAARRGGBB words, premultiplied, rows top to bottom.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                    static_cast<std::size_t>(image.width) * 4);
    return out;
}

// Where a view shows its own content now: its frame's origin less its bounds' origin.
QPointF contentOrigin(const Presentation::Look& look) {
    // The frame's left edge is the centre less half the bounds width; subtracting the bounds
    // origin gives where content point zero lands. With centre x 160, width 320 and bounds origin
    // x 40, the result is 160 - 160 - 40 = -40.
    return {look.center.x - look.bounds.size.width / 2 - look.bounds.origin.x,
            look.center.y - look.bounds.size.height / 2 - look.bounds.origin.y};
}

} // namespace

// --- Thumbnails -------------------------------------------------------------------------------------------

int CatalogueThumbnails::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant CatalogueThumbnails::data(const QModelIndex& index, int role) const {
    // Rows outside the list and unknown roles give an invalid QVariant.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Entry& e = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TagRole:
        return e.tag;
    case BoxRole:
        return e.box;
    case FrameRole:
        return e.frame;
    case ReadyRole:
        return e.ready;
    case SourceRole:
        return e.source;
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogueThumbnails::roleNames() const {
    return {{TagRole, "tag"},
            {BoxRole, "box"},
            {FrameRole, "frame"},
            {ReadyRole, "ready"},
            {SourceRole, "source"}};
}

// Replaces every row at once, so views rebuild their delegates. detach passes an empty list; sync
// passes fresh entries for each new catalogue.
void CatalogueThumbnails::reset(std::vector<Entry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

// Signals only the roles sync changes after a reset; tag and box are set when the row is made and
// stay.
void CatalogueThumbnails::changed(int row) {
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {FrameRole, ReadyRole, SourceRole});
}

// --- Bridge -----------------------------------------------------------------------------------------------

CatalogueBridge::CatalogueBridge(QObject* parent) : QObject(parent) {}

CatalogueBridge::~CatalogueBridge() {
    // The content steps show through this bridge: without it they stop. The editor tells us before its
    // session goes (`controllerDestroying`), so this never reaches a session that is gone.
    if (placement_ && editor_ && editor_->session()) editor_->session()->stopContent();
}

// Setting the same editor does nothing. Otherwise the old editor's content stops (detach), its
// signals are disconnected and the new editor is wired. When its controller already exists, the
// content starts now rather than waiting for controllerCreated.
void CatalogueBridge::setEditor(EditorBridge* editor) {
    if (editor == editor_) return;
    detach();
    if (editor_) disconnect(editor_, nullptr, this, nullptr);
    editor_ = editor;
    if (editor_) {
        connect(editor_, &EditorBridge::controllerCreated, this, &CatalogueBridge::attach);
        // Direct: the content steps and their background jobs go while the controller and its codec live.
        connect(editor_, &EditorBridge::controllerDestroying, this, &CatalogueBridge::detach,
                Qt::DirectConnection);
        // Every presentation change reruns sync, which is how the strip follows the logic while it
        // animates.
        connect(editor_, &EditorBridge::presentationChanged, this, &CatalogueBridge::sync);
        if (editor_->controller()) attach();
    }
    emit editorChanged();
}

void CatalogueBridge::attach() {
    // Returns when already attached, so a repeated controllerCreated cannot start the content
    // twice; it also needs an editor with a live session.
    if (placement_ || !editor_ || !editor_->session()) return;
    // Looks on this bridge's engine first, then on the editor's; without an environment the bridge
    // stays unattached with placement_ null.
    environment_ = ContentEnvironment::of(qmlEngine(this));
    if (!environment_) environment_ = ContentEnvironment::of(qmlEngine(editor_));
    if (!environment_) return;
    session::EditorSession& session = *editor_->session();
    session.startContent(content::ContentServices{environment_->background(), environment_->resources(),
                                                  environment_->picker()});
    placement_ = session.content();
    afterWork();
}

// Stops the content only while attached, then clears both pointers, empties the thumbnails and
// drops this serial's images; a second call only clears again.
void CatalogueBridge::detach() {
    if (placement_ && editor_ && editor_->session()) editor_->session()->stopContent();
    placement_ = nullptr;
    catalogue_ = nullptr;
    thumbnails_.reset({});
    if (environment_) environment_->images().removePrefix(QStringLiteral("%1/").arg(serial_));
    emit changed();
}

// With an editor, its afterCoreWork runs; without one, sync runs directly.
void CatalogueBridge::afterWork() {
    if (editor_)
        editor_->afterCoreWork();
    else
        sync();
}

void CatalogueBridge::sync() {
    content::ContentCatalogue* cat = placement_ ? placement_->catalogue() : nullptr;
    // A different catalogue pointer, including one appearing or going away, starts a new
    // generation. The previous serial's images are dropped, serial_ grows and published_ restarts
    // at 0, so every loaded preview is published again.
    if (cat != catalogue_) {
        if (environment_) environment_->images().removePrefix(QStringLiteral("%1/").arg(serial_));
        catalogue_ = cat;
        ++serial_;
        published_ = 0;
        std::vector<CatalogueThumbnails::Entry> entries;
        if (cat) {
            // Drawn by QML: the editor's canvas leaves it out.
            if (cat->view()) cat->view()->setHidden(true);
            entries.reserve(cat->thumbnails().size());
            // Each box starts with its frame equal to its box, not ready, with no source until its
            // preview loads.
            for (const content::ThumbnailSlot& slot : cat->thumbnails())
                entries.push_back(
                    {static_cast<int>(slot.tag), toRect(slot.box), toRect(slot.box), false, {}});
        }
        thumbnails_.reset(std::move(entries));
    }
    // Publishes only when the loaded count has moved since the last pass and the model still has
    // as many rows as the logic has boxes, so indices line up.
    if (cat && environment_ && cat->loadedThumbnailCount() != published_ &&
        thumbnails_.size() == cat->thumbnails().size()) {
        const auto& cells = cat->thumbnails();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            CatalogueThumbnails::Entry& e = thumbnails_.at(i);
            // Rows already published or still without a button are skipped; they are looked at
            // again on a later pass in which the loaded count has moved.
            if (e.ready || !cells[i].button) continue;
            // The key carries the serial: serial 3 and tag 12 give "3/12". A tag reused by a later
            // catalogue therefore gets a different URL.
            const QString key = QStringLiteral("%1/%2").arg(serial_).arg(e.tag);
            // When the button has no image, the row is still marked ready and gets a URL whose key
            // was never stored.
            if (const ImageRef& image = cells[i].button->image())
                environment_->images().put(key, toQImage(*image));
            e.frame = toRect(cells[i].button->frame());
            e.ready = true;
            e.source = QUrl(QStringLiteral("image://catalogue/") + key);
            thumbnails_.changed(static_cast<int>(i));
        }
        published_ = cat->loadedThumbnailCount();
    }

    // Reset on each pass, so without a strip, holder or editor QML sees zeros, no animation and an
    // empty side panel.
    along_ = cross_ = 0;
    stripAlpha_ = 0;
    stripAnimating_ = false;
    sidePanel_ = {};
    if (cat && cat->strip() && cat->stripHolder() && editor_) {
        const Presentation& p = editor_->presentation();
        const Presentation::Look strip = p.presented(*cat->strip());
        const Presentation::Look holder = p.presented(*cat->stripHolder());
        // The along offset is the negated content origin: a content origin of -40 gives along_ 40.
        // The cross offset comes from the holder's bounds origin.
        along_ = -contentOrigin(strip).x();
        cross_ = holder.bounds.origin.y;
        stripAlpha_ = strip.alpha;
        // The strip counts as animating while either view's presented look differs from its model
        // look.
        stripAnimating_ = !(strip == Presentation::modelLook(*cat->strip())) ||
                          !(holder == Presentation::modelLook(*cat->stripHolder()));
        if (const auto& panel = cat->leftOptions()) {
            const Presentation::Look look = p.presented(*panel);
            // The presented frame is the centre less half the size: centre (40, 300) with size
            // 80×600 gives (0, 0, 80, 600).
            sidePanel_ = QRectF(look.center.x - look.bounds.size.width / 2,
                                look.center.y - look.bounds.size.height / 2, look.bounds.size.width,
                                look.bounds.size.height);
        }
    }
    if (placement_ && editor_) {
        const QString next = QString::fromStdString(placement_->nextButtonTitle());
        // Written only when it differs from the editor's current title.
        if (editor_->nextTitle() != next) editor_->setNextTitle(next);
    }

    // When this snapshot equals the previous one, changed is not emitted, so a sync in which
    // nothing moved causes no rebinding in QML.
    const QVariantList state{serial_,     attached(),    open(),          wallpapers(), showsAllFormats(),
                             title(),     frame(),       barHeight(),     along_,       cross_,
                             stripAlpha_, stripLength(), stripAnimating_, sidePanel_,   loadedCount(),
                             tabImages(), activeTab(),   titleFontSize(), whiteBar()};
    if (state == lastState_) return;
    lastState_ = state;
    emit changed();
}

// --- State ------------------------------------------------------------------------------------------------

bool CatalogueBridge::open() const {
    return catalogue_ != nullptr;
}

bool CatalogueBridge::wallpapers() const {
    return catalogue_ && catalogue_->isWallpaperCatalogue();
}

bool CatalogueBridge::showsAllFormats() const {
    return catalogue_ && catalogue_->mode() == content::CatalogueMode::AllFormats;
}

QString CatalogueBridge::title() const {
    return catalogue_ ? QString::fromStdString(catalogue_->titleText()) : QString();
}

int CatalogueBridge::titleFadeMilliseconds() const {
    // Converts seconds to rounded whole milliseconds: a duration of 0.25 gives 250.
    return static_cast<int>(std::lround(content::kTitleFadeDuration * 1000));
}

double CatalogueBridge::titleFontSize() const {
    // Falls back to 18 while no catalogue is open.
    return catalogue_ ? catalogue_->titleDrawnFontSize() : 18;
}

QColor CatalogueBridge::titleColor() const {
    return qt::toQColor(content::ContentCatalogue::titleColor());
}

double CatalogueBridge::titleScale() const {
    return catalogue_ ? catalogue_->titleScale() : 1;
}

bool CatalogueBridge::whiteBar() const {
    return catalogue_ && catalogue_->catalogueDevice() == content::CatalogueDevice::LargeTablet;
}

QRectF CatalogueBridge::frame() const {
    return catalogue_ && catalogue_->view() ? toRect(catalogue_->view()->frame()) : QRectF();
}

double CatalogueBridge::barHeight() const {
    return catalogue_ && catalogue_->navigationBar() ? catalogue_->navigationBar()->bounds().size.height : 0;
}

double CatalogueBridge::restingAlongOffset() const {
    if (!catalogue_) return 0;
    // Takes the third entrance step, chosen by whether the catalogue is not a wallpaper catalogue;
    // the result is zero when none is open.
    return content::entranceSteps(!catalogue_->isWallpaperCatalogue())[2].alongOffset;
}

double CatalogueBridge::stripLength() const {
    return catalogue_ ? catalogue_->stripContentLength() : 0;
}

bool CatalogueBridge::sidePanelShown() const {
    return catalogue_ && catalogue_->leftOptions() != nullptr;
}

QVariantList CatalogueBridge::sidePanelButtons() const {
    QVariantList list;
    if (!catalogue_ || !environment_) return list;
    const char* icons[] = {content::kColorPickerIcon, content::kClearColorIcon, content::kImportIcon};
    const auto& buttons = catalogue_->sidePanelButtons();
    // Pairs the first three buttons with the colour, clear-colour and import icons in that order.
    // With fewer buttons the list is shorter.
    for (std::size_t i = 0; i < buttons.size() && i < 3; ++i)
        list.append(QVariantMap{{QStringLiteral("frame"), toRect(buttons[i]->frame())},
                                {QStringLiteral("icon"), environment_->resourceUrl(icons[i])}});
    return list;
}

int CatalogueBridge::loadedCount() const {
    return catalogue_ ? static_cast<int>(catalogue_->loadedThumbnailCount()) : 0;
}

QVariantList CatalogueBridge::tabImages() const {
    QVariantList list;
    if (!placement_ || !environment_) return list;
    for (const std::string& name : placement_->tabBarImages())
        list.append(name.empty() ? QUrl() : environment_->resourceUrl(name + ".png"));
    return list;
}

QString CatalogueBridge::activeTab() const {
    if (!editor_ || !editor_->controller()) return {};
    return QString::fromStdString(editor_->controller()->activeTabName());
}

// --- Actions ----------------------------------------------------------------------------------------------

void CatalogueBridge::press(int tag) {
    // Taps are ignored while no catalogue is open; after the logic handles one, afterWork lets the
    // screen catch up.
    if (!catalogue_) return;
    catalogue_->buttonPressed(tag);
    afterWork();
}

void CatalogueBridge::pressSidePanel(int button) {
    if (!catalogue_) return;
    // Numbers other than 0, 1 and 2 change nothing, though afterWork still runs.
    if (button == 0)
        catalogue_->setBackgroundColor();
    else if (button == 1)
        catalogue_->setBackgroundColorTransparent();
    else if (button == 2)
        catalogue_->importPhotos();
    afterWork();
}

void CatalogueBridge::swipe(bool down) {
    if (!catalogue_) return;
    if (down)
        catalogue_->menuDownSwipe();
    else
        catalogue_->menuUpSwipe();
    afterWork();
}

void CatalogueBridge::rowDragEnded(double dy) {
    // rowSwipeForDrag decides whether dy went far enough. An empty result means no swipe;
    // otherwise its direction picks down or up.
    if (const auto move = content::rowSwipeForDrag(dy)) swipe(*move == content::StripSwipe::Down);
}

void CatalogueBridge::scrollTo(double alongOffset) {
    if (!catalogue_) return;
    // Unlike the other actions this skips afterWork; alongOffset is refreshed on the next sync.
    catalogue_->setAlongOffset(alongOffset);
}

void CatalogueBridge::showTab(int tab) {
    if (!placement_) return;
    // Negative or too large tab numbers are ignored; a valid one picks its step from kTabBarSteps.
    if (tab < 0 || static_cast<std::size_t>(tab) >= content::kTabBarSteps.size()) return;
    placement_->openTab(content::kTabBarSteps[static_cast<std::size_t>(tab)]);
    afterWork();
}

} // namespace plakio::ui
