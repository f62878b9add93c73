#include "catalogue/content_environment.h"

#include <QQmlEngine>
#include <QQuickImageProvider>

namespace plakio::ui {

namespace {

constexpr const char* kObjectName = "plakioContentEnvironment";

// Serves "image://catalogue/KEY" from the store; a key without an image gives an empty picture.
class CatalogueImageProvider final : public QQuickImageProvider {
  public:
    explicit CatalogueImageProvider(std::shared_ptr<CatalogueImageStore> store)
        : QQuickImageProvider(QQuickImageProvider::Image), store_(std::move(store)) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requested) override {
        QImage image = store_->get(id);
        if (size) *size = image.size();
        if (!image.isNull() && requested.isValid() && !requested.isEmpty() && requested != image.size())
            image = image.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }

  private:
    std::shared_ptr<CatalogueImageStore> store_;
};

// When the bundle is missing nothing is found.
class NoResources final : public content::ResourceLookup {
  public:
    std::optional<std::filesystem::path> pathForResource(const std::string&,
                                                         const std::string&) const override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> pathForResource(const std::string&) const override {
        return std::nullopt;
    }
};

} // namespace

void CatalogueImageStore::put(const QString& key, QImage image) {
    std::lock_guard lock(mutex_);
    images_.insert(key, std::move(image));
}

QImage CatalogueImageStore::get(const QString& key) const {
    std::lock_guard lock(mutex_);
    return images_.value(key);
}

void CatalogueImageStore::removePrefix(const QString& prefix) {
    std::lock_guard lock(mutex_);
    for (auto it = images_.begin(); it != images_.end();) {
        if (it.key().startsWith(prefix))
            it = images_.erase(it);
        else
            ++it;
    }
}

ContentEnvironment::ContentEnvironment(ContentEnvironmentServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), images_(std::make_shared<CatalogueImageStore>()) {
    if (services_.resources)
        lookup_ = std::make_unique<content::BundleResources>(*services_.resources);
    else
        lookup_ = std::make_unique<NoResources>();
}

QUrl ContentEnvironment::resourceUrl(const std::string& fullName) const {
    const auto path = lookup_->pathForResource(fullName);
    return path ? QUrl::fromLocalFile(QString::fromStdString(path->string())) : QUrl();
}

ContentEnvironment* ContentEnvironment::install(QQmlEngine& engine, ContentEnvironmentServices services) {
    auto* environment = new ContentEnvironment(std::move(services), &engine);
    environment->setObjectName(QString::fromLatin1(kObjectName));
    engine.addImageProvider(QStringLiteral("catalogue"), new CatalogueImageProvider(environment->images_));
    return environment;
}

ContentEnvironment* ContentEnvironment::of(const QQmlEngine* engine) {
    if (!engine) return nullptr;
    return engine->findChild<ContentEnvironment*>(QString::fromLatin1(kObjectName),
                                                  Qt::FindDirectChildrenOnly);
}

} // namespace plakio::ui
