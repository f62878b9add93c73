// The wallpapers: a dozen composition families, each drawn with several palettes and parameter sets.
// A design keeps its family, palette and random choices in every format, but the composition is laid
// out again for each aspect ratio: decoration goes to the edges and corners that the shape offers, and
// a calm area is left for a logo and a line of text.
#include "artgen.h"
#include "paint_kit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plakio::artgen {

namespace {

// Angles in this file are built in radians from this constant and converted to degrees only where
// QPainter::rotate needs them.
constexpr double kPi = std::numbers::pi;

// Pixel geometry of the image being painted, kept as doubles so fractions of a side can be used
// directly; the families size nearly everything from m or M so a shape keeps its proportion in
// every format. wide is set only above a 1.6 ratio: 1920x1080 (1.78) is wide, 1600x1200 (1.33) is
// not.
struct Canvas {
    double w;
    double h;
    double m; // shorter side
    double M; // longer side
    bool wide;

    // m and M read w and h, which works because w and h are declared before them and members are
    // initialised in declaration order.
    explicit Canvas(QSize size)
        : w(size.width()), h(size.height()), m(std::min(w, h)), M(std::max(w, h)), wide(w / h > 1.6) {}
    // Maps fractions of the width and height to pixels, so at(0.5, 0.5) is the centre whatever the
    // format.
    QPointF at(double fx, double fy) const { return {fx * w, fy * h}; }
    // index & 3 wraps any int into 0..3, so callers can write corner + 1 for the next corner
    // clockwise and corner + 2 for the diagonally opposite one without range checks.
    QPointF corner(int index) const { // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
        switch (index & 3) {
        case 0:
            return {0, 0};
        case 1:
            return {w, 0};
        case 2:
            return {w, h};
        default:
            return {0, h};
        }
    }
    QRectF rect() const { return {0, 0, w, h}; }
};

// Holds the palette by reference, so the Palette must outlive the Design; renderWallpaper binds it
// to the reference returned by palette(). variant receives the pass number.
struct Design {
    const Palette& pal;
    int variant; // 0..5: which pass through the family
    bool dark;
};

// The plain paper colour a design starts from: deep on dark designs, light otherwise.
QColor ground(const Design& d) {
    return d.dark ? d.pal.deep : d.pal.light;
}

// Fills the whole canvas, not just the span between the two points; beyond either end Qt's default
// pad spread repeats the end colours.
void fillLinear(QPainter& p, const Canvas& c, QPointF from, QPointF to, const QColor& a, const QColor& b) {
    QLinearGradient g(from, to);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(c.rect(), g);
}

// Clear out to 45% of a radius that is 0.75 of the diagonal, then darkening to `strength`. For
// 1920x1080 the radius is about 1652 px, so the first 743 px stay untouched and a corner, 1101 px
// out, sits at gradient position 0.67 and gets roughly 0.39 of the full strength.
void vignette(QPainter& p, const Canvas& c, double strength) {
    QRadialGradient g(c.at(0.5, 0.5), 0.75 * std::hypot(c.w, c.h));
    g.setColorAt(0.45, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, static_cast<int>(255 * strength)));
    p.fillRect(c.rect(), g);
}

// --- Aurora: large soft glows over a gradient, the calmest family.
void aurora(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    // Every family draws from the shared rng in a fixed order, so adding, removing or reordering a
    // draw changes every later choice of that wallpaper number.
    const Palette& pal = d.pal;
    if (d.dark)
        fillLinear(p, c, c.at(0, 0), c.at(1, 1), pal.deep, mix(pal.deep, pal.main, 0.45));
    else
        fillLinear(p, c, c.at(0, 0), c.at(1, 1), pal.light, lighter(pal.accent2, 0.6));
    // On light grounds a grey main colour turns the glows to mud, so they take the accents there.
    const QColor colors[] = {d.dark ? pal.main : lighter(pal.accent2, 0.1), pal.accent,
                             d.dark ? pal.accent2 : lighter(pal.main, 0.4), lighter(pal.accent, 0.3)};
    // Starting at a random corner and stepping (first + i) & 3 visits each of the four corners
    // exactly once, pairing each corner with a different colour per design.
    const int first = rng.range(0, 3);
    for (int i = 0; i < 4; ++i) {
        const int corner = (first + i) & 3;
        const QPointF k = c.corner(corner);
        // Pull each glow in from its corner along the long side so wide formats get the same rhythm.
        const QPointF center(k.x() + (k.x() > 0 ? -1 : 1) * rng.uniform(0.05, 0.35) * c.w,
                             k.y() + (k.y() > 0 ? -1 : 1) * rng.uniform(0.0, 0.25) * c.h);
        // Dark grounds get slightly stronger glows than light ones; the fourth glow is further cut
        // to 60% so one corner stays quieter.
        const double alpha = d.dark ? rng.uniform(0.6, 0.85) : rng.uniform(0.55, 0.75);
        // Radius comes from the longer side, 0.4 to 0.6 of it, so glows from neighbouring corners
        // overlap on every format.
        softGlow(p, center, c.M * rng.uniform(0.4, 0.6), colors[i], i == 3 ? alpha * 0.6 : alpha);
    }
    // A faint light in the calm middle keeps text readable.
    softGlow(p, c.at(0.5, 0.5), c.m * 0.5, d.dark ? pal.deep : pal.light, 0.25);
    // Light designs skip the vignette; darkening would grey their paper.
    if (d.dark) vignette(p, c, 0.35);
}

