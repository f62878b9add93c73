/*
 * Builds the export services each export flow needs from the application's services. It owns one
 * codec and one renderer that every flow it hands out shares. `install` creates it as a child of
 * the QML engine under a fixed object name, and `of` finds it again from any engine by that name,
 * so QML-side bridges reach it without a pointer being passed to them. Share services exist only
 * when album, mail and printing are all given.
 */
#include "export/export_environment.h"

#include "export/qml_save_dialog.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"

#include <QQmlEngine>

namespace plakio::ui {

namespace {
constexpr const char* kObjectName = "plakioExportEnvironment";
}

ExportEnvironment::ExportEnvironment(ExportEnvironmentServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), codec_(std::make_shared<qt::QtImageCodec>()),
      renderer_(std::make_shared<qt::QtRenderer>()) {
    // All three are required: if any one is null, `share_` stays empty and `exportServices` hands
    // every flow a null share pointer.
    if (services_.album && services_.mail && services_.print)
        share_.emplace(exporting::ShareServices{services_.queue, services_.alerts, services_.overlay, services_.urls,
                                                *services_.album, *services_.mail, *services_.print});
}

exporting::ExportServices ExportEnvironment::exportServices(exporting::ShareOrigin origin) const {
    exporting::ExportServices services{
        services_.queue,  services_.background,        services_.alerts, services_.overlay,
        services_.urls,   services_.saveDialog,        codec_,           renderer_,
        services_.device, services_.documentsDirectory};
    // The pointer refers into this object's own optional, so it stays valid only as long as this
    // environment does.
    services.share = share_ ? &*share_ : nullptr;
    services.origin = origin;
    return services;
}

ExportEnvironment* ExportEnvironment::install(QQmlEngine& engine, ExportEnvironmentServices services) {
    auto* environment = new ExportEnvironment(std::move(services), &engine);
    environment->setObjectName(QString::fromLatin1(kObjectName));
    return environment;
}

ExportEnvironment* ExportEnvironment::of(const QQmlEngine* engine) {
    if (!engine) return nullptr;
    return engine->findChild<ExportEnvironment*>(QString::fromLatin1(kObjectName),
                                                 Qt::FindDirectChildrenOnly);
}

} // namespace plakio::ui
