#include "platform/qt/qt_tree_painter.h"

#include "platform/qt/qt_image.h"
#include "platform/qt/qt_paint_support.h"
#include "platform/qt/qt_renderer_caches.h"
#include "platform/qt/qt_text_paint.h"
#include "platform/view/view.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace plakio::qt {

namespace {

using namespace paint;

// Pixels per point below which an image is drawn from a smoothly pre-scaled copy. Pre-scaled copies
// come in steps of this factor, so a pinch reuses one copy for many frames and bilinear sampling never
// shrinks by more than it (beyond which it starts to alias).
constexpr double kScaleStep = 0.8;
// Text bitmaps larger than this are drawn straight from their outlines instead of being kept.
constexpr std::int64_t kTextRasterMaxPixels = 4096LL * 4096LL;
// Sub-pixel positions of a text bitmap are kept to this fraction of a device pixel.
constexpr double kSubpixelSteps = 16;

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
        const Shadow& s = v.layerShadow();
        const QPointF offset = shadowOffset(s.offset);
        if (!mayReachBand(p, extent(v), shadow ? shadowReach(offset, layerShadowSigma(s)) : 0)) return;
        auto shadowColor = [&] {
            QColor color = toQColor(s.color.value_or(Color::rgb(0, 0, 0, 1)));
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
        if (v.kind() == View::Kind::Image && static_cast<const ImageView&>(v).hasPicture()) ++parts;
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
                const Shadow& s = child->layerShadow();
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
        if (v.kind() == View::Kind::Image) {
            const auto& view = static_cast<const ImageView&>(v);
            if (view.lazyPicture())
                paintLazyPicture(p, bounds, view.lazyPicture());
            else
                paintImage(p, bounds, view.image());
        }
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

    // Bilinear sampling only shrinks well by a little: a picture drawn reduced by more than a step is
    // drawn from a copy scaled smoothly to the nearest step above its size on the device, or nothing when
    // it is not reduced that much.
    static std::optional<QSize> reducedSize(const QPainter& p, const QRectF& bounds, int width, int height) {
        const QTransform dt = p.deviceTransform();
        const double fx = std::hypot(dt.m11(), dt.m12()) * bounds.width() / width;
        const double fy = std::hypot(dt.m21(), dt.m22()) * bounds.height() / height;
        auto step = [](double f) {
            if (!std::isfinite(f) || f >= kScaleStep || f <= 0) return 1.0;
            return std::pow(kScaleStep, std::floor(std::log(f) / std::log(kScaleStep)));
        };
        const double sx = step(fx), sy = step(fy);
        if (sx >= 1 && sy >= 1) return std::nullopt;
        return QSize(std::max(1, static_cast<int>(std::ceil(width * sx))),
                     std::max(1, static_cast<int>(std::ceil(height * sy))));
    }

    void paintImage(QPainter& p, const QRectF& bounds, const ImageRef& image) {
        if (!image || image->isNull() || bounds.isEmpty()) return;
        const auto reduced = reducedSize(p, bounds, image->width, image->height);
        const QImage scaled = reduced ? caches_.scaledImage(image, *reduced) : QImage();
        p.drawImage(bounds, scaled.isNull() ? wrapImage(*image) : scaled);
    }

    // A picture decoded as it is drawn: first the rows that can show on the device (the band being
    // drawn, within the clip), with a margin for the samples around each; then drawn exactly as a whole
    // image would be, from the same address space.
    void paintLazyPicture(QPainter& p, const QRectF& bounds, const LazyPictureRef& picture) {
        const int w = picture->width(), h = picture->height();
        if (w <= 0 || h <= 0 || bounds.isEmpty()) return;
        if (const auto reduced = reducedSize(p, bounds, w, h)) {
            // A reduced copy is made from every row, once.
            const QImage scaled = caches_.scaledImage(picture, *reduced, [&] {
                if (!picture->prepareRows(0, h)) throw PictureUnavailable();
                return wrapPixels(picture->pixels(), w, h);
            });
            if (scaled.isNull()) throw PictureUnavailable();
            p.drawImage(bounds, scaled);
            return;
        }
        const QRect area = reachableBandRect(p);
        if (area.isEmpty()) return;
        const QTransform toDevice = QTransform::fromScale(bounds.width() / w, bounds.height() / h) *
                                    QTransform::fromTranslate(bounds.x(), bounds.y()) * p.deviceTransform();
        int first = 0, last = h;
        if (finite(toDevice) && toDevice.isInvertible()) {
            const QRectF rows = toDevice.inverted().mapRect(QRectF(area));
            if (std::isfinite(rows.top()) && std::isfinite(rows.bottom())) {
                constexpr double kSampleMargin = 2;
                first = static_cast<int>(std::clamp(std::floor(rows.top()) - kSampleMargin, 0.0, double(h)));
                last = static_cast<int>(std::clamp(std::ceil(rows.bottom()) + kSampleMargin, 0.0, double(h)));
            }
        }
        if (first >= last) return;
        if (!picture->prepareRows(first, last)) throw PictureUnavailable();
        p.drawImage(bounds, wrapPixels(picture->pixels(), w, h));
    }

    void paintLabel(QPainter& p, const LabelView& label) {
        const auto layout = caches_.textLayout(label);
        if (layout->empty()) return;
        const TextStyle style = textStyle(label);
        if (label.textShadow) {
            const Shadow& s = *label.textShadow;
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
        // A position no device reaches (numbers out of range in a damaged file) would overflow the bitmap's
        // whole-pixel origin; drawn directly, the painter clips it away.
        constexpr double kFarOff = 1 << 24;
        if (!(std::abs(wholeX) < kFarOff && std::abs(wholeY) < kFarOff)) return std::nullopt;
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

void paintTree(QPainter& p, const View& root, RendererCaches& caches) {
    TreePainter(caches).paintRoot(p, root);
}

} // namespace plakio::qt