// --- Diagonal bands cut across one corner; the rest of the canvas stays plain.
void diagonalBands(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    // Paints one stack of tilted colour bands over a corner and, sometimes, a smaller fainter copy
    // over the opposite corner; all random values are drawn once up front so both stacks share
    // them.
    const Palette& pal = d.pal;
    const QColor base = ground(d);
    fillLinear(p, c, c.at(0, 0), c.at(1, 1), lighter(base, d.dark ? 0.04 : 0.3), darker(base, 0.04));
    // Only the two right-hand corners are chosen here: 2 bottom-right or 1 top-right; the optional
    // echo then lands on 0 or 3.
    const int corner = rng.chance(0.5) ? 2 : 1;
    // 45 means the bands lie square to the corner-to-centre line; the range tilts them between -17
    // and +13 degrees from that.
    const double angle = rng.uniform(28, 58);
    const QColor bandColors[] = {pal.main, pal.accent, pal.accent2, d.dark ? pal.light : pal.deep};
    // Offset into the four band colours so the colour sequence starts at a different point per
    // design.
    const int order = rng.range(0, 3);
    // Three to five bands; widths has room for six.
    const int bands = rng.range(3, 5);
    double widths[6];
    for (int i = 0; i < bands; ++i)
        widths[i] = rng.uniform(0.05, 0.15);
    // Either bands touch (gap 0) or are parted by 1.2% of the shorter side.
    const double gap = rng.chance(0.5) ? 0.0 : 0.012;

    // Depth of the stack as a fraction of the shorter side, cut by a fifth on formats not wider
    // than 1.4:1 so the bands do not eat the calm area.
    const double reach = rng.uniform(0.55, 0.8) * (c.w / c.h > 1.4 ? 1.0 : 0.8);
    // scale shrinks the whole stack and alphaScale fades every fill, so the echo cluster can reuse
    // the same widths and colours.
    auto drawCluster = [&](int atCorner, double scale, double alphaScale) {
        const QPointF k = c.corner(atCorner);
        p.save();
        p.translate(k);
        // Local +y points from the corner towards the middle (tilted by the design's angle), so the
        // bands lie across the corner and the stack ends `reach` into the canvas.
        const double toCenter = std::atan2(c.h / 2 - k.y(), c.w / 2 - k.x()) * 180 / kPi;
        // A rotation of r turns local +y to the direction r + 90 degrees, so r = toCenter - 90
        // aims +y at the canvas centre; (angle - 45) adds the design's tilt.
        p.rotate(toCenter - 90 + (angle - 45));
        // Sum of band and gap fractions, in units of the shorter side.
        double total = 0;
        for (int i = 0; i < bands; ++i)
            total += widths[i] + gap;
        // end is the pixel distance from the corner at which the stack stops.
        const double end = reach * c.m * scale;
        // The stack is pushed back so it finishes exactly at end, but never starts closer to the
        // corner than a quarter of end; when that floor applies, bandScale squeezes the bands.
        // Example: m 1080, end 756, five 0.15 bands plus gaps give total 0.81 (875 px), so y is
        // 189 and bandScale 567/875 ≈ 0.65.
        double y = std::max(end * 0.25, end - total * c.m * scale);
        const double bandScale = (end - y) / (total * c.m * scale);
        QPainterPath everything;
        // A rectangle from far behind the corner up to end covers the whole stack, so a single
        // shadow falls past the last band onto the calm side.
        everything.addRect(QRectF(-2 * c.M, -2 * c.M, 4 * c.M, 2 * c.M + end));
        softShadow(p, everything, QPointF(0, 0), c.m * 0.035, QColor(0, 0, 0, d.dark ? 140 : 70));
        // The area between the corner and the first band takes the colour after the last band,
        // (order + bands) % 4, which keeps the cycle continuous.
        p.fillRect(QRectF(-2 * c.M, -2 * c.M, 4 * c.M, 2 * c.M + y),
                   withAlpha(bandColors[(order + bands) % 4], alphaScale));
        for (int i = 0; i < bands; ++i) {
            const double bw = widths[i] * c.m * scale * bandScale;
            // Rectangles run 2M either side of the rotated axis so, at any tilt, they span the
            // canvas; with no gap each band is one pixel taller to hide antialiased seams under
            // the next.
            const QRectF r(-2 * c.M, y, 4 * c.M, bw + (gap > 0 ? 0 : 1));
            const QColor col = bandColors[(order + i) % 4];
            QLinearGradient g(QPointF(-c.m, 0), QPointF(c.m, 0));
            g.setColorAt(0, withAlpha(lighter(col, 0.12), alphaScale));
            g.setColorAt(1, withAlpha(darker(col, 0.08), alphaScale));
            p.fillRect(r, g);
            // The gap is scaled by bandScale too, so squeezed stacks still end at end.
            y += bw + gap * c.m * scale * bandScale;
        }
        // A hairline echo of the bands on the calm side.
        p.setPen(QPen(withAlpha(bandColors[order % 4], 0.6 * alphaScale), std::max(2.0, c.m * 0.004)));
        // The hairline lies 6% of the shorter side beyond the stack, parallel to the bands.
        p.drawLine(QPointF(-2 * c.M, end + c.m * 0.06 * scale), QPointF(2 * c.M, end + c.m * 0.06 * scale));
        p.restore();
    };
    // Bands come in from the corner's distance: about three quarters of the shorter side.
    drawCluster(corner, 1.0, 1.0);
    // The chance is drawn in every design, so the rng sequence does not depend on whether the echo
    // is drawn.
    if (rng.chance(0.6)) drawCluster(corner + 2, 0.45, 0.9);
}

