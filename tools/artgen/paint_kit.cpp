/*
 * Drawing helpers shared by the artwork renderers: a seeded random generator, a table of
 * five-colour palettes with colour arithmetic and a contrast picker, grain, blur and shadow
 * effects, path builders for blobs, polygons, stars, fitted text and text on an arc, and font
 * selection. The generator and the grain are deterministic, so equal seeds reproduce the same
 * picture. softShadow builds on blurred, which runs the box-blur pass; blobPath builds on
 * smoothClosedPath; readableOn uses luminance; lighter and darker use mix and withAlpha. Helpers
 * taking a QPainter draw into it directly: softGlow leaves its pen and brush set, while softShadow
 * restores the painter's state.
 */
#include "paint_kit.h"

#include <QFontMetricsF>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace plakio::artgen {

// Adds a fixed increment to the state, then scrambles the result with xor-shifts and multiplies.
// The output depends only on the state, so a given seed always yields the same sequence.
std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// An empty or inverted range returns low, so range(3,3) gives 3 and range(5,2) gives 5. Otherwise
// it reduces next() modulo the count of values, for example 6 for range(1,6); that count is formed
// in 64 bits.
int Rng::range(int low, int highInclusive) {
    if (highInclusive <= low) return low;
    const auto span = static_cast<std::uint64_t>(highInclusive - low) + 1;
    return low + static_cast<int>(next() % span);
}

namespace {

// Chosen by eye: each has a deep colour for dark grounds, a main colour, two accents that sit well on
// both, and a light paper colour.
const Palette kPalettes[] = {
    {QColor("#1b1f3b"), QColor("#3d4a8f"), QColor("#ff6b6b"), QColor("#ffd166"), QColor("#f7f4ef")},
    {QColor("#073b4c"), QColor("#118ab2"), QColor("#06d6a0"), QColor("#ffd166"), QColor("#f4f8f6")},
    {QColor("#1b3a2f"), QColor("#2d6a4f"), QColor("#95d5b2"), QColor("#f4a261"), QColor("#f3f7f0")},
    {QColor("#2b0f2e"), QColor("#7a1f5c"), QColor("#e5508f"), QColor("#ffb3c6"), QColor("#fff0f3")},
    {QColor("#1f2a44"), QColor("#ff7f11"), QColor("#ffb627"), QColor("#4ea8de"), QColor("#fbf7f0")},
    {QColor("#2e1f4f"), QColor("#5b3f8c"), QColor("#a084dc"), QColor("#f2c2e0"), QColor("#f7f3fc")},
    {QColor("#2b2118"), QColor("#3e7c6e"), QColor("#8fd6c0"), QColor("#e9c893"), QColor("#fbfaf6")},
    {QColor("#2e3440"), QColor("#4c566a"), QColor("#88c0d0"), QColor("#ebcb8b"), QColor("#eceff4")},
    {QColor("#264653"), QColor("#2a9d8f"), QColor("#e9c46a"), QColor("#e76f51"), QColor("#fdf6ec")},
    {QColor("#3d2c2e"), QColor("#e07a5f"), QColor("#f2cc8f"), QColor("#81b29a"), QColor("#f4f1de")},
    {QColor("#14213d"), QColor("#1f4e79"), QColor("#fca311"), QColor("#8ecae6"), QColor("#f5f5f2")},
    {QColor("#240b0b"), QColor("#9b1d20"), QColor("#e63946"), QColor("#f4a9a0"), QColor("#fdf0ea")},
    {QColor("#03045e"), QColor("#0077b6"), QColor("#00b4d8"), QColor("#90e0ef"), QColor("#f0fbff")},
    {QColor("#283618"), QColor("#606c38"), QColor("#dda15e"), QColor("#bc6c25"), QColor("#fefae0")},
    {QColor("#3a2e5c"), QColor("#ff8fab"), QColor("#ffc2d1"), QColor("#7fd8be"), QColor("#fff7fb")},
    {QColor("#121212"), QColor("#2b2b2b"), QColor("#c9a227"), QColor("#e8d8a8"), QColor("#f5f2ea")},
    {QColor("#10002b"), QColor("#3c096c"), QColor("#9d4edd"), QColor("#00f5d4"), QColor("#f3ecff")},
    {QColor("#1d3557"), QColor("#457b9d"), QColor("#e63946"), QColor("#a8dadc"), QColor("#f1faee")},
    {QColor("#3f2a2b"), QColor("#b5543c"), QColor("#d9a441"), QColor("#e8d5b5"), QColor("#faf3e8")},
    {QColor("#0f4c75"), QColor("#3282b8"), QColor("#ffc93c"), QColor("#bbe1fa"), QColor("#f6fbff")},
    {QColor("#1b262c"), QColor("#0f4c5c"), QColor("#a7c957"), QColor("#f2e8cf"), QColor("#fbfdf5")},
    {QColor("#3c2a32"), QColor("#b76e79"), QColor("#e8b4b8"), QColor("#c9a66b"), QColor("#fbf4f2")},
    {QColor("#2f2d2e"), QColor("#f26419"), QColor("#f6ae2d"), QColor("#86bbd8"), QColor("#fffaf0")},
    {QColor("#22313f"), QColor("#5c7a99"), QColor("#f39c12"), QColor("#a9cce3"), QColor("#f7fafc")},
    {QColor("#0b3d2e"), QColor("#14746f"), QColor("#f9c74f"), QColor("#f94144"), QColor("#f6fbf4")},
    {QColor("#231942"), QColor("#5e548e"), QColor("#e0b1cb"), QColor("#9f86c0"), QColor("#fbf7ff")},
};

} // namespace

