/*
 * Draws the editor's screen view into a Qt Quick item and turns Qt's input events into the
 * editor's touch and desktop input. Every position is first mapped from item units to screen-view
 * points through unitsPerPoint, which compares the item's width with the screen view's width.
 * Touches go straight to the editor's touch dispatcher, while mouse, wheel and native touchpad
 * gestures go to the bridge's DesktopInput. Each handled event ends with the bridge's
 * afterCoreWork, whose repaintRequested signal setEditor wires to update(), so the item repaints
 * after the editor has changed.
 */
#include "editor/canvas_item.h"

#include "editor/editor_bridge.h"
#include "platform/view/desktop_input.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_renderer.h"
#include "platform/view/touch_dispatcher.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>

#include <vector>

namespace plakio::ui {

namespace {

Point toPoint(QPointF p) {
    return {p.x(), p.y()};
}

// A mouse event that Qt made up from a finger: the finger itself already came as a touch.
bool fromTouch(const QMouseEvent* event) {
    // The event may carry no device; only a touchscreen source counts, and the mouse handlers drop
    // such events because touchEvent has already delivered that finger.
    const QPointingDevice* device = event->pointingDevice();
    return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

// Fills the editor's modifier struct in the order control, shift, alt, meta, as its initialiser
// lists them.
KeyboardModifiers modifiersOf(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ControlModifier), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier),
            m.testFlag(Qt::MetaModifier)};
}

} // namespace

CanvasItem::CanvasItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    // Only the left button is accepted, so Qt sends this item no presses from other buttons.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setOpaquePainting(true);
    setAntialiasing(true);
}

void CanvasItem::setEditor(EditorBridge* editor) {
    // Setting the same bridge again does nothing; otherwise every connection from the old bridge
    // to this item is dropped first, so a replaced bridge can no longer trigger repaints here.
    if (editor_ == editor) return;
    if (editor_) disconnect(editor_, nullptr, this, nullptr);
    editor_ = editor;
    if (editor_) connect(editor_, &EditorBridge::repaintRequested, this, [this] { update(); });
    emit editorChanged();
    update();
}

double CanvasItem::unitsPerPoint() const {
    // Falls back to 1 when there is no editor or either width is zero, negative or NaN, which the
    // negated comparisons also catch. Example: an item 800 wide showing a screen view 400 points
    // wide gives 2.
    if (!editor_ || !(editor_->screenWidth() > 0) || !(width() > 0)) return 1;
    return width() / editor_->screenWidth();
}

QPointF CanvasItem::toScreenView(QPointF itemPosition) const {
    // Divides by that ratio: with the ratio at 2, the item position (100, 50) becomes (50, 25) in
    // the screen view.
    const double s = unitsPerPoint();
    return itemPosition / s;
}

void CanvasItem::paint(QPainter* painter) {
    const editor::ProjectEditor* controller = editor_ ? editor_->controller() : nullptr;
    const View* root = controller ? controller->screenView() : nullptr;
    // With no screen view, the item is only filled dark grey, the surround colour the bridge
    // reports before loading.
    if (!root) {
        painter->fillRect(QRectF(0, 0, width(), height()), qt::toQColor(Color::darkGrey()));
        return;
    }
    painter->save();
    const double s = unitsPerPoint();
    // Scaling by the same ratio that toScreenView divides by keeps drawing and input in agreement.
    painter->scale(s, s);
    {
        // The views that are moving are drawn where they are shown now, not at their end values.
        const auto borrowed = editor_->presentation().borrow();
        // The white backdrop keeps the canvas's frame from before the first zoom; on screen the canvas
        // paints its own colour, and the surround must show right up to its edges.
        View* backdrop = controller->canvasBackdrop();
        // The backdrop's own hidden flag is saved and put back after rendering, so hiding it
        // touches only this paint pass and leaves the editor's state as it was.
        const bool backdropHidden = backdrop && backdrop->isHidden();
        if (backdrop) backdrop->setHidden(true);
        editor_->renderer().paint(*painter, *root);
        if (backdrop) backdrop->setHidden(backdropHidden);
    }
    painter->restore();
}

// --- Touch ----------------------------------------------------------------------------------------------

void CanvasItem::touchEvent(QTouchEvent* event) {
    TouchDispatcher* dispatcher = editor_ ? editor_->dispatcher() : nullptr;
    // Ignored so Qt can pass the touches to another item.
    if (!dispatcher) {
        event->ignore();
        return;
    }
    // All points of one Qt event share a single timestamp from the editor's queue clock.
    const double time = editor_->now();
    if (event->type() == QEvent::TouchCancel) {
        // A cancel lifts every finger the dispatcher holds, not only the points in this event.
        dispatcher->cancelAllTouches(time);
    } else {
        std::vector<TouchEvent> frame;
        for (const QEventPoint& point : event->points()) {
            TouchPhase phase;
            switch (point.state()) {
            case QEventPoint::Pressed:
                phase = TouchPhase::Began;
                break;
            case QEventPoint::Updated:
                phase = TouchPhase::Moved;
                break;
            case QEventPoint::Released:
                phase = TouchPhase::Ended;
                break;
            default:
                // Stationary and other states are skipped, so a frame holds only points that
                // began, moved or ended.
                continue;
            }
            frame.push_back({point.id(), phase, toPoint(toScreenView(point.position())), time, nullptr});
        }
        // Touch input always turns free drag off; only the mouse turns it on, from Alt.
        editor_->setFreeDrag(false);
        // An event made only of stationary points sends nothing, yet it is still accepted and
        // published.
        if (!frame.empty()) dispatcher->handleTouches(frame);
    }
    event->accept();
    editor_->afterCoreWork();
}

