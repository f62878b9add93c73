#pragma once
// What exports need from the application: the queues, the alerts and overlay, the URL opener that opens
// a PDF, the save dialog, one codec and renderer shared with background encodes, the screen class and
// the documents directory. The application installs one on its QML engine.
#include "export/export_flow.h"
#include "platform/device.h"
#include "platform/queue.h"
#include "platform/services.h"

#include <QObject>

#include <filesystem>
#include <memory>
#include <optional>

class QQmlEngine;

namespace plakio::ui {

class QmlSaveDialog;

struct ExportEnvironmentServices {
    MainQueue& queue;
    BackgroundQueue& background;
    AlertService& alerts;
    ProgressOverlay& overlay;
    UrlOpener& urls;
    QmlSaveDialog& saveDialog;
    // The application's device, which changes class with the window.
    const DeviceInfo& device;
    std::filesystem::path documentsDirectory;
    // The album, mail and printing; without them the chooser offers files only.
    PhotoAlbum* album = nullptr;
    MailComposer* mail = nullptr;
    PrintController* print = nullptr;
};

class ExportEnvironment : public QObject {
    Q_OBJECT

  public:
    ExportEnvironment(ExportEnvironmentServices services, QObject* parent = nullptr);

    // Services for one export flow, from the editor or the gallery.
    exporting::ExportServices exportServices(exporting::ShareOrigin origin = exporting::ShareOrigin::Editor) const;
    // The device class in force now.
    const DeviceInfo& device() const { return services_.device; }

    static ExportEnvironment* install(QQmlEngine& engine, ExportEnvironmentServices services);
    static ExportEnvironment* of(const QQmlEngine* engine);

  private:
    ExportEnvironmentServices services_;
    std::optional<exporting::ShareServices> share_;
    std::shared_ptr<const ImageCodec> codec_;
    std::shared_ptr<const Renderer> renderer_;
};

} // namespace plakio::ui
