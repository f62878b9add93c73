#pragma once
// What the catalogue strip needs from the application beyond the editor's services: the background queue
// that decodes previews, the resource bundle with the artwork, and the photo picker. The application
// installs one on its QML engine, together with the image provider that hands the decoded previews to
// QML ("image://catalogue/...").
#include "content/resource_lookup.h"
#include "platform/queue.h"
#include "platform/services.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

class QQmlEngine;

#include "images/keyed_images.h"

namespace plakio::ui {

// Decoded previews by key ("image://catalogue/KEY").
using CatalogueImageStore = KeyedImageStore;

struct ContentEnvironmentServices {
    BackgroundQueue& background;
    ImagePicker& picker;
    // Nothing when the artwork could not be found: the catalogue then shows empty boxes.
    std::optional<ResourceBundle> resources;
};

class ContentEnvironment : public QObject {
    Q_OBJECT

  public:
    ContentEnvironment(ContentEnvironmentServices services, QObject* parent = nullptr);

    BackgroundQueue& background() const { return services_.background; }
    ImagePicker& picker() const { return services_.picker; }
    const content::ResourceLookup& resources() const { return *lookup_; }
    CatalogueImageStore& images() const { return *images_; }
    // A file of the bundle as a URL for QML ("MemeIcon-mini.png"); empty when missing.
    QUrl resourceUrl(const std::string& fullName) const;

    static ContentEnvironment* install(QQmlEngine& engine, ContentEnvironmentServices services);
    static ContentEnvironment* of(const QQmlEngine* engine);

  private:
    ContentEnvironmentServices services_;
    std::unique_ptr<content::ResourceLookup> lookup_;
    std::shared_ptr<CatalogueImageStore> images_;
};

} // namespace plakio::ui