void CanvasItem::touchUngrabEvent() {
    // Losing the touch grab to something else cancels every finger; without a dispatcher nothing
    // happens.
    if (TouchDispatcher* dispatcher = editor_ ? editor_->dispatcher() : nullptr) {
        dispatcher->cancelAllTouches(editor_->now());
        editor_->afterCoreWork();
    }
}

// --- Mouse, wheel and touchpad ------------------------------------------------------------------------

void CanvasItem::mousePressEvent(QMouseEvent* event) {
    DesktopInput* input = editor_ && !fromTouch(event) ? editor_->desktopInput() : nullptr;
    if (!input || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Alt at press or move time decides free drag; release leaves it as last set.
    editor_->setFreeDrag(event->modifiers().testFlag(Qt::AltModifier));
    input->mousePress({toPoint(toScreenView(event->position())), MouseButton::Left});
    event->accept();
    editor_->afterCoreWork();
}

void CanvasItem::mouseMoveEvent(QMouseEvent* event) {
    DesktopInput* input = editor_ && !fromTouch(event) ? editor_->desktopInput() : nullptr;
    if (!input) {
        event->ignore();
        return;
    }
    editor_->setFreeDrag(event->modifiers().testFlag(Qt::AltModifier));
    input->mouseMove({toPoint(toScreenView(event->position())), MouseButton::Left});
    event->accept();
    editor_->afterCoreWork();
}

void CanvasItem::mouseReleaseEvent(QMouseEvent* event) {
    DesktopInput* input = editor_ && !fromTouch(event) ? editor_->desktopInput() : nullptr;
    if (!input || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    input->mouseRelease({toPoint(toScreenView(event->position())), MouseButton::Left});
    event->accept();
    editor_->afterCoreWork();
}

void CanvasItem::mouseUngrabEvent() {
    DesktopInput* input = editor_ ? editor_->desktopInput() : nullptr;
    if (input && input->isMouseDown()) {
        // The press went elsewhere (a popup took the mouse): end the finger where it is.
        if (TouchDispatcher* dispatcher = editor_->dispatcher())
            dispatcher->handleTouch({DesktopInput::kMouseTouchId, TouchPhase::Cancelled, {}, editor_->now(), nullptr});
        // Published whether or not a dispatcher was found to cancel on.
        editor_->afterCoreWork();
    }
}

void CanvasItem::wheelEvent(QWheelEvent* event) {
    DesktopInput* input = editor_ ? editor_->desktopInput() : nullptr;
    if (!input) {
        event->ignore();
        return;
    }
    // angleDelta is in Qt's eighths of a degree and goes through unscaled; the desktop input
    // decides whether the wheel is taken, and an untaken event stays ignored so a parent can
    // handle it.
    const QPoint delta = event->angleDelta();
    const bool taken = input->wheel({toPoint(toScreenView(event->position())),
                                     {static_cast<double>(delta.x()), static_cast<double>(delta.y())},
                                     modifiersOf(event->modifiers())});
    event->setAccepted(taken);
    if (taken) editor_->afterCoreWork();
}

bool CanvasItem::event(QEvent* event) {
    // Only native gestures are handled here; all other events keep the base item's handling.
    if (event->type() != QEvent::NativeGesture) return QQuickPaintedItem::event(event);
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    DesktopInput* input = editor_ ? editor_->desktopInput() : nullptr;
    if (!input) return QQuickPaintedItem::event(event);
    NativeGestureType type;
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        type = NativeGestureType::Begin;
        break;
    case Qt::ZoomNativeGesture:
        type = NativeGestureType::Zoom;
        break;
    case Qt::RotateNativeGesture:
        type = NativeGestureType::Rotate;
        break;
    case Qt::EndNativeGesture:
        type = NativeGestureType::End;
        break;
    default:
        // Any other native gesture type falls through to the base class unhandled.
        return QQuickPaintedItem::event(event);
    }
    // The gesture's value goes through unchanged; its meaning depends on the gesture type.
    const bool taken = input->nativeGesture({type, toPoint(toScreenView(gesture->position())), gesture->value()});
    gesture->setAccepted(taken);
    if (taken) editor_->afterCoreWork();
    // The return value tells Qt whether the event was handled.
    return taken;
}

} // namespace plakio::ui
