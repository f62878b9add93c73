#include "platform/qt/qt_paint_support.h"

#include "platform/content_limits.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_shadow_blur.h"

#include <QPaintDevice>

#include <algorithm>

namespace plakio::qt::paint {

namespace {

// The deviation of a shadow's blur on the device, whatever the view's scale.
constexpr double kMaxDeviceSigma = 8.0 * limits::kMaxShadowRadius;

thread_local BandDevice tBand;

} // namespace

QRect alignedWithin(const QRectF& r, const QRect& limit) {
    const QRectF within = r & QRectF(limit);
    if (!within.isValid() || within.isEmpty()) return {};
    return within.toAlignedRect() & limit;
}

// Views come from files of anywhere: a shadow thrown from further than half the area's size is left out,
// which keeps the offscreen picture within a few times the device whatever the numbers say.
int pixelReach(double reach, const QRect& area) {
    if (!(reach > 0)) return 0;
    const double cap = std::max(64.0, 0.5 * std::max(area.width(), area.height()));
    return static_cast<int>(std::ceil(std::min(reach, cap)));
}

QRectF toQRect(const Rect& r) {
    const Rect s = r.standardized();
    return {s.origin.x, s.origin.y, s.size.width, s.size.height};
}

// Maps a child's bounds coordinates into its parent's, as View::convertPointToSuperview does: about
// the middle of the bounds, then the transform, then onto the centre.
QTransform childToParent(const View& v) {
    const Point mid = v.bounds().center();
    const AffineTransform& t = v.transform();
    return QTransform::fromTranslate(-mid.x, -mid.y) * QTransform(t.a, t.b, t.c, t.d, 0, 0) *
           QTransform::fromTranslate(v.center().x + t.tx, v.center().y + t.ty);
}

BandScope::BandScope(const QPaintDevice* device, QRect band) : outer_(tBand) {
    tBand = {device, band};
}

BandScope::~BandScope() {
    tBand = outer_;
}

bool mayReachBand(const QPainter& p, const QRectF& local, double reach) {
    if (p.device() != tBand.device) return true;
    const QTransform dt = p.deviceTransform();
    const double grow = reach * linearScale(dt) + 2;
    const QRectF device = dt.mapRect(local).adjusted(-grow, -grow, grow, grow);
    if (!std::isfinite(device.top()) || !std::isfinite(device.bottom())) return true;
    return device.bottom() >= tBand.band.top() && device.top() <= tBand.band.bottom() + 1;
}

QRect deviceRect(const QPainter& p) {
    const QPaintDevice* device = p.device();
    if (device->devType() == QInternal::Image) return static_cast<const QImage*>(device)->rect();
    const qreal dpr = device->devicePixelRatioF();
    return {0, 0, static_cast<int>(std::ceil(device->width() * dpr)),
            static_cast<int>(std::ceil(device->height() * dpr))};
}

QRect reachableRect(const QPainter& p) {
    QRect r = deviceRect(p);
    if (p.hasClipping()) r = alignedWithin(p.deviceTransform().mapRect(p.clipBoundingRect()), r);
    return r;
}

QRect reachableBandRect(const QPainter& p) {
    const QRect r = reachableRect(p);
    return p.device() == tBand.device ? r.intersected(tBand.band) : r;
}

std::optional<DeviceLayer> renderLayer(const QPainter& p, const QRectF& localExtent, const QRect& area,
                                       const std::function<void(QPainter&)>& draw) {
    const QTransform dt = p.deviceTransform();
    const QRect rect = alignedWithin(dt.mapRect(localExtent).adjusted(-1, -1, 1, 1), area);
    if (rect.isEmpty()) return std::nullopt;
    DeviceLayer layer{QImage(rect.size(), QImage::Format_ARGB32_Premultiplied), rect.topLeft()};
    if (layer.image.isNull()) return std::nullopt;
    layer.image.fill(Qt::transparent);
    QPainter q(&layer.image);
    q.setRenderHints(p.renderHints());
    q.setTransform(dt * QTransform::fromTranslate(-rect.x(), -rect.y()));
    draw(q);
    return layer;
}

void drawDeviceImage(QPainter& p, const QImage& image, const QRectF& target) {
    p.save();
    // The device transform includes the device's pixel ratio: undo it to address device pixels.
    const qreal dpr = p.device()->devicePixelRatioF();
    p.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    if (target.size() == QSizeF(image.size()))
        p.drawImage(target.topLeft(), image);
    else
        p.drawImage(target, image);
    p.restore();
}

void drawShadow(QPainter& p, const DeviceLayer& source, QPointF localOffset, double localSigma,
                const QColor& color) {
    if (color.alpha() == 0) return;
    const QTransform dt = p.deviceTransform();
    const QPointF offset = dt.map(localOffset) - dt.map(QPointF(0, 0));
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y())) return;
    const double sigma = limits::clamped(localSigma * linearScale(dt), 0, kMaxDeviceSigma, 0);
    const int margin = sigma >= 0.5 ? static_cast<int>(std::ceil(3 * sigma)) : 0;
    // A wide blur loses nothing when computed at a lower resolution and drawn enlarged.
    const int factor = sigma >= 8 ? 4 : sigma >= 4 ? 2 : 1;
    const BlurredShadow shadow = blurredShadow(source.image, source.origin, margin, factor, sigma / factor, color);
    if (shadow.image.isNull()) return;
    const QPointF origin = QPointF(shadow.origin) + offset;
    drawDeviceImage(p, shadow.image,
                    QRectF(origin, QSizeF(shadow.image.width() * factor, shadow.image.height() * factor)));
}

double shadowReach(QPointF offset, double sigma) {
    return std::hypot(offset.x(), offset.y()) + 3 * std::max(0.0, sigma) + 1;
}

// Shadow numbers as drawn: within content_limits.h, whatever the view holds.
QPointF shadowOffset(Size offset) {
    const double m = limits::kMaxShadowOffset;
    return {limits::clamped(offset.width, -m, m, 0), limits::clamped(offset.height, -m, m, 0)};
}

// The two uses measure the blur as their saved forms do (see platform/shadow.h).
double layerShadowSigma(const Shadow& s) {
    return limits::clamped(s.blurRadius, 0, limits::kMaxShadowRadius, 0);
}
double textShadowSigma(const Shadow& s) {
    return limits::clamped(s.blurRadius, 0, limits::kMaxShadowRadius, 0) / 2;
}

QColor textShadowColor(const Shadow& s) {
    // The platform's text shadow without a colour is black at one third.
    return s.color ? toQColor(*s.color) : QColor(0, 0, 0, 85);
}

} // namespace plakio::qt::paint
