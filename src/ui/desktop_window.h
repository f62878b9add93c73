#pragma once
// The application's window on a desktop: where it opens (the size, place and maximised state it had when
// the application last closed, else a size that fits the screen), the device class its screens take as
// it is resized, full screen on F11, and its geometry kept with the settings.
//
// With `--device` the window opens at that device's size, centred on the primary screen, and what the
// user does with it is not kept: an imitated device is a one-off, not the user's desktop window.
#include "app/window_placement.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QQuickWindow;

namespace plakio {
class SettingsStore;
}

namespace plakio::ui {

class DeviceProfile;

class DesktopWindow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the desktop window")
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)

  public:
    DesktopWindow(SettingsStore& settings, DeviceProfile& device, QObject* parent = nullptr);

    // The available areas of this desktop's screens, the primary one first, in desktop points.
    static std::vector<Rect> availableAreas();
    // Where the window opens when the class follows the window: as kept, else fitting the primary screen.
    static WindowGeometry startingGeometry(const SettingsStore& settings);
    // The size the window will have once shown with `geometry`: the screen's available area when it
    // opens maximised.
    static Size startingSize(const WindowGeometry& geometry);

    // Places the window and shows it: at `geometry` (maximised if it says so), or for a forced device at
    // the device's size in the middle of the primary screen. From then on the device class follows the
    // window's size.
    void show(QQuickWindow& window, const WindowGeometry& geometry);

    bool fullScreen() const;
    // F11: full screen, or back to the maximised or normal window it was before.
    Q_INVOKABLE void toggleFullScreen();
    // Keeps the window's normal frame and maximised state in the settings (they are flushed with the
    // settings). The application does it as it ends; nothing for a forced device.
    void keepGeometry();
    // The frame the window has when neither maximised nor full screen, as last seen.
    Rect normalFrame() const { return normalFrame_; }

  signals:
    void fullScreenChanged();

  private:
    void geometryChanged();
    void stateChanged();

    SettingsStore& settings_;
    DeviceProfile& device_;
    QPointer<QQuickWindow> window_;
    Rect normalFrame_;
    // The normal frame seen before the last one: a window manager may report the maximised size before it
    // reports the maximised state.
    Rect previousNormalFrame_;
    bool maximized_ = false;
};

} // namespace plakio::ui
