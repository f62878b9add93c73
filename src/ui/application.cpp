#include "application.h"

#include "app/app_delegate.h"
#include "app/settings_keys.h"
#include "app/tweet_kit_credentials.h"
#include "app/window_class.h"
#include "catalogue/content_environment.h"
#include "demo_session.h"
#include "desktop_window.h"
#include "editor/editor_environment.h"
#include "export/export_environment.h"
#include "export/qml_print_dialog.h"
#include "export/qml_save_dialog.h"
#include "formats/formats_bridge.h"
#include "gallery/gallery_model.h"
#include "platform/folder_album.h"
#include "platform/qt/qt_queue.h"
#include "platform/qt/qt_services.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "qml_alert_service.h"
#include "qml_image_picker.h"
#include "qml_progress_overlay.h"
#include "quick_action_server.h"
#include "quick_find.h"
#include "storage/project_store.h"
#include "storage/save_transaction.h"
#include "tips/swipe_hint_bridge.h"
#include "window/device_profile.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace plakio::ui {

namespace fs = std::filesystem;

Application::Application(LaunchOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), locations_(locationsForOptions(options_)) {
    settings_ = std::make_unique<FileSettingsStore>(locations_.settingsFile);
    store_ = std::make_unique<storage::ProjectStore>(locations_.documents);
    backgroundQueue_ = std::make_unique<qt::QtBackgroundQueue>();
    mainQueue_ = std::make_unique<qt::QtMainQueue>();
    mail_ = std::make_unique<qt::QtMailComposer>();
    urls_ = std::make_unique<qt::QtUrlOpener>();
    trash_ = std::make_unique<qt::QtTrash>();
    review_ = std::make_unique<qt::NoReviewRequester>();
    tweetKit_ = std::make_unique<DesktopTweetComposerKit>();
    shellWindow_ = std::make_unique<Window>();
    // A named device fixes the class; otherwise the window's size decides it, and it is known before
    // anything asks for the class (the premade templates are installed by it).
    const bool forced = options_.common.device.has_value();
    QString deviceName = deviceNameForOptions(options_);
    DeviceInfo device = deviceForOptions(options_);
    if (!forced) {
        // Sharp on a HiDPI screen: pixels per point as the screen has them, unless told otherwise.
        if (!options_.common.scale)
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                device.scale = std::clamp(screen->devicePixelRatio(), 1.0, 4.0);
        startingGeometry_ = DesktopWindow::startingGeometry(*settings_);
        const Size size = DesktopWindow::startingSize(startingGeometry_);
        deviceName = QString::fromStdString(namedDeviceForWindow(size).name);
        device = deviceForWindow(size, device);
    }
    device_ = new DeviceProfile(deviceName, device, forced, this);
    desktop_ = new DesktopWindow(*settings_, *device_, this);
    alerts_ = new QmlAlertService(this);
    overlay_ = new QmlProgressOverlay(this);
    // Photos are looked for in the user's Pictures folder, or where the last one came from.
    picker_ = new QmlImagePicker(
        std::make_unique<RememberedFolder>(*settings_, keys::PhotoFolder, picturesDirectory()), this);
    // Exports are offered to the user's Pictures folder, or to where the last one went.
    saveDialog_ =
        new QmlSaveDialog(std::make_unique<exporting::ExportFolder>(*settings_, picturesDirectory()), this);
    printDialog_ = new QmlPrintDialog(this);
    printDialog_->setPdfFallback(options_.printToPdf);
    album_ = std::make_unique<FolderAlbum>(albumDirectory(), *mainQueue_);
    resources_ = ResourceBundle::forRunningProgram();
    const fs::path resourceRoot = resources_ ? resources_->root() : fs::path();
    alerts_->setSoundFinder([this](const std::string& name) {
        if (resources_)
            if (auto file = resources_->pathForResource(name)) return QUrl::fromLocalFile(QString::fromStdString(file->string()));
        return QUrl();
    });
    QUrl newProjectImage;
    if (resources_)
        if (auto blueprint = resources_->pathForResource(gallery::kNewProjectImage))
            newProjectImage = QUrl::fromLocalFile(QString::fromStdString(blueprint->string()));
    gallery_ = new GalleryModel(gallery::GalleryServices{*mainQueue_, *backgroundQueue_, *settings_, *alerts_,
                                                         *overlay_, *trash_, device_->info(), locations_.documents,
                                                         resourceRoot},
                                newProjectImage, this);

    delegate_ = std::make_unique<AppDelegate>(AppDelegateServices{
        *settings_,
        *mainQueue_,
        *alerts_,
        *mail_,
        *review_,
        *urls_,
        device_->info(),
        *shellWindow_,
        *tweetKit_,
        // Every layout starts with the same QML navigation stack; the node stands for it.
        [](ScreenLayout) { return std::make_shared<Screen>("navigation"); },
        loadTweetKitCredentials(processEnvironment(), locations_.settingsFile.parent_path()),
    });
    // Whatever shows sizes of the class follows it when the window crosses into another class.
    connect(device_, &DeviceProfile::changed, gallery_, &GalleryModel::deviceChanged);
    swipeHint_ = new SwipeHintBridge(*mainQueue_, *settings_, device_->info(), this);
    formats_ = new FormatsBridge(
        FormatsBridgeServices{*mainQueue_, *alerts_, *overlay_, locations_.documents, resources_}, this);
    // New projects of other formats are listed beside the original.
    connect(formats_, &FormatsBridge::created, gallery_, &GalleryModel::reload);
    quickActionServer_ = new QuickActionServer(quickActionServerName(locations_),
                                               [this](const QString& type) { return performQuickAction(type); }, this);
    // A later start with nothing to do shows this window; one with a picture opens it here.
    quickActionServer_->setRaise([this] { raiseWindow(); });
    quickActionServer_->setOpen([this](const QString& file) { return openPicture(file); });
    // A quick action brings the window to the front ("make key and visible").
    connect(gallery_, &GalleryModel::windowRaiseRequested, this, &Application::raiseWindow);
}

