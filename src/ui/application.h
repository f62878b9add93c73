#pragma once
// Start-up of the application: the core objects (settings, queues, project store, services, the
// application delegate), the QML engine with the main window, and the unattended demo run.
#include "app/window_placement.h"
#include "launch_options.h"
#include "platform/paths.h"
#include "platform/resources.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QQmlApplicationEngine;
class QQuickWindow;

namespace plakio {
class DesktopTweetComposerKit;
class SettingsStore;
class FolderAlbum;
class FileSettingsStore;
class AppDelegate;
class Window;
namespace qt {
class QtBackgroundQueue;
class QtMailComposer;
class QtMainQueue;
class QtTrash;
class QtUrlOpener;
class NoReviewRequester;
} // namespace qt
namespace storage {
class ProjectStore;
}
} // namespace plakio

namespace plakio::ui {

class DesktopWindow;
class DeviceProfile;
class FormatsBridge;
class GalleryModel;
class QmlAlertService;
class QmlImagePicker;
class QmlPrintDialog;
class QmlProgressOverlay;
class QmlSaveDialog;
class QuickActionServer;
class SwipeHintBridge;

class Application : public QObject {
    Q_OBJECT

  public:
    explicit Application(LaunchOptions options, QObject* parent = nullptr);
    ~Application() override;

    // Loads the main window and runs the launch sequence; false (with the reason on stderr) when the
    // screens could not be loaded.
    bool start();

    QQuickWindow* window() const;
    QQmlApplicationEngine& engine() const { return *engine_; }
    const DataLocations& locations() const { return locations_; }
    DeviceProfile& device() const { return *device_; }
    DesktopWindow& desktopWindow() const { return *desktop_; }
    GalleryModel& gallery() const { return *gallery_; }
    QmlAlertService& alerts() const { return *alerts_; }
    QmlProgressOverlay& overlay() const { return *overlay_; }
    QmlImagePicker& picker() const { return *picker_; }
    QmlSaveDialog& saveDialog() const { return *saveDialog_; }
    QmlPrintDialog& printDialog() const { return *printDialog_; }
    FolderAlbum& album() const { return *album_; }
    AppDelegate& delegate() const { return *delegate_; }
    SwipeHintBridge& swipeHint() const { return *swipeHint_; }
    FormatsBridge& formats() const { return *formats_; }
    SettingsStore& settings() const;
    // Where this application takes the quick actions of later starts (listening once `start` succeeded).
    QuickActionServer& quickActionServer() const { return *quickActionServer_; }
    // A quick action by its type: false, with nothing changed, for a type that is not one of the four.
    bool performQuickAction(const QString& type);
    // A picture opened with Plakio (an absolute path): a new project with it as its background; false,
    // with the photo import's message and nothing changed, when it is no picture Plakio can take.
    bool openPicture(const QString& file);
    // The window comes to the front, from under others or out of the task bar.
    void raiseWindow();
    // The artwork written by the build; nothing when it could not be found.
    const std::optional<ResourceBundle>& resources() const { return resources_; }

    // The window as it looks now, at its device pixel ratio.
    QImage grab() const;

    // Runs the scripted demo session (see DemoSession), saving its screenshots into `directory` and
    // printing each path, then calls `done` with the exit status.
    void runDemo(const std::filesystem::path& directory, std::function<void(int)> done);

    // Once the gallery has come to rest (or after a while, whatever shows then), saves the window into
    // `file` and calls `done` with the exit status (1 when the picture could not be written).
    void saveScreenshotWhenSettled(const std::filesystem::path& file, std::function<void(int)> done);

    // Follows QGuiApplication::applicationStateChanged: becoming active again after having been
    // inactive is a return to the foreground.
    void onApplicationStateChanged(Qt::ApplicationState state);

  private:
    std::filesystem::path albumDirectory() const;
    // Where exports are offered first: the user's Pictures folder, or the data directory's.
    std::filesystem::path picturesDirectory() const;

    // Declared in the order they may be destroyed backwards: the delegate and the queues go before the
    // stores their pending work refers to.
    LaunchOptions options_;
    DataLocations locations_;
    std::unique_ptr<FileSettingsStore> settings_;
    std::unique_ptr<storage::ProjectStore> store_;
    std::unique_ptr<qt::QtBackgroundQueue> backgroundQueue_;
    std::unique_ptr<qt::QtMainQueue> mainQueue_;
    std::unique_ptr<qt::QtMailComposer> mail_;
    std::unique_ptr<qt::QtUrlOpener> urls_;
    std::unique_ptr<qt::QtTrash> trash_;
    std::unique_ptr<FolderAlbum> album_;
    std::unique_ptr<qt::NoReviewRequester> review_;
    std::unique_ptr<DesktopTweetComposerKit> tweetKit_;
    std::unique_ptr<Window> shellWindow_;
    std::optional<ResourceBundle> resources_;
    DeviceProfile* device_ = nullptr;
    DesktopWindow* desktop_ = nullptr;
    WindowGeometry startingGeometry_;
    GalleryModel* gallery_ = nullptr;
    QmlAlertService* alerts_ = nullptr;
    QmlProgressOverlay* overlay_ = nullptr;
    QmlImagePicker* picker_ = nullptr;
    QmlSaveDialog* saveDialog_ = nullptr;
    QmlPrintDialog* printDialog_ = nullptr;
    SwipeHintBridge* swipeHint_ = nullptr;
    FormatsBridge* formats_ = nullptr;
    QuickActionServer* quickActionServer_ = nullptr;
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    bool hasBeenActive_ = false;
    // Hidden, suspended or minimised since the last time the app was active: only that is a return to the
    // foreground. A desktop window merely losing focus is not, or the prompts would come with every click
    // into another window.
    bool wasAway_ = false;
};

} // namespace plakio::ui
