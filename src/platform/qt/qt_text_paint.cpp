#include "platform/qt/qt_text_paint.h"

#include "platform/content_limits.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_label_layout.h"
#include "platform/qt/qt_paint_support.h"

#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace plakio::qt::paint {

namespace {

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

} // namespace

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

TextStyle textStyle(const LabelView& label) {
    TextStyle s;
    s.fillColor = toQColor(label.textColor);
    s.strokeWidth = strokePoints(label);
    s.fill = label.strokeWidth <= 0;
    s.strokeColor = label.strokeColor ? toQColor(*label.strokeColor) : s.fillColor;
    return s;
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

} // namespace plakio::qt::paint
