/*
 * Wraps a device description and its name as read-only QML properties, each read straight from the
 * stored info. Every property is CONSTANT and nothing here changes the info after construction, so
 * QML binds once and never gets a change notification from this object.
 */
#pragma once
// The device the window imitates, as QML sees it: the window takes its size in points from here.
#include "platform/device.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plakio::ui {

class DeviceProfile : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the device profile")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString deviceClass READ deviceClass CONSTANT)
    Q_PROPERTY(int width READ width CONSTANT)
    Q_PROPERTY(int height READ height CONSTANT)
    Q_PROPERTY(double scale READ scale CONSTANT)
    Q_PROPERTY(bool tablet READ tablet CONSTANT)
    Q_PROPERTY(double safeAreaBottom READ safeAreaBottom CONSTANT)
    Q_PROPERTY(int titleBarHeight READ titleBarHeight CONSTANT)
    Q_PROPERTY(int titlePixelSize READ titlePixelSize CONSTANT)

public:
    DeviceProfile(QString name, DeviceInfo info, QObject* parent = nullptr)
        : QObject(parent), name_(std::move(name)), info_(info) {}

    const DeviceInfo& info() const { return info_; }
    QString name() const { return name_; }
    // The class name comes as data plus size and is converted as UTF-8 with its explicit length,
    // so no terminator is needed.
    QString deviceClass() const {
        const auto n = deviceClassName(info_.deviceClass());
        return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
    }
    // The cast truncates points to whole numbers: a width of 375.6 becomes 375.
    int width() const { return static_cast<int>(info_.screenSize.width); }
    int height() const { return static_cast<int>(info_.screenSize.height); }
    double scale() const { return info_.scale; }
    // Only the Pad idiom counts as a tablet.
    bool tablet() const { return info_.idiom == Idiom::Pad; }
    double safeAreaBottom() const { return info_.safeAreaBottom; }
    // Bars grow on the large tablet, as its bar images do.
    int titleBarHeight() const;
    int titlePixelSize() const;

private:
    QString name_;
    DeviceInfo info_;
};

} // namespace plakio::ui