int paletteCount() {
    return static_cast<int>(std::size(kPalettes));
}

// Wraps any index, negatives included, into the 26-entry table: palette(26) is entry 0 and
// palette(-1) is the last. C++ % keeps the sign of a negative index, hence the + n and second %.
const Palette& palette(int index) {
    const int n = paletteCount();
    return kPalettes[((index % n) + n) % n];
}

// Interpolates all four channels in float; t 0 gives a, t 1 gives b, and t is not clamped.
QColor mix(const QColor& a, const QColor& b, double t) {
    const double u = 1.0 - t;
    return QColor::fromRgbF(static_cast<float>(a.redF() * u + b.redF() * t),
                            static_cast<float>(a.greenF() * u + b.greenF() * t),
                            static_cast<float>(a.blueF() * u + b.blueF() * t),
                            static_cast<float>(a.alphaF() * u + b.alphaF() * t));
}

// Clamping keeps computed alphas such as alpha * 0.55 or values above 1 in the valid range.
QColor withAlpha(const QColor& c, double alpha) {
    QColor r = c;
    r.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return r;
}

// Mixes toward white at c's own alpha (darker mixes toward black), so only the colour moves:
// lighter(c, 0.25) takes each channel a quarter of the way to 1.
QColor lighter(const QColor& c, double amount) {
    return mix(c, withAlpha(Qt::white, c.alphaF()), amount);
}

QColor darker(const QColor& c, double amount) {
    return mix(c, withAlpha(Qt::black, c.alphaF()), amount);
}

// Linearises each channel (a straight division up to 0.03928, a 2.4 power above) and weights green
// most; white gives 1, black 0.
double luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Keeps the candidate with the higher ratio (lighter + 0.05) / (darker + 0.05) against the
// background, and ties go to darkChoice. On white, black scores 21 and white scores 1, so black
// wins.
QColor readableOn(const QColor& background, const QColor& darkChoice, const QColor& lightChoice) {
    auto contrast = [](double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); };
    const double bg = luminance(background);
    return contrast(bg, luminance(darkChoice)) >= contrast(bg, luminance(lightChoice)) ? darkChoice
                                                                                       : lightChoice;
}