// --- A colour block with a slanted edge, a circle sitting on the edge, and a dot grid.
void colorBlock(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    const Palette& pal = d.pal;
    const QColor paper = d.dark ? pal.deep : pal.light;
    // On dark designs the ternary short-circuits and no chance is drawn, so dark and light designs
    // consume different numbers of values from here on.
    const QColor block = d.dark ? pal.main : (rng.chance(0.5) ? pal.deep : pal.main);
    fillLinear(p, c, c.at(0, 0), c.at(0, 1), lighter(paper, 0.15), paper);
    // Any format wider than 1.15:1 always splits left/right and skips the chance draw; others
    // split left/right with 35% odds and top/bottom otherwise.
    const bool vertical = c.w / c.h > 1.15 || rng.chance(0.35); // split left/right
    const bool flip = rng.chance(0.5);
    // share is the fraction of the split axis the panel covers, measured from the side flip
    // selects.
    const double share = rng.uniform(0.36, 0.46);
    // The two ends of the edge move in opposite directions by slant times the other side, tilting
    // the edge while its midpoint stays at x0 or y0.
    const double slant = rng.uniform(-0.12, 0.12);
    QPainterPath panel;
    QPointF e1, e2; // the slanted edge
    if (vertical) {
        // Example: width 1000, share 0.4 and flip put x0 at 400 with the panel reaching to the
        // left edge; without flip x0 is 600 and the panel reaches right.
        const double x0 = (flip ? share : 1 - share) * c.w;
        e1 = {x0 + slant * c.h, 0};
        e2 = {x0 - slant * c.h, c.h};
        panel.moveTo(e1);
        panel.lineTo(flip ? QPointF(0, 0) : QPointF(c.w, 0));
        panel.lineTo(flip ? QPointF(0, c.h) : QPointF(c.w, c.h));
        panel.lineTo(e2);
    } else {
        const double y0 = (flip ? share : 1 - share) * c.h;
        e1 = {0, y0 + slant * c.w};
        e2 = {c.w, y0 - slant * c.w};
        panel.moveTo(e1);
        panel.lineTo(flip ? QPointF(0, 0) : QPointF(0, c.h));
        panel.lineTo(flip ? QPointF(c.w, 0) : QPointF(c.w, c.h));
        panel.lineTo(e2);
    }
    panel.closeSubpath();
    // The shadow is painted before the panel so only the part spilling past the slanted edge stays
    // visible.
    softShadow(p, panel, QPointF(0, 0), c.m * 0.025, QColor(0, 0, 0, 70));
    QLinearGradient g(e1, e2);
    g.setColorAt(0, lighter(block, 0.08));
    g.setColorAt(1, darker(block, 0.1));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(panel);
    // A second, thinner strip along the edge.
    const QPointF normal = [&] {
        const QPointF t = e2 - e1;
        const double len = std::hypot(t.x(), t.y());
        QPointF n(-t.y() / len, t.x() / len);
        const QPointF mid = (e1 + e2) / 2;
        const QPointF toPanel = panel.boundingRect().center() - mid;
        if (n.x() * toPanel.x() + n.y() * toPanel.y() > 0) n = -n;
        return n;
    }();
    const double stripe = c.m * rng.uniform(0.02, 0.035);
    QPainterPath strip;
    // The strip is extended by the edge's full length past each end so, however slanted, it
    // crosses the whole canvas.
    strip.moveTo(e1 - (e2 - e1));
    strip.lineTo(e2 + (e2 - e1));
    strip.lineTo(e2 + (e2 - e1) + normal * stripe);
    strip.lineTo(e1 - (e2 - e1) + normal * stripe);
    strip.closeSubpath();
    p.setBrush(pal.accent2);
    p.drawPath(strip);
    // The circle on the edge.
    const double t = rng.uniform(0.3, 0.7);
    const QPointF onEdge = e1 + (e2 - e1) * t;
    const double r = c.m * rng.uniform(0.14, 0.22);
    QPainterPath circle;
    circle.addEllipse(onEdge, r, r);
    softShadow(p, circle, QPointF(c.m * 0.01, c.m * 0.015), c.m * 0.03, QColor(0, 0, 0, 90));
    // The gradient centre is shifted up and left by 0.3 r, giving the circle a highlight and a
    // darker lower right.
    QRadialGradient cg(onEdge - QPointF(r * 0.3, r * 0.3), r * 1.4);
    cg.setColorAt(0, lighter(pal.accent, 0.15));
    cg.setColorAt(1, darker(pal.accent, 0.08));
    p.setBrush(cg);
    p.drawPath(circle);
    // Half of the designs add an inner ring in the paper colour at 72% of the radius.
    if (rng.chance(0.5)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(paper, 0.8), std::max(2.0, r * 0.04)));
        p.drawEllipse(onEdge, r * 0.72, r * 0.72);
    }
    // Dot grid in a corner of the calm side.
    const QPointF far = panel.boundingRect().center();
    // The grid's anchor is taken on the side of each axis away from the panel's centre, 6% or 10%
    // in from the edges.
    const QPointF calmCorner(far.x() < c.w / 2 ? c.w * 0.94 : c.w * 0.06,
                             far.y() < c.h / 2 ? c.h * 0.9 : c.h * 0.1);
    const double step = c.m * 0.035;
    const int cols = 6;
    const int rows = 4;
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(d.dark ? pal.accent2 : pal.main, 0.55));
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            // Rows and columns grow from the anchor towards the middle, so the 6 by 4 grid stays
            // inside the canvas whichever corner it starts in.
            const double x = calmCorner.x() + (calmCorner.x() > c.w / 2 ? -1 : 1) * i * step;
            const double y = calmCorner.y() + (calmCorner.y() > c.h / 2 ? -1 : 1) * j * step;
            p.drawEllipse(QPointF(x, y), c.m * 0.006, c.m * 0.006);
        }
}

