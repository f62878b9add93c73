#include "editor/editor_environment.h"

#include "editor/editor_icons.h"

#include <QQmlEngine>
#include <QQuickImageProvider>

namespace plakio::ui {

namespace {

const char* const kObjectName = "plakioEditorEnvironment";

class LayerPreviewProvider final : public QQuickImageProvider {
  public:
    explicit LayerPreviewProvider(std::shared_ptr<LayerPreviewImages> images)
        : QQuickImageProvider(QQuickImageProvider::Image), images_(std::move(images)) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requested) override {
        QImage image = images_->get(id);
        if (size) *size = image.size();
        if (!image.isNull() && requested.isValid() && !requested.isEmpty() && requested != image.size())
            image = image.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }

  private:
    std::shared_ptr<LayerPreviewImages> images_;
};

} // namespace

void LayerPreviewImages::put(const QString& key, QImage image) {
    std::lock_guard lock(mutex_);
    images_.insert(key, std::move(image));
}

QImage LayerPreviewImages::get(const QString& key) const {
    std::lock_guard lock(mutex_);
    return images_.value(key);
}

bool LayerPreviewImages::contains(const QString& key) const {
    std::lock_guard lock(mutex_);
    return images_.contains(key);
}

void LayerPreviewImages::removePrefix(const QString& prefix) {
    std::lock_guard lock(mutex_);
    for (auto it = images_.begin(); it != images_.end();) {
        if (it.key().startsWith(prefix))
            it = images_.erase(it);
        else
            ++it;
    }
}

EditorEnvironment* EditorEnvironment::install(QQmlEngine& engine, EditorEnvironmentServices services) {
    auto* environment = new EditorEnvironment(std::move(services), &engine);
    environment->setObjectName(QString::fromLatin1(kObjectName));
    engine.addImageProvider(QStringLiteral("editoricon"), new EditorIconProvider);
    engine.addImageProvider(QStringLiteral("layerpreview"), new LayerPreviewProvider(environment->layerPreviews_));
    return environment;
}

EditorEnvironment* EditorEnvironment::of(const QQmlEngine* engine) {
    if (!engine) return nullptr;
    return engine->findChild<EditorEnvironment*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
}

} // namespace plakio::ui