// Full alpha at the centre, 55% at 45% of the radius, fading to none at the edge.
void softGlow(QPainter& p, QPointF center, double radius, const QColor& color, double alpha) {
    QRadialGradient g(center, radius);
    g.setColorAt(0.0, withAlpha(color, alpha));
    g.setColorAt(0.45, withAlpha(color, alpha * 0.55));
    g.setColorAt(1.0, withAlpha(color, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(center, radius, radius);
}

// Adds the same offset d to R, G and B of a pixel, so grain changes brightness but not hue;
// amplitude 3 gives d in -3..3. The hash restarts on each row from seed and y, so the noise
// repeats exactly for the same seed.
void addGrain(QImage& image, std::uint64_t seed, int amplitude) {
    if (amplitude <= 0) return;
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    // Other formats become RGB32, which drops any alpha, so the QRgb scanline access below is
    // valid.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 && !premultiplied)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int span = 2 * amplitude + 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::uint64_t h =
            seed * 0xD6E8FEB86659FD93ull + static_cast<std::uint64_t>(y) * 0x9E3779B97F4A7C15ull;
        for (int x = 0; x < image.width(); ++x) {
            h ^= h >> 29;
            h *= 0xBF58476D1CE4E5B9ull;
            h += 0x632BE59BD9B4E019ull;
            // Takes the hash's upper bits modulo span, giving 0..2*amplitude, then shifts the
            // result down to centre it on zero.
            const int d = static_cast<int>((h >> 40) % static_cast<std::uint64_t>(span)) - amplitude;
            const QRgb px = line[x];
            const int a = qAlpha(px);
            // Fully transparent pixels stay as they are. In premultiplied data each channel is
            // capped at the pixel's alpha, because a channel above alpha is not a valid
            // premultiplied value.
            if (a == 0) continue;
            const int limit = premultiplied ? a : 255;
            line[x] = qRgba(std::clamp(qRed(px) + d, 0, limit), std::clamp(qGreen(px) + d, 0, limit),
                            std::clamp(qBlue(px) + d, 0, limit), a);
        }
    }
}

namespace {

// Three passes of a box blur approach a Gaussian; runs on premultiplied pixels so colours do not
// bleed from transparent areas.
void boxBlurPass(QImage& image, int radius, bool horizontal) {
    // Treats each row (horizontal) or column as a line and replaces every pixel with the mean of
    // 2*radius+1 neighbours, using a running sum.
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<std::array<int, 4>> buffer(static_cast<std::size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        // The line is copied first because results are written back into pixels that the window
        // still has to read.
        for (int i = 0; i < length; ++i) {
            const QRgb px = at(i);
            buffer[static_cast<std::size_t>(i)] = {qRed(px), qGreen(px), qBlue(px), qAlpha(px)};
        }
        std::array<int, 4> sum{0, 0, 0, 0};
        auto sample = [&](int i) -> const std::array<int, 4>& {
            // Indices outside the line repeat the edge pixel. With radius 1, pixel 0 averages
            // buffer[0] twice and buffer[1] once.
            return buffer[static_cast<std::size_t>(std::clamp(i, 0, length - 1))];
        };
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c)
                sum[static_cast<std::size_t>(c)] += sample(i)[static_cast<std::size_t>(c)];
        // Writes the mean, then slides the window by dropping i - radius and adding i + radius +
        // 1; the integer division rounds averages down.
        for (int i = 0; i < length; ++i) {
            at(i) = qRgba(sum[0] / window, sum[1] / window, sum[2] / window, sum[3] / window);
            const auto& out = sample(i - radius);
            const auto& in = sample(i + radius + 1);
            for (std::size_t c = 0; c < 4; ++c)
                sum[c] += in[c] - out[c];
        }
    }
}

} // namespace