// --- Bokeh: out-of-focus lights along a curve over a dark ground.
void bokeh(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    const Palette& pal = d.pal;
    // The background's bright centre is placed at a random point in the middle 60% of each axis
    // and fades out over the longer side.
    QRadialGradient bg(c.at(rng.uniform(0.2, 0.8), rng.uniform(0.2, 0.8)), c.M);
    bg.setColorAt(0, mix(pal.deep, pal.main, 0.55));
    bg.setColorAt(1, darker(pal.deep, 0.35));
    p.fillRect(c.rect(), bg);
    // Rising paths run from lower left to upper right, falling ones from upper left to lower
    // right.
    const bool rising = rng.chance(0.5);
    const double phase = rng.uniform(0, 2 * kPi);
    const double amplitude = rng.uniform(0.08, 0.2);
    const QColor lights[] = {pal.accent, pal.accent2, lighter(pal.main, 0.35), lighter(pal.accent, 0.4)};
    // t runs across the width; y0 moves linearly between its two ends and a sine of 1.1 periods
    // adds a gentle meander, flattened by a fifth on wide formats.
    auto pathPoint = [&](double t) {
        const double y0 = rising ? 0.85 - 0.7 * t : 0.2 + 0.6 * t;
        return c.at(t, y0 + amplitude * std::sin(phase + t * 2.2 * kPi) * (c.wide ? 0.8 : 1.0));
    };
    // Each light is a disc with a dimmer centre, a brighter rim and a lighter edge, the look of an
    // out-of-focus highlight. t runs 5% past both ends so lights also cross the canvas edges.
    auto drawLayer = [&](QPainter& lp, int count, double minR, double maxR, double minA, double maxA) {
        for (int i = 0; i < count; ++i) {
            const double t = rng.uniform(-0.05, 1.05);
            // The product of two uniforms clusters the offsets near zero, so most lights hug the
            // path and few stray to the full 0.28 m.
            const double spread = rng.uniform(-1, 1) * rng.uniform(0, 1) * 0.28 * c.m;
            const QPointF pt = pathPoint(t) + QPointF(rng.uniform(-0.04, 0.04) * c.w, spread);
            const double r = c.m * rng.uniform(minR, maxR);
            const QColor col = lights[rng.range(0, 3)];
            const double a = rng.uniform(minA, maxA);
            QRadialGradient g(pt, r);
            g.setColorAt(0, withAlpha(col, a * 0.7));
            g.setColorAt(0.85, withAlpha(col, a));
            g.setColorAt(1, withAlpha(lighter(col, 0.3), a * 1.2));
            lp.setPen(Qt::NoPen);
            lp.setBrush(g);
            lp.drawEllipse(pt, r, r);
        }
    };
    // The far layer is drawn into its own transparent image so it can be blurred before
    // compositing; Plus mode makes overlapping lights add up brighter instead of covering each
    // other.
    QImage far(static_cast<int>(c.w), static_cast<int>(c.h), QImage::Format_ARGB32_Premultiplied);
    far.fill(Qt::transparent);
    {
        QPainter fp(&far);
        fp.setRenderHint(QPainter::Antialiasing);
        fp.setCompositionMode(QPainter::CompositionMode_Plus);
        // Counts grow with the aspect ratio: for 1920x1080, 40 * 1.78 gives 71 far lights, and 22
        // * 1.78 gives 39 near ones.
        drawLayer(fp, static_cast<int>(40 * c.w / c.m), 0.04, 0.11, 0.08, 0.22);
    }
    p.drawImage(0, 0, blurred(far, c.m * 0.02));
    QImage near(far.size(), QImage::Format_ARGB32_Premultiplied);
    near.fill(Qt::transparent);
    {
        QPainter np(&near);
        np.setRenderHint(QPainter::Antialiasing);
        np.setCompositionMode(QPainter::CompositionMode_Plus);
        drawLayer(np, static_cast<int>(22 * c.w / c.m), 0.012, 0.05, 0.18, 0.4);
    }
    // Near lights are smaller, stronger and blurred only 2 px, so they read as closer than the far
    // layer.
    p.drawImage(0, 0, blurred(near, 2.0));
    // Pinpoint sparkles.
    for (int i = 0; i < static_cast<int>(30 * c.w / c.m); ++i) {
        const QPointF pt = pathPoint(rng.uniform(0, 1)) + QPointF(0, rng.uniform(-0.2, 0.2) * c.m);
        softGlow(p, pt, c.m * rng.uniform(0.004, 0.012), Qt::white, rng.uniform(0.3, 0.8));
    }
    vignette(p, c, 0.45);
}

