/*
 * Connects the QML export chooser to an ExportFlow. flow() picks it: the editor session's when an
 * editor is set, otherwise the one this bridge builds for a gallery share. Ring and bubble sizes
 * come from the device of the ExportEnvironment found through a QML engine. Each action forwards
 * to the flow and then emits changed so QML re-reads every property.
 */
#include "export/export_bridge.h"

#include "editor/project_editor.h"
#include "editor/editor_bridge.h"
#include "gallery/gallery_model.h"
#include "export/export_environment.h"
#include "platform/content_limits.h"
#include "platform/files.h"
#include "storage/project_store.h"
#include "storage/project_reader.h"
#include "platform/qt/qt_renderer.h"

#include <QQmlEngine>

namespace plakio::ui {

ExportBridge::ExportBridge(QObject* parent) : QObject(parent) {}

ExportBridge::~ExportBridge() = default;

void ExportBridge::setEditor(EditorBridge* editor) {
    if (editor == editor_) return;
    if (editor_) disconnect(editor_, nullptr, this, nullptr);
    editor_ = editor;
    // Relays a chooser opened by the editor itself, so QML re-reads the state.
    if (editor_) connect(editor_, &EditorBridge::exportChooserOpened, this, &ExportBridge::chooserOpened);
    emit editorChanged();
    emit changed();
}

exporting::RingGeometry ExportBridge::ring() const {
    const DeviceInfo* shown = device();
    // Without an environment, the geometry comes from a default-constructed device.
    return exporting::ringGeometryFor(shown ? *shown : DeviceInfo{});
}

exporting::ExportFlow* ExportBridge::flow() const {
    // Once an editor is set, any gallery flow is ignored.
    if (editor_) return editor_->session() ? editor_->session()->exportFlow() : nullptr;
    return galleryFlow_.get();
}

const DeviceInfo* ExportBridge::device() const {
    // Tries this bridge's engine, then the editor's, then the gallery's, since this object may
    // have no engine context of its own.
    const ExportEnvironment* environment = ExportEnvironment::of(qmlEngine(this));
    if (!environment && editor_) environment = ExportEnvironment::of(qmlEngine(editor_));
    if (!environment && gallery_) environment = ExportEnvironment::of(qmlEngine(gallery_));
    return environment ? &environment->device() : nullptr;
}

void ExportBridge::setGallery(GalleryModel* gallery) {
    if (gallery == gallery_) return;
    if (gallery_) disconnect(gallery_, nullptr, this, nullptr);
    gallery_ = gallery;
    if (gallery_) connect(gallery_, &GalleryModel::shareRequested, this, &ExportBridge::shareProject);
    emit editorChanged();
}

void ExportBridge::shareProject(int index) {
    if (!gallery_) return;
    ExportEnvironment* environment = ExportEnvironment::of(qmlEngine(this));
    if (!environment) environment = ExportEnvironment::of(qmlEngine(gallery_));
    if (!environment) return;
    const std::filesystem::path folder = gallery_->folderAt(index).toStdString();
    // An index with no folder gives an empty path and stops the share.
    if (folder.empty()) return;
    exporting::ExportServices services = environment->exportServices(exporting::ShareOrigin::Gallery);
    // The flat copy, never the live canvas: what the gallery exports is what was saved.
    const storage::FlatCopySize flat = storage::readFlatCopySize(folder);
    exporting::PixelSize native{};
    // The size stays zero when the flat copy has no readable size.
    if (flat.pixels)
        native = {static_cast<std::uint64_t>(flat.pixels->width), static_cast<std::uint64_t>(flat.pixels->height)};
    const std::string title = exporting::titleOrDefault(storage::readTitle(folder));
    std::shared_ptr<const ImageCodec> codec = services.codec;
    // Only the saved picture exists here: a custom size is resampled from it.
    auto source = [folder, codec](exporting::PixelSize) -> std::optional<Image> {
        const auto bytes = readFileInFolder(folder, storage::kFlatFileName, limits::kMaxFlatCopyBytes);
        if (!bytes) return std::nullopt;
        return codec->decode(*bytes);
    };
    // Replaces, and so destroys, any earlier gallery flow.
    galleryFlow_ = std::make_unique<exporting::ExportFlow>(std::move(services), std::move(source), native, title);
    galleryFlow_->openChooser();
    emit changed();
}

QVariantList ExportBridge::bubbles() const {
    QVariantList list;
    const std::vector<exporting::Bubble> bubbles = exporting::bubblesFor(hasSharing());
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        const exporting::Bubble& b = bubbles[i];
        // Each bubble's direction depends on its index and the bubble count.
        const Point towards = exporting::bubbleDirection(static_cast<int>(i), static_cast<int>(bubbles.size()));
        list.append(QVariantMap{{QStringLiteral("id"), static_cast<int>(b.id)},
                                {QStringLiteral("icon"), QString::fromStdString(b.icon)},
                                {QStringLiteral("title"), QString::fromStdString(b.title)},
                                {QStringLiteral("dx"), towards.x},
                                {QStringLiteral("dy"), towards.y}});
    }
    return list;
}

double ExportBridge::ringRadius() const {
    return ring().ringRadius;
}

namespace {
exporting::ChooserPlacement editorPlacement(EditorBridge* editor) {
    // Without a loaded editor, a default placement is used.
    if (!editor || !editor->loaded()) return {};
    const editor::ProjectEditor& e = *editor->controller();
    return exporting::editorChooserPlacement(e.touchArea(), e.titleBarBottom());
}
} // namespace

QPointF ExportBridge::ringCentre() const {
    const Point c = editorPlacement(editor_).centre;
    return {c.x, c.y};
}

double ExportBridge::veilTop() const {
    return editorPlacement(editor_).veilTop;
}

double ExportBridge::galleryCentreY() const {
    // 0 when there is no gallery.
    if (!gallery_) return 0;
    return exporting::galleryChooserCentreY(gallery_->listHeight(), gallery_->bandHeight(), gallery_->visibleBands(),
                                            ring());
}

double ExportBridge::bubbleRadius() const {
    return ring().bubbleRadius;
}

bool ExportBridge::hasSharing() const {
    const ExportEnvironment* environment = ExportEnvironment::of(qmlEngine(this));
    // Sharing is offered only when the environment has a share service.
    return environment && environment->exportServices().share != nullptr;
}

void ExportBridge::openChooser() {
    if (!editor_ || !editor_->session()) return;
    // QML is told only when the session reports that the chooser opened.
    if (editor_->session()->openExportChooser()) chooserOpened();
}

void ExportBridge::chooserOpened() {
    if (editor_) editor_->afterCoreWork();
    emit changed();
}

void ExportBridge::closeChooser() {
    if (flow()) flow()->closeChooser();
    emit changed();
}

void ExportBridge::moveHighlight(int steps) {
    if (!flow()) return;
    flow()->moveHighlight(steps);
    emit changed();
}

void ExportBridge::chooseHighlighted() {
    if (!flow()) return;
    flow()->chooseHighlighted();
    emit changed();
}

void ExportBridge::choose(int bubbleId) {
    if (!flow()) return;
    // The id is matched against the current bubbles. An unknown id chooses nothing, but changed is
    // still emitted.
    for (const exporting::Bubble& b : exporting::bubblesFor(hasSharing()))
        if (static_cast<int>(b.id) == bubbleId) {
            flow()->choose(b.id);
            break;
        }
    emit changed();
}

} // namespace plakio::ui
