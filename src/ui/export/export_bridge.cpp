#include "export/export_bridge.h"

#include "editor/project_editor.h"
#include "editor/editor_bridge.h"
#include "bridges/gallery_model.h"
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
    flow_.reset();
    editor_ = editor;
    if (editor_) {
        connect(editor_, &EditorBridge::shareRequested, this, &ExportBridge::openChooser);
        connect(editor_, &EditorBridge::controllerCreated, this, &ExportBridge::attach);
        if (editor_->controller()) attach();
    }
    emit editorChanged();
    emit changed();
}

std::string ExportBridge::editorTitle() const {
    const editor::ProjectEditor* c = editor_ ? editor_->controller() : nullptr;
    return exporting::titleOrDefault(c ? c->drawingTitle() : std::nullopt);
}

void ExportBridge::attach() {
    ExportEnvironment* environment = ExportEnvironment::of(qmlEngine(this));
    if (!environment && editor_) environment = ExportEnvironment::of(qmlEngine(editor_));
    if (!environment || !editor_) return;
    exporting::ExportServices services = environment->exportServices();
    device_ = &environment->device();
    const exporting::PixelSize native{static_cast<std::uint64_t>(std::max(0, editor_->projectWidth())),
                                      static_cast<std::uint64_t>(std::max(0, editor_->projectHeight()))};
    flow_ = std::make_unique<exporting::ExportFlow>(
        std::move(services), [this](exporting::PixelSize size) { return renderCanvas(size); }, native,
        editorTitle());
    // The save menu's Print and Email deliver the same picture as the chooser.
    if (editor::ProjectEditor* c = editor_->controller()) {
        editor::SaveMenuHooks& hooks = c->saveMenu().hooks();
        QPointer<ExportBridge> self(this);
        hooks.print = [self] {
            if (self && self->flow_) self->flow_->print();
        };
        hooks.mail = [self] {
            if (self && self->flow_ && self->flow_->shareTargets()) self->flow_->shareTargets()->mail();
        };
    }
    emit changed();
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
    if (folder.empty()) return;
    exporting::ExportServices services = environment->exportServices(exporting::ShareOrigin::Gallery);
    device_ = &environment->device();
    // The flat copy, never the live canvas: what the gallery exports is what was saved.
    const storage::FlatCopySize flat = storage::readFlatCopySize(folder);
    exporting::PixelSize native{};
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
    flow_ = std::make_unique<exporting::ExportFlow>(std::move(services), std::move(source), native, title);
    flow_->openChooser();
    emit changed();
}

std::optional<Image> ExportBridge::renderCanvas(exporting::PixelSize size) const {
    if (!editor_ || !editor_->controller()) return std::nullopt;
    Image image = editor_->controller()->renderCanvas(
        static_cast<int>(std::min<std::uint64_t>(size.width, limits::kMaxCanvasPixels)),
        static_cast<int>(std::min<std::uint64_t>(size.height, limits::kMaxCanvasPixels)));
    if (image.isNull()) return std::nullopt;
    return image;
}

QVariantList ExportBridge::bubbles() const {
    QVariantList list;
    for (const exporting::Bubble& b : exporting::bubblesFor(hasSharing()))
        list.append(QVariantMap{{QStringLiteral("id"), static_cast<int>(b.id)},
                                {QStringLiteral("icon"), QString::fromStdString(b.icon)},
                                {QStringLiteral("title"), QString::fromStdString(b.title)}});
    return list;
}

double ExportBridge::ringRadius() const {
    return exporting::ringGeometryFor(device_ ? *device_ : DeviceInfo{}).ringRadius;
}

namespace {
exporting::ChooserPlacement editorPlacement(EditorBridge* editor) {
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
    if (!gallery_) return 0;
    return exporting::galleryChooserCentreY(gallery_->listHeight(), gallery_->bandHeight(), gallery_->visibleBands(),
                                            exporting::ringGeometryFor(device_ ? *device_ : DeviceInfo{}));
}

double ExportBridge::bubbleRadius() const {
    return exporting::ringGeometryFor(device_ ? *device_ : DeviceInfo{}).bubbleRadius;
}

bool ExportBridge::hasSharing() const {
    const ExportEnvironment* environment = ExportEnvironment::of(qmlEngine(this));
    return environment && environment->exportServices().share != nullptr;
}

void ExportBridge::openChooser() {
    if (!flow_) attach();
    if (!flow_) return;
    // The frame is never part of an export, and the chooser covers the canvas anyway.
    if (editor_ && editor_->controller()) {
        editor_->controller()->hideResizeBorder();
        // The flow may have been made before the project loaded its title.
        flow_->setTitle(editorTitle());
    }
    flow_->openChooser();
    if (editor_) editor_->afterCoreWork();
    emit changed();
}

void ExportBridge::closeChooser() {
    if (flow_) flow_->closeChooser();
    emit changed();
}

void ExportBridge::moveHighlight(int steps) {
    if (!flow_) return;
    flow_->moveHighlight(steps);
    emit changed();
}

void ExportBridge::chooseHighlighted() {
    if (!flow_) return;
    flow_->chooseHighlighted();
    emit changed();
}

void ExportBridge::choose(int bubbleId) {
    if (!flow_) return;
    for (const exporting::Bubble& b : exporting::bubblesFor(hasSharing()))
        if (static_cast<int>(b.id) == bubbleId) {
            flow_->choose(b.id);
            break;
        }
    emit changed();
}

} // namespace plakio::ui
