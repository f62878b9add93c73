// The brand designs: badges, seals, ribbons, tags, stickers and monograms with lettering, on a
// transparent square. Seventeen families, each drawn sixteen times with other palettes, words and
// finishes. The artwork keeps a transparent margin: the editor trims it to the opaque area.
#include "artgen.h"
#include "paint_kit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plakio::artgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double S = kBrandDesignSide;
const QPointF kCenter(S / 2, S / 2);

enum class Finish { Flat, Gradient, Outline, DieCut };

// Every per-design choice, handed unchanged to a family function. `pal` refers to the palette that
// palette() returns, so a Brand must not outlive that palette. `fill` may already have been
// swapped for the palette's deep colour by renderBrandDesign so that it stays readable.
struct Brand {
    const Palette& pal;
    Finish finish;
    QColor fill;  // the body of the shape
    QColor trim;  // secondary parts: ribbons, folds, rings
    QColor ink;   // lettering on the body
    QColor paper; // the light colour, for outline finishes and die-cut borders
    Face face;
    // The four finishes: Flat is a solid fill, Gradient runs from lighter at the top to darker at
    // the bottom, Outline is a paper fill with a thick edge in the body colour, and DieCut is a
    // flat fill inside a white border.
    int pass;
};

// Black at 75 of 255 alpha, shared by every soft shadow so that all families cast the same weight
// of shadow.
QColor shadowColor() {
    return QColor(0, 0, 0, 75);
}

// Fills a shape in the design's finish, with its soft shadow.
void body(QPainter& p, const QPainterPath& shape, const Brand& b, const QColor& fill, bool shadow = true) {
    // A die-cut body first gets a white border, and the shadow is cast from that border rather
    // than from the shape, so it falls outside the white edge.
    if (b.finish == Finish::DieCut) {
        QPainterPathStroker stroker;
        stroker.setWidth(28);
        stroker.setJoinStyle(Qt::RoundJoin);
        // The stroke is 28 wide and centred on the outline, so it reaches 14 pixels outside the
        // shape. Uniting it with the shape makes the whole area under the body white, not just a
        // ring.
        const QPainterPath border = stroker.createStroke(shape).united(shape);
        if (shadow) softShadow(p, border, QPointF(0, 8), 16, shadowColor());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(border);
    } else if (shadow) {
        softShadow(p, shape, QPointF(0, 8), 16, shadowColor());
    }
    // The gradient spans the shape's own bounding box, so a shape gets the same top-to-bottom
    // shading wherever it sits on the canvas.
    const QRectF r = shape.boundingRect();
    p.setPen(Qt::NoPen);
    switch (b.finish) {
    case Finish::Gradient: {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, lighter(fill, 0.18));
        g.setColorAt(1, darker(fill, 0.18));
        p.setBrush(g);
        p.drawPath(shape);
        break;
    }
    // The 12-pixel pen is centred on the edge, so 6 pixels of it fall outside the shape. The pen
    // is cleared afterwards so that the caller's next fill is not outlined too.
    case Finish::Outline:
        p.setBrush(b.paper);
        p.drawPath(shape);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(fill, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shape);
        p.setPen(Qt::NoPen);
        break;
    // This branch covers Flat and also DieCut, whose body is a plain fill laid over the white
    // border drawn above.
    default:
        p.setBrush(fill);
        p.drawPath(shape);
        break;
    }
}

// The colour of lettering on a body of `fill` in this finish.
QColor inkOn(const Brand& b, const QColor& fill) {
    // On an outline body the shape is paper, so lettering takes the body colour. Otherwise
    // readableOn chooses between a slightly darkened deep colour and the paper colour for this
    // fill.
    if (b.finish == Finish::Outline) return fill;
    return readableOn(fill, darker(b.pal.deep, 0.1), b.paper);
}

// Text here always arrives as a path, so it is filled with no pen and gets no outline.
void letters(QPainter& p, const QPainterPath& text, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(text);
}

// Lines of text stacked in a box, each scaled to the same width (a "lockup"), or to one common size.
QPainterPath lockup(const QStringList& lines, const QFont& f, QRectF box, bool sameWidth,
                    double gapRatio = 0.18) {
    // Each line becomes a path at the origin. Every later step measures ink bounds rather than
    // font metrics. `lines` must hold at least one entry, because raw.front() is read below.
    std::vector<QPainterPath> raw;
    for (const QString& line : lines) {
        QPainterPath path;
        path.addText(0, 0, f, line);
        raw.push_back(path);
    }
    std::vector<double> scales;
    double maxWidth = 0;
    for (const auto& r : raw)
        maxWidth = std::max(maxWidth, r.boundingRect().width());
    double totalHeight = 0;
    for (const auto& r : raw) {
        // Short lines grow to the width of the longest, but a two-letter word beside a long one would
        // turn into a giant: past 1.6 times they stay smaller and centred.
        const double s = sameWidth ? std::min(1.6, maxWidth / r.boundingRect().width()) : 1.0;
        scales.push_back(s);
        totalHeight += r.boundingRect().height() * s;
    }
    // The gap between lines is a fraction of the first line's scaled height. A large first line
    // therefore spreads all the gaps, whatever size the other lines have.
    const double refHeight = raw.front().boundingRect().height() * scales.front();
    totalHeight += gapRatio * refHeight * static_cast<double>(raw.size() - 1);
    // One factor fits the whole stack into the box. Scaled lines never exceed maxWidth, because
    // each scale is at most maxWidth divided by the line's width. For example, widths of 100 and
    // 160, heights of 40, and a 230 by 140 box give scales of 1.6 and 1.0 and a total height of 64
    // + 40 + 11.52 = 115.52. The fit is then min(1.4375, 1.212) = 1.212, so the height limits it.
    const double fit = std::min(box.width() / maxWidth, box.height() / totalHeight);
    QPainterPath out;
    // Starts at the top of the vertically centred stack. Each line is then placed by the centre of
    // its ink box, so glyphs without descenders are not pushed off-centre.
    double y = box.center().y() - totalHeight * fit / 2;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const QRectF ink = raw[i].boundingRect();
        const double s = scales[i] * fit;
        // Qt applies the last translate first. The line's ink centre moves to the origin, is
        // scaled, then lands on the box's centre x and the middle of this line's slot.
        QTransform t;
        t.translate(box.center().x(), y + ink.height() * s / 2);
        t.scale(s, s);
        t.translate(-ink.center().x(), -ink.center().y());
        out.addPath(t.map(raw[i]));
        y += ink.height() * s + gapRatio * refHeight * fit;
    }
    return out;
}

// Returns an empty list for an empty or all-space word, and one or two words unchanged. Longer
// phrases are cut by character count into two lines. For "BUY 1 GET 1", the cuts give differences
// of 4, 0 and 8, so the result is "BUY 1" and "GET 1".
QStringList splitWords(const QString& word) {
    QStringList parts = word.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() <= 2) return parts;
    // Three or more words: two lines, the break nearest the middle.
    int best = 1;
    double bestDiff = 1e9;
    for (int i = 1; i < parts.size(); ++i) {
        const double diff = std::abs(parts.mid(0, i).join(QLatin1Char(' ')).size() -
                                     parts.mid(i).join(QLatin1Char(' ')).size());
        // The strict comparison keeps the earliest of equal cuts. "MADE WITH CARE" ties at 5 for
        // both cuts and becomes "MADE" and "WITH CARE".
        if (diff < bestDiff) {
            bestDiff = diff;
            best = i;
        }
    }
    return {parts.mid(0, best).join(QLatin1Char(' ')), parts.mid(best).join(QLatin1Char(' '))};
}

