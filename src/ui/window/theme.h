#pragma once
// The look shared by every screen, as QML reads it: the app's colours (app/theme_colors.h) as QColor.
// QML spells no colour of its own.
#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plakio::ui {

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor titleBar READ titleBar CONSTANT)
    Q_PROPERTY(QColor titleText READ titleText CONSTANT)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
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
    Q_PROPERTY(QColor tabPressed READ tabPressed CONSTANT)
    Q_PROPERTY(QColor hairline READ hairline CONSTANT)
    Q_PROPERTY(QColor buttonShadow READ buttonShadow CONSTANT)
    Q_PROPERTY(QColor markerRing READ markerRing CONSTANT)
    Q_PROPERTY(QColor cardShadowTint READ cardShadowTint CONSTANT)
    Q_PROPERTY(QColor accentWash READ accentWash CONSTANT)
    Q_PROPERTY(QColor glassFill READ glassFill CONSTANT)
    Q_PROPERTY(QColor glassEdge READ glassEdge CONSTANT)
    Q_PROPERTY(QColor glassText READ glassText CONSTANT)
    Q_PROPERTY(QColor focusRing READ focusRing CONSTANT)
    Q_PROPERTY(QColor focusHalo READ focusHalo CONSTANT)
    Q_PROPERTY(double focusRingWidth READ focusRingWidth CONSTANT)
    Q_PROPERTY(QColor white READ white CONSTANT)
    Q_PROPERTY(QColor black READ black CONSTANT)
    Q_PROPERTY(QVariantList hueBand READ hueBand CONSTANT)

public:
    explicit Theme(QObject* parent = nullptr) : QObject(parent) {}

    QColor titleBar() const;
    QColor titleText() const;
    QColor onAccent() const;
    QColor background() const;
    QColor accent() const;
    QColor ink() const;
    QColor mutedInk() const;
    QColor card() const;
    QColor scrim() const;
    QColor destructive() const;
    QColor success() const;
    QColor overlayBackground() const;
    QColor overlayForeground() const;
    QColor tabPressed() const;
    QColor hairline() const;
    QColor buttonShadow() const;
    QColor markerRing() const;
    QColor cardShadowTint() const;
    QColor accentWash() const;
    QColor glassFill() const;
    QColor glassEdge() const;
    QColor glassText() const;
    QColor focusRing() const;
    QColor focusHalo() const;
    double focusRingWidth() const;
    // Pure white and black, for what is defined by them (the colour map's ends), not for the look.
    QColor white() const;
    QColor black() const;
    QVariantList hueBand() const;

    // The badge colour of an alert style ("info", "warning", ...), for the alert's icon.
    Q_INVOKABLE QColor alertStyleColor(const QString& style) const;
};

} // namespace plakio::ui
