#include "platform/qt/qt_renderer.h"

#include "platform/content_limits.h"
#include "platform/large_memory.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_label_layout.h"
#include "platform/qt/qt_shadow_blur.h"
#include "platform/qt/qt_image.h"
#include "platform/view.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <tuple>
#include <unordered_map>

#include <sys/mman.h>

namespace plakio::qt {

namespace {

// Pixels per point below which an image is drawn from a smoothly pre-scaled copy. Pre-scaled copies
// come in steps of this factor, so a pinch reuses one copy for many frames and bilinear sampling never
// shrinks by more than it (beyond which it starts to alias).
constexpr double kScaleStep = 0.8;
constexpr std::size_t kScaledImageBudgetBytes = 256u << 20;
constexpr std::size_t kTextLayoutCapacity = 512;
constexpr std::size_t kTextRasterBudgetBytes = 128u << 20;
// Text bitmaps larger than this are drawn straight from their outlines instead of being kept.
constexpr std::int64_t kTextRasterMaxPixels = 4096LL * 4096LL;
// Sub-pixel positions of a text bitmap are kept to this fraction of a device pixel.
constexpr double kSubpixelSteps = 16;
// The deviation of a shadow's blur on the device, whatever the view's scale.
constexpr double kMaxDeviceSigma = 8.0 * limits::kMaxShadowRadius;

bool finite(const AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

bool finite(const QTransform& t) {
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// Whole device pixels covering `r`, limited to `limit` first: a rectangle of huge or infinite
// coordinates would not fit in an int.
QRect alignedWithin(const QRectF& r, const QRect& limit) {
    const QRectF within = r & QRectF(limit);
    if (!within.isValid() || within.isEmpty()) return {};
    return within.toAlignedRect() & limit;
}

// How far beyond `area` (device pixels) content is drawn offscreen because its shadow may fall inside.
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

double linearScale(const QTransform& t) {
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

bool visible(const Color& c) {
    return c.alpha() > 0;
}

bool hasLayerShadow(const View& v) {
    const LayerShadow& s = v.layerShadow();
    return s.opacity > 0 && visible(s.color);
}

// A band of a picture being drawn on this thread: the picture's image and the rows the engine lets
// through. Work that cannot reach those rows (an offscreen picture of a view elsewhere) is left out.
struct BandDevice {
    const QPaintDevice* device = nullptr;
    QRect band;
};
thread_local BandDevice tBand;

// Whether what is drawn within `local` (the painter's coordinates), and a shadow thrown up to `reach`
// from it, can show in the band being drawn. Always true outside a band.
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

// The part of the device that drawing can still reach: the device, narrowed by the current clip.
QRect reachableRect(const QPainter& p) {
    QRect r = deviceRect(p);
    if (p.hasClipping()) r = alignedWithin(p.deviceTransform().mapRect(p.clipBoundingRect()), r);
    return r;
}

// ---- Offscreen layers and blurred shadows -------------------------------------------------------

// Pixels in device space, with their position on the device.
struct DeviceLayer {
    QImage image;
    QPoint origin;
};

// Renders `draw` (in the painter's current coordinates) into a transparent device-space image covering
// `localExtent`, limited to `area` (device pixels).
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

// Draws device-space pixels at a device position, whatever the painter's transform; the clip and the
// opacity of the painter still apply.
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

// A shadow of `source`'s alpha, blurred, tinted and drawn at an offset given in the painter's current
// coordinates (so it turns with a rotated view, as the platform's does).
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

// How far a shadow reaches beyond what casts it, in the painter's current coordinates.
double shadowReach(QPointF offset, double sigma) {
    return std::hypot(offset.x(), offset.y()) + 3 * std::max(0.0, sigma) + 1;
}

// Shadow numbers as drawn: within content_limits.h, whatever the view holds.
QPointF shadowOffset(Size offset) {
    const double m = limits::kMaxShadowOffset;
    return {limits::clamped(offset.width, -m, m, 0), limits::clamped(offset.height, -m, m, 0)};
}

// The layer shadow's blur radius works like a Gaussian deviation of the same size; a text shadow's blur
// radius covers about two deviations.
double layerShadowSigma(const LayerShadow& s) {
    return limits::clamped(s.radius, 0, limits::kMaxShadowRadius, 0);
}
double textShadowSigma(const TextShadow& s) {
    return limits::clamped(s.blurRadius, 0, limits::kMaxShadowRadius, 0) / 2;
}

QColor textShadowColor(const TextShadow& s) {
    // The platform's text shadow without a colour is black at one third.
    return s.color ? toQColor(*s.color) : QColor(0, 0, 0, 85);
}

// ---- Text ------------------------------------------------------------------------------------------

struct UnderlineMetrics {
    double offset; // below the baseline, to the middle of the bar
    double thickness;
};

// The font's own underline from its 'post' table, which is what the platform draws; Qt's metrics
// only estimate the position from the thickness.
UnderlineMetrics underlineMetrics(const QFont& font, double pointSize) {
    UnderlineMetrics m{pointSize / 10, pointSize / 20};
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray post = raw.isValid() ? raw.fontTable("post") : QByteArray();
    const double unitsPerEm = raw.isValid() ? raw.unitsPerEm() : 0;
    if (post.size() >= 12 && unitsPerEm > 0) {
        auto fword = [&](int at) {
            const auto hi = static_cast<std::uint8_t>(post[at]), lo = static_cast<std::uint8_t>(post[at + 1]);
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(hi << 8 | lo));
        };
        // The table gives the top of the bar, negative below the baseline.
        const double top = -fword(8) * pointSize / unitsPerEm;
        const double thickness = fword(10) * pointSize / unitsPerEm;
        if (top >= 0 && top < pointSize / 2 && thickness > 0 && thickness < pointSize / 4)
            m = {top + thickness / 2, thickness};
    }
    return m;
}

struct TextKey {
    std::string text;
    std::string fontName;
    double pointSize = 0;
    QRectF bounds;
    int alignment = 0;
    int underline = 0;
    double strokeWidth = 0; // in points; 0 when not stroked
    bool operator==(const TextKey& o) const {
        return text == o.text && fontName == o.fontName && pointSize == o.pointSize && bounds == o.bounds &&
               alignment == o.alignment && underline == o.underline && strokeWidth == o.strokeWidth;
    }
};

// The stroke around one glyph of one face at one width, as an area to fill (stroking anew each frame is
// slow), at the glyph's origin. Shared by every label: a text repeats few glyphs many times, so a
// keystroke or a tick of the stroke slider strokes only the glyphs it has not met at that width.
using GlyphOutline = std::shared_ptr<const QPainterPath>;

struct PlacedOutline {
    GlyphOutline outline;
    QPointF position;
};

// One line of a label, in label bounds coordinates.
struct TextLine {
    // Filled through the font engine, which keeps each glyph's pixels at a given scale: a keystroke
    // draws the glyphs of the whole text again without filling their outlines again.
    std::vector<QGlyphRun> runs;
    QPainterPath underlines;            // filled rectangles
    std::vector<PlacedOutline> strokes; // the stroke around each glyph
    QPainterPath underlineStroke;       // and around the underlines
    QRectF ink;                         // glyphs and underlines together
};

// Kept by line: a long text overflowing a small label reaches far beyond what is visible, and drawing
// it costs time in proportion to its whole height; lines out of sight are skipped.
struct TextLayout {
    std::vector<TextLine> lines;
    QRectF ink; // of every line
    bool empty() const { return lines.empty(); }
};

// What tells one face at one size and one stroke width from another, once per glyph run.
std::string outlineFamilyKey(const QRawFont& font, double strokeWidth) {
    std::string key = font.familyName().toStdString();
    key += '\x1f';
    key += font.styleName().toStdString();
    key += '\x1f' + std::to_string(font.pixelSize()) + '\x1f' + std::to_string(font.weight()) + '\x1f' +
           std::to_string(static_cast<int>(font.style())) + '\x1f' + std::to_string(strokeWidth) + '\x1f';
    return key;
}

GlyphOutline glyphOutline(const std::string& familyKey, const QRawFont& font, quint32 glyph,
                          double strokeWidth) {
    static std::mutex mutex;
    static std::unordered_map<std::string, GlyphOutline> outlines;
    std::string key = familyKey + std::to_string(glyph);
    {
        std::lock_guard lock(mutex);
        if (const auto it = outlines.find(key); it != outlines.end()) return it->second;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(strokeWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath stroke = stroker.createStroke(font.pathForGlyph(glyph));
    stroke.setFillRule(Qt::WindingFill);
    auto outline = std::make_shared<const QPainterPath>(std::move(stroke));
    std::lock_guard lock(mutex);
    // Faces, sizes and widths come and go with the sliders: forget them all now and then.
    if (outlines.size() >= 8192) outlines.clear();
    outlines.emplace(std::move(key), outline);
    return outline;
}

// The font size as drawn: within content_limits.h, whatever the view holds.
double fontPoints(const LabelView& label) {
    return limits::clamped(label.font.pointSize, limits::kMinFontSize, limits::kMaxFontSize, 17);
}

// The stroke width is a percentage of the font size; positive outlines only, negative fills too.
double strokePoints(const LabelView& label) {
    const double w = limits::clamped(std::abs(label.strokeWidth), 0, limits::kMaxStrokeWidth, 0);
    return w * fontPoints(label) / 100;
}

TextKey textKey(const LabelView& label) {
    // A text of megabytes would take minutes and gigabytes to lay out: only what a label can hold is drawn.
    return {limits::truncatedUtf8(label.text, limits::kMaxLabelTextBytes),
            limits::truncatedUtf8(label.font.name, limits::kMaxFontNameBytes),
            fontPoints(label),
            toQRect(label.bounds()),
            label.alignment,
            label.underlineStyle,
            strokePoints(label)};
}

// Lays the text out like a label: wrapped at words (at any character when a word is too long), each
// line aligned within the bounds, the block centred vertically.
TextLayout layoutText(const TextKey& key) {
    TextLayout out;
    if (key.text.empty()) return out;

    const QFont font = qtFont(Font{key.fontName, key.pointSize});
    QTextLayout layout(labelText(key.text), font, labelPointDevice());
    layout.setTextOption(labelTextOption());
    const double height = layOutLabelLines(layout, key.bounds.width());
    const double width = labelLineWidth(key.bounds.width());

    const UnderlineMetrics underline = underlineMetrics(font, key.pointSize);
    const double top = key.bounds.y() + (key.bounds.height() - height) / 2;
    QPainterPathStroker stroker;
    stroker.setWidth(key.strokeWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        TextLine& drawn = out.lines.emplace_back();
        drawn.underlines.setFillRule(Qt::WindingFill);
        const double natural = line.naturalTextWidth();
        double dx = key.bounds.x();
        if (key.alignment == kTextAlignCenter)
            dx += (width - natural) / 2;
        else if (key.alignment == kTextAlignRight)
            dx += width - natural;
        const QPointF shift(dx, top);
        for (QGlyphRun run : line.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            QList<QPointF> positions = run.positions();
            bool inked = false;
            const std::string familyKey = key.strokeWidth > 0 ? outlineFamilyKey(raw, key.strokeWidth) : "";
            for (qsizetype g = 0; g < indexes.size() && g < positions.size(); ++g) {
                positions[g] += shift;
                const QRectF box = raw.boundingRect(indexes[g]);
                if (box.isEmpty()) continue;
                inked = true;
                drawn.ink |= box.translated(positions[g]);
                if (key.strokeWidth > 0)
                    drawn.strokes.push_back(
                        {glyphOutline(familyKey, raw, indexes[g], key.strokeWidth), positions[g]});
            }
            if (!inked) continue;
            run.setPositions(positions);
            drawn.runs.push_back(std::move(run));
        }
        if (key.underline != kUnderlineNone && natural > 0) {
            const double baseline = top + line.y() + line.ascent();
            const double x = dx + line.x();
            auto bar = [&](double centreY, double t) {
                drawn.underlines.addRect(QRectF(x, centreY - t / 2, natural, t));
            };
            const double y = baseline + underline.offset, t = underline.thickness;
            // A thick bar grows downwards from where the single one starts; a double adds one below it.
            if (key.underline == kUnderlineThick)
                bar(y + t / 2, 2 * t);
            else if (key.underline == kUnderlineDouble) {
                bar(y, t);
                bar(y + 2 * t, t);
            } else
                bar(y, t);
        }
        if (drawn.runs.empty() && drawn.underlines.isEmpty()) {
            out.lines.pop_back();
            continue;
        }
        drawn.ink |= drawn.underlines.boundingRect();
        out.ink |= drawn.ink;
        if (key.strokeWidth > 0 && !drawn.underlines.isEmpty()) {
            drawn.underlineStroke = stroker.createStroke(drawn.underlines);
            drawn.underlineStroke.setFillRule(Qt::WindingFill);
        }
    }
    return out;
}

struct TextStyle {
    bool fill = true;
    double strokeWidth = 0; // 0: not stroked
    QColor fillColor;
    QColor strokeColor;
};

TextStyle textStyle(const LabelView& label) {
    TextStyle s;
    s.fillColor = toQColor(label.textColor);
    s.strokeWidth = strokePoints(label);
    s.fill = label.strokeWidth <= 0;
    s.strokeColor = label.strokeColor ? toQColor(*label.strokeColor) : s.fillColor;
    return s;
}

// A glyph's stroke as pixels of one colour, at one scale and one quarter-pixel position on the device.
struct StrokePixels {
    QImage image;
    QPoint offset; // of the image's top left from the glyph's whole-pixel position
};

// Glyph strokes of at most this many device pixels a side are kept as pixels; larger ones are filled.
constexpr double kStrokePixelsMaxSide = 256;
constexpr std::size_t kStrokePixelsBudgetBytes = 32u << 20;
constexpr double kStrokeSubpixelSteps = 4;

const StrokePixels* strokePixels(const GlyphOutline& outline, double sx, double sy, double fx, double fy,
                                 QRgb color) {
    using Key = std::tuple<const QPainterPath*, double, double, double, double, QRgb>;
    struct Entry {
        std::weak_ptr<const QPainterPath> outline;
        StrokePixels pixels;
    };
    static std::mutex mutex;
    static std::map<Key, Entry> kept;
    static std::size_t keptBytes = 0;
    const Key key{outline.get(), sx, sy, fx, fy, color};
    std::lock_guard lock(mutex);
    if (const auto it = kept.find(key); it != kept.end() && !it->second.outline.expired())
        return &it->second.pixels;
    const QTransform place = QTransform::fromScale(sx, sy) * QTransform::fromTranslate(fx, fy);
    const QRect area = place.mapRect(outline->boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (area.isEmpty() || area.width() > kStrokePixelsMaxSide || area.height() > kStrokePixelsMaxSide)
        return nullptr;
    Entry entry{outline, {QImage(area.size(), QImage::Format_ARGB32_Premultiplied), area.topLeft()}};
    if (entry.pixels.image.isNull()) return nullptr;
    entry.pixels.image.fill(Qt::transparent);
    {
        QPainter q(&entry.pixels.image);
        q.setRenderHint(QPainter::Antialiasing);
        q.setTransform(place * QTransform::fromTranslate(-area.x(), -area.y()));
        q.fillPath(*outline, QColor::fromRgba(color));
    }
    const auto bytes = static_cast<std::size_t>(entry.pixels.image.sizeInBytes());
    if (keptBytes + bytes > kStrokePixelsBudgetBytes) {
        kept.clear();
        keptBytes = 0;
    }
    keptBytes += bytes;
    return &kept.insert_or_assign(key, std::move(entry)).first->second.pixels;
}

// The strokes of a line's glyphs in one colour. On a device that only scales and moves (every label that
// is not turned), from pixels kept per glyph, scale and quarter pixel; otherwise glyph by glyph from the
// outlines, one small area at a time, which fills much faster than a line's worth at once.
void paintGlyphStrokes(QPainter& p, const std::vector<PlacedOutline>& strokes, const QColor& color) {
    const QTransform dt = p.deviceTransform();
    const QTransform base = p.transform();
    if (dt.type() <= QTransform::TxScale) {
        const qreal dpr = p.device()->devicePixelRatioF();
        p.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
        for (const PlacedOutline& glyph : strokes) {
            const QPointF at = dt.map(glyph.position);
            double wholeX = std::floor(at.x()), wholeY = std::floor(at.y());
            double fx = std::round((at.x() - wholeX) * kStrokeSubpixelSteps) / kStrokeSubpixelSteps;
            double fy = std::round((at.y() - wholeY) * kStrokeSubpixelSteps) / kStrokeSubpixelSteps;
            const StrokePixels* pixels =
                std::isfinite(wholeX) && std::isfinite(wholeY)
                    ? strokePixels(glyph.outline, dt.m11(), dt.m22(), fx, fy, color.rgba())
                    : nullptr;
            if (pixels) {
                p.drawImage(QPointF(wholeX + pixels->offset.x(), wholeY + pixels->offset.y()), pixels->image);
                continue;
            }
            p.setTransform(QTransform::fromTranslate(glyph.position.x(), glyph.position.y()) * base);
            p.fillPath(*glyph.outline, color);
            p.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
        }
        p.setTransform(base);
        return;
    }
    for (const PlacedOutline& glyph : strokes) {
        p.setTransform(QTransform::fromTranslate(glyph.position.x(), glyph.position.y()) * base);
        p.fillPath(*glyph.outline, color);
    }
    p.setTransform(base);
}

void paintText(QPainter& p, const TextLayout& layout, const TextStyle& style) {
    // What the device can still show, in the painter's coordinates.
    bool invertible = false;
    const QTransform toLocal = p.deviceTransform().inverted(&invertible);
    if (!invertible) return;
    const QRect reachable = reachableRect(p);
    const QRectF visible = toLocal.mapRect(QRectF(reachable));
    const double grow = style.strokeWidth / 2 + 1;
    const bool fill = style.fill && style.fillColor.alpha() > 0;
    const bool stroke = style.strokeWidth > 0 && style.strokeColor.alpha() > 0;
    auto strokes = [&](QPainter& q, const QColor& color) {
        for (const TextLine& line : layout.lines) {
            if (!line.ink.adjusted(-grow, -grow, grow, grow).intersects(visible)) continue;
            paintGlyphStrokes(q, line.strokes, color);
            q.fillPath(line.underlineStroke, color);
        }
    };
    p.save();
    if (fill) {
        p.setPen(style.fillColor);
        for (const TextLine& line : layout.lines) {
            if (!line.ink.adjusted(-grow, -grow, grow, grow).intersects(visible)) continue;
            for (const QGlyphRun& run : line.runs)
                p.drawGlyphRun(QPointF(0, 0), run);
            p.fillPath(line.underlines, style.fillColor);
        }
    }
    if (stroke && style.strokeColor.alpha() == 255) {
        strokes(p, style.strokeColor);
    } else if (stroke) {
        // Where the strokes of neighbouring glyphs overlap, a see-through stroke is as dark as anywhere
        // else: drawn opaque on a layer of its own, then faded as one.
        QColor opaque = style.strokeColor;
        opaque.setAlpha(255);
        const auto layer = renderLayer(p, layout.ink.adjusted(-grow, -grow, grow, grow), reachable,
                                       [&](QPainter& q) { strokes(q, opaque); });
        if (layer) {
            p.setOpacity(p.opacity() * style.strokeColor.alphaF());
            drawDeviceImage(p, layer->image, QRectF(layer->origin, layer->image.size()));
        }
    }
    p.restore();
}

// ---- Caches ----------------------------------------------------------------------------------------

struct ScaledKey {
    const Image* image;
    int width;
    int height;
    bool operator<(const ScaledKey& o) const {
        return std::tie(image, width, height) < std::tie(o.image, o.width, o.height);
    }
};

struct ScaledEntry {
    std::weak_ptr<const Image> source;
    QImage scaled;
    std::uint64_t lastUse = 0;
};

// Filled glyph outlines, strokes above all, are slow to rasterise: a label keeps its last bitmap and
// redraws it while its text, style and scale on the device stay the same (a label that is not being
// dragged, turned or edited costs one blit).
struct RasterKey {
    const TextLayout* layout = nullptr;
    std::array<double, 6> transform{}; // linear part, then the sub-pixel position
    QRgb fill = 0, stroke = 0;
    bool filled = true;
    double strokeWidth = 0;
    bool operator==(const RasterKey&) const = default;
};

struct TextRaster {
    RasterKey key;
    QImage image;
    QRect rect; // where the image goes, relative to the whole-pixel part of the device position
};

struct TextEntry {
    TextKey key;
    std::shared_ptr<const TextLayout> layout;
    std::shared_ptr<const TextRaster> raster;
    std::uint64_t lastUse = 0;
};

} // namespace

struct RendererCaches {
    std::mutex mutex;
    std::uint64_t tick = 0;
    std::map<ScaledKey, ScaledEntry> scaled;
    std::size_t scaledBytes = 0;
    std::unordered_map<const LabelView*, TextEntry> texts;
    std::size_t rasterBytes = 0;

    // A smooth down-scaled copy of `image` at `size`; shared between the views that show it.
    QImage scaledImage(const ImageRef& image, QSize size) {
        const ScaledKey key{image.get(), size.width(), size.height()};
        {
            std::lock_guard lock(mutex);
            auto it = scaled.find(key);
            if (it != scaled.end() && it->second.source.lock() == image) {
                it->second.lastUse = ++tick;
                return it->second.scaled;
            }
        }
        QImage result = wrapImage(*image).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (result.isNull()) return result;
        std::lock_guard lock(mutex);
        auto bytes = [](const QImage& img) { return static_cast<std::size_t>(img.sizeInBytes()); };
        if (auto old = scaled.find(key); old != scaled.end()) {
            scaledBytes -= bytes(old->second.scaled);
            scaled.erase(old);
        }
        // Forget copies of images nobody holds any more, then the least recently used over budget.
        for (auto it = scaled.begin(); it != scaled.end();) {
            if (it->second.source.expired()) {
                scaledBytes -= bytes(it->second.scaled);
                it = scaled.erase(it);
            } else
                ++it;
        }
        while (!scaled.empty() && scaledBytes + bytes(result) > kScaledImageBudgetBytes) {
            auto oldest = std::min_element(scaled.begin(), scaled.end(), [](const auto& x, const auto& y) {
                return x.second.lastUse < y.second.lastUse;
            });
            scaledBytes -= bytes(oldest->second.scaled);
            scaled.erase(oldest);
        }
        scaled[key] = ScaledEntry{image, result, ++tick};
        scaledBytes += bytes(result);
        return result;
    }

    std::shared_ptr<const TextLayout> textLayout(const LabelView& label) {
        TextKey key = textKey(label);
        {
            std::lock_guard lock(mutex);
            auto it = texts.find(&label);
            if (it != texts.end() && it->second.key == key) {
                it->second.lastUse = ++tick;
                return it->second.layout;
            }
        }
        auto layout = std::make_shared<const TextLayout>(layoutText(key));
        std::lock_guard lock(mutex);
        if (texts.size() >= kTextLayoutCapacity && !texts.count(&label)) {
            auto oldest = std::min_element(texts.begin(), texts.end(), [](const auto& x, const auto& y) {
                return x.second.lastUse < y.second.lastUse;
            });
            if (oldest->second.raster)
                rasterBytes -= static_cast<std::size_t>(oldest->second.raster->image.sizeInBytes());
            texts.erase(oldest);
        }
        if (auto old = texts.find(&label); old != texts.end() && old->second.raster)
            rasterBytes -= static_cast<std::size_t>(old->second.raster->image.sizeInBytes());
        texts[&label] = TextEntry{std::move(key), layout, nullptr, ++tick};
        return layout;
    }

    std::shared_ptr<const TextRaster> textRaster(const LabelView& label, const RasterKey& key) {
        std::lock_guard lock(mutex);
        auto it = texts.find(&label);
        if (it == texts.end() || !it->second.raster || !(it->second.raster->key == key)) return nullptr;
        return it->second.raster;
    }

    void keepTextRaster(const LabelView& label, std::shared_ptr<const TextRaster> raster) {
        std::lock_guard lock(mutex);
        auto it = texts.find(&label);
        if (it == texts.end() || it->second.layout.get() != raster->key.layout) return;
        auto bytes = [](const std::shared_ptr<const TextRaster>& r) {
            return r ? static_cast<std::size_t>(r->image.sizeInBytes()) : 0u;
        };
        rasterBytes -= bytes(it->second.raster);
        it->second.raster = std::move(raster);
        rasterBytes += bytes(it->second.raster);
        while (rasterBytes > kTextRasterBudgetBytes) {
            TextEntry* oldest = nullptr;
            for (auto& [view, entry] : texts)
                if (entry.raster && &entry != &it->second && (!oldest || entry.lastUse < oldest->lastUse))
                    oldest = &entry;
            if (!oldest) break;
            rasterBytes -= bytes(oldest->raster);
            oldest->raster.reset();
        }
    }

    void clear() {
        std::lock_guard lock(mutex);
        scaled.clear();
        scaledBytes = 0;
        texts.clear();
        rasterBytes = 0;
    }
};

namespace {

class TreePainter {
  public:
    explicit TreePainter(RendererCaches& caches) : caches_(caches) {}

    void paintRoot(QPainter& p, const View& root) {
        if (root.isHidden() || root.alpha() <= 0) return;
        p.save();
        paintWithOpacityAndShadow(p, root);
        p.restore();
    }

  private:
    RendererCaches& caches_;

    void paintView(QPainter& p, const View& v) {
        if (v.isHidden() || v.alpha() <= 0 || !finite(v.transform())) return;
        const QTransform m = childToParent(v);
        // Collapsed to a line or a point, or beyond what numbers can place: nothing shows.
        if (!finite(m) || !m.isInvertible()) return;
        p.save();
        p.setTransform(m, true);
        paintWithOpacityAndShadow(p, v);
        p.restore();
    }

    // Alpha applies to a view and its subviews as one picture, as the platform's group opacity does;
    // a picture goes offscreen only when that differs from fading each part alone, or for a shadow.
    void paintWithOpacityAndShadow(QPainter& p, const View& v) {
        const double alpha = std::min(1.0, v.alpha());
        const bool shadow = hasLayerShadow(v);
        if (!shadow && (alpha >= 1 || !overlapsWhenFaded(v))) {
            p.setOpacity(p.opacity() * alpha);
            paintContents(p, v);
            return;
        }
        const LayerShadow& s = v.layerShadow();
        const QPointF offset = shadowOffset(s.offset);
        if (!mayReachBand(p, extent(v), shadow ? shadowReach(offset, layerShadowSigma(s)) : 0)) return;
        auto shadowColor = [&] {
            QColor color = toQColor(s.color);
            color.setAlphaF(static_cast<float>(color.alphaF() * std::clamp(s.opacity, 0.0, 1.0)));
            return color;
        };
        if (shadow && alpha >= 1) {
            // A typed label with a shadow redraws at every keystroke: its text's bitmap is the picture.
            if (const auto text = onlyTextOf(p, v)) {
                const DeviceLayer picture{text->raster->image, text->origin};
                drawShadow(p, picture, offset, layerShadowSigma(s), shadowColor());
                drawDeviceImage(p, picture.image, QRectF(picture.origin, picture.image.size()));
                return;
            }
        }
        QRect area = reachableRect(p);
        if (shadow) {
            // Content just outside the visible area can cast a shadow into it.
            const int r =
                pixelReach(shadowReach(offset, layerShadowSigma(s)) * linearScale(p.deviceTransform()), area);
            area.adjust(-r, -r, r, r);
        }
        const auto layer = renderLayer(p, extent(v), area, [&](QPainter& q) { paintContents(q, v); });
        if (!layer) return;
        p.setOpacity(p.opacity() * alpha);
        if (shadow) drawShadow(p, *layer, offset, layerShadowSigma(s), shadowColor());
        drawDeviceImage(p, layer->image, QRectF(layer->origin, layer->image.size()));
    }

    // Whether fading each drawn part separately would show overlaps that a faded group hides.
    static bool overlapsWhenFaded(const View& v) {
        for (const auto& child : v.subviews())
            if (!child->isHidden() && child->alpha() > 0) return true;
        if (v.kind() == View::Kind::Label) return true;
        int parts = 0;
        if (v.backgroundColor() && visible(*v.backgroundColor())) ++parts;
        if (v.patternImage()) ++parts;
        if (v.kind() == View::Kind::Image && static_cast<const ImageView&>(v).image()) ++parts;
        if (v.borderWidth() > 0 && visible(v.borderColor())) ++parts;
        return parts > 1;
    }

    // Where a view and its subviews may draw, in its own coordinates (generous, never too small).
    QRectF extent(const View& v) {
        const QRectF bounds = toQRect(v.bounds());
        QRectF r = bounds;
        if (v.kind() == View::Kind::Label) {
            const auto& label = static_cast<const LabelView&>(v);
            const auto layout = caches_.textLayout(label);
            if (!layout->ink.isEmpty()) {
                double grow = textStyle(label).strokeWidth / 2 + 1;
                if (label.textShadow)
                    grow += shadowReach(shadowOffset(label.textShadow->offset),
                                        textShadowSigma(*label.textShadow));
                r |= layout->ink.adjusted(-grow, -grow, grow, grow);
            }
        }
        if (v.clipsToBounds()) return bounds;
        for (const auto& child : v.subviews()) {
            if (child->isHidden() || child->alpha() <= 0 || !finite(child->transform())) continue;
            QRectF c = extent(*child);
            if (hasLayerShadow(*child)) {
                const LayerShadow& s = child->layerShadow();
                const double g = shadowReach(shadowOffset(s.offset), layerShadowSigma(s));
                c.adjust(-g, -g, g, g);
            }
            r |= childToParent(*child).mapRect(c);
        }
        return r;
    }

    void paintContents(QPainter& p, const View& v) {
        const QRectF bounds = toQRect(v.bounds());
        const bool clip = v.clipsToBounds();
        if (clip) {
            p.save();
            p.setClipRect(bounds, Qt::IntersectClip);
        }
        if (v.backgroundColor() && visible(*v.backgroundColor()))
            p.fillRect(bounds, toQColor(*v.backgroundColor()));
        if (const ImageRef& pattern = v.patternImage(); pattern && !pattern->isNull())
            paintPattern(p, bounds, *pattern);
        if (v.kind() == View::Kind::Image) paintImage(p, bounds, static_cast<const ImageView&>(v).image());
        if (v.kind() == View::Kind::Label) paintLabel(p, static_cast<const LabelView&>(v));
        for (const auto& child : v.subviews())
            paintView(p, *child);
        if (v.borderWidth() > 0 && visible(v.borderColor())) {
            // The border lies inside the bounds, over the subviews.
            const double w = v.borderWidth();
            p.save();
            p.setPen(QPen(toQColor(v.borderColor()), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            p.drawRect(bounds.adjusted(w / 2, w / 2, -w / 2, -w / 2));
            p.restore();
        }
        if (clip) p.restore();
    }

    static void paintPattern(QPainter& p, const QRectF& bounds, const Image& pattern) {
        // Tiles are the pattern's size in points, starting at the bounds' origin.
        QBrush brush(wrapImage(pattern));
        const double tileScale = pattern.scale > 0 ? 1 / pattern.scale : 1;
        const QTransform tile =
            QTransform::fromScale(tileScale, tileScale) * QTransform::fromTranslate(bounds.x(), bounds.y());
        brush.setTransform(tile);
        p.save();
        // Enlarged tiles stay crisp (a checkerboard must not turn into grey mush); reduced ones are smoothed.
        p.setRenderHint(QPainter::SmoothPixmapTransform, linearScale(tile * p.deviceTransform()) < 1);
        p.fillRect(bounds, brush);
        p.restore();
    }

    void paintImage(QPainter& p, const QRectF& bounds, const ImageRef& image) {
        if (!image || image->isNull() || bounds.isEmpty()) return;
        const QTransform dt = p.deviceTransform();
        const double fx = std::hypot(dt.m11(), dt.m12()) * bounds.width() / image->width;
        const double fy = std::hypot(dt.m21(), dt.m22()) * bounds.height() / image->height;
        // Bilinear sampling only shrinks well by a little: larger reductions draw from a copy scaled
        // smoothly to the nearest step above the size on the device.
        auto step = [](double f) {
            if (!std::isfinite(f) || f >= kScaleStep || f <= 0) return 1.0;
            return std::pow(kScaleStep, std::floor(std::log(f) / std::log(kScaleStep)));
        };
        const double sx = step(fx), sy = step(fy);
        if (sx >= 1 && sy >= 1) {
            p.drawImage(bounds, wrapImage(*image));
            return;
        }
        const QSize size(std::max(1, static_cast<int>(std::ceil(image->width * sx))),
                         std::max(1, static_cast<int>(std::ceil(image->height * sy))));
        const QImage scaled = caches_.scaledImage(image, size);
        if (scaled.isNull())
            p.drawImage(bounds, wrapImage(*image));
        else
            p.drawImage(bounds, scaled);
    }

    void paintLabel(QPainter& p, const LabelView& label) {
        const auto layout = caches_.textLayout(label);
        if (layout->empty()) return;
        const TextStyle style = textStyle(label);
        if (label.textShadow) {
            const TextShadow& s = *label.textShadow;
            const QColor color = textShadowColor(s);
            const double grow = style.strokeWidth / 2 + 1;
            if (color.alpha() > 0 &&
                mayReachBand(p, layout->ink.adjusted(-grow, -grow, grow, grow),
                             shadowReach(shadowOffset(s.offset), textShadowSigma(s)))) {
                const QPointF offset = shadowOffset(s.offset);
                QRect area = reachableRect(p);
                const int r = pixelReach(
                    shadowReach(offset, textShadowSigma(s)) * linearScale(p.deviceTransform()), area);
                area.adjust(-r, -r, r, r);
                const auto shape =
                    renderLayer(p, layout->ink.adjusted(-grow, -grow, grow, grow), area,
                                [&](QPainter& q) { paintTextCached(q, label, layout, style); });
                if (shape) drawShadow(p, *shape, offset, textShadowSigma(s), color);
            }
        }
        paintTextCached(p, label, layout, style);
    }

    // The label's text as a bitmap placed on the device (kept while text, style and scale on the device
    // stay the same), or nothing where it is better drawn directly: a device that is not affine, text far
    // larger than the device, or no memory for the bitmap.
    struct PlacedRaster {
        std::shared_ptr<const TextRaster> raster;
        QPoint origin; // device pixels
    };
    std::optional<PlacedRaster> textRasterOnDevice(const QPainter& p, const LabelView& label,
                                                   const std::shared_ptr<const TextLayout>& layout,
                                                   const TextStyle& style) {
        const QTransform dt = p.deviceTransform();
        if (!dt.isAffine()) return std::nullopt;
        // Whole device pixels move the bitmap; the rest of the position is part of what it shows.
        const double wholeX = std::floor(dt.dx()), wholeY = std::floor(dt.dy());
        const double subX = std::round((dt.dx() - wholeX) * kSubpixelSteps) / kSubpixelSteps;
        const double subY = std::round((dt.dy() - wholeY) * kSubpixelSteps) / kSubpixelSteps;
        const RasterKey key{layout.get(),
                            {dt.m11(), dt.m12(), dt.m21(), dt.m22(), subX, subY},
                            style.fillColor.rgba(),
                            style.strokeColor.rgba(),
                            style.fill,
                            style.strokeWidth};
        auto raster = caches_.textRaster(label, key);
        if (!raster) {
            const QTransform local(dt.m11(), dt.m12(), dt.m21(), dt.m22(), subX, subY);
            const double grow = style.strokeWidth / 2 + 1;
            const QRectF ink = local.mapRect(layout->ink.adjusted(-grow, -grow, grow, grow));
            // Measured before rounding to whole pixels, which could overflow for a huge transform. Text far
            // larger than the device (a long text overflowing its label) is drawn directly, where lines out
            // of sight are skipped, instead of as a bitmap of all of it.
            const QRect device = reachableRect(p);
            if (!(ink.width() * ink.height() <= static_cast<double>(kTextRasterMaxPixels)) ||
                ink.width() > 2.0 * device.width() + 64 || ink.height() > 2.0 * device.height() + 64)
                return std::nullopt;
            const QRect rect = ink.toAlignedRect();
            if (rect.isEmpty()) return std::nullopt;
            auto made = std::make_shared<TextRaster>();
            made->key = key;
            made->rect = rect;
            made->image = QImage(rect.size(), QImage::Format_ARGB32_Premultiplied);
            if (made->image.isNull()) return std::nullopt;
            made->image.fill(Qt::transparent);
            {
                QPainter q(&made->image);
                q.setRenderHints(p.renderHints());
                q.setTransform(local * QTransform::fromTranslate(-rect.x(), -rect.y()));
                paintText(q, *layout, style);
            }
            raster = made;
            caches_.keepTextRaster(label, std::move(made));
        }
        const QPoint origin(static_cast<int>(wholeX) + raster->rect.x(), static_cast<int>(wholeY) + raster->rect.y());
        return PlacedRaster{std::move(raster), origin};
    }

    void paintTextCached(QPainter& p, const LabelView& label, const std::shared_ptr<const TextLayout>& layout,
                         const TextStyle& style) {
        const auto placed = textRasterOnDevice(p, label, layout, style);
        if (!placed) return paintText(p, *layout, style);
        drawDeviceImage(p, placed->raster->image, QRectF(placed->origin, placed->raster->image.size()));
    }

    // A view that shows nothing but one label's text (a text sticker): its picture is the text's bitmap, so
    // its shadow is cast from that bitmap, with no picture of the view made for it. Nothing when the view
    // shows more, or the text is not drawn as a bitmap.
    std::optional<PlacedRaster> onlyTextOf(QPainter& p, const View& v) {
        if (!drawsNothingOfItsOwn(v) || v.clipsToBounds()) return std::nullopt;
        const View* only = nullptr;
        for (const auto& child : v.subviews()) {
            if (child->isHidden() || child->alpha() <= 0) continue;
            if (only) return std::nullopt;
            only = child.get();
        }
        if (!only || only->kind() != View::Kind::Label || only->alpha() < 1 || hasLayerShadow(*only) ||
            !only->subviews().empty() || only->clipsToBounds() || !finite(only->transform()))
            return std::nullopt;
        const auto& label = static_cast<const LabelView&>(*only);
        if (label.textShadow || !drawsNothingOfItsOwn(label, /*besidesText=*/true)) return std::nullopt;
        const QTransform m = childToParent(label);
        if (!finite(m) || !m.isInvertible()) return std::nullopt;
        const auto layout = caches_.textLayout(label);
        if (layout->empty()) return std::nullopt;
        p.save();
        p.setTransform(m, true);
        auto placed = textRasterOnDevice(p, label, layout, textStyle(label));
        p.restore();
        return placed;
    }

    static bool drawsNothingOfItsOwn(const View& v, bool besidesText = false) {
        return !(v.backgroundColor() && visible(*v.backgroundColor())) && !v.patternImage() &&
               !(v.borderWidth() > 0 && visible(v.borderColor())) && v.kind() != View::Kind::Image &&
               (besidesText || v.kind() != View::Kind::Label);
    }
};

} // namespace

QtRenderer::QtRenderer() : caches_(std::make_unique<RendererCaches>()) {}
QtRenderer::~QtRenderer() = default;

void QtRenderer::clearCaches() const {
    caches_->clear();
}

void QtRenderer::paint(QPainter& painter, const View& root) const {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const Rect& b = root.bounds();
    painter.translate(-b.origin.x, -b.origin.y);
    try {
        TreePainter(*caches_).paintRoot(painter, root);
    } catch (const std::bad_alloc&) {
        // Every size that reaches an allocation is bounded; should memory still run out, the frame stays
        // unfinished rather than the program going down.
    }
    painter.restore();
}

Image QtRenderer::render(const View& root, const RenderOptions& options) const {
    double scaleX = options.scale > 0 && std::isfinite(options.scale) ? options.scale : 1.0;
    double scaleY = scaleX;
    const Size size = root.bounds().standardized().size;
    Image result;
    result.scale = scaleX;
    // A picture larger than any canvas is refused (a null image) before it can cost gigabytes.
    const double side = limits::kMaxCanvasPixels;
    int w = 0, h = 0;
    if (options.pixelWidth > 0 && options.pixelHeight > 0) {
        w = options.pixelWidth;
        h = options.pixelHeight;
        if (!(size.width > 0 && size.height > 0)) return result;
        scaleX = w / size.width;
        scaleY = h / size.height;
    } else {
        if (!(size.width * scaleX <= side + 1 && size.height * scaleY <= side + 1)) return result;
        const PixelExtent extent = renderedPixelSize(size, options);
        w = extent.width;
        h = extent.height;
    }
    if (w <= 0 || h <= 0 || w > limits::kMaxCanvasPixels || h > limits::kMaxCanvasPixels) return result;
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY)) return result;
    result.scale = scaleX;
    if (options.rowCount > 0) return renderBand(root, options, w, h, scaleX, scaleY);
    result.width = w;
    result.height = h;
    try {
        resizeLarge(result.pixels, static_cast<size_t>(w) * static_cast<size_t>(h));
        if (options.opaque) std::fill(result.pixels.begin(), result.pixels.end(), 0xFF000000u);
    } catch (const std::bad_alloc&) {
        return Image{};
    }
    // Drawn straight into the result's pixels: a picture of the largest canvas is 92 MB, never twice.
    QImage target(reinterpret_cast<uchar*>(result.pixels.data()), w, h, static_cast<qsizetype>(w) * 4,
                  QImage::Format_ARGB32_Premultiplied);
    if (target.isNull()) return Image{};
    {
        QPainter painter(&target);
        if (options.background) painter.fillRect(target.rect(), toQColor(*options.background));
        painter.scale(scaleX, scaleY);
        paint(painter, root);
    }
    return result;
}

Image QtRenderer::renderBand(const View& root, const RenderOptions& options, int w, int h, double scaleX,
                             double scaleY) const {
    const int firstRow = std::clamp(options.firstRow, 0, h);
    const int rows = std::min(options.rowCount, h - firstRow);
    if (rows <= 0) return Image{};
    // The band is drawn into the whole picture, with everything outside its rows clipped away by the
    // engine: every coordinate, sample and decision is the whole picture's, so the band's pixels are
    // exactly those of a picture drawn whole. Only the band's pages of the picture's address space are
    // ever touched, so it costs the band's memory, not the picture's.
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    const std::size_t bytes = stride * static_cast<std::size_t>(h);
    void* space = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (space == MAP_FAILED) return Image{};
    preferLargePages(space, bytes);
    struct Unmap {
        void* at;
        std::size_t size;
        ~Unmap() { ::munmap(at, size); }
    } unmap{space, bytes};
    auto* picture = static_cast<std::uint32_t*>(space);
    std::uint32_t* band = picture + static_cast<std::size_t>(firstRow) * w;
    if (options.opaque) std::fill(band, band + static_cast<std::size_t>(rows) * w, 0xFF000000u);
    QImage target(reinterpret_cast<uchar*>(space), w, h, static_cast<qsizetype>(stride),
                  QImage::Format_ARGB32_Premultiplied);
    if (target.isNull()) return Image{};
    QPaintEngine* engine = target.paintEngine();
    if (!engine) return Image{};
    engine->setSystemClip(QRegion(0, firstRow, w, rows));
    {
        const BandDevice outer = tBand;
        tBand = {&target, QRect(0, firstRow, w, rows)};
        QPainter painter(&target);
        if (options.background) painter.fillRect(target.rect(), toQColor(*options.background));
        painter.scale(scaleX, scaleY);
        paint(painter, root);
        painter.end();
        tBand = outer;
    }
    Image result;
    result.scale = scaleX;
    result.width = w;
    result.height = rows;
    try {
        result.pixels.assign(band, band + static_cast<std::size_t>(rows) * w);
    } catch (const std::bad_alloc&) {
        return Image{};
    }
    return result;
}

std::optional<Bytes> QtRenderer::onePagePdf(const Image& image, Size pageSize) const {
    if (image.isNull() || !(pageSize.width > 0) || !(pageSize.height > 0)) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Plakio"));
        writer.setPageSize(QPageSize(QSizeF(pageSize.width, pageSize.height), QPageSize::Point, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        constexpr int kDpi = 1200; // fine enough that a fractional page size still fills exactly
        writer.setResolution(kDpi);
        QPainter painter;
        if (!painter.begin(&writer)) return std::nullopt;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF page(0, 0, pageSize.width * kDpi / 72.0, pageSize.height * kDpi / 72.0);
        painter.drawImage(page, wrapImage(image));
        painter.end();
    }
    if (bytes.isEmpty()) return std::nullopt;
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace plakio::qt