// Draws `count` five-point stars in a row centred on `a` and another row centred on `b`, spaced
// 2.4 star radii apart. With a count of 3 and a size of 11, the offsets are -26.4, 0 and 26.4.
void smallStars(QPainter& p, QPointF a, QPointF b, double size, const QColor& color, int count = 1) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (int i = 0; i < count; ++i) {
        const double off = (i - (count - 1) / 2.0) * size * 2.4;
        p.drawPath(starPath(a + QPointF(off, 0), size, size * 0.45, 5, 0));
        p.drawPath(starPath(b + QPointF(off, 0), size, size * 0.45, 5, 0));
    }
}

// Arc text that never spans more than `maxDegrees` of its circle.
QPainterPath fittedArcText(const QString& text, QFont f, QPointF center, double radius, double angle,
                           bool bottom, double maxDegrees = 150) {
    QPainterPath path = arcText(text, f, center, radius, angle, bottom);
    // The loop re-measures after each shrink because the advance does not scale exactly with pixel
    // size. After at most 12 rounds it keeps the last path even if the text is still too wide.
    for (int i = 0; i < 12; ++i) {
        const QFontMetricsF fm(f);
        // The span in degrees is the text's advance taken as arc length over the radius. At a
        // radius of 188, an advance of 600 spans about 183 degrees, so the pixel size is scaled by
        // 150/183, about 0.82.
        const double span = fm.horizontalAdvance(text) / radius * 180 / kPi;
        if (span <= maxDegrees) break;
        // The pixel size never drops below 8, so very long text may still exceed maxDegrees.
        f.setPixelSize(std::max(8, static_cast<int>(f.pixelSize() * maxDegrees / span)));
        path = arcText(text, f, center, radius, angle, bottom);
    }
    return path;
}

// --- The families.

void roundBadge(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    static const char* const tops[] = {"PREMIUM QUALITY",  "100% SATISFACTION", "SPECIAL EDITION",
                                       "ORIGINAL PRODUCT", "CUSTOMER CHOICE",   "HANDCRAFTED WITH LOVE",
                                       "TOP RATED",        "LIMITED EDITION"};
    static const char* const bottoms[] = {"GUARANTEED", "EST. 2024", "SINCE 2024", "QUALITY", "THE BEST"};
    // The radii nest as follows: the body at 245, a heavy ring at 223, the arc text at 188 (midway
    // between 223 and 153), a thin ring at 153, and the centre disc at 145.
    const double R = 245;
    QPainterPath outer;
    outer.addEllipse(kCenter, R, R);
    body(p, outer, b, b.fill);
    const QColor ink = inkOn(b, b.fill);
    // Inner ring and a band for the arc text.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(ink, 0.9), 5));
    p.drawEllipse(kCenter, R - 22, R - 22);
    p.setPen(QPen(withAlpha(ink, 0.9), 3));
    p.drawEllipse(kCenter, R - 92, R - 92);
    // Both arcs start from this font, but fittedArcText shrinks each one on its own. A long top
    // phrase can therefore end up smaller than the bottom one.
    const QFont arcFont = font(b.face, 38, QFont::Bold, 108);
    letters(p, fittedArcText(QString::fromLatin1(rng.pick(tops)), arcFont, kCenter, R - 57, 0, false), ink);
    letters(p, fittedArcText(QString::fromLatin1(rng.pick(bottoms)), arcFont, kCenter, R - 57, 180, true),
            ink);
    // One star sits at each end of the text circle, at the left and right, separating the upper
    // phrase from the lower one.
    smallStars(p, kCenter + QPointF(-(R - 57), 0), kCenter + QPointF(R - 57, 0), 13, ink);
    // The centre: a disc of the trim colour with the word.
    QPainterPath disc;
    disc.addEllipse(kCenter, R - 100, R - 100);
    p.setPen(Qt::NoPen);
    p.setBrush(b.finish == Finish::Outline ? b.paper : b.trim);
    p.drawPath(disc);
    const QColor centerInk = b.finish == Finish::Outline ? b.fill : inkOn(b, b.trim);
    // The 230 by 140 word box has corners 134.6 pixels from the centre, inside the 145-pixel disc,
    // so the lettering never crosses the disc's edge.
    letters(p,
            lockup(splitWords(word), font(b.face, 80), QRectF(kCenter.x() - 115, kCenter.y() - 70, 230, 140),
                   true),
            centerInk);
}

void starburst(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    // There are 14 to 24 points. The valley depth and the starting rotation are both random, and
    // the rotation is less than one point's angular step, so each distinct look appears once.
    const int points = rng.range(14, 24);
    const double outer = 250;
    const double inner = outer - rng.uniform(24, 38);
    const QPainterPath burst = starPath(kCenter, outer, inner, points, rng.uniform(0, 360.0 / points));
    body(p, burst, b, b.fill);
    const QColor ink = inkOn(b, b.fill);
    p.setBrush(Qt::NoBrush);
    QPen dash(withAlpha(ink, 0.85), 4, Qt::DashLine, Qt::RoundCap);
    dash.setDashPattern({3, 3});
    p.setPen(dash);
    p.drawEllipse(kCenter, inner - 22, inner - 22);
    const QStringList lines = splitWords(word);
    letters(p, lockup(lines, font(b.face, 90), QRectF(kCenter.x() - 150, kCenter.y() - 110, 300, 220), true),
            ink);
    if (lines.size() == 1) smallStars(p, kCenter + QPointF(-40, -140), kCenter + QPointF(40, -140), 0, ink);
}

void rosette(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    // The badge is raised 40 pixels so that the tails below it, which reach 285 pixels under this
    // centre, stay inside the 600-pixel square.
    const QPointF c = kCenter + QPointF(0, -40);
    // Two ribbon tails below.
    const QColor tail = b.trim;
    // One tail to each side. Each is rotated 14 degrees about its own top edge, so the tails splay
    // outward. They are drawn first so the scalloped body covers their tops.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath t;
        const double x0 = c.x() + side * 40;
        t.moveTo(x0 - 45, c.y() + 60);
        t.lineTo(x0 + 45, c.y() + 60);
        t.lineTo(x0 + 45 + side * 45, c.y() + 285);
        t.lineTo(x0 + side * 45 + 0, c.y() + 250);
        t.lineTo(x0 - 45 + side * 45, c.y() + 285);
        t.closeSubpath();
        QTransform rot;
        rot.translate(x0, c.y() + 60);
        rot.rotate(side * 14);
        rot.translate(-x0, -(c.y() + 60));
        const QPainterPath tp = rot.map(t);
        softShadow(p, tp, QPointF(0, 6), 12, shadowColor());
        p.setPen(Qt::NoPen);
        p.setBrush(darker(tail, 0.05));
        p.drawPath(tp);
    }
    // Scalloped edge.
    const int lobes = rng.range(20, 28);
    std::vector<QPointF> pts;
    for (int i = 0; i < lobes * 2; ++i) {
        const double a = 2 * kPi * i / (lobes * 2);
        const double r = i % 2 == 0 ? 200 : 185;
        pts.emplace_back(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    const QPainterPath edge = smoothClosedPath(pts);
    body(p, edge, b, b.fill);
    QPainterPath face;
    face.addEllipse(c, 150, 150);
    p.setPen(Qt::NoPen);
    // The face disc takes paper on a filled body and the body colour on an outline body. Its
    // lettering and ring take the other colour, so each pair always contrasts.
    p.setBrush(b.finish == Finish::Outline ? b.fill : b.paper);
    p.drawPath(face);
    const QColor faceInk = b.finish == Finish::Outline ? b.paper : b.fill;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(faceInk, 0.6), 3));
    p.drawEllipse(c, 138, 138);
    const QStringList lines = splitWords(word);
    letters(p, lockup(lines, font(b.face, 80), QRectF(c.x() - 118, c.y() - 66, 236, 132), true), faceInk);
    // Three trim-coloured stars sit above and below the word, on the face's vertical axis.
    smallStars(p, c + QPointF(0, -102), c + QPointF(0, 102), 11, b.trim, 3);
}

