/*
 * Exposes the editor's layers panel to QML. Every property reads the panel afresh through the
 * editor's controller, and when there is no editor, controller or panel it gives a closed-panel
 * default. Actions go through act: the panel changes, the editor finishes its core work, then sync
 * runs. sync compares the panel's identity, revision, row count and availability with what it last
 * saw, then republishes the rows. Row previews are rendered into the environment's shared preview
 * store under keys that begin with this bridge's serial, so dropPreviews removes exactly this
 * bridge's images.
 */
#include "editor/layers_bridge.h"

#include "editor/editor_bridge.h"
#include "editor/editor_environment.h"
#include "editor/layer_previews.h"
#include "editor/layers_panel_layout.h"
#include "platform/qt/qt_image.h"

#include <atomic>

namespace plakio::ui {

namespace {

// The counter is shared by the whole process and atomic, so bridges made on different threads
// still get distinct serials. The pre-increment makes the first serial 1.
std::uint64_t nextBridgeSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

// Uses the string's explicit length, so embedded nul bytes are kept rather than ending the text.
QString fromStd(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

LayersBridge::LayersBridge(QObject* parent) : QObject(parent), serial_(nextBridgeSerial()) {}

// Takes this bridge's pictures out of the shared store so they do not outlive it.
LayersBridge::~LayersBridge() {
    dropPreviews();
}

void LayersBridge::setEditor(EditorBridge* editor) {
    if (editor == editor_) return;
    // Cuts every connection from the old editor, so its later signals no longer resync this
    // bridge.
    if (editor_) disconnect(editor_, nullptr, this, nullptr);
    // Runs while editor_ still names the old editor, so the removal reaches the old editor's
    // environment and its layers' pictures.
    dropPreviews();
    editor_ = editor;
    if (editor_) {
        // Whatever the editor did (an undo, a timer, a resize) may change what the rows show.
        connect(editor_, &EditorBridge::stateChanged, this, &LayersBridge::sync);
        connect(editor_, &EditorBridge::presentationChanged, this, &LayersBridge::sync);
        connect(editor_, &EditorBridge::stateChanged, this, &LayersBridge::layoutChanged);
        // With a direct connection the previews are dropped inside the emit, while the controller
        // still exists, rather than later from the event queue.
        connect(editor_, &EditorBridge::controllerDestroying, this, &LayersBridge::dropPreviews,
                Qt::DirectConnection);
    }
    emit editorChanged();
    emit layoutChanged();
    sync();
}

int LayersBridge::entranceMilliseconds() const {
    // Truncates to whole milliseconds: 0.25 s gives 250. With no panel, a default-constructed
    // entrance is used.
    const editor::LayersPanelEntrance entrance = panel() ? panel()->entrance() : editor::LayersPanelEntrance{};
    return static_cast<int>(entrance.seconds * 1000);
}

double LayersBridge::entranceOpacity() const {
    return panel() ? panel()->entrance().startOpacity : 1.0;
}

// Null unless there is an editor, a controller and an open panel; open() rests on this.
editor::LayersPanel* LayersBridge::panel() const {
    return editor_ && editor_->controller() ? editor_->controller()->layersPanel() : nullptr;
}

// An out-of-range row gives null, and so does a layer destroyed since the rows were published,
// because the weak pointer no longer locks. Actions then hand that null to the panel.
storage::LayerRef LayersBridge::layerAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= shownLayers_.size()) return nullptr;
    return shownLayers_[static_cast<std::size_t>(row)].lock();
}

// The change runs only while the panel is open. The core work and sync always run, in that order,
// so sync reads the state after the change.
template <class Change> void LayersBridge::act(Change&& change) {
    if (editor::LayersPanel* p = panel()) change(*p);
    if (editor_) editor_->afterCoreWork();
    sync();
}

// --- State ----------------------------------------------------------------------------------------------

bool LayersBridge::available() const {
    return editor_ && editor_->controller() && editor_->controller()->isLayersPanelAvailable();
}

QString LayersBridge::title() const {
    return QString::fromLatin1(editor::kLayersPanelTitle);
}

int LayersBridge::activeRow() const {
    const auto* p = panel();
    // -1 when there is no panel or it has no rows, so QML marks no row active.
    return p && p->numberOfRows() > 0 ? static_cast<int>(p->activeLayerIndex()) : -1;
}

bool LayersBridge::editing() const {
    return panel() && panel()->isEditing();
}

QString LayersBridge::editTitle() const {
    // Falls back to the fixed title when no panel is open.
    return panel() ? fromStd(panel()->editButtonTitle()) : QString::fromLatin1(editor::kLayersEditTitle);
}

bool LayersBridge::editEnabled() const {
    return panel() && panel()->isEditButtonEnabled();
}

bool LayersBridge::addEnabled() const {
    return panel() && panel()->isAddEnabled();
}

bool LayersBridge::rowControlsShown() const {
    // Unlike the other flags, this one defaults to true when no panel is open.
    return !panel() || panel()->rowControlsShown();
}

bool LayersBridge::shieldShown() const {
    return panel() && panel()->shieldShown();
}

bool LayersBridge::canDelete() const {
    return panel() && panel()->canDeleteRows();
}

bool LayersBridge::canMove() const {
    return panel() && panel()->canMoveRows();
}

namespace {

struct Sheet {
    Rect frame;
    editor::LayersPanelMetrics metrics;
};

// Recomputed on every call from the device, the screen and the title bar, so each getter below
// reads a fresh frame. Without a controller, every value is default-constructed.
Sheet sheetOf(const EditorBridge* editor) {
    if (!editor || !editor->controller()) return {};
    const editor::ProjectEditor& c = *editor->controller();
    const DeviceInfo& device = c.device();
    const Size screen = c.screenSize();
    return {editor::layersPanelFrame(device, screen, editor->titleBarHeight()),
            editor::layersPanelMetrics(device, screen)};
}

} // namespace

double LayersBridge::sheetX() const {
    return sheetOf(editor_).frame.origin.x;
}
double LayersBridge::sheetY() const {
    return sheetOf(editor_).frame.origin.y;
}
double LayersBridge::sheetWidth() const {
    return sheetOf(editor_).frame.size.width;
}
double LayersBridge::sheetHeight() const {
    return sheetOf(editor_).frame.size.height;
}
double LayersBridge::rowHeight() const {
    return sheetOf(editor_).metrics.rowHeight;
}
double LayersBridge::previewWidth() const {
    return sheetOf(editor_).metrics.previewSize.width;
}
double LayersBridge::previewHeight() const {
    return sheetOf(editor_).metrics.previewSize.height;
}
double LayersBridge::eyeSize() const {
    return sheetOf(editor_).metrics.eyeSize.width;
}
double LayersBridge::nameFontSize() const {
    return sheetOf(editor_).metrics.nameFontSize;
}
double LayersBridge::barHeight() const {
    return sheetOf(editor_).metrics.barHeight;
}
double LayersBridge::headerHeight() const {
    return sheetOf(editor_).metrics.headerHeight;
}

QColor LayersBridge::borderColor() const {
    return qt::toQColor(editor::layersPanelBorderColor());
}

QColor LayersBridge::rowColor() const {
    return qt::toQColor(editor::layerRowColor());
}

QColor LayersBridge::rowBorderColor() const {
    return qt::toQColor(editor::layerRowBorderColor());
}

QColor LayersBridge::nameColor() const {
    // Without a controller, the colour comes from a default-constructed device.
    if (!editor_ || !editor_->controller()) return qt::toQColor(editor::layerNameColor(DeviceInfo{}));
    return qt::toQColor(editor::layerNameColor(editor_->controller()->device()));
}

// --- Rows and previews -------------------------------------------------------------------------------------

QString LayersBridge::previewKey(const storage::LayerRef& layer, std::uint64_t revision, Size cell) {
    // The map is keyed by raw address, and operator[] inserts an empty entry whose weak pointer
    // locks to null. Example: layer A at address X gets number 1. A is destroyed and B is
    // allocated at X. The lock gives null, which is not B, so B gets number 2. With serial 3,
    // revision 7 and a 40x30 cell, the key is "3/2/7/40x30".
    auto& entry = layerKeys_[layer.get()];
    // A record made where a gone one was is another layer.
    if (entry.first.lock() != layer) entry = {layer, nextLayerKey_++};
    // The cell's size too: a window resized into another class draws its previews at the new size.
    return QStringLiteral("%1/%2/%3/%4x%5")
        .arg(serial_)
        .arg(entry.second)
        .arg(revision)
        .arg(cell.width)
        .arg(cell.height);
}

void LayersBridge::dropPreviews() {
    // The layer numbering is reset even without an editor. Removing pictures from the store needs
    // the editor's environment.
    layerKeys_.clear();
    if (!editor_) return;
    if (EditorEnvironment* environment = editor_->environment())
        environment->layerPreviews().removePrefix(QStringLiteral("%1/").arg(serial_));
}

// Rebuilds the rows and shownLayers_ in the panel's order, so index i of rows_ always names
// shownLayers_[i].
void LayersBridge::publishRows() {
    QVariantList rows;
    shownLayers_.clear();
    editor::LayersPanel* p = panel();
    editor::LayerPreviews* previews =
        editor_ && editor_->controller() ? editor_->controller()->layerPreviews() : nullptr;
    EditorEnvironment* environment = editor_ ? editor_->environment() : nullptr;
    // A new content revision makes every picture this bridge stored stale. Dropping them also
    // restarts the layer numbering.
    if (p && p->contentRevision() != seenContent_) {
        // Drawn again after "RefreshTable": the pictures kept so far are stale.
        dropPreviews();
        seenContent_ = p->contentRevision();
    }
    const Sheet sheet = sheetOf(editor_);
    if (p) {
        for (const editor::LayerRow& row : p->rows()) {
            QString preview;
            if (previews && environment && row.layer) {
                const QString key = previewKey(row.layer, p->contentRevision(), sheet.metrics.previewSize);
                // A picture is rendered only when its key is missing. The key holds the revision
                // and the cell size, so a change of either renders a new one.
                if (!environment->layerPreviews().contains(key)) {
                    const Image& image =
                        previews->previewFor(row.layer, sheet.metrics.previewSize, p->contentRevision());
                    QImage picture = qt::toQImage(image);
                    // A scale of zero or less becomes 1, so the image never gets a non-positive
                    // pixel ratio.
                    picture.setDevicePixelRatio(image.scale > 0 ? image.scale : 1);
                    environment->layerPreviews().put(key, std::move(picture));
                }
                // QML loads this URL through the "layerpreview" image provider; rows without a
                // layer get an empty preview.
                preview = QStringLiteral("image://layerpreview/") + key;
            }
            rows.append(QVariantMap{{QStringLiteral("name"), fromStd(row.name)},
                                    {QStringLiteral("visible"), row.visible},
                                    {QStringLiteral("active"), row.active},
                                    {QStringLiteral("eyeIcon"), fromStd(row.eyeImageName)},
                                    {QStringLiteral("preview"), preview}});
            // Pushed even when the row has no layer, so positions stay aligned with rows_.
            shownLayers_.push_back(row.layer);
        }
    }
    // A new preview key or any changed field counts as a difference.
    if (rows != rows_) {
        rows_ = rows;
        emit changed();
    }
}

void LayersBridge::sync() {
    const editor::LayersPanel* p = panel();
    const bool opened = p != seenPanel_;
    // The panel closed: its pictures are no longer shown.
    if (opened && !p) dropPreviews();
    // same is true only when the panel, its revision, its row count and the availability all match
    // what QML last saw.
    const bool same = !opened && (!p || (p->revision() == seenRevision_ && p->numberOfRows() == seenRows_)) &&
                      available() == seenAvailable_;
    seenPanel_ = p;
    seenRevision_ = p ? p->revision() : 0;
    seenRows_ = p ? p->numberOfRows() : 0;
    seenAvailable_ = available();
    // The rows are read anew every time: the editor's own list may have changed under an open panel.
    publishRows();
    // publishRows may already have emitted; this second signal covers the other properties.
    if (!same) emit changed();
}

// --- Actions ----------------------------------------------------------------------------------------------

void LayersBridge::toggle() {
    if (open())
        close();
    else
        show();
}

// Opens through the controller directly, since act only changes a panel that is already open.
void LayersBridge::show() {
    if (!editor_ || !editor_->controller()) return;
    editor_->controller()->openLayersPanel();
    editor_->afterCoreWork();
    sync();
}

void LayersBridge::close() {
    act([](editor::LayersPanel& p) { p.doneTapped(); });
}

void LayersBridge::select(int row) {
    const auto layer = layerAt(row);
    // The layer was resolved before the change, and rowOf finds its current position. If it is no
    // longer listed, nothing is selected.
    act([&](editor::LayersPanel& p) {
        if (const auto at = p.rowOf(layer)) p.didSelectRow(*at);
    });
}

void LayersBridge::toggleVisibility(int row) {
    const auto layer = layerAt(row);
    act([&](editor::LayersPanel& p) { p.changeVisibility(layer); });
}

void LayersBridge::remove(int row) {
    const auto layer = layerAt(row);
    act([&](editor::LayersPanel& p) { p.commitDelete(layer); });
}

void LayersBridge::move(int row, int toRow) {
    const auto layer = layerAt(row);
    // A negative target is ignored. A bad source row still reaches the panel as a null layer.
    if (toRow < 0) return;
    act([&](editor::LayersPanel& p) { p.moveRow(layer, static_cast<std::size_t>(toRow)); });
}

int LayersBridge::dropRow(int row, double offset) const {
    const auto* p = panel();
    // With no panel or a negative row, the drag stays on its own row.
    if (!p || row < 0) return row;
    return static_cast<int>(
        editor::dropRowForDrag(static_cast<std::size_t>(row), offset, rowHeight(), p->numberOfRows()));
}

void LayersBridge::add() {
    act([](editor::LayersPanel& p) { p.addTapped(); });
}

void LayersBridge::edit() {
    act([](editor::LayersPanel& p) { p.editTapped(); });
}

void LayersBridge::deleteSelected() {
    act([](editor::LayersPanel& p) { p.deleteSelectedRow(); });
}

void LayersBridge::tapOutside() {
    act([](editor::LayersPanel& p) { p.tapOutside(); });
}

bool LayersBridge::escape() {
    // Returns false without acting, so the caller can let the key go elsewhere.
    if (!open()) return false;
    act([](editor::LayersPanel& p) { p.escapePressed(); });
    return true;
}

} // namespace plakio::ui
