#pragma once
// The device class the screens are shown as, as QML sees it. On a desktop the window's size decides the
// class (the largest device that fits it) and the profile follows the window as it is resized; with
// `--device` the class is fixed, and the screens keep that device's size, scaled to fit the window.
//
// `info()` is the one copy the application's logic reads the device through (by reference), so every
// part sees the class in force at the moment it asks.
#include "platform/device.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plakio::ui {

class DeviceProfile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the device profile")
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString deviceClass READ deviceClass NOTIFY changed)
    // The class's own screen in points (portrait).
    Q_PROPERTY(int width READ width NOTIFY changed)
    Q_PROPERTY(int height READ height NOTIFY changed)
    Q_PROPERTY(double scale READ scale CONSTANT)
    Q_PROPERTY(bool tablet READ tablet NOTIFY changed)
    Q_PROPERTY(double safeAreaBottom READ safeAreaBottom NOTIFY changed)
    Q_PROPERTY(int titleBarHeight READ titleBarHeight NOTIFY changed)
    Q_PROPERTY(int titlePixelSize READ titlePixelSize NOTIFY changed)
    // The class was named on the command line: it does not follow the window.
    Q_PROPERTY(bool forced READ forced CONSTANT)
    Q_PROPERTY(int minimumWindowWidth READ minimumWindowWidth CONSTANT)
    Q_PROPERTY(int minimumWindowHeight READ minimumWindowHeight CONSTANT)

  public:
    DeviceProfile(QString name, DeviceInfo info, bool forced, QObject* parent = nullptr)
        : QObject(parent), name_(std::move(name)), info_(info), forced_(forced) {}

    const DeviceInfo& info() const { return info_; }
    QString name() const { return name_; }
    QString deviceClass() const;
    int width() const { return static_cast<int>(info_.screenSize.width); }
    int height() const { return static_cast<int>(info_.screenSize.height); }
    double scale() const { return info_.scale; }
    bool tablet() const { return info_.idiom == Idiom::Pad; }
    double safeAreaBottom() const { return info_.safeAreaBottom; }
    // Bars grow on the large tablet, as its bar images do.
    int titleBarHeight() const;
    int titlePixelSize() const;
    bool forced() const { return forced_; }
    int minimumWindowWidth() const;
    int minimumWindowHeight() const;

    // The window now measures `size` points: the class becomes the one that fits it (unless forced).
    // `changed` is emitted when the class changed, after `info()` already reads the new one.
    void followWindow(QSizeF size);

  signals:
    void changed();

  private:
    QString name_;
    DeviceInfo info_;
    bool forced_ = true;
};

} // namespace plakio::ui