// A band whose top and bottom edges bow by the same amount, so its height stays constant. A
// `curve` of 0 gives a plain rectangle.
QPainterPath ribbonBand(QRectF band, double curve) {
    QPainterPath path;
    path.moveTo(band.left(), band.top() + curve);
    path.quadTo(band.center().x(), band.top() - curve, band.right(), band.top() + curve);
    path.lineTo(band.right(), band.bottom() + curve);
    path.quadTo(band.center().x(), band.bottom() - curve, band.left(), band.bottom() + curve);
    path.closeSubpath();
    return path;
}

void ribbon(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    // Half the ribbons are straight. The rest bow by 18 to 40 pixels and carry their word along an
    // arc.
    const double curve = rng.chance(0.5) ? rng.uniform(18, 40) : 0;
    const QRectF band(115, 220, 370, 140);
    // The ends, behind the band, with a notch and a fold.
    for (int side = -1; side <= 1; side += 2) {
        const double inner = side < 0 ? band.left() + 30 : band.right() - 30;
        const double outer = side < 0 ? band.left() - 62 : band.right() + 62;
        const double y = band.top() + 40 + curve;
        QPainterPath end;
        end.moveTo(inner, y);
        end.lineTo(outer, y);
        end.lineTo(outer + side * -38, y + 70);
        end.lineTo(outer, y + 140);
        end.lineTo(inner, y + 140);
        end.closeSubpath();
        softShadow(p, end, QPointF(0, 6), 12, shadowColor());
        p.setPen(Qt::NoPen);
        p.setBrush(darker(b.fill, 0.22));
        p.drawPath(end);
        // The fold is a triangle from the band's lower corner down to the end's inner bottom. It
        // is shaded darker than the end, so the band seems to wrap behind itself.
        QPainterPath fold;
        const double edge = side < 0 ? band.left() : band.right();
        fold.moveTo(edge, band.bottom() + curve);
        fold.lineTo(inner, y + 140);
        fold.lineTo(edge, y + 140);
        fold.closeSubpath();
        p.setBrush(darker(b.fill, 0.45));
        p.drawPath(fold);
    }
    const QPainterPath shape = ribbonBand(band, curve);
    // The band uses Gradient instead of DieCut, so no white border is laid over the ends. Ink is
    // chosen for that same finish.
    Brand flat = b;
    if (flat.finish == Finish::DieCut) flat.finish = Finish::Gradient;
    body(p, shape, flat, b.fill);
    const QColor ink = inkOn(flat, b.fill);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(ink, 0.5), 2, Qt::DashLine));
    p.drawPath(ribbonBand(band.adjusted(8, 10, -8, -10), curve * 0.95));
    if (curve > 0) {
        // This is the radius of the circle through a chord of the band's width with a rise of 2 ×
        // curve. For example, a width of 370 and a curve of 20 give (34225 + 1600) / 80 ≈ 447.8.
        // The centre is placed that far below the band's centre, so the circle passes through the
        // band's centre.
        const double radius = (band.width() * band.width() / 4 + 4 * curve * curve) / (4 * curve);
        QFont f = font(b.face, 64, QFont::Bold, 100);
        // Shrink until the word fits along the arc.
        QPainterPath text;
        // Sizes step down by 3 from 84. If nothing fits, the last path tried is at 21 pixels, and
        // that is drawn.
        for (int size = 84; size >= 20; size -= 3) {
            f.setPixelSize(size);
            text = arcText(word, f, QPointF(band.center().x(), band.center().y() + radius), radius, 0, false);
            if (text.boundingRect().width() <= band.width() - 40 &&
                text.boundingRect().height() <= band.height() - 40)
                break;
        }
        letters(p, text, ink);
    } else {
        letters(p, fittedText(word, font(b.face, 64), band.center(), band.width() - 40, band.height() - 66),
                ink);
    }
}

void priceTag(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    // The whole tag tilts between 8 and 24 degrees counter-clockwise about the canvas centre. Save
    // and restore keep that rotation from reaching later drawing.
    p.save();
    p.translate(kCenter);
    p.rotate(rng.uniform(-24, -8));
    p.translate(-kCenter);
    const QRectF r(70, 180, 460, 240);
    QPainterPath tag;
    tag.moveTo(r.left() + 100, r.top());
    tag.lineTo(r.right() - 24, r.top());
    tag.quadTo(r.right(), r.top(), r.right(), r.top() + 24);
    tag.lineTo(r.right(), r.bottom() - 24);
    tag.quadTo(r.right(), r.bottom(), r.right() - 24, r.bottom());
    tag.lineTo(r.left() + 100, r.bottom());
    tag.lineTo(r.left(), r.center().y());
    tag.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(r.left() + 70, r.center().y()), 20, 20);
    // The hole is cut out of the body, so the canvas shows through it and the shadow follows it
    // too.
    body(p, tag.subtracted(hole), b, b.fill);
    // The string through the hole.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(darker(b.trim, 0.1), 5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath string;
    // The string starts at the hole's centre and curls up and out past the tag's left top corner.
    string.moveTo(r.left() + 70, r.center().y());
    string.cubicTo(r.left() + 20, r.center().y() - 60, r.left() - 10, r.top() - 20, r.left() + 40,
                   r.top() - 40);
    p.drawPath(string);
    const QColor ink = inkOn(b, b.fill);
    p.setPen(QPen(withAlpha(ink, 0.55), 3, Qt::DotLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + 120, r.top() + 24), QPointF(r.right() - 24, r.top() + 24));
    p.drawLine(QPointF(r.left() + 120, r.bottom() - 24), QPointF(r.right() - 24, r.bottom() - 24));
    letters(p,
            lockup(splitWords(word), font(b.face, 80),
                   QRectF(r.left() + 125, r.top() + 45, r.width() - 165, r.height() - 90), true),
            ink);
    p.restore();
}

