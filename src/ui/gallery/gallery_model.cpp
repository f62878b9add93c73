/*
 * Presents `gallery::ProjectGallery` to QML as a list model and turns QML's gestures, keys and
 * wheel events into gallery calls. The gallery answers through hooks set in the constructor. Most
 * of them only emit signals for QML; the removal and reload hooks edit `items_` and `thumbnails_`,
 * two vectors kept the same length with one entry per row. Row 0 is held apart: removal, deletion
 * and the folder and identifier lookups all reject it. A `QuickActionRouter` beside the gallery
 * handles shortcut actions and pictures opened from outside.
 */
#include "gallery/gallery_model.h"

#include "gallery/gallery_keys.h"
#include "gallery/swipe_rules.h"

#include "editor/editor_bridge.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_image.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace plakio::ui {

namespace fs = std::filesystem;

namespace {

// Converts seconds to whole milliseconds, rounded to the nearest: 0.35 gives 350, and 0.0004 gives
// 0.
int milliseconds(double seconds) {
    return static_cast<int>(std::lround(seconds * 1000));
}

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

GalleryModel::GalleryModel(gallery::GalleryServices services, QUrl newProjectImage, QObject* parent)
    : QAbstractListModel(parent), codec_(std::make_unique<qt::QtImageCodec>()), alerts_(services.alerts),
      newProjectImage_(std::move(newProjectImage)) {
    MainQueue& queue = services.queue;
    SettingsStore& settings = services.settings;
    gallery_ = std::make_unique<gallery::ProjectGallery>(std::move(services));
    quickActions_ = std::make_unique<gallery::QuickActionRouter>(*gallery_, queue, settings);
    quickActions_->hooks().showWindow = [this] { emit windowRaiseRequested(); };
    // Until the first rebuild, the model shows only the gallery's item 0, with an empty thumbnail
    // entry so both vectors have the same length.
    items_.push_back(gallery_->itemAtIndex(0));
    thumbnails_.emplace_back();
    auto& h = gallery_->hooks();
    h.reloadCarousel = [this] { rebuild(); };
    h.showProjectSizePicker = [this] { emit newProjectRequested(); };
    h.closeProjectSizePicker = [this] { emit pickerCloseRequested(); };
    h.customPreviewChanged = [this] { emit customPreviewChanged(); };
    // The editor is given the gallery's project size. A missing identifier becomes an empty
    // string, and the last argument tells whether the segue is the navigation one.
    h.openEditor = [this](const std::string& segue, const std::optional<std::string>& id) {
        emit editorRequested(id ? fromStd(*id) : QString(), static_cast<int>(gallery_->projectWidthValue()),
                             static_cast<int>(gallery_->projectHeightValue()),
                             segue == gallery::kShowDrawingInNavSegue);
    };
    h.dismissDrawing = [this] { emit editorDismissRequested(); };
    h.scrollCarouselToTop = [this](double seconds) { emit scrollToTopRequested(milliseconds(seconds)); };
    // The gallery asks how many bands fit the list height that QML last set through
    // `setListHeight`.
    h.visibleItemCount = [this] { return gallery::carouselVisibleBands(gallery_->metrics(), listHeight_); };
    h.placeProgressOverlay = [this] { emit overlayPlacementRequested(); };
    // Rows below 1 or past the end are ignored. Removing a single row, instead of resetting the
    // model, leaves QML's other delegates in place.
    h.removeCarouselItem = [this](std::size_t index) {
        const int row = static_cast<int>(index);
        if (row < 1 || row >= rowCount()) return;
        beginRemoveRows({}, row, row);
        items_.erase(items_.begin() + row);
        thumbnails_.erase(thumbnails_.begin() + row);
        endRemoveRows();
        emit countChanged();
    };
    h.scrollToItem = [this](std::size_t index, double seconds) {
        emit scrollToItemRequested(static_cast<int>(index), milliseconds(seconds));
    };
    h.deleteButtonChanged = [this](std::optional<std::size_t>, double) { emit deleteButtonChanged(); };
    // The gallery's shared index is shifted up by one to give the model row that QML receives.
    h.shareTapped = [this] { emit shareRequested(static_cast<int>(gallery_->sharedProjectIndex()) + 1); };
}

GalleryModel::~GalleryModel() {
    // The router goes first: it reaches into the gallery.
    quickActions_.reset();
}

int GalleryModel::rowCount(const QModelIndex& parent) const {
    // This is a flat list, so child indexes have no rows.
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant GalleryModel::data(const QModelIndex& index, int role) const {
    // Rows out of range answer an invalid QVariant, which QML reads as undefined.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const gallery::CarouselItem& item = items_[row];
    switch (role) {
    case IsNewProjectRole:
        return item.isNewProject;
    case IdentifierRole:
        return fromStd(item.identifier);
    case ThumbnailRole:
        // The new-project item shows the image given at construction. Other items show the URL
        // built in `rebuild`, which is empty when the project has no flat copy.
        return item.isNewProject ? newProjectImage_ : thumbnails_[row];
    case HasThumbnailRole:
        // This lets QML tell an empty thumbnail URL from a real one: it is true only for the
        // new-project item or a project with a flat copy.
        return item.isNewProject || item.flatCopy.has_value();
    case BandColorRole:
        return qt::toQColor(item.band);
    case PixelSizeRole:
        // A missing size gives an invalid QSize (-1 x -1).
        return item.pixelSize
                   ? QSize(static_cast<int>(item.pixelSize->width), static_cast<int>(item.pixelSize->height))
                   : QSize();
    case CaptionRole:
        return item.isNewProject ? QStringLiteral("New Project") : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> GalleryModel::roleNames() const {
    return {
        {IsNewProjectRole, "isNewProject"}, {IdentifierRole, "identifier"}, {ThumbnailRole, "thumbnail"},
        {HasThumbnailRole, "hasThumbnail"}, {BandColorRole, "bandColor"},   {PixelSizeRole, "pixelSize"},
        {CaptionRole, "caption"},
    };
}

int GalleryModel::thumbnailSide() const {
    return static_cast<int>(gallery_->metrics().thumbnailSide);
}

int GalleryModel::visibleBands() const {
    return gallery::carouselVisibleBands(gallery_->metrics(), listHeight_);
}

int GalleryModel::bandHeight() const {
    return static_cast<int>(gallery_->metrics().bandHeight);
}

void GalleryModel::setListWidth(double width) {
    // An unchanged width emits nothing, so repeated layout passes do not re-evaluate bindings on
    // `columns`.
    if (width == listWidth_) return;
    listWidth_ = width;
    emit columnsChanged();
}

int GalleryModel::columns() const {
    return gallery::carouselColumns(gallery_->metrics(), listWidth_);
}

void GalleryModel::deviceChanged() {
    // After a device change, both the metrics and the column count may differ, so both signals go
    // out.
    gallery_->deviceDidChange();
    emit metricsChanged();
    emit columnsChanged();
}

QVariantList GalleryModel::newProjectFormats() const {
    QVariantList list;
    for (const gallery::NewProjectFormat& f : gallery::newProjectFormats()) {
        // Every format is listed as available.
        list.append(QVariantMap{
            {QStringLiteral("operation"), QString::fromLatin1(f.operation)},
            {QStringLiteral("name"), QString::fromLatin1(f.name)},
            {QStringLiteral("use"), QString::fromLatin1(f.use)},
            {QStringLiteral("width"), static_cast<int>(f.width)},
            {QStringLiteral("height"), static_cast<int>(f.height)},
            {QStringLiteral("sizeText"), QStringLiteral("%1 x %2").arg(f.width).arg(f.height)},
            {QStringLiteral("available"), true},
        });
    }
    return list;
}

int GalleryModel::pickerFadeMilliseconds() const {
    return milliseconds(gallery::kPickerFadeDuration);
}

void GalleryModel::setListHeight(double height) {
    if (height == listHeight_) return;
    listHeight_ = height;
    emit listHeightChanged();
}

void GalleryModel::load() {
    gallery_->viewDidLoad();
}

void GalleryModel::reload() {
    gallery_->viewDidAppear();
}

void GalleryModel::rebuild() {
    std::vector<gallery::CarouselItem> fresh;
    std::vector<QUrl> pictures;
    // The new lists are built apart and swapped in inside one reset, so QML never sees items and
    // thumbnails of different lengths.
    const std::size_t n = gallery_->numberOfItemsInCarousel();
    fresh.reserve(n);
    pictures.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        fresh.push_back(gallery_->itemAtIndex(i));
        QUrl url;
        if (const auto& flat = fresh.back().flatCopy) {
            const QFileInfo info(QString::fromStdString(flat->string()));
            url = QUrl::fromLocalFile(info.absoluteFilePath());
            // A save rewrites the flat copy under the same name: the stamp keeps the image cache from
            // showing the old picture.
            url.setQuery(QStringLiteral("v=%1").arg(info.lastModified().toMSecsSinceEpoch()));
        }
        pictures.push_back(std::move(url));
    }
    // `countChanged` is emitted only when the length differs; the reset alone refreshes every
    // row's data.
    const bool countChanges = fresh.size() != items_.size();
    beginResetModel();
    items_ = std::move(fresh);
    thumbnails_ = std::move(pictures);
    endResetModel();
    if (countChanges) emit countChanged();
}

void GalleryModel::activate(int index) {
    // Negative indexes are dropped, but index 0 goes through, unlike in `deleteItem`.
    if (index < 0) return;
    gallery_->didSelectItemAtIndex(static_cast<std::size_t>(index));
}

bool GalleryModel::chooseFormat(const QString& operation) {
    return gallery_->createNewProjectNamed(operation.toStdString());
}

double GalleryModel::customPreviewCenterY() const {
    return gallery::customPreviewCenterYFor(gallery_->device());
}

void GalleryModel::chooseCustomSize() {
    gallery_->customProjectSizePicker();
}

QSizeF GalleryModel::customPreview() const {
    const auto box = gallery_->customPreview();
    // With no preview, this gives an invalid QSizeF (-1 x -1).
    return box ? QSizeF(box->width, box->height) : QSizeF();
}

void GalleryModel::closePicker() {
    gallery_->closeProjectSizePicker();
}

void GalleryModel::editorOpened(EditorBridge* editor) {
    if (!editor || !editor->controller()) return;
    // Only one editor is followed at a time: the previous editor's connections to this model are
    // cut before the new one is connected.
    if (openEditor_) disconnect(openEditor_, nullptr, this, nullptr);
    openEditor_ = editor;
    // The gallery learns of the editor before any pending picture is imported into that editor's
    // session.
    gallery_->editorDidOpen(*editor->controller());
    // A picture opened with Plakio belongs to the editor opened for it.
    if (std::optional<Bytes> picture = gallery_->takePendingPicture())
        if (session::EditorSession* session = editor->session()) session->importPicture(std::move(*picture));
    // Direct: the gallery forgets the controller before it is destroyed.
    connect(
        editor, &EditorBridge::controllerDestroying, this,
        [this, editor] {
            // A closed editor is reported only if the bridge still has a controller when it emits.
            if (editor->controller()) gallery_->editorDidClose(*editor->controller());
        },
        Qt::DirectConnection);
}

bool GalleryModel::dropPictures(const QList<QUrl>& urls) {
    // Only the first local file is tried, and its result is the answer: later URLs are ignored
    // even if it fails. A drop with no local file is refused.
    for (const QUrl& url : urls)
        if (url.isLocalFile()) return openPicture(url.toLocalFile());
    return false;
}

bool GalleryModel::openPicture(const QString& file) {
    std::optional<gallery::PictureToOpen> picture =
        gallery::readPictureToOpen(fs::path(QFile::encodeName(file).toStdString()), *codec_, alerts_);
    if (!picture) return false;
    quickActions_->openPicture(std::move(*picture));
    return true;
}

bool GalleryModel::performQuickAction(const QString& type) {
    // Action types unknown to `quickActionForType` are refused before the router sees them.
    if (!quickActionForType(type.toStdString())) return false;
    quickActions_->performActionForShortcutItem(type.toStdString());
    return true;
}

void GalleryModel::editorSaved() {
    gallery_->didSaveDrawing();
}

void GalleryModel::editorCancelled() {
    gallery_->didCancelDrawing();
}

void GalleryModel::editorDeleted() {
    gallery_->didDeleteDrawing();
}

void GalleryModel::deleteItem(int index) {
    // Row 0 cannot be deleted.
    if (index < 1) return;
    gallery_->deleteItemAtIndex(static_cast<std::size_t>(index));
}

namespace {
std::optional<std::size_t> itemIndex(int index) {
    // A negative index becomes no item at all, not a huge unsigned number.
    if (index < 0) return std::nullopt;
    return static_cast<std::size_t>(index);
}
} // namespace

void GalleryModel::swipeLeft(int index) {
    gallery_->swipeLeft(itemIndex(index));
}

void GalleryModel::swipeRight(int index) {
    gallery_->swipeRight(itemIndex(index));
}

bool GalleryModel::dragEnded(int index, double dx, double dy, double ms) {
    // QML gives the drag's duration in milliseconds, and the swipe rules take seconds, so 250 ms
    // becomes 0.25.
    const auto swipe = gallery::swipeForDrag(dx, dy, ms / 1000.0);
    if (!swipe) return false;
    if (*swipe == gallery::HorizontalSwipe::Left)
        swipeLeft(index);
    else
        swipeRight(index);
    return true;
}

bool GalleryModel::scrolled(int index, double dx, double dy, double ms) {
    // Unlike `dragEnded`, this goes through the member `scrollSwipe_`, which is kept across calls,
    // so successive wheel or touchpad events can add up to one swipe.
    const auto swipe = scrollSwipe_.scroll(dx, dy, ms / 1000.0);
    if (!swipe) return false;
    if (*swipe == gallery::HorizontalSwipe::Left)
        swipeLeft(index);
    else
        swipeRight(index);
    return true;
}

void GalleryModel::deleteButtonTapped() {
    gallery_->deleteButtonTapped();
}

QVariantMap GalleryModel::pressKey(int key, int focused, int count) {
    using gallery::GalleryKey;
    GalleryKey which = GalleryKey::Other;
    // Return, Enter and Space all open; the four arrows and Page Up/Down all move; any other key
    // becomes Other.
    switch (key) {
    case Qt::Key_Delete: which = GalleryKey::Delete; break;
    case Qt::Key_Escape: which = GalleryKey::Escape; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: which = GalleryKey::Open; break;
    case Qt::Key_Home: which = GalleryKey::Home; break;
    case Qt::Key_End: which = GalleryKey::End; break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: which = GalleryKey::Move; break;
    default: break;
    }
    // The focused row, the row showing a delete button (-1 for none) and the row count together
    // decide the answer.
    const gallery::GalleryKeyAnswer answer = gallery::galleryKey(which, focused, deleteButtonIndex(), count);
    using Effect = gallery::GalleryKeyAnswer::Effect;
    switch (answer.effect) {
    case Effect::None: break;
    // Showing the delete button is done as a left swipe on the focused item.
    case Effect::ShowDeleteButton: swipeLeft(focused); break;
    case Effect::Delete: deleteButtonTapped(); break;
    case Effect::HideDeleteButton: hideDeleteButton(); break;
    case Effect::Open: activate(focused); break;
    }
    // QML gets back whether the key was used, where the focus goes next and whether the focus
    // shows.
    return {{QStringLiteral("taken"), answer.taken},
            {QStringLiteral("focusTo"), answer.focusTo},
            {QStringLiteral("showsFocus"), answer.showsFocus}};
}

bool GalleryModel::isTap(double dx, double dy) const {
    return gallery::isTap(dx, dy);
}

bool GalleryModel::claimsSideways(double dx, double dy) const {
    return gallery::claimsSideways(dx, dy);
}

QVariantMap GalleryModel::wheel(const QPointF& pixelDelta, const QPointF& angleDelta) const {
    // Both kinds of wheel delta go to the gallery's rules, which decide the points to use;
    // `sideways` is their verdict on those points.
    const gallery::WheelPoints points =
        gallery::wheelPoints(pixelDelta.x(), pixelDelta.y(), angleDelta.x(), angleDelta.y());
    return {{QStringLiteral("dx"), points.dx},
            {QStringLiteral("dy"), points.dy},
            {QStringLiteral("sideways"), gallery::wheelIsSideways(points)}};
}

void GalleryModel::hideDeleteButton() {
    gallery_->hideDeleteButton();
}

int GalleryModel::deleteButtonIndex() const {
    const auto index = gallery_->deleteButtonIndex();
    // -1 stands for no delete button showing, the same value `galleryKey` receives.
    return index ? static_cast<int>(*index) : -1;
}

int GalleryModel::deleteButtonMilliseconds() const {
    return milliseconds(gallery::kDeleteButtonSlideDuration);
}

QString GalleryModel::folderAt(int index) const {
    // Row 0 and rows out of range give an empty string, as in `identifierAt`.
    if (index < 1 || index >= rowCount()) return {};
    return QString::fromStdString(items_[static_cast<std::size_t>(index)].folder.string());
}

QString GalleryModel::identifierAt(int index) const {
    if (index < 1 || index >= rowCount()) return {};
    return fromStd(items_[static_cast<std::size_t>(index)].identifier);
}

int GalleryModel::itemBuildDelay() {
    // The gallery's delay, given in seconds, is rounded to milliseconds for QML.
    return milliseconds(gallery_->initializeCarouselViewDelay());
}

QVariantMap GalleryModel::takeOpeningAnimation() {
    const auto opening = gallery_->takeOpeningAnimation();
    // With no opening animation, the answer is an empty map.
    if (!opening) return {};
    QVariantList steps;
    for (const gallery::OpeningStep& step : opening->steps)
        steps.append(QVariantMap{{QStringLiteral("duration"), milliseconds(step.duration)},
                                 {QStringLiteral("offset"), step.offset}});
    return {
        {QStringLiteral("delay"), milliseconds(opening->delay)},
        {QStringLiteral("startFactor"), opening->startFactor},
        {QStringLiteral("steps"), steps},
    };
}

} // namespace plakio::ui
