#pragma once
// What every part of the renderer draws with: mapping views onto the device, the band being drawn,
// offscreen pictures and their blurred shadows, and the shadow numbers as drawn.
#include "platform/geometry.h"
#include "platform/view/view.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <cmath>
#include <functional>
#include <optional>

namespace plakio::qt::paint {

inline bool finite(const AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

inline bool finite(const QTransform& t) {
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

inline double linearScale(const QTransform& t) {
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

inline bool visible(const Color& c) {
    return c.alpha() > 0;
}

inline bool hasLayerShadow(const View& v) {
    const Shadow& s = v.layerShadow();
    return s.opacity > 0 && s.color && visible(*s.color);
}

// Whole device pixels covering `r`, limited to `limit` first: a rectangle of huge or infinite
// coordinates would not fit in an int.
QRect alignedWithin(const QRectF& r, const QRect& limit);

// How far beyond `area` (device pixels) content is drawn offscreen because its shadow may fall inside.
int pixelReach(double reach, const QRect& area);

QRectF toQRect(const Rect& r);

// Maps a child's bounds coordinates into its parent's, as View::convertPointToSuperview does.
QTransform childToParent(const View& v);

// ---- The band being drawn ----------------------------------------------------------------------

// A band of a picture being drawn on this thread: the picture's image and the rows the engine lets
// through. Work that cannot reach those rows (an offscreen picture of a view elsewhere) is left out.
struct BandDevice {
    const QPaintDevice* device = nullptr;
    QRect band;
};

// Sets the band drawn on this thread for as long as it lives, then puts back the one before.
class BandScope {
  public:
    BandScope(const QPaintDevice* device, QRect band);
    ~BandScope();
    BandScope(const BandScope&) = delete;
    BandScope& operator=(const BandScope&) = delete;

  private:
    BandDevice outer_;
};

// Whether what is drawn within `local` (the painter's coordinates), and a shadow thrown up to `reach`
// from it, can show in the band being drawn. Always true outside a band.
bool mayReachBand(const QPainter& p, const QRectF& local, double reach);

QRect deviceRect(const QPainter& p);

// The part of the device that drawing can still reach: the device, narrowed by the current clip.
QRect reachableRect(const QPainter& p);
// The same, narrowed to the band being drawn when the painter draws one.
QRect reachableBandRect(const QPainter& p);

// ---- Offscreen pictures and blurred shadows ------------------------------------------------------

// Pixels in device space, with their position on the device.
struct DeviceLayer {
    QImage image;
    QPoint origin;
};

// Renders `draw` (in the painter's current coordinates) into a transparent device-space image covering
// `localExtent`, limited to `area` (device pixels).
std::optional<DeviceLayer> renderLayer(const QPainter& p, const QRectF& localExtent, const QRect& area,
                                       const std::function<void(QPainter&)>& draw);

// Draws device-space pixels at a device position, whatever the painter's transform; the clip and the
// opacity of the painter still apply.
void drawDeviceImage(QPainter& p, const QImage& image, const QRectF& target);

// A shadow of `source`'s alpha, blurred, tinted and drawn at an offset given in the painter's current
// coordinates (so it turns with a rotated view, as the platform's does).
void drawShadow(QPainter& p, const DeviceLayer& source, QPointF localOffset, double localSigma,
                const QColor& color);

// How far a shadow reaches beyond what casts it, in the painter's current coordinates.
double shadowReach(QPointF offset, double sigma);

// Shadow numbers as drawn: within content_limits.h, whatever the view holds.
QPointF shadowOffset(Size offset);
double layerShadowSigma(const Shadow& s);
double textShadowSigma(const Shadow& s);
QColor textShadowColor(const Shadow& s);

} // namespace plakio::qt::paint