// --- Layered waves along the bottom under a sky gradient, with an optional sun.
void waves(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    const Palette& pal = d.pal;
    if (d.dark)
        fillLinear(p, c, c.at(0, 0), c.at(0, 1), pal.deep, mix(pal.deep, pal.main, 0.6));
    else
        fillLinear(p, c, c.at(0, 0), c.at(0, 1), lighter(pal.light, 0.4), mix(pal.light, pal.accent2, 0.35));
    // A 70% chance of a sun, on the left or right at about a third of the height, painted before
    // the waves so the front layers can cover it.
    if (rng.chance(0.7)) {
        const QPointF sun = c.at(rng.chance(0.5) ? 0.78 : 0.22, c.wide ? 0.32 : 0.3);
        softGlow(p, sun, c.m * 0.35, pal.accent2, d.dark ? 0.35 : 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(d.dark ? pal.accent2 : lighter(pal.accent, 0.1));
        p.drawEllipse(sun, c.m * 0.09, c.m * 0.09);
    }
    // Layers are painted back to front: f runs 0, 1/3, 2/3 and 1, moving each wave's baseline
    // lower and its colour from back towards front. On wide formats the baselines are at 0.5,
    // 0.63, 0.77 and 0.9 of the height.
    const int layers = 4;
    const QColor front = d.dark ? darker(pal.deep, 0.2) : pal.main;
    const QColor back = d.dark ? pal.main : lighter(pal.accent2, 0.25);
    const double top = c.wide ? 0.5 : 0.58;
    for (int i = 0; i < layers; ++i) {
        const double f = static_cast<double>(i) / (layers - 1);
        const double base = (top + f * (0.9 - top)) * c.h;
        const double amp = c.m * rng.uniform(0.03, 0.065) * (c.wide ? 0.8 : 1.0);
        // Wavelength is 50% to 110% of the width, so each crest line shows one to two swells.
        const double wl = c.w * rng.uniform(0.5, 1.1);
        const double ph = rng.uniform(0, 2 * kPi);
        const double ph2 = rng.uniform(0, 2 * kPi);
        QPainterPath wave;
        wave.moveTo(0, c.h);
        const int steps = 80;
        for (int s = 0; s <= steps; ++s) {
            const double x = c.w * s / steps;
            // The second term runs at 2.5 times the main frequency and a third of the amplitude,
            // breaking up the regular sine.
            const double y =
                base + amp * std::sin(ph + 2 * kPi * x / wl) + amp * 0.35 * std::sin(ph2 + 5 * kPi * x / wl);
            wave.lineTo(x, y);
        }
        wave.lineTo(c.w, c.h);
        wave.closeSubpath();
        const QColor col = mix(back, front, f);
        // The shadow is shifted upward so it darkens the layer behind along the crest.
        softShadow(p, wave, QPointF(0, -c.m * 0.005), c.m * 0.02, QColor(0, 0, 0, d.dark ? 80 : 40));
        QLinearGradient g(0, base - amp, 0, c.h);
        g.setColorAt(0, lighter(col, 0.06));
        g.setColorAt(1, darker(col, 0.12));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(wave);
    }
}

// --- Low-poly facets shading across the canvas, softened in the middle.
void lowPoly(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    const Palette& pal = d.pal;
    // Dividing the shorter side by 5.5 to 8 gives about six to eight cells across it; the other
    // side gets as many cells as fit.
    const double cell = c.m / rng.uniform(5.5, 8.0);
    const int cols = std::max(2, static_cast<int>(std::lround(c.w / cell)));
    const int rows = std::max(2, static_cast<int>(std::lround(c.h / cell)));
    // Grid corners are stored row by row, cols + 1 per row.
    std::vector<QPointF> pts(static_cast<std::size_t>((cols + 1) * (rows + 1)));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            double x = c.w * i / cols;
            double y = c.h * j / rows;
            // Only interior points are jittered, up to 38% of a cell, so border points stay on the
            // canvas edges and the facets leave no gaps.
            if (i > 0 && i < cols) x += rng.uniform(-0.38, 0.38) * c.w / cols;
            if (j > 0 && j < rows) y += rng.uniform(-0.38, 0.38) * c.h / rows;
            pts[static_cast<std::size_t>(j * (cols + 1) + i)] = {x, y};
        }
    const QColor a = d.dark ? pal.deep : pal.light;
    const QColor b = d.dark ? pal.main : lighter(pal.accent2, 0.3);
    const QColor hot = d.dark ? pal.accent : pal.main;
    const QPointF hotSpot = c.corner(rng.range(0, 3));
    const double dirX = rng.uniform(0.4, 1.0);
    // t blends across the canvas in a direction weighted by dirX between horizontal and vertical;
    // then the hot colour is mixed in near the chosen corner, fading to nothing at 0.75 of the
    // longer side. At the corner itself a dark design mixes 0.75 * 0.9 = 0.675 of the hot colour.
    auto colorAt = [&](QPointF pt) {
        const double t = std::clamp((dirX * pt.x() / c.w + (1 - dirX) * pt.y() / c.h), 0.0, 1.0);
        QColor col = mix(a, b, t);
        const double dist = std::hypot(pt.x() - hotSpot.x(), pt.y() - hotSpot.y()) / c.M;
        col = mix(col, hot, std::clamp(0.75 - dist, 0.0, 0.75) * (d.dark ? 0.9 : 0.6));
        return col;
    };
    p.setPen(Qt::NoPen);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const QPointF& p00 = pts[static_cast<std::size_t>(j * (cols + 1) + i)];
            const QPointF& p10 = pts[static_cast<std::size_t>(j * (cols + 1) + i + 1)];
            const QPointF& p01 = pts[static_cast<std::size_t>((j + 1) * (cols + 1) + i)];
            const QPointF& p11 = pts[static_cast<std::size_t>((j + 1) * (cols + 1) + i + 1)];
            // The flip picks which diagonal splits each cell: p00 to p11 or p10 to p01, varying
            // the facet pattern.
            const bool flip = rng.chance(0.5);
            const QPointF tris[2][3] = {{p00, p10, flip ? p11 : p01}, {flip ? p00 : p10, p11, p01}};
            for (const auto& t : tris) {
                const QPointF centroid = (t[0] + t[1] + t[2]) / 3.0;
                QColor col = colorAt(centroid);
                const double jitter = rng.uniform(-0.05, 0.05);
                // Each facet is lightened or darkened by up to 5% so neighbouring facets of nearly
                // the same colour still read apart.
                col = jitter > 0 ? lighter(col, jitter) : darker(col, -jitter);
                p.setBrush(col);
                // A hair of stroke in the same colour hides the seams between facets.
                p.setPen(QPen(col, 0.8));
                p.drawPolygon(t, 3);
            }
        }
    // Calm the middle so type sits on a quiet area.
    const QPointF far = QPointF(c.w - hotSpot.x(), c.h - hotSpot.y()) * 0.6 + c.at(0.5, 0.5) * 0.4;
    softGlow(p, far, c.m * 0.75, a, 0.55);
}

// --- Confetti: playful small shapes around the edges, a clear middle.
void confetti(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    const Palette& pal = d.pal;
    const QColor base = ground(d);
    fillLinear(p, c, c.at(0, 0), c.at(1, 1), lighter(base, 0.05), darker(base, 0.03));
    const QColor inks[] = {pal.main, pal.accent, pal.accent2, d.dark ? pal.light : pal.deep};
    // 38 * w * h / m² equals 38 * M / m, so 1920x1080 asks for about 67 pieces and a square for
    // 38.
    const int count = static_cast<int>(38 * c.w * c.h / (c.m * c.m));
    const double unit = c.m * 0.04;
    std::vector<QPointF> placed;
    // Attempts are capped at 40 per wanted piece, so when space runs out the loop ends with fewer
    // pieces instead of spinning.
    for (int attempt = 0; static_cast<int>(placed.size()) < count && attempt < count * 40; ++attempt) {
        const QPointF pt(rng.uniform(0, c.w), rng.uniform(0, c.h));
        // Points inside a centred ellipse with half-axes of 36% of the width and 34% of the height
        // are rejected, keeping the middle clear.
        const double ex = (pt.x() - c.w / 2) / (c.w * 0.36);
        const double ey = (pt.y() - c.h / 2) / (c.h * 0.34);
        if (ex * ex + ey * ey < 1.0) continue;
        // Keep the pieces apart: scattered, not clumped.
        const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const QPointF& q) {
            return std::hypot(q.x() - pt.x(), q.y() - pt.y()) < unit * 2.2;
        });
        if (crowded) continue;
        placed.push_back(pt);
        const QColor col = inks[rng.range(0, 3)];
        const double s = unit * rng.uniform(0.6, 1.4);
        p.save();
        p.translate(pt);
        p.rotate(rng.uniform(0, 360));
        const double stroke = std::max(2.0, s * 0.22);
        // Seven shapes, 0 to 6: dot, ring, triangle, zigzag, cross, half disc, and the default
        // rounded bar.
        switch (rng.range(0, 6)) {
        case 0:
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            p.drawEllipse(QPointF(0, 0), s * 0.5, s * 0.5);
            break;
        case 1:
            p.setPen(QPen(col, stroke));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(0, 0), s * 0.55, s * 0.55);
            break;
        case 2:
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            p.drawPath(regularPolygon({0, 0}, s * 0.7, 3, 0));
            break;
        case 3: {
            QPainterPath zig;
            zig.moveTo(-s, 0);
            for (int k = 1; k <= 4; ++k)
                zig.lineTo(-s + k * s / 2, k % 2 ? -s * 0.3 : s * 0.3);
            p.setPen(QPen(col, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(zig);
            break;
        }
        case 4:
            p.setPen(QPen(col, stroke, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(-s * 0.5, 0), QPointF(s * 0.5, 0));
            p.drawLine(QPointF(0, -s * 0.5), QPointF(0, s * 0.5));
            break;
        case 5: {
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            QPainterPath half;
            half.moveTo(-s * 0.6, 0);
            half.arcTo(QRectF(-s * 0.6, -s * 0.6, s * 1.2, s * 1.2), 180, -180);
            half.closeSubpath();
            p.drawPath(half);
            break;
        }
        default:
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            p.drawRoundedRect(QRectF(-s * 0.7, -s * 0.18, s * 1.4, s * 0.36), s * 0.18, s * 0.18);
            break;
        }
        p.restore();
    }
}