// Always returns ARGB32_Premultiplied at the source size.
QImage blurred(const QImage& source, double radius) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Blur at a reduced size when the radius is large: same look, a fraction of the work.
    const int factor = radius > 12 ? static_cast<int>(std::min(8.0, radius / 6)) : 1;
    if (factor > 1)
        image = image.scaled(std::max(1, image.width() / factor), std::max(1, image.height() / factor),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // With radius 30 the factor is 5 and the box radius is round(30/5/2) = 3. Radius 100 caps the
    // factor at 8, giving a box radius of 6. Radius 12 keeps factor 1 and gives 6.
    const int r = std::max(1, static_cast<int>(std::lround(radius / factor / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(image, r, true);
        boxBlurPass(image, r, false);
    }
    // Scaling back up restores the source size.
    if (factor > 1) image = image.scaled(source.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// The silhouette is built in device space: the bounds come from the shape after the painter's
// transform, grown by 2*blur on each side for the blur's spread.
void softShadow(QPainter& p, const QPainterPath& shape, QPointF offset, double blur, const QColor& color) {
    const QRectF bounds =
        p.transform().map(shape).boundingRect().adjusted(-2 * blur, -2 * blur, 2 * blur, 2 * blur);
    // Only the part that can fall on the device matters; shapes often reach far beyond it.
    QRect area = bounds.toAlignedRect();
    if (p.device()) {
        // The margin, 2*blur plus the offset, lets blur from just outside the device still spread
        // or slide onto it. With no device, nothing is clipped.
        const int margin =
            static_cast<int>(std::ceil(2 * blur + std::abs(offset.x()) + std::abs(offset.y())));
        area &=
            QRect(0, 0, p.device()->width(), p.device()->height()).adjusted(-margin, -margin, margin, margin);
    }
    if (area.isEmpty()) return;
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        // Together with the painter's transform, this maps the shape to device coordinates shifted
        // so that area's top-left corner is mask pixel (0,0).
        mp.translate(-area.topLeft());
        mp.setTransform(p.transform(), true);
        mp.setPen(Qt::NoPen);
        // The brush carries the shadow's colour and alpha, and blurring spreads them outward.
        mp.setBrush(color);
        mp.drawPath(shape);
    }
    const QImage soft = blurred(mask, blur);
    p.save();
    // The mask is already in device coordinates, so it is drawn with an identity transform; save
    // and restore give the caller back its transform.
    p.resetTransform();
    p.drawImage(QPointF(area.topLeft()) + offset, soft);
    p.restore();
}

// Closed uniform Catmull-Rom spline turned into cubic segments: control points lie one sixth of
// the neighbour differences away, so the curve passes through every point with a continuous
// tangent. Indices wrap, so the last segment joins the first; fewer than 3 points give an empty
// path.
QPainterPath smoothClosedPath(const std::vector<QPointF>& pts) {
    QPainterPath path;
    const std::size_t n = pts.size();
    if (n < 3) return path;
    path.moveTo(pts[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF& p0 = pts[(i + n - 1) % n];
        const QPointF& p1 = pts[i];
        const QPointF& p2 = pts[(i + 1) % n];
        const QPointF& p3 = pts[(i + 2) % n];
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    path.closeSubpath();
    return path;
}

// Spaces lobes points evenly round an ellipse from a random start angle and scales each radius by
// 1 ± wobble. It calls rng.uniform lobes + 1 times, advancing the caller's generator; fewer than 3
// lobes give an empty path.
QPainterPath blobPath(Rng& rng, QPointF center, double radiusX, double radiusY, int lobes, double wobble) {
    std::vector<QPointF> pts;
    const double phase = rng.uniform(0, 2 * std::numbers::pi);
    for (int i = 0; i < lobes; ++i) {
        const double a = phase + 2 * std::numbers::pi * i / lobes;
        const double k = 1.0 + rng.uniform(-wobble, wobble);
        pts.emplace_back(center.x() + std::cos(a) * radiusX * k, center.y() + std::sin(a) * radiusY * k);
    }
    return smoothClosedPath(pts);
}

QPainterPath regularPolygon(QPointF center, double radius, int sides, double rotationDegrees) {
    QPainterPath path;
    for (int i = 0; i < sides; ++i) {
        // The -90 puts vertex 0 straight above the centre because y grows downward. With 4 sides
        // and rotation 0 the vertices go top, right, bottom, left (a diamond); rotation 45 gives
        // an axis-aligned square.
        const double a = (rotationDegrees - 90 + 360.0 * i / sides) * std::numbers::pi / 180;
        const QPointF pt(center.x() + radius * std::cos(a), center.y() + radius * std::sin(a));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath starPath(QPointF center, double outer, double inner, int points, double rotationDegrees) {
    QPainterPath path;
    // 2*points vertices alternate between outer and inner radius, 180/points degrees apart: 5
    // points give 10 vertices 36 degrees apart, with the first outer tip at the top.
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = (rotationDegrees - 90 + 180.0 * i / points) * std::numbers::pi / 180;
        const QPointF pt(center.x() + r * std::cos(a), center.y() + r * std::sin(a));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QFont font(Face face, double pixelSize, int weight, double letterSpacingPercent) {
    QFont f;
    switch (face) {
    case Face::Sans:
        f.setFamily(QStringLiteral("Liberation Sans"));
        break;
    case Face::SansCondensed:
        f.setFamily(QStringLiteral("DejaVu Sans"));
        f.setStretch(QFont::Condensed);
        break;
    case Face::Serif:
        f.setFamily(QStringLiteral("DejaVu Serif"));
        break;
    case Face::SerifCondensed:
        f.setFamily(QStringLiteral("DejaVu Serif"));
        f.setStretch(QFont::Condensed);
        break;
    case Face::Mono:
        f.setFamily(QStringLiteral("DejaVu Sans Mono"));
        break;
    }
    // The pixel size is rounded and kept at least 1, so tiny or zero sizes still give a usable
    // font.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    // 100 percent is normal spacing, so only other values are applied.
    if (letterSpacingPercent != 100) f.setLetterSpacing(QFont::PercentageSpacing, letterSpacingPercent);
    return f;
}

// Lays the text out at the origin, measures its ink bounds, scales it uniformly to fit both limits
// and puts the ink centre on center. It can enlarge as well as shrink: ink of 200x50 in a 100x100
// box gets s 0.5 and becomes 100x25. Empty ink, such as an empty or all-space string, returns the
// raw path unscaled.
QPainterPath fittedText(const QString& text, const QFont& baseFont, QPointF center, double maxWidth,
                        double maxHeight) {
    QPainterPath raw;
    raw.addText(0, 0, baseFont, text);
    const QRectF ink = raw.boundingRect();
    if (ink.isEmpty()) return raw;
    const double s = std::min(maxWidth / ink.width(), maxHeight / ink.height());
    QTransform t;
    t.translate(center.x(), center.y());
    t.scale(s, s);
    t.translate(-ink.center().x(), -ink.center().y());
    return t.map(raw);
}

QPainterPath arcText(const QString& text, const QFont& f, QPointF center, double radius, double angleDegrees,
                     bool bottom) {
    QPainterPath result;
    const QFontMetricsF fm(f);
    const double cap = fm.capHeight();
    std::vector<double> advances;
    double total = 0;
    for (const QChar ch : text) {
        advances.push_back(fm.horizontalAdvance(ch));
        total += advances.back();
    }
    // The arc's angle is the total advance divided by the radius, in degrees: 100 px of text at
    // radius 100 spans about 57.3 degrees, centred on angleDegrees, where 0 is the top of the
    // circle.
    const double spanDegrees = total / radius * 180 / std::numbers::pi;
    double along = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double adv = advances[static_cast<std::size_t>(i)];
        // mid is the arc angle to the character's centre. along grows for spaces too, so they
        // leave gaps without drawing.
        const double mid = (along + adv / 2) / radius * 180 / std::numbers::pi;
        along += adv;
        if (text[i].isSpace()) continue;
        // Along the bottom, angles run backward so the text still reads left to right.
        const double theta =
            bottom ? angleDegrees + spanDegrees / 2 - mid : angleDegrees - spanDegrees / 2 + mid;
        QPainterPath glyph;
        // The glyph is centred on its advance with its baseline at cap/2, so capitals straddle the
        // circle line.
        glyph.addText(-adv / 2, cap / 2, f, QString(text[i]));
        QTransform t;
        t.translate(center.x(), center.y());
        t.rotate(theta);
        t.translate(0, -radius);
        // The extra half-turn keeps bottom text upright, with tops toward the centre.
        if (bottom) t.rotate(180);
        result.addPath(t.map(glyph));
    }
    return result;
}

} // namespace plakio::artgen
