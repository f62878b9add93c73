#pragma once
// The editor's screen view tree on screen: the surround colour, the canvas with its checkerboard, the
// layers and labels and the resize frame, drawn by the same renderer as the exports. Touches go to the
// editor's touch dispatcher; mouse, wheel and touchpad gestures are played onto it as fingers.
#include "editor/editor_bridge.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace plakio::ui {

class CanvasItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plakio::ui::EditorBridge* editor READ editor WRITE setEditor NOTIFY editorChanged)

  public:
    explicit CanvasItem(QQuickItem* parent = nullptr);

    EditorBridge* editor() const { return editor_; }
    void setEditor(EditorBridge* editor);

    void paint(QPainter* painter) override;

    // Points of the editor's screen view per item unit (the item may be drawn larger or smaller).
    double unitsPerPoint() const;
    // An item position in the screen view's points.
    QPointF toScreenView(QPointF itemPosition) const;

  signals:
    void editorChanged();

  protected:
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QPointer<EditorBridge> editor_;
};

} // namespace plakio::ui
