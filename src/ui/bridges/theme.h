#pragma once
// The look shared by every screen: the title bar blue, the light grey ground, and the colours of the
// alert styles. QML reads these instead of spelling colours itself.
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plakio::ui {

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor titleBar READ titleBar CONSTANT)
    Q_PROPERTY(QColor titleText READ titleText CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor mutedInk READ mutedInk CONSTANT)
    Q_PROPERTY(QColor card READ card CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    Q_PROPERTY(QColor destructive READ destructive CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor overlayBackground READ overlayBackground CONSTANT)
    Q_PROPERTY(QColor overlayForeground READ overlayForeground CONSTANT)

public:
    explicit Theme(QObject* parent = nullptr) : QObject(parent) {}

    QColor titleBar() const { return QColor(0x5c, 0xa4, 0xd7); }
    QColor titleText() const { return Qt::white; }
    QColor background() const { return QColor(0xec, 0xf0, 0xf1); }
    QColor accent() const { return QColor(0x5c, 0xa4, 0xd7); }
    QColor ink() const { return QColor(0x2c, 0x3e, 0x50); }
    QColor mutedInk() const { return QColor(0x7f, 0x8c, 0x8d); }
    QColor card() const { return Qt::white; }
    QColor scrim() const { return QColor(0x1b, 0x26, 0x31, 0x99); }
    QColor destructive() const { return QColor(0xe7, 0x4c, 0x3c); }
    QColor success() const { return QColor(0x27, 0xae, 0x60); }
    // The gallery's progress overlay: light ground, title-bar blue foreground.
    QColor overlayBackground() const { return QColor(0xec, 0xf0, 0xf1); }
    QColor overlayForeground() const { return QColor(0x5c, 0xa4, 0xd7); }

    // The badge colour of an alert style ("info", "warning", ...), for the alert's icon.
    Q_INVOKABLE QColor alertStyleColor(const QString& style) const;
};

} // namespace plakio::ui