void star(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    const double outer = 260;
    // A sharp five-point star whose centre sits 18 pixels below the canvas centre. Its inner
    // radius is half the outer one.
    const QPainterPath sharp = starPath(kCenter + QPointF(0, 18), outer, outer * 0.5, 5, 0);
    QPainterPathStroker round;
    round.setWidth(40);
    round.setJoinStyle(Qt::RoundJoin);
    const QPainterPath shape = round.createStroke(sharp).united(sharp);
    // The star is rounded by a 40-pixel stroke, which pushes its tips out by 20. It is then scaled
    // to 0.92 about the star's own centre to bring them back in.
    QTransform shrink;
    shrink.translate(kCenter.x(), kCenter.y() + 18);
    shrink.scale(0.92, 0.92);
    shrink.translate(-kCenter.x(), -(kCenter.y() + 18));
    const QPainterPath scaled = shrink.map(shape);
    body(p, scaled, b, b.fill);
    const QColor ink = inkOn(b, b.fill);
    // A bevel: the lighter half of each point.
    if (b.finish == Finish::Gradient || b.finish == Finish::Flat) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, 0.12));
        const QPointF c = kCenter + QPointF(0, 18);
        for (int i = 0; i < 5; ++i) {
            const double a = (-90 + 72 * i) * kPi / 180;
            const double a2 = (-90 + 72 * i + 36) * kPi / 180;
            const QPointF tip = c + QPointF(std::cos(a), std::sin(a)) * outer * 0.9;
            const QPointF valley = c + QPointF(std::cos(a2), std::sin(a2)) * outer * 0.46;
            const QPointF tri[] = {c, tip, valley};
            p.drawPolygon(tri, 3);
        }
    }
    // Two entries of kStarWords are empty, and lockup needs at least one line. Empty words skip
    // the lettering, as do 15% of the others, giving a bare star.
    if (!word.isEmpty() && rng.chance(0.85))
        letters(p,
                lockup(splitWords(word), font(b.face, 80),
                       QRectF(kCenter.x() - 95, kCenter.y() - 30, 190, 120), true),
                ink);
}

void speechBubble(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    // The two random choices are taken in a fixed order, oval before side, so a given seed always
    // gives the same bubble.
    const bool oval = rng.chance(0.5);
    const bool left = rng.chance(0.5);
    const QRectF r(60, 110, 480, 300);
    QPainterPath bubble;
    if (oval)
        bubble.addEllipse(r);
    else
        bubble.addRoundedRect(r, 70, 70);
    QPainterPath tail;
    // The tail starts 28% of the width in from the chosen side and overlaps the bubble's bottom by
    // 40 pixels. The union therefore has no seam.
    const double tx = left ? r.left() + r.width() * 0.28 : r.right() - r.width() * 0.28;
    tail.moveTo(tx - 55, r.bottom() - 40);
    tail.lineTo(tx + 45, r.bottom() - 40);
    tail.quadTo(tx + (left ? -70 : 70), r.bottom() + 40, tx + (left ? -110 : 110), r.bottom() + 80);
    tail.quadTo(tx + (left ? 10 : -10), r.bottom() + 60, tx - 55, r.bottom() - 40);
    tail.closeSubpath();
    const QPainterPath shape = bubble.united(tail);
    body(p, shape, b, b.fill);
    const QColor ink = inkOn(b, b.fill);
    // This lockup keeps all lines at one size rather than equal widths, with a slightly larger gap
    // of 0.22, as for lines of speech.
    letters(p, lockup(splitWords(word), font(b.face, 80), r.adjusted(80, 70, -80, -70), false, 0.22), ink);
}

// Shared by both monogram families, which pass the entry to their draw function as the lettering.
// Each design takes entry pass % 28.
const char* const kMonograms[] = {"A",  "B",  "C",  "D",  "E",  "F",  "G",  "H", "J", "K",
                                  "L",  "M",  "N",  "P",  "R",  "S",  "T",  "V", "W", "Z",
                                  "AB", "KV", "MJ", "SR", "LC", "JD", "PK", "&"};

void monogramCircle(QPainter& p, const Brand& b, Rng& rng, const QString& letterText) {
    const double R = 235;
    QPainterPath disc;
    disc.addEllipse(kCenter, R, R);
    body(p, disc, b, b.fill);
    const QColor ink = inkOn(b, b.fill);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 3));
    p.drawEllipse(kCenter, R - 18, R - 18);
    p.setPen(QPen(ink, 1.5));
    p.drawEllipse(kCenter, R - 28, R - 28);
    // Laurel dots around the lower half.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(ink, 0.8));
    // Twelve dots spaced 11 degrees apart around the bottom of the disc. Skipping 0 leaves a gap
    // straight below the centre.
    for (int i = -6; i <= 6; ++i) {
        if (i == 0) continue;
        const double a = (90 + i * 11) * kPi / 180;
        p.drawEllipse(kCenter + QPointF(std::cos(a), std::sin(a)) * (R - 60), 4.5, 4.5);
    }
    // Seven in ten monograms use a serif face regardless of the design's own face.
    const bool serif = rng.chance(0.7);
    const QFont f = font(serif ? Face::Serif : b.face, 200, QFont::Bold);
    // Two letters get a lower box than one, so a pair is not squeezed thin to reach the full
    // height.
    const double height = letterText.size() > 1 ? 150 : 190;
    letters(p, fittedText(letterText, f, kCenter + QPointF(0, -10), 280, height), ink);
    static const char* const mottos[] = {"ESTABLISHED 2024", "STUDIO",   "DESIGN CO.",
                                         "ATELIER",          "BOUTIQUE", "& CO."};
    letters(p,
            fittedArcText(QString::fromLatin1(rng.pick(mottos)), font(Face::Sans, 28, QFont::Bold, 115),
                          kCenter, R - 62, 0, false, 110),
            ink);
}

void monogramShape(QPainter& p, const Brand& b, Rng& rng, const QString& letterText) {
    QPainterPath shape;
    // The shape is picked at random: 0 is a hexagon, 1 is a shield with a dipped top edge and a
    // point at 550, and 2 is a square turned 45 degrees.
    const int kind = rng.range(0, 2);
    if (kind == 0) {
        shape = regularPolygon(kCenter, 250, 6, 0);
    } else if (kind == 1) {
        shape.moveTo(kCenter.x(), 55);
        shape.cubicTo(kCenter.x() + 130, 95, kCenter.x() + 220, 75, kCenter.x() + 220, 75);
        shape.lineTo(kCenter.x() + 220, 300);
        shape.cubicTo(kCenter.x() + 220, 430, kCenter.x() + 80, 510, kCenter.x(), 550);
        shape.cubicTo(kCenter.x() - 80, 510, kCenter.x() - 220, 430, kCenter.x() - 220, 300);
        shape.lineTo(kCenter.x() - 220, 75);
        shape.cubicTo(kCenter.x() - 220, 75, kCenter.x() - 130, 95, kCenter.x(), 55);
        shape.closeSubpath();
    } else {
        // The diamond is rounded by a 60-pixel stroke, then scaled to 0.86 about the centre so the
        // enlarged corners stay on the canvas.
        shape = regularPolygon(kCenter, 255, 4, 45);
        QPainterPathStroker round;
        round.setWidth(60);
        round.setJoinStyle(Qt::RoundJoin);
        QTransform t;
        t.translate(kCenter.x(), kCenter.y());
        t.scale(0.86, 0.86);
        t.translate(-kCenter.x(), -kCenter.y());
        shape = t.map(round.createStroke(shape).united(shape));
    }
    body(p, shape, b, b.fill);
    const QColor ink = inkOn(b, b.fill);
    // An inner outline following the shape.
    QTransform inset;
    inset.translate(kCenter.x(), kCenter.y());
    inset.scale(0.86, 0.86);
    inset.translate(-kCenter.x(), -kCenter.y());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(ink, 0.85), 4));
    p.drawPath(inset.map(shape));
    const QFont f = font(rng.chance(0.5) ? Face::Serif : Face::Sans, 200, QFont::Bold);
    letters(p,
            fittedText(letterText, f, kCenter + QPointF(0, kind == 1 ? -10 : 0), 250,
                       letterText.size() > 1 ? 140 : 180),
            ink);
}

