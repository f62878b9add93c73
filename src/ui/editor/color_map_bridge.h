#pragma once
// The colour map of the background colour panel, for QML: which colour a point picks and where a colour's
// marker sits, as the editor decides (editor/color_map.h), in the picker's own coordinates.
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace plakio::ui {

class ColorMapBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ColorMap)
    Q_PROPERTY(double width MEMBER width_ NOTIFY changed)
    Q_PROPERTY(double height MEMBER height_ NOTIFY changed)
    // The colour shown, and where its marker sits.
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY changed)
    Q_PROPERTY(QPointF marker READ marker NOTIFY changed)
    Q_PROPERTY(double greyStripWidth READ greyStripWidth CONSTANT)
    Q_PROPERTY(double gap READ gap CONSTANT)

  public:
    explicit ColorMapBridge(QObject* parent = nullptr) : QObject(parent) {}

    static double greyStripWidth();
    static double gap();
    Q_INVOKABLE QColor colorAt(double x, double y) const;
    QPointF marker() const;

  signals:
    void changed();

  private:
    double width_ = 0;
    double height_ = 0;
    QColor color_;
};

} // namespace plakio::ui