// --- Sunburst: rays from a point at an edge, with a glow at their source.
void sunburst(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    const Palette& pal = d.pal;
    // Rays fill the whole canvas, so a loud main colour is calmed with the deep one.
    const QColor base = d.dark ? mix(pal.main, pal.deep, 0.3) : pal.accent2;
    p.fillRect(c.rect(), base);
    QPointF origin;
    // Rays spread from below the bottom middle, or from just outside the left or right middle on
    // wide formats and the bottom corners on others.
    switch (rng.range(0, 2)) {
    case 0:
        origin = c.at(0.5, 1.15);
        break;
    case 1:
        origin = c.wide ? c.at(-0.05, 0.5) : c.at(0.0, 1.0);
        break;
    default:
        origin = c.wide ? c.at(1.05, 0.5) : c.at(1.0, 1.0);
        break;
    }
    // Always an even count, 28 to 44, so filled and unfilled wedges alternate evenly all the way
    // round.
    const int rays = rng.range(14, 22) * 2;
    // twist rotates the pattern by less than one ray so the ray edges do not always line up with
    // the same angles.
    const double twist = rng.uniform(0, 360.0 / rays);
    const QColor alt = d.dark ? lighter(base, 0.07) : darker(base, 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(alt);
    // Twice the longer side is long enough for every wedge to pass the canvas edges from each of
    // the origins.
    const double R = 2 * c.M;
    // Only every other wedge is filled with alt; the base colour between them forms the other
    // stripes.
    for (int i = 0; i < rays; i += 2) {
        const double a0 = (twist + 360.0 * i / rays) * kPi / 180;
        const double a1 = (twist + 360.0 * (i + 1) / rays) * kPi / 180;
        QPainterPath wedge;
        wedge.moveTo(origin);
        wedge.lineTo(origin + QPointF(std::cos(a0), std::sin(a0)) * R);
        wedge.lineTo(origin + QPointF(std::cos(a1), std::sin(a1)) * R);
        wedge.closeSubpath();
        p.drawPath(wedge);
    }
    softGlow(p, origin, c.M * 0.8, d.dark ? lighter(base, 0.45) : QColor(Qt::white), 0.55);
    // Rings around the source.
    p.setBrush(Qt::NoBrush);
    // Three rings at 0.22, 0.44 and 0.66 of the shorter side, drawn faintly over the glow.
    for (int i = 1; i <= 3; ++i) {
        p.setPen(QPen(withAlpha(d.dark ? pal.light : pal.deep, 0.12), std::max(2.0, c.m * 0.006)));
        p.drawEllipse(origin, c.m * 0.22 * i, c.m * 0.22 * i);
    }
    // Darkens the outer half of a radius of 0.9 M centred just above the middle, framing the rays.
    QRadialGradient edge(c.at(0.5, 0.45), c.M * 0.9);
    edge.setColorAt(0.5, QColor(0, 0, 0, 0));
    edge.setColorAt(1, withAlpha(darker(base, 0.5), 0.35));
    p.fillRect(c.rect(), edge);
}

// --- Organic blobs in opposite corners, one echoed by an outline.
void blobs(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    const Palette& pal = d.pal;
    const QColor base = ground(d);
    fillLinear(p, c, c.at(0, 0), c.at(1, 1), base, mix(base, pal.accent2, 0.12));
    const int corner = rng.range(0, 3);
    struct Spot {
        int corner;
        double size;
        QColor a;
        QColor b;
    };
    // Braced initialisation evaluates its elements left to right, so the three size draws happen
    // in a fixed order. The large blob takes the chosen corner, the medium one the opposite corner
    // and the small one the next corner clockwise.
    const Spot spots[] = {{corner, rng.uniform(0.46, 0.56), pal.main, pal.accent},
                          {corner + 2, rng.uniform(0.34, 0.44), pal.accent2, pal.accent},
                          {corner + 1, rng.uniform(0.1, 0.15), pal.accent, pal.accent2}};
    int index = 0;
    for (const Spot& s : spots) {
        const QPointF k = c.corner(s.corner);
        // Signs of the direction from the corner into the canvas, one per axis.
        const QPointF inward(k.x() > 0 ? -1 : 1, k.y() > 0 ? -1 : 1);
        const double r = c.m * s.size;
        // The large blobs sit half off the canvas in their corners; the small one floats nearby.
        const QPointF center = k + QPointF(inward.x() * r * (index == 2 ? 1.6 : 0.1) * (c.wide ? 1.4 : 1.0),
                                           inward.y() * r * (index == 2 ? 1.6 : 0.05));
        const QPainterPath blob = blobPath(rng, center, r * (c.wide ? 1.25 : 1.0), r, 7, 0.22);
        softShadow(p, blob, QPointF(0, c.m * 0.015), c.m * 0.04, QColor(0, 0, 0, d.dark ? 110 : 50));
        QLinearGradient g(center - QPointF(r, r), center + QPointF(r, r));
        g.setColorAt(0, s.a);
        g.setColorAt(1, s.b);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(blob);
        // The outline is a fresh blob with its own random wobble, 8% larger and shifted inward, so
        // it echoes the first blob without tracing it.
        if (index == 0) {
            QTransform t;
            t.translate(inward.x() * c.m * 0.05, inward.y() * c.m * 0.05);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(withAlpha(d.dark ? pal.light : pal.deep, 0.5), std::max(2.0, c.m * 0.004)));
            p.drawPath(t.map(blobPath(rng, center, r * 1.08 * (c.wide ? 1.25 : 1.0), r * 1.08, 7, 0.18)));
        }
        if (index == 1) {
            // A small dot field overlapping the blob.
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(d.dark ? pal.light : pal.deep, 0.35));
            // The 7 by 5 dot field starts 0.9 r from the blob centre in the direction of -inward
            // and steps on in that same direction, 3% of the shorter side per dot.
            const QPointF o = center - inward * r * 0.9;
            for (int i = 0; i < 7; ++i)
                for (int j = 0; j < 5; ++j)
                    p.drawEllipse(o + QPointF(inward.x() * -i * c.m * 0.03, inward.y() * -j * c.m * 0.03),
                                  c.m * 0.005, c.m * 0.005);
        }
        ++index;
    }
}