void arrow(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    // The shape is picked at random: a chunky arrow, a sign post, or a chevron band. Each comes
    // with a text box kept clear of its point.
    const int kind = rng.range(0, 2);
    QPainterPath shape;
    QRectF textBox;
    if (kind == 0) { // a chunky right arrow
        shape.moveTo(60, 220);
        shape.lineTo(360, 220);
        shape.lineTo(360, 140);
        shape.lineTo(545, 300);
        shape.lineTo(360, 460);
        shape.lineTo(360, 380);
        shape.lineTo(60, 380);
        shape.closeSubpath();
        textBox = QRectF(85, 245, 330, 110);
    } else if (kind == 1) { // a sign post pointing right
        shape.moveTo(70, 200);
        shape.lineTo(440, 200);
        shape.lineTo(540, 300);
        shape.lineTo(440, 400);
        shape.lineTo(70, 400);
        shape.closeSubpath();
        textBox = QRectF(100, 240, 330, 120);
    } else { // chevron band
        shape.moveTo(60, 210);
        shape.lineTo(450, 210);
        shape.lineTo(540, 300);
        shape.lineTo(450, 390);
        shape.lineTo(60, 390);
        shape.lineTo(130, 300);
        shape.closeSubpath();
        textBox = QRectF(150, 245, 290, 110);
    }
    QPainterPathStroker round;
    round.setWidth(20);
    round.setJoinStyle(Qt::RoundJoin);
    // The outline is rounded by a 20-pixel stroke, then tilted between 10 degrees
    // counter-clockwise and 4 degrees clockwise about the canvas centre.
    QPainterPath rounded = round.createStroke(shape).united(shape);
    QTransform tilt;
    tilt.translate(kCenter.x(), kCenter.y());
    tilt.rotate(rng.uniform(-10, 4));
    tilt.translate(-kCenter.x(), -kCenter.y());
    rounded = tilt.map(rounded);
    body(p, rounded, b, b.fill);
    const QColor ink = inkOn(b, b.fill);
    p.save();
    // The painter takes the same tilt, so the text box can stay in the untilted shape's
    // coordinates.
    p.setTransform(tilt, true);
    letters(p, lockup(splitWords(word), font(b.face, 80), textBox, true), ink);
    p.restore();
}

void dieCutSticker(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    // This family is always die-cut, whatever finish the design number chose. Ink is chosen for
    // that finish.
    Brand sticker = b;
    sticker.finish = Finish::DieCut;
    p.save();
    p.translate(kCenter);
    p.rotate(rng.uniform(-9, 9));
    p.translate(-kCenter);
    const QRectF r(95, 150, 410, 300);
    QPainterPath shape;
    shape.addRoundedRect(r, 46, 46);
    body(p, shape, sticker, b.fill);
    const QColor ink = inkOn(sticker, b.fill);
    // A stripe across the top carries a small word.
    static const char* const kickers[] = {"TODAY ONLY", "ALL WEEK", "THIS MONTH",
                                          "ONLINE",     "IN STORE", "HURRY"};
    QPainterPath stripe;
    stripe.addRect(QRectF(r.left(), r.top() + 40, r.width(), 50));
    p.setPen(Qt::NoPen);
    p.setBrush(b.trim);
    // Clipping the stripe to the body keeps its ends inside the rounded corners.
    p.drawPath(stripe.intersected(shape));
    letters(p,
            fittedText(QString::fromLatin1(rng.pick(kickers)), font(Face::Sans, 40, QFont::Bold, 120),
                       QPointF(r.center().x(), r.top() + 65), r.width() - 120, 24),
            inkOn(sticker, b.trim));
    letters(p,
            lockup(splitWords(word), font(b.face, 80),
                   QRectF(r.left() + 45, r.top() + 115, r.width() - 90, r.height() - 150), true),
            ink);
    p.restore();
}

