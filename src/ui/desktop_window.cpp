/*
 * Places and follows the main window on the desktop. The starting geometry comes from stored
 * settings and the screens' available areas, primary first; show puts the window there, or at the
 * imitated device's size when the device profile is forced, and connects to its geometry and state
 * signals. Those handlers keep the last normal frame, the one before it and whether the window is
 * maximised, and tell the device profile each new size; keepGeometry writes frame and maximised
 * state back to settings. All tracking returns early until show has set the window.
 */
#include "desktop_window.h"

#include "window/device_profile.h"
#include "platform/settings.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

namespace plakio::ui {

namespace {

Rect toRect(const QRect& r) {
    return Rect::make(r.x(), r.y(), r.width(), r.height());
}

// Each coordinate is rounded to the nearest integer.
QRect toQRect(const Rect& r) {
    return QRect(qRound(r.origin.x), qRound(r.origin.y), qRound(r.size.width), qRound(r.size.height));
}

// States in which the window's geometry is not its normal frame.
constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

} // namespace

DesktopWindow::DesktopWindow(SettingsStore& settings, DeviceProfile& device, QObject* parent)
    : QObject(parent), settings_(settings), device_(device) {}

// The primary screen's area comes first, then the others in Qt's order.
std::vector<Rect> DesktopWindow::availableAreas() {
    std::vector<Rect> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.push_back(toRect(primary->availableGeometry()));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas.push_back(toRect(screen->availableGeometry()));
    return areas;
}

WindowGeometry DesktopWindow::startingGeometry(const SettingsStore& settings) {
    return startingWindowGeometry(settings, availableAreas());
}

// A maximised window starts at the available size of the screen under its frame's centre, else the
// primary screen's, else its stored size.
Size DesktopWindow::startingSize(const WindowGeometry& geometry) {
    if (!geometry.maximized) return geometry.frame.size;
    const Point c = geometry.frame.center();
    QScreen* screen = QGuiApplication::screenAt(QPoint(qRound(c.x), qRound(c.y)));
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? toRect(screen->availableGeometry()).size : geometry.frame.size;
}

void DesktopWindow::show(QQuickWindow& window, const WindowGeometry& geometry) {
    window_ = &window;
    if (device_.forced()) {
        // The imitated device's own size, in the middle of the primary screen (its top left corner on the
        // screen when the device is larger).
        const QSize size(device_.width(), device_.height());
        const QScreen* primary = QGuiApplication::primaryScreen();
        const QRect area = primary ? primary->availableGeometry() : QRect(QPoint(0, 0), size);
        // Centred, but never left of or above the area: in a 1920 x 1040 area at the origin, a 400
        // x 800 device goes to (759, 119), while a device 2000 wide gets x = 0.
        const QPoint origin(std::max(area.x(), area.center().x() - size.width() / 2),
                            std::max(area.y(), area.center().y() - size.height() / 2));
        window.setGeometry(QRect(origin, size));
    } else {
        window.setGeometry(toQRect(geometry.frame));
        maximized_ = geometry.maximized;
    }
    // Both frames start equal, so the first maximise has a normal frame to fall back to.
    normalFrame_ = previousNormalFrame_ = toRect(window.geometry());
    for (auto changed :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(&window, changed, this, &DesktopWindow::geometryChanged);
    connect(&window, &QWindow::windowStateChanged, this, &DesktopWindow::stateChanged);
    device_.followWindow(QSizeF(window.width(), window.height()));
    if (!device_.forced() && geometry.maximized)
        window.showMaximized();
    else
        window.show();
}

bool DesktopWindow::fullScreen() const {
    return window_ && window_->windowStates().testFlag(Qt::WindowFullScreen);
}

void DesktopWindow::toggleFullScreen() {
    if (!window_) return;
    if (!fullScreen())
        window_->showFullScreen();
    else if (maximized_)
        window_->showMaximized();
    else
        window_->showNormal();
}

// A forced device's size is never stored, so it does not replace the user's own window size.
void DesktopWindow::keepGeometry() {
    if (device_.forced() || !window_) return;
    // A change the window system has not reported yet still counts.
    geometryChanged();
    storeWindowGeometry(settings_, {normalFrame_, maximized_});
}

void DesktopWindow::geometryChanged() {
    if (!window_) return;
    device_.followWindow(QSizeF(window_->width(), window_->height()));
    // Sizes in maximised, full-screen or minimised states are passed to the device profile but
    // never kept as the normal frame.
    if (window_->windowStates() & kNotNormal) return;
    const Rect frame = toRect(window_->geometry());
    if (frame == normalFrame_) return;
    // The frame before it is kept, for stateChanged to restore when this one turns out to be the
    // maximised size.
    previousNormalFrame_ = normalFrame_;
    normalFrame_ = frame;
}

void DesktopWindow::stateChanged() {
    if (!window_) return;
    const Qt::WindowStates states = window_->windowStates();
    // Full screen and minimised leave the maximised state as it was, to come back to.
    if (!(states & (Qt::WindowFullScreen | Qt::WindowMinimized)))
        maximized_ = states.testFlag(Qt::WindowMaximized);
    // The maximised or full-screen size may have been seen before the state that explains it.
    if ((states & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        toRect(window_->geometry()) == normalFrame_)
        normalFrame_ = previousNormalFrame_;
    emit fullScreenChanged();
}

} // namespace plakio::ui