// --- Bauhaus tiles: a strip of geometric tiles along one side.
void bauhaus(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    const Palette& pal = d.pal;
    const QColor paper = ground(d);
    p.fillRect(c.rect(), paper);
    const QColor inks[] = {pal.main, pal.accent, pal.accent2, d.dark ? pal.light : pal.deep};
    // Tiles: a column or two down one side on wide canvases, a row along the bottom otherwise.
    const bool alongSide = c.w / c.h > 1.1;
    // Tiles are square with side t: three along the height on side strips, four along the width
    // otherwise. For 1920x1080 that is 360 px tiles, two deep, filling 720 px of the width.
    const int lines = c.wide ? 3 : (alongSide ? 3 : 4);
    const double t = (alongSide ? c.h : c.w) / lines;
    // Wide formats always use two columns and skip the chance draw; others pick one or two.
    const int depth = c.wide ? 2 : (rng.chance(0.5) ? 1 : 2);
    const bool far = rng.chance(0.5);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < lines; ++i)
        for (int k = 0; k < depth; ++k) {
            QRectF tile;
            if (alongSide) {
                const double x = far ? c.w - (k + 1) * t : k * t;
                tile = QRectF(x, i * t, t, t);
            } else {
                const double y = far ? c.h - (k + 1) * t : k * t;
                tile = QRectF(i * t, y, t, t);
            }
            const int bgIndex = rng.range(0, 3);
            int fgIndex = rng.range(0, 3);
            // When the motif's ink would match the tile's, it moves to the next ink, so the motif
            // always has a different ink index from its tile.
            if (fgIndex == bgIndex) fgIndex = (fgIndex + 1) % 4;
            p.fillRect(tile, inks[bgIndex]);
            p.setBrush(inks[fgIndex]);
            p.save();
            // Clipping keeps motifs that overhang, such as the quarter disc and half disc, inside
            // their own tile.
            p.setClipRect(tile);
            const QPointF cc = tile.center();
            const double s = tile.width();
            // Quarter-turn rotations let one motif cover four orientations.
            const int rot = rng.range(0, 3) * 90;
            p.translate(cc);
            p.rotate(rot);
            switch (rng.range(0, 5)) {
            case 0:
                p.drawEllipse(QPointF(0, 0), s * 0.38, s * 0.38);
                break;
            case 1:
                // A disc of radius s centred on a tile corner; the clip leaves a quarter of it.
                p.drawEllipse(QPointF(-s / 2, -s / 2), s, s);
                break; // quarter circle
            case 2: {
                QPainterPath half;
                half.moveTo(-s / 2, s / 2);
                half.arcTo(QRectF(-s / 2, 0, s, s), 180, -180);
                half.closeSubpath();
                p.drawPath(half);
                break;
            }
            case 3:
                for (int st = 0; st < 4; ++st)
                    p.drawRect(QRectF(-s / 2, -s / 2 + st * s / 4, s, s / 8));
                break;
            case 4: {
                const QPointF tri[] = {{-s / 2, -s / 2}, {s / 2, -s / 2}, {-s / 2, s / 2}};
                p.drawPolygon(tri, 3);
                break;
            }
            default:
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(inks[fgIndex], s * 0.09));
                p.drawEllipse(QPointF(0, 0), s * 0.3, s * 0.3);
                // The ring is drawn with a pen, so the pen is cleared again for the filled motifs
                // of the next tiles.
                p.setPen(Qt::NoPen);
                break;
            }
            p.restore();
        }
    // A thin rule separating the tiles from the calm area.
    const double off = depth * t + c.m * 0.03;
    p.setPen(QPen(withAlpha(inks[3], 0.35), std::max(2.0, c.m * 0.004)));
    if (alongSide) {
        const double x = far ? c.w - off : off;
        p.drawLine(QPointF(x, c.h * 0.12), QPointF(x, c.h * 0.88));
    } else {
        const double y = far ? c.h - off : off;
        p.drawLine(QPointF(c.w * 0.12, y), QPointF(c.w * 0.88, y));
    }
}

// --- Halftone: dots shrinking away from a corner, and a bold ring opposite.
void halftone(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    const Palette& pal = d.pal;
    if (d.dark)
        fillLinear(p, c, c.at(0, 0), c.at(1, 1), pal.main, pal.deep);
    else
        fillLinear(p, c, c.at(0, 0), c.at(1, 1), pal.light, mix(pal.light, pal.accent2, 0.3));
    const int corner = rng.range(0, 3);
    const QPointF k = c.corner(corner);
    // Spacing gives 24 to 32 dots across the shorter side.
    const double step = c.m / rng.uniform(24, 32);
    const double reach = c.M * rng.uniform(0.55, 0.75);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(d.dark ? pal.accent : pal.main, 0.85));
    for (double y = step / 2; y < c.h; y += step)
        for (double x = step / 2 + (static_cast<int>(y / step) % 2 ? step / 2 : 0); x < c.w; x += step) {
            // f falls linearly from 1 at the corner to 0 at reach; dots with f at or below 0.04
            // are skipped. Radius grows as f^1.2: with a 40 px step and f 0.5 the radius is 19.2 *
            // 0.435 ≈ 8.4 px.
            const double f = 1 - std::hypot(x - k.x(), y - k.y()) / reach;
            if (f <= 0.04) continue;
            const double r = step * 0.48 * std::pow(f, 1.2);
            p.drawEllipse(QPointF(x, y), r, r);
        }
    const QPointF opposite = c.corner(corner + 2);
    // The ring sits near the opposite corner, moved 12% to 30% of the way towards the centre.
    const QPointF ringCenter = opposite + (c.at(0.5, 0.5) - opposite) * rng.uniform(0.12, 0.3);
    const double rr = c.m * rng.uniform(0.22, 0.32);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal.accent2, c.m * 0.045));
    p.drawEllipse(ringCenter, rr, rr);
    p.setPen(QPen(withAlpha(d.dark ? pal.light : pal.deep, 0.5), std::max(2.0, c.m * 0.005)));
    // A thinner echo ring offset down and right by a few percent of the shorter side.
    p.drawEllipse(ringCenter + QPointF(c.m * 0.04, c.m * 0.03), rr, rr);
}