void pill(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    // A 500 by 170 capsule. Its 85-pixel corner radius is half its height, so the ends are full
    // semicircles.
    const QRectF r(50, 215, 500, 170);
    QPainterPath shape;
    shape.addRoundedRect(r, 85, 85);
    body(p, shape, b, b.fill);
    const QColor ink = inkOn(b, b.fill);
    // The badge's icon: a dot, a check or a bolt in a circle at the left.
    const QPointF ic(r.left() + 85, r.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(b.finish == Finish::Outline ? b.fill : b.paper);
    p.drawEllipse(ic, 52, 52);
    const QColor iconInk = b.finish == Finish::Outline ? b.paper : b.fill;
    // The icon is picked at random: a dot, a check, or a lightning bolt. Like the face disc in the
    // rosette, it swaps paper and body colour on outline designs.
    switch (rng.range(0, 2)) {
    case 0:
        p.setBrush(iconInk);
        p.drawEllipse(ic, 22, 22);
        break;
    case 1: {
        p.setPen(QPen(iconInk, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF check[] = {ic + QPointF(-22, 2), ic + QPointF(-6, 18), ic + QPointF(24, -16)};
        p.drawPolyline(check, 3);
        break;
    }
    default: {
        p.setBrush(iconInk);
        const QPointF bolt[] = {ic + QPointF(6, -34), ic + QPointF(-20, 6), ic + QPointF(0, 6),
                                ic + QPointF(-6, 34), ic + QPointF(20, -6), ic + QPointF(0, -6)};
        p.drawPolygon(bolt, 6);
        break;
    }
    }
    letters(p,
            fittedText(word, font(b.face, 80, QFont::Bold, 106), QPointF(r.left() + 310, r.center().y()), 280,
                       80),
            ink);
}

void stamp(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    static const char* const rims[] = {"CERTIFIED QUALITY", "OFFICIAL PRODUCT", "SATISFACTION GUARANTEED",
                                       "MADE WITH CARE", "AUTHENTIC GOODS"};
    p.save();
    p.translate(kCenter);
    p.rotate(rng.uniform(-16, -6));
    p.translate(-kCenter);
    // A stamp is inked in the body colour in every finish. renderBrandDesign swaps a pale body for
    // the deep colour first so that this ink shows.
    const QColor ink = b.fill;
    const double R = 230;
    // Only Gradient and DieCut designs get a paper disc behind the rings. It is drawn with a Flat
    // Brand, so it gets a shadow but no white die-cut border. Flat and Outline stamps stand on
    // transparency.
    if (b.finish == Finish::DieCut || b.finish == Finish::Gradient) {
        QPainterPath back;
        back.addEllipse(kCenter, R + 8, R + 8);
        body(p, back, Brand{b.pal, Finish::Flat, b.paper, b.trim, ink, b.paper, b.face, b.pass}, b.paper);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 12));
    p.drawEllipse(kCenter, R, R);
    p.setPen(QPen(ink, 4));
    p.drawEllipse(kCenter, R - 22, R - 22);
    p.drawEllipse(kCenter, R - 95, R - 95);
    const QString rim = QString::fromLatin1(rng.pick(rims));
    // The rim phrase is split into a top arc and a bottom arc. value(1) yields an empty string if
    // the phrase were a single word.
    const QStringList halves = splitWords(rim);
    const QFont f = font(Face::Sans, 34, QFont::Bold, 112);
    letters(p, fittedArcText(halves.value(0), f, kCenter, R - 58, 0, false), ink);
    letters(p, fittedArcText(halves.value(1), f, kCenter, R - 58, 180, true), ink);
    smallStars(p, kCenter + QPointF(-(R - 58), 0), kCenter + QPointF(R - 58, 0), 10, ink);
    // The band across the middle with the word.
    const QRectF band(kCenter.x() - R + 10, kCenter.y() - 52, 2 * R - 20, 104);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(band);
    letters(p,
            fittedText(word, font(b.face, 80, QFont::Bold, 106), band.center(), band.width() - 70,
                       band.height() - 40),
            readableOn(ink, b.pal.deep, b.paper));
    p.restore();
}

void crest(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    // A shield with a chevron, a star and a banner. None of it is random, so for the same palette,
    // finish and word it always comes out the same.
    QPainterPath shield;
    const double cx = kCenter.x();
    shield.moveTo(cx - 180, 70);
    shield.lineTo(cx + 180, 70);
    shield.lineTo(cx + 180, 280);
    shield.cubicTo(cx + 180, 400, cx + 60, 470, cx, 510);
    shield.cubicTo(cx - 60, 470, cx - 180, 400, cx - 180, 280);
    shield.closeSubpath();
    body(p, shield, b, b.fill);
    // A chevron band.
    QPainterPath chevron;
    chevron.moveTo(cx - 180, 250);
    chevron.lineTo(cx, 330);
    chevron.lineTo(cx + 180, 250);
    chevron.lineTo(cx + 180, 310);
    chevron.lineTo(cx, 390);
    chevron.lineTo(cx - 180, 310);
    chevron.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(b.finish == Finish::Outline ? b.fill : b.trim);
    // The chevron is clipped to the shield, so it ends exactly at the shield's curved sides.
    p.drawPath(chevron.intersected(shield));
    const QColor ink = inkOn(b, b.fill);
    p.setBrush(ink);
    p.drawPath(starPath(QPointF(cx, 160), 58, 24, 5, 0));
    // A banner across the lower part with the word.
    const QRectF band(70, 395, 460, 90);
    // The banner's notched ends are drawn before the band and sit 25 pixels lower, so the band
    // hides their inner part.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath end;
        const double x = side < 0 ? band.left() : band.right();
        end.moveTo(x - side * 20, band.top() + 25);
        end.lineTo(x + side * 45, band.top() + 25);
        end.lineTo(x + side * 25, band.top() + 70);
        end.lineTo(x + side * 45, band.bottom() + 25);
        end.lineTo(x - side * 20, band.bottom() + 25);
        end.closeSubpath();
        p.setBrush(darker(b.trim, 0.3));
        p.drawPath(end);
    }
    QPainterPath bandPath = ribbonBand(band, 14);
    softShadow(p, bandPath, QPointF(0, 5), 10, shadowColor());
    p.setBrush(b.trim);
    p.drawPath(bandPath);
    letters(p,
            fittedText(word, font(b.face, 60, QFont::Bold, 108), band.center() + QPointF(0, 10),
                       band.width() - 80, 46),
            readableOn(b.trim, b.pal.deep, b.paper));
    (void)rng;
}

void comicBurst(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    std::vector<QPointF> pts;
    // There are 11 to 15 spikes. Each angle is jittered by up to 0.08 radians and each radius
    // varies, and the burst is squashed to 85% of its height for a hand-drawn look.
    const int spikes = rng.range(11, 15);
    for (int i = 0; i < spikes * 2; ++i) {
        const double a = 2 * kPi * i / (spikes * 2) + rng.uniform(-0.08, 0.08);
        const double r = i % 2 == 0 ? rng.uniform(220, 260) : rng.uniform(150, 175);
        pts.emplace_back(kCenter.x() + r * std::cos(a) * 1.0, kCenter.y() + r * std::sin(a) * 0.85);
    }
    QPainterPath burst;
    burst.addPolygon(QPolygonF(QVector<QPointF>(pts.begin(), pts.end())));
    burst.closeSubpath();
    // A hard offset shadow in the trim colour: the comic look.
    QTransform off;
    off.translate(14, 14);
    p.setPen(Qt::NoPen);
    // The hard shadow is the palette's deep colour, the same colour as the outline drawn around
    // the burst below. It is offset 14 pixels right and down.
    p.setBrush(b.pal.deep);
    p.drawPath(off.map(burst));
    Brand flat = b;
    // DieCut becomes Flat and the soft shadow is turned off, because the hard offset shadow
    // replaces both.
    if (flat.finish == Finish::DieCut) flat.finish = Finish::Flat;
    body(p, burst, flat, b.fill, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(b.pal.deep, 6, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.drawPath(burst);
    const QColor ink = inkOn(flat, b.fill);
    QPainterPath text = lockup(splitWords(word), font(Face::SansCondensed, 90, QFont::Black),
                               QRectF(150, 190, 300, 210), true);
    // The lettering is sheared and then turned 6 degrees about the canvas centre, in that order,
    // to lean like comic type.
    QTransform shear;
    shear.translate(kCenter.x(), kCenter.y());
    shear.shear(-0.18, 0);
    shear.rotate(-6);
    shear.translate(-kCenter.x(), -kCenter.y());
    text = shear.map(text);
    QPainterPathStroker outline;
    outline.setWidth(14);
    outline.setJoinStyle(Qt::RoundJoin);
    // A 14-pixel stroke behind the letters gives them a 7-pixel outer edge. Its colour is deep
    // when the ink is paper and paper otherwise, so the edge always contrasts with the ink.
    letters(p, outline.createStroke(text).united(text), ink == b.paper ? b.pal.deep : b.paper);
    letters(p, text, ink);
}

void heart(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    QPainterPath shape;
    const double cx = kCenter.x();
    shape.moveTo(cx, 520);
    shape.cubicTo(cx - 60, 460, cx - 265, 360, cx - 255, 220);
    shape.cubicTo(cx - 245, 95, cx - 80, 55, cx, 160);
    shape.cubicTo(cx + 80, 55, cx + 245, 95, cx + 255, 220);
    shape.cubicTo(cx + 265, 360, cx + 60, 460, cx, 520);
    shape.closeSubpath();
    body(p, shape, b, b.fill);
    const QColor ink = inkOn(b, b.fill);
    // A small translucent highlight on the upper-left lobe. Outline hearts skip it, because on
    // paper it would not show.
    if (b.finish != Finish::Outline) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, 0.35));
        p.drawEllipse(QPointF(cx - 150, 190), 34, 22);
    }
    letters(p, lockup(splitWords(word), font(b.face, 80), QRectF(cx - 150, 215, 300, 150), true), ink);
    (void)rng;
}

