#pragma once
// The blurred shadow of a picture: its alpha, optionally at a reduced resolution, blurred by three box
// passes each way (close to a Gaussian) and tinted. Every pixel of a shadowed layer passes here at every
// redraw of it (a label being typed, a slider being dragged), so this file is built for speed.
#include <QColor>
#include <QImage>
#include <QPoint>

namespace plakio::qt {

struct BlurredShadow {
    QImage image; // one pixel per block, to be drawn `factor` times larger; null when out of memory
    QPoint origin; // of the image's top left, in the device pixels `source` was placed at
};

// The alpha of `source` (at `origin` on the device), framed by at least `margin` empty pixels, averaged
// over `factor` x `factor` blocks of the device, blurred with deviation `sigma` (in blocks) and tinted
// with `color`.
BlurredShadow blurredShadow(const QImage& source, QPoint origin, int margin, int factor, double sigma,
                            const QColor& color);

} // namespace plakio::qt