void Application::raiseWindow() {
    if (QQuickWindow* w = window()) {
        if (w->visibility() == QWindow::Minimized) w->showNormal();
        w->raise();
        w->requestActivate();
    }
}

bool Application::openPicture(const QString& file) {
    return gallery_ && gallery_->openPicture(file);
}

SettingsStore& Application::settings() const {
    return *settings_;
}

bool Application::performQuickAction(const QString& type) {
    return gallery_ && gallery_->performQuickAction(type);
}

Application::~Application() {
    // The window's place and size, for the next start (flushed with the settings below).
    desktop_->keepGeometry();
    // Background jobs hand their results to the main queues of the screens (an export, a preview): every
    // one queued or running finishes while those queues still exist. What they post is never run (the
    // loop has stopped) and goes with the queues.
    backgroundQueue_->waitForDone();
    // No later start hands anything over any more.
    delete quickActionServer_;
    quickActionServer_ = nullptr;
    // The screens go first: they still hold the bridges; then the gallery, whose logic refers to the stores.
    engine_.reset();
    delete swipeHint_;
    swipeHint_ = nullptr;
    // An open sheet refers to the queues and services below.
    delete formats_;
    formats_ = nullptr;
    // In case tearing the screens down queued anything: nothing may outlive the main queue.
    backgroundQueue_->waitForDone();
    delete gallery_;
    gallery_ = nullptr;
    delegate_.reset();
    // Whatever the sequences changed without flushing is kept, as the platform's store does on exit.
    settings_->synchronize();
}

fs::path Application::albumDirectory() const {
    // A data directory of its own keeps the album there too (tests, the demo); otherwise the user's
    // Pictures folder as the desktop names it (XDG user-dirs), with "Plakio" in it.
    if (options_.common.dataDir || qEnvironmentVariableIsSet("PLAKIO_DATA_DIR")) return locations_.pictures;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty()) return locations_.pictures;
    return fs::path(pictures.toStdString()) / "Plakio";
}

fs::path Application::picturesDirectory() const {
    // A data directory of its own has its own Pictures folder (tests, the demo); otherwise the user's, as
    // the desktop names it (XDG user-dirs).
    if (options_.common.dataDir || qEnvironmentVariableIsSet("PLAKIO_DATA_DIR")) return locations_.pictures;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty()) return locations_.pictures.parent_path();
    return fs::path(pictures.toStdString());
}