// Small pictograms for the icon badges, drawn in a 200 x 200 box centred on the origin.
void pictogram(QPainter& p, int kind, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Case 5, and any other value, draws the leaf. The check is stroked, and every other pictogram
    // is filled.
    switch (kind) {
    case 0: { // lightning
        const QPointF bolt[] = {{20, -95}, {-60, 15}, {-5, 15}, {-25, 95}, {60, -20}, {5, -20}};
        p.drawPolygon(bolt, 6);
        break;
    }
    case 1: { // check
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, 34, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF check[] = {{-65, 0}, {-20, 45}, {70, -50}};
        p.drawPolyline(check, 3);
        break;
    }
    case 2: { // crown
        QPainterPath crown;
        crown.moveTo(-85, 55);
        crown.lineTo(-95, -45);
        crown.lineTo(-45, 0);
        crown.lineTo(0, -70);
        crown.lineTo(45, 0);
        crown.lineTo(95, -45);
        crown.lineTo(85, 55);
        crown.closeSubpath();
        p.drawPath(crown);
        p.drawRect(QRectF(-85, 68, 170, 22));
        for (int x : {-95, 0, 95})
            p.drawEllipse(QPointF(x, x == 0 ? -78 : -52), 13, 13);
        break;
    }
    case 3: { // rocket
        QPainterPath rocket;
        rocket.moveTo(0, -100);
        rocket.cubicTo(45, -60, 45, 10, 35, 50);
        rocket.lineTo(-35, 50);
        rocket.cubicTo(-45, 10, -45, -60, 0, -100);
        rocket.closeSubpath();
        QPainterPath fins;
        fins.moveTo(-35, 10);
        fins.lineTo(-70, 60);
        fins.lineTo(-35, 50);
        fins.closeSubpath();
        fins.moveTo(35, 10);
        fins.lineTo(70, 60);
        fins.lineTo(35, 50);
        fins.closeSubpath();
        QPainterPath window;
        window.addEllipse(QPointF(0, -30), 16, 16);
        p.drawPath(rocket.united(fins).subtracted(window));
        QPainterPath flame;
        flame.moveTo(-22, 60);
        flame.quadTo(0, 130, 22, 60);
        flame.closeSubpath();
        p.drawPath(flame);
        break;
    }
    case 4: { // flame
        QPainterPath flame;
        flame.moveTo(0, -100);
        flame.cubicTo(70, -30, 85, 20, 60, 60);
        flame.cubicTo(40, 95, -40, 95, -60, 60);
        flame.cubicTo(-80, 20, -50, -20, -25, -35);
        flame.cubicTo(-25, -5, -10, 10, 5, 15);
        flame.cubicTo(20, -20, 10, -60, 0, -100);
        flame.closeSubpath();
        p.drawPath(flame);
        break;
    }
    default: { // leaf
        QPainterPath leaf;
        leaf.moveTo(-70, 80);
        leaf.cubicTo(-90, -40, 0, -95, 85, -90);
        leaf.cubicTo(90, 0, 40, 90, -70, 80);
        leaf.closeSubpath();
        p.drawPath(leaf);
        // The leaf's vein is translucent black on a light leaf and translucent white on a dark
        // one.
        p.setPen(QPen(color.lightness() > 128 ? QColor(0, 0, 0, 60) : QColor(255, 255, 255, 110), 7,
                      Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-70, 80), QPointF(50, -55));
        break;
    }
    }
}

void iconBadge(QPainter& p, const Brand& b, Rng& rng, const QString& word) {
    // Twelve pictogram and word pairs, each of the six pictograms used twice.
    static const struct {
        int kind;
        const char* word;
    } kIcons[] = {{0, "FAST"}, {1, "VERIFIED"}, {2, "PREMIUM"},  {3, "LAUNCH"},
                  {4, "HOT"},  {5, "ORGANIC"},  {0, "POWER"},    {1, "APPROVED"},
                  {2, "VIP"},  {3, "START UP"}, {4, "TRENDING"}, {5, "NATURAL"}};
    // The pass picks the pair, and the word passed in is ignored. Passes 12 to 15 repeat pairs 0
    // to 3, but with other palettes and finishes.
    const auto& icon = kIcons[static_cast<std::size_t>(b.pass) % std::size(kIcons)];
    const bool square = rng.chance(0.5);
    const QRectF r(95, 55, 410, 410);
    QPainterPath shape;
    // The badge is picked at random: a rounded square or a circle.
    square ? shape.addRoundedRect(r, 90, 90) : shape.addEllipse(r);
    body(p, shape, b, b.fill);
    const QColor ink = inkOn(b, b.fill);
    p.save();
    // The pictogram's 200-pixel box is centred 20 pixels above the badge's centre to leave room
    // for the word ribbon, and it is enlarged by 5%.
    p.translate(r.center() + QPointF(0, -20));
    p.scale(1.05, 1.05);
    pictogram(p, icon.kind, ink);
    p.restore();
    // The word on a ribbon across the bottom.
    const QRectF band(105, 420, 390, 100);
    QPainterPath bandPath;
    bandPath.addRoundedRect(band, 22, 22);
    softShadow(p, bandPath, QPointF(0, 6), 12, shadowColor());
    p.setPen(Qt::NoPen);
    p.setBrush(b.trim);
    p.drawPath(bandPath);
    letters(p,
            fittedText(QString::fromLatin1(icon.word), font(b.face, 60, QFont::Bold, 110), band.center(),
                       band.width() - 70, 50),
            readableOn(b.trim, b.pal.deep, b.paper));
    (void)word;
}

using Family = void (*)(QPainter&, const Brand&, Rng&, const QString&);
// A family's draw function and its word list. Designs take word pass % wordCount from the list.
struct FamilyEntry {
    Family draw;
    const char* const* words;
    int wordCount;
};

const char* const kBadgeWords[] = {
    "BEST SELLER", "NEW",     "TOP CHOICE", "SALE", "EXCLUSIVE", "PREMIUM",  "LIMITED", "BEST PRICE",
    "HOT DEAL",    "ORGANIC", "HANDMADE",   "GIFT", "WINNER",    "TRENDING", "VIP",     "ONLINE"};
const char* const kBurstWords[] = {"SALE",    "NEW",  "50% OFF", "HOT",      "-30%",    "FREE",
                                   "20% OFF", "DEAL", "WOW",     "BIG SALE", "70% OFF", "BUY 1 GET 1",
                                   "TOP",     "-50%", "LAUNCH",  "OPEN"};
const char* const kRosetteWords[] = {
    "BEST SELLER", "No. 1",    "WINNER",   "TOP RATED", "BEST CHOICE", "AWARD",    "QUALITY", "PREMIUM",
    "1ST PLACE",   "CHAMPION", "BEST BUY", "GOLD",      "APPROVED",    "ORIGINAL", "GENUINE", "EXPERT"};
const char* const kRibbonWords[] = {"SPECIAL OFFER",  "GRAND OPENING", "NEW ARRIVAL", "FREE SHIPPING",
                                    "LIMITED",        "BLACK FRIDAY",  "COMING SOON", "SUMMER SALE",
                                    "BEST SELLER",    "WELCOME",       "THANK YOU",   "FLASH SALE",
                                    "NEW COLLECTION", "CLEARANCE",     "LAUNCH DAY",  "MEGA SALE"};
const char* const kTagWords[] = {"SALE",    "-30%", "50% OFF", "HOT DEAL", "NEW",    "BEST PRICE",
                                 "$9.99",   "FREE", "2 FOR 1", "-20%",     "OUTLET", "LIMITED",
                                 "SPECIAL", "$19",  "BARGAIN", "DEAL"};
// The empty entries give bare stars, because star() skips its lettering for an empty word.
const char* const kStarWords[] = {"NEW",  "TOP",   "5.0",  "BEST", "HOT",  "WOW", "VIP", "",
                                  "STAR", "No. 1", "SALE", "",     "GIFT", "A+",  "YES", "FREE"};
