#pragma once
// What an editor screen needs from the application: the main queue, the settings store, the alert and
// progress services, the device and the documents directory. The application installs one on its QML
// engine; every editor page made by that engine finds it there. The device is the application's own
// (it changes class with the window), and `deviceChanged` says when it did.
#include "platform/device.h"
#include "platform/queue.h"
#include "platform/services.h"
#include "platform/settings.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

class QQmlEngine;

#include "images/keyed_images.h"

namespace plakio::ui {

struct EditorEnvironmentServices {
    MainQueue& queue;
    SettingsStore& settings;
    AlertService& alerts;
    ProgressOverlay& progress;
    const DeviceInfo& device;
    std::filesystem::path documents;
    // Where a project deleted in the editor goes.
    Trash* trash = nullptr;
};

// The layers panel's previews by key ("image://layerpreview/KEY").
using LayerPreviewImages = KeyedImageStore;

class EditorEnvironment : public QObject {
    Q_OBJECT

  public:
    EditorEnvironment(EditorEnvironmentServices services, QObject* parent = nullptr)
        : QObject(parent), services_(std::move(services)) {}

    const EditorEnvironmentServices& services() const { return services_; }

    // The layers panels' previews, served as "image://layerpreview/KEY".
    LayerPreviewImages& layerPreviews() const { return *layerPreviews_; }

    // Owned by the engine, which also gets the editor's icon provider ("image://editoricon/NAME") and the
    // layer previews' ("image://layerpreview/KEY").
    static EditorEnvironment* install(QQmlEngine& engine, EditorEnvironmentServices services);
    // The one installed on this engine, or nothing.
    static EditorEnvironment* of(const QQmlEngine* engine);

    // Keeps an object for as long as the application's services live: what an editor hands to alerts
    // and timers that may fire after its page is gone.
    void keepAlive(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }

  signals:
    // The device class changed (the window was resized across a class boundary).
    void deviceChanged();

  private:
    EditorEnvironmentServices services_;
    std::vector<std::shared_ptr<void>> kept_;
    std::shared_ptr<LayerPreviewImages> layerPreviews_ = std::make_shared<LayerPreviewImages>();
};

} // namespace plakio::ui
