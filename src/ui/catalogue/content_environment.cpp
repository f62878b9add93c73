/*
 * Builds the catalogue's environment from the application's services and parents it to a QML
 * engine under a fixed object name, so bridges can find it later through of. The constructor
 * chooses a resource lookup over the bundle, or one that never finds anything. install registers
 * an image provider that is handed the same image store the bridges fill.
 */
#include "catalogue/content_environment.h"

#include <QQmlEngine>
#include <QQuickImageProvider>

namespace plakio::ui {

namespace {

// install sets this name and of searches for it, so the two must agree.
constexpr const char* kObjectName = "plakioContentEnvironment";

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

ContentEnvironment::ContentEnvironment(ContentEnvironmentServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), images_(std::make_shared<CatalogueImageStore>()) {
    // Without a bundle every lookup returns nothing, so resourceUrl gives empty URLs.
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
    engine.addImageProvider(QStringLiteral("catalogue"), new KeyedImageProvider(environment->images_));
    return environment;
}

ContentEnvironment* ContentEnvironment::of(const QQmlEngine* engine) {
    // A null engine gives null. Only direct children are searched, matching the parent that
    // install gives.
    if (!engine) return nullptr;
    return engine->findChild<ContentEnvironment*>(QString::fromLatin1(kObjectName),
                                                  Qt::FindDirectChildrenOnly);
}

} // namespace plakio::ui