const char* const kBubbleWords[] = {
    "HELLO!",    "NEW!",     "WOW!",    "OPEN",   "THANK YOU!",  "SAY HI!",  "SALE!",    "YES!",
    "HOT DEAL!", "BIG NEWS", "JUST IN", "ASK US", "COMING SOON", "LOVE IT!", "CALL NOW", "WE'RE OPEN"};
const char* const kArrowWords[] = {"SHOP NOW",  "THIS WAY", "CLICK HERE", "START", "GO",      "LEARN MORE",
                                   "ORDER NOW", "SALE",     "NEXT",       "OPEN",  "BUY NOW", "JOIN US",
                                   "SIGN UP",   "ENTER",    "BOOK NOW",   "TRY IT"};
const char* const kStickerWords[] = {
    "FREE SHIPPING", "LIMITED EDITION", "SALE",        "NEW IN",    "BEST SELLER",   "HOT",
    "50% OFF",       "SOLD OUT",        "LAST CHANCE", "PRE ORDER", "BACK IN STOCK", "LAUNCH",
    "OPEN",          "FLASH SALE",      "TOP PICK",    "GIFT IDEA"};
const char* const kPillWords[] = {"OPEN",     "ONLINE", "IN STOCK",  "VEGAN", "NEW",    "LIVE",
                                  "VERIFIED", "FAST",   "OPEN 24/7", "ECO",   "SECURE", "LAUNCH",
                                  "HOT",      "FREE",   "PRO",       "SALE"};
const char* const kStampWords[] = {
    "APPROVED", "ORIGINAL",    "PREMIUM",    "AUTHENTIC", "QUALITY",  "CERTIFIED", "GENUINE",   "SOLD OUT",
    "LIMITED",  "BEST SELLER", "TOP SECRET", "OFFICIAL",  "HANDMADE", "CLASSIC",   "EXCLUSIVE", "TESTED"};
const char* const kCrestWords[] = {"PREMIUM", "ROYAL",    "CLASSIC",  "QUALITY",   "LEGACY", "HERITAGE",
                                   "ELITE",   "CHAMPION", "GUARDIAN", "ORIGINAL",  "SELECT", "RESERVE",
                                   "CLUB",    "TEAM",     "ACADEMY",  "SINCE 2024"};
const char* const kComicWords[] = {"WOW!", "BOOM!", "HOT!",  "YES!",    "NEW!",  "SALE!", "POW!",  "OMG!",
                                   "ZAP!", "FREE!", "DEAL!", "50% OFF", "WHAM!", "NOW!",  "OPEN!", "LAUNCH!"};
const char* const kHeartWords[] = {"LOVE IT", "THANK YOU", "LIKE",   "FAVORITE", "WITH LOVE", "XOXO",
                                   "MY LOVE", "BE MINE",   "FOLLOW", "SWEET",    "LOVE",      "HUGS",
                                   "KIND",    "MOM",       "CARE",   "CUTE"};
// A single empty word for iconBadge, which takes its words from its own table.
const char* const kNoWords[] = {""};

// The order decides which design number draws which family. renderBrandDesign also treats index 12
// as the stamp, so moving an entry changes both.
const FamilyEntry kFamilies[] = {
    {roundBadge, kBadgeWords, static_cast<int>(std::size(kBadgeWords))},
    {starburst, kBurstWords, static_cast<int>(std::size(kBurstWords))},
    {rosette, kRosetteWords, static_cast<int>(std::size(kRosetteWords))},
    {ribbon, kRibbonWords, static_cast<int>(std::size(kRibbonWords))},
    {priceTag, kTagWords, static_cast<int>(std::size(kTagWords))},
    {star, kStarWords, static_cast<int>(std::size(kStarWords))},
    {speechBubble, kBubbleWords, static_cast<int>(std::size(kBubbleWords))},
    {monogramCircle, kMonograms, static_cast<int>(std::size(kMonograms))},
    {monogramShape, kMonograms, static_cast<int>(std::size(kMonograms))},
    {arrow, kArrowWords, static_cast<int>(std::size(kArrowWords))},
    {dieCutSticker, kStickerWords, static_cast<int>(std::size(kStickerWords))},
    {pill, kPillWords, static_cast<int>(std::size(kPillWords))},
    {stamp, kStampWords, static_cast<int>(std::size(kStampWords))},
    {crest, kCrestWords, static_cast<int>(std::size(kCrestWords))},
    {comicBurst, kComicWords, static_cast<int>(std::size(kComicWords))},
    {heart, kHeartWords, static_cast<int>(std::size(kHeartWords))},
    {iconBadge, kNoWords, 1},
};
// Seventeen families. With sixteen passes each, that covers the 272 design numbers.
constexpr int kFamilyCount = static_cast<int>(std::size(kFamilies));

} // namespace

// Design n is drawn by family (n − 1) % 17 on pass (n − 1) / 17. For example, design 20 gives
// index 19: family 2 (the rosette) on pass 1. That design uses palette(11) and the DieCut finish,
// colourway 2 (body in deep, trim in accent), the Sans face, and the word "No. 1".
QImage renderBrandDesign(int number) {
    QImage image(kBrandDesignSide, kBrandDesignSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Numbers below 1 clamp to the first family and pass. The random seed still uses `number`
    // itself, so those draw differently from design 1.
    const int index = std::max(0, number - 1);
    const int familyIndex = index % kFamilyCount;
    const int pass = index / kFamilyCount;
    const FamilyEntry& family = kFamilies[familyIndex];
    const Palette& pal = palette(familyIndex * 3 + pass * 5);
    // The seed depends only on the number, so the same design is always drawn the same way. Each
    // family draws from the generator in a fixed order, and reordering its calls would change
    // every design of that family.
    Rng rng(static_cast<std::uint64_t>(number) * 104729u + 3u);
    const Finish finishes[] = {Finish::Flat, Finish::Gradient, Finish::Outline, Finish::DieCut};
    // Adding the family index staggers the finishes, so neighbouring designs differ. Over its
    // sixteen passes each family goes through all four finishes four times.
    const Finish finish = finishes[(pass + familyIndex) % 4];
    // Body and trim from the palette, so that the two always differ clearly.
    const QColor bodies[] = {pal.main, pal.accent, pal.deep, pal.main};
    const QColor trims[] = {pal.accent, pal.accent2, pal.accent, pal.accent2};
    // The colourway advances only every fourth pass, so each pair of finish and colourway occurs
    // once per family.
    const int colorway = (pass / 4 + familyIndex) % 4;
    // Sans takes two of the four slots. Pairs of adjacent families share the same face sequence,
    // because the family index is halved.
    const Face faces[] = {Face::Sans, Face::SansCondensed, Face::Sans, Face::Serif};
    const Brand brand{pal,
                      finish,
                      bodies[colorway],
                      trims[colorway],
                      QColor(),
                      lighter(pal.light, 0.5),
                      faces[(pass + familyIndex / 2) % 4],
                      pass};
    Brand readable = brand;
    // Outlines and stamps are drawn in the body colour on paper: a pale body would vanish.
    if ((finish == Finish::Outline || familyIndex == 12) && luminance(readable.fill) > 0.3)
        readable.fill = pal.deep;
    const QString word = QString::fromUtf8(family.words[pass % family.wordCount]);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        family.draw(p, readable, rng, word);
    }
    return image;
}

} // namespace plakio::artgen