// --- Topographic contour lines around one or two centres.
void contours(QPainter& p, const Canvas& c, const Design& d, Rng& rng) {
    const Palette& pal = d.pal;
    if (d.dark)
        fillLinear(p, c, c.at(0, 0), c.at(1, 1), mix(pal.deep, pal.main, 0.35), pal.deep);
    else
        fillLinear(p, c, c.at(0, 0), c.at(1, 1), lighter(pal.light, 0.5), mix(pal.light, pal.accent2, 0.25));
    const QColor ink = d.dark ? pal.accent2 : pal.main;
    p.setBrush(Qt::NoBrush);
    // Each call draws its own three phases, so each field wobbles differently. Rings have radius
    // step * (i + 1) scaled by k, which stays between 0.81 and 1.19; the small per-ring phase
    // shifts make neighbouring rings drift apart slightly rather than run exactly parallel.
    auto field = [&](QPointF center, int rings, double step, double alpha) {
        const double p1 = rng.uniform(0, 2 * kPi);
        const double p2 = rng.uniform(0, 2 * kPi);
        const double p3 = rng.uniform(0, 2 * kPi);
        for (int i = 0; i < rings; ++i) {
            const double r = step * (i + 1);
            QPainterPath ring;
            const int n = 120;
            // 121 points so the last one, at a full turn, lands on the first and closes the ring;
            // wide formats stretch it 1.3 times along x.
            for (int s = 0; s <= n; ++s) {
                const double a = 2 * kPi * s / n;
                const double k = 1 + 0.1 * std::sin(3 * a + p1 + i * 0.09) +
                                 0.06 * std::sin(5 * a + p2 - i * 0.05) + 0.03 * std::sin(9 * a + p3);
                const QPointF pt(center.x() + std::cos(a) * r * k * (c.wide ? 1.3 : 1.0),
                                 center.y() + std::sin(a) * r * k);
                s == 0 ? ring.moveTo(pt) : ring.lineTo(pt);
            }
            // Every fifth ring (i = 4, 9, 14, ...) is a major contour: full alpha and a heavier
            // line.
            const bool major = i % 5 == 4;
            p.setPen(QPen(withAlpha(ink, alpha * (major ? 1.0 : 0.6)),
                          std::max(1.5, c.m * (major ? 0.0035 : 0.002))));
            p.drawPath(ring);
        }
    };
    const QPointF k = c.corner(rng.range(0, 3));
    const QPointF main = k + (c.at(0.5, 0.5) - k) * rng.uniform(0.1, 0.3);
    // 26 rings spaced 3.5% of the shorter side reach out to about 0.91 m from the main centre.
    field(main, 26, c.m * 0.035, 0.8);
    // (w, h) minus the corner gives the coordinates of the opposite corner, so the second field
    // lands 10% in from that corner on each axis.
    const QPointF other = c.at(1, 1) - k;
    field(QPointF(other.x() < c.w / 2 ? 0.1 * c.w : 0.9 * c.w, other.y() < c.h / 2 ? 0.1 * c.h : 0.9 * c.h),
          8, c.m * 0.03, 0.5);
    softGlow(p, main, c.m * 0.12, pal.accent, 0.5);
}

using Family = void (*)(QPainter&, const Canvas&, const Design&, Rng&);
// A wallpaper number selects its family by position in this table, so reordering or inserting
// entries changes the design of every existing number.
constexpr Family kFamilies[] = {aurora,   diagonalBands, colorBlock, bokeh,   waves,    lowPoly,
                                confetti, sunburst,      blobs,      bauhaus, halftone, contours};
constexpr int kFamilyCount = static_cast<int>(std::size(kFamilies));

} // namespace

QImage renderWallpaper(int number, QSize size) {
    // Sizes are raised to at least 16 px on each side.
    size = size.expandedTo(QSize(16, 16));
    QImage image(size, QImage::Format_RGB32);
    // Opaque white underneath, before the family paints its own ground.
    image.fill(Qt::white);
    // Numbers below 1 all render like number 1. Example: number 15 gives index 14, family 2 (the
    // colour block) and pass 1.
    const int index = std::max(0, number - 1);
    const int family = index % kFamilyCount;
    const int pass = index / kFamilyCount;
    // Within a family each pass takes a different palette; across families the palettes rotate so
    // neighbours in the strip do not share colours.
    const int paletteIndex = family * 5 + pass * 7;
    // Family 3 (bokeh) is always dark; the others alternate dark and light with pass + family, so
    // number 15 (pass 1, family 2) is light.
    const bool dark = family == 3 || ((pass + family) % 2 == 0);
    const Design design{palette(paletteIndex), pass, dark};
    // The seed depends only on the number, not the size, so every format of a number replays the
    // same draws; only draws that a family makes conditional on the aspect ratio shift the
    // sequence between formats.
    Rng rng(static_cast<std::uint64_t>(number) * 7919u + 17u);
    {
        // The painter lives in this block so it has ended before addGrain writes to the image's
        // pixels.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        kFamilies[family](p, Canvas(size), design, rng);
    }
    // Grain of up to ±3 per channel, seeded by the number, so each format of a design carries the
    // same kind of grain.
    addGrain(image, static_cast<std::uint64_t>(number), 3);
    return image;
}

// Looks up the format's pixel size by its digit; when adFormat returns null an empty, null QImage
// is returned.
QImage renderWallpaper(int number, int formatDigit) {
    const AdFormat* format = adFormat(formatDigit);
    if (!format) return {};
    return renderWallpaper(number, QSize(format->width, format->height));
}

} // namespace plakio::artgen