bool Application::start() {
    // Our own look everywhere, never the desktop's: the screens are drawn for touch.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(11);
    QGuiApplication::setFont(font);

    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/"));
    // Editor pages made by this engine find the application's services here.
    EditorEnvironment* editors = EditorEnvironment::install(
        *engine_, {*mainQueue_, *settings_, *alerts_, *overlay_, device_->info(), locations_.documents, trash_.get()});
    connect(device_, &DeviceProfile::changed, editors, &EditorEnvironment::deviceChanged);
    // The editor's catalogue strip finds the artwork, the preview decoding and the photo picker here.
    ContentEnvironment::install(*engine_, {*backgroundQueue_, *picker_, resources_});
    ExportEnvironment::install(*engine_, {*mainQueue_, *backgroundQueue_, *alerts_, *overlay_, *urls_,
                                          *saveDialog_, device_->info(), locations_.documents, album_.get(),
                                          mail_.get(), printDialog_});
    // Qt draws its file dialog with QML of its own, which compiles only when every module it imports is
    // installed; opening one that cannot load crashes inside Qt, so the save dialog checks first.
    auto fileDialogLoads = [engine = engine_.get()] {
        QQmlComponent dialog(
            engine,
            QUrl(QStringLiteral("qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml")),
            QQmlComponent::PreferSynchronous);
        if (dialog.isError())
            std::fprintf(stderr, "plakio: file dialogs cannot be shown: %s\n",
                         qPrintable(dialog.errorString()));
        return dialog.isReady();
    };
    saveDialog_->setDialogCheck(fileDialogLoads);
    engine_->setInitialProperties({
        {QStringLiteral("device"), QVariant::fromValue(device_)},
        {QStringLiteral("gallery"), QVariant::fromValue(gallery_)},
        {QStringLiteral("alerts"), QVariant::fromValue(alerts_)},
        {QStringLiteral("overlay"), QVariant::fromValue(overlay_)},
        {QStringLiteral("picker"), QVariant::fromValue(picker_)},
        {QStringLiteral("saveDialog"), QVariant::fromValue(saveDialog_)},
        {QStringLiteral("desktop"), QVariant::fromValue(desktop_)},
        {QStringLiteral("printDialog"), QVariant::fromValue(printDialog_)},
        {QStringLiteral("swipeHint"), QVariant::fromValue(swipeHint_)},
        {QStringLiteral("formats"), QVariant::fromValue(formats_)},
    });
    formats_->installImages(*engine_);
    // The gallery loads (templates once, the orphan cleanup a few seconds later) and lists the projects.
    std::error_code ec;
    fs::create_directories(locations_.documents, ec);
    // A save cut short last time is put right before anything lists the projects.
    storage::SaveTransaction::repairInterruptedSaves(locations_.documents);
    gallery_->load();
    gallery_->reload();
    engine_->load(QUrl(QStringLiteral("qrc:/Plakio/qml/Main.qml")));
    if (!window()) {
        std::fprintf(stderr, "plakio: the main window could not be loaded\n");
        return false;
    }

    saveDialog_->followNameFieldIn(*window());
    desktop_->show(*window(), startingGeometry_);
    // Later starts with a quick action hand it to this window.
    quickActionServer_->listen();
    delegate_->didFinishLaunchingWithOptions({});
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &Application::onApplicationStateChanged);
    if (QQuickWindow* w = window()) {
        connect(w, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
            if (hasBeenActive_ && (visibility == QWindow::Minimized || visibility == QWindow::Hidden))
                wasAway_ = true;
        });
    }
    return true;
}

QQuickWindow* Application::window() const {
    if (!engine_ || engine_->rootObjects().isEmpty()) return nullptr;
    return qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
}

void Application::onApplicationStateChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) {
        // Becoming active for the first time is the launch, not a return.
        if (hasBeenActive_ && (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended))
            wasAway_ = true;
        return;
    }
    hasBeenActive_ = true;
    if (!wasAway_) return;
    wasAway_ = false;
    delegate_->applicationWillEnterForeground();
    gallery_->reload();
}

QImage Application::grab() const {
    QQuickWindow* w = window();
    return w ? w->grabWindow() : QImage();
}

void Application::saveScreenshotWhenSettled(const fs::path& file, std::function<void(int)> done) {
    // Polled: the gallery says when its opening animation has come to rest.
    auto* poll = new QTimer(this);
    poll->setInterval(50);
    auto waited = std::make_shared<int>(0);
    connect(poll, &QTimer::timeout, this, [this, poll, waited, file, done = std::move(done)] {
        constexpr int kPatienceTicks = 600;
        QQuickWindow* w = window();
        const QQuickItem* page = w ? findScreenItem(w->contentItem(), QStringLiteral("galleryPage")) : nullptr;
        const bool settled = page && page->property("settled").toBool();
        if (!settled && ++*waited < kPatienceTicks) return;
        poll->stop();
        if (!settled) std::fprintf(stderr, "plakio: the gallery did not come to rest; the picture may show it moving\n");
        poll->deleteLater();
        const QString path = QString::fromStdString(file.string());
        if (!grab().save(path, "PNG")) {
            std::fprintf(stderr, "plakio: could not save %s\n", qPrintable(path));
            done(1);
            return;
        }
        std::printf("%s\n", qPrintable(path));
        std::fflush(stdout);
        done(0);
    });
    poll->start();
}

void Application::runDemo(const fs::path& directory, std::function<void(int)> done) {
    auto* session = new DemoSession(*this, directory, std::move(done), this);
    session->start();
}

} // namespace plakio::ui
