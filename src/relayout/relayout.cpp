/*
 * Copies a canvas and places every layer again on a canvas of another size. Relayout::run works in
 * a fixed order: it records each label's box, gives the canvas and layers views the new size, and
 * places the image layers in layer order. A background is covered by a swapped catalogue wallpaper
 * or by scaling, and any other image is scaled about its anchor. Labels are placed last, against
 * each other, by placeLabels and fitLabel. Whatever had to be done otherwise is gathered in notes.
 * wallpaperForSize maps a catalogue wallpaper name to the format whose proportions are nearest a
 * target.
 */
#include "relayout/relayout.h"

#include "content/ad_formats.h"
#include "content/content_placement.h"
#include "content/image_ops.h"
#include "formats/ad_format_table.h"
#include "platform/content_limits.h"
#include "platform/files.h"
#include "relayout/anchor.h"
#include "relayout/canvas_copy.h"
#include "text/text_tool.h"

#include <algorithm>
#include <cmath>

namespace plakio::relayout {

using namespace plakio::storage;

namespace {

// A wallpaper or photo that reaches every edge of the canvas (within half a point) is what the design
// stands on, whatever its kind.
constexpr double kCoverTolerance = 0.5;
// Each try at fitting a label takes a tenth off its width, then off its size.
constexpr double kFitStep = 0.9;
// Caps each of fitLabel's two loops; after 60 steps of 0.9 a size is under 0.2% of where it began.
constexpr int kMostFitSteps = 60;

// Takes a rect of `size` centred on the origin, lets the transform map it, then moves the result
// to `center`. For 100 x 20 with the identity at (50, 50), the box runs from (0, 40) to (100, 60).
Rect boxAround(Point center, Size size, const AffineTransform& transform) {
    const Rect local{{-size.width / 2, -size.height / 2}, size};
    Rect r = transform.apply(local);
    r.origin.translate_by(center.x, center.y);
    return r;
}

// A label's box on the canvas: its text view's bounds turned with the sticker, around the sticker's
// centre (the sticker's margin is empty).
Rect labelBox(const TextStickerView& sticker) {
    return boxAround(sticker.center(), sticker.label().bounds().size, sticker.transform());
}

// With the half-point tolerance, a frame from (-0.3, 0.2) to (599.8, 314) still covers a 600 x 314
// canvas.
bool coversCanvas(const Rect& frame, Size canvas) {
    return frame.minX() <= kCoverTolerance && frame.minY() <= kCoverTolerance &&
           frame.maxX() >= canvas.width - kCoverTolerance && frame.maxY() >= canvas.height - kCoverTolerance;
}

// Compares aspect ratios on a log scale, so 2:1 and 1:2 lie equally far from 1:1 (ln 2, about
// 0.69, each).
double aspectDistance(double w1, double h1, double w2, double h2) {
    return std::abs(std::log(w1 / h1) - std::log(w2 / h2));
}

// The turning of a transform without its scaling: a swapped wallpaper covers the canvas at its own size.
AffineTransform rotationOnly(const AffineTransform& t) {
    const double angle = t.rotationAngle();
    // A near-zero angle gives the exact identity, so an unturned wallpaper picks up no stray
    // rounding.
    if (std::abs(angle) < 1e-12) return AffineTransform::identity();
    return AffineTransform::makeRotation(angle);
}

class Relayout {
  public:
    // The initializers rely on the members' declared order: factor_ is computed from from_ and
    // to_, which come before it. from_ is the layers view's own size, and to_ is the target in
    // points. For example, 1200 x 1200 pixels at scale 2 gives 600 x 600.
    Relayout(const DrawingCanvas& source, double scale, exporting::PixelSize target,
             const RelayoutServices& services)
        : services_(services), target_(target), canvas_(copyOf(source)),
          from_(source.layersView->bounds().size), to_{static_cast<double>(target.width) / scale,
                                                       static_cast<double>(target.height) / scale},
          factor_(layerScale(from_, to_)) {}

    // The boxes are taken before any frame changes, because acceptable later asks whether two
    // labels overlapped in the source, and only these boxes still know.
    RelaidCanvas run() {
        // Every label's box before anything moves: which labels covered each other is decided here.
        for (const auto& layer : canvas_.layers)
            if (auto sticker = layer->label.lock())
                originalBoxes_.emplace_back(sticker.get(), labelBox(*sticker));
        canvas_.canvasView->setFrame(Rect{{0, 0}, to_});
        canvas_.layersView->setFrame(Rect{{0, 0}, to_});
        // A layer with a label goes only to this list; its image view is not placed as an image
        // but follows the label in followLabel. Labels are placed after every image layer.
        std::vector<std::pair<KVDrawingLayer*, TextStickerView*>> labels;
        for (const auto& layer : canvas_.layers) {
            if (auto sticker = layer->label.lock()) {
                labels.emplace_back(layer.get(), sticker.get());
            } else if (auto view = layer->imageView.lock()) {
                // isBackground reads the view's frame while it still lies on the old canvas, since
                // nothing has moved it yet.
                if (isBackground(*layer, *view))
                    placeBackground(*layer, *view);
                else
                    placeLayer(*view);
            }
        }
        placeLabels(labels);
        return {std::move(canvas_), std::move(notes_)};
    }

  private:
    // A wallpaper layer counts only when it has a picture; any other image counts when its frame
    // covers the old canvas.
    bool isBackground(const KVDrawingLayer& layer, const ImageView& view) const {
        if (layer.layerName == kLayerWallpaper && view.hasPicture()) return true;
        return coversCanvas(view.frame(), from_);
    }

    // When there is no artwork name or the swap fails, the layer is scaled to cover. A 600 x 314
    // frame on a 600 x 600 canvas gives k = max(1, 1.911) = 1.911, so the frame becomes about
    // 1146.6 x 600. The bounds are scaled rather than the frame, so any turning stays.
    void placeBackground(KVDrawingLayer& layer, ImageView& view) {
        if (!layer.artworkName.empty() && swapWallpaper(layer, view)) return;
        // Scaled to cover the new canvas, centred.
        const Rect frame = view.frame();
        if (frame.size.width > 0 && frame.size.height > 0) {
            const double k = std::max(to_.width / frame.size.width, to_.height / frame.size.height);
            const Rect b = view.bounds();
            view.setBounds(Rect{b.origin, b.size.scaledBy(k)});
        }
        view.setCenter(Rect{{0, 0}, to_}.center());
    }

    // Returns false without a note when the name is not a catalogue wallpaper. It adds a note when
    // the file cannot be found, including when there are no resources, or when it cannot be read
    // or decoded; the read is capped at kMaxLayerImageBytes.
    bool swapWallpaper(KVDrawingLayer& layer, ImageView& view) {
        const auto name = wallpaperForSize(layer.artworkName, target_);
        if (!name) return false;
        auto path = services_.resources ? services_.resources->pathForResource(*name, content::kWallpaperType)
                                        : std::nullopt;
        std::optional<Image> artwork;
        if (path)
            if (auto bytes = readFile(*path, limits::kMaxLayerImageBytes))
                artwork = services_.codec.decode(*bytes);
        if (!artwork || artwork->isNull()) {
            notes_.push_back("wallpaper " + *name +
                             (path ? " could not be read" : " is missing from the resources") +
                             "; the one there covers the canvas");
            return false;
        }
        // Placed as the catalogue places a wallpaper on a new canvas of this size.
        const Rect trim = content::cropRectForImage(*artwork);
        const Size size = content::artworkSize(to_, to_, trim, false);
        view.setImage(std::make_shared<const Image>(content::cropImage(*artwork, trim)));
        // Scaling is dropped because the new bounds already give the artwork its size for to_;
        // only the turning is kept.
        view.setTransform(rotationOnly(view.transform()));
        view.setBounds(Rect{{0, 0}, size});
        view.setCenter(Rect{{0, 0}, to_}.center());
        layer.artworkName = *name;
        return true;
    }

    // An image larger than the new canvas after scaling is shrunk again by the tighter side. With
    // factor 1, a 700 x 100 frame on a 600 x 600 canvas gets k = 600/700, about 0.857.
    void placeLayer(ImageView& view) {
        const Rect frame = view.frame();
        double k = factor_;
        const Size scaled = frame.size.scaledBy(k);
        // Shrunk further where it would not fit the new canvas.
        if (scaled.width > to_.width || scaled.height > to_.height)
            k *= std::min(to_.width / scaled.width, to_.height / scaled.height);
        // The anchor comes from where the frame sat on the old canvas. Only a layer that was
        // wholly inside the old canvas is pulled inside the new one, so one that hung over an edge
        // may still hang over.
        Rect box = placeAtAnchor(anchorOf(frame, from_), frame.size.scaledBy(k), to_);
        if (isInside(frame, from_)) box = keptInside(box, to_);
        const Rect b = view.bounds();
        // The bounds and the transform's translation are scaled by the same k, and the transform's
        // turning is kept.
        view.setBounds(Rect{b.origin, b.size.scaledBy(k)});
        view.setTransform(view.transform().withTranslationScaledBy(k));
        view.setCenter(box.center());
    }

    // --- Labels ---

    struct LabelLayout {
        // The factor the label was scaled by; applyLayout later scales the shadows and the
        // translation by it.
        double factor = 1;
        Font font;
        Size labelSize;
        Rect box;
    };

    // Splits on spaces, tabs and newlines and measures each word at a width of 1e6, so no word
    // wraps. Blank text gives 0, which callers raise to 1.
    double widestWord(const LabelView& label, const Font& font) const {
        double widest = 0;
        std::string_view rest = label.text;
        while (!rest.empty()) {
            const auto start = rest.find_first_not_of(" \t\n");
            if (start == std::string_view::npos) break;
            rest.remove_prefix(start);
            const auto end = std::min(rest.find_first_of(" \t\n"), rest.size());
            widest = std::max(widest, services_.measurer.measure(rest.substr(0, end), font, 1e6).width);
            rest.remove_prefix(end);
        }
        return std::ceil(widest);
    }

    // The label laid out as the text tool lays it out: its text wrapped at `width` in the font scaled by
    // `factor`, with a little air above and below.
    LabelLayout layoutAt(const TextStickerView& sticker, const BoxAnchor& anchor, double factor,
                         double width) const {
        // The wrap width is kept as given, not the measured width, so the label keeps the width it
        // was laid out at.
        const LabelView& label = sticker.label();
        LabelLayout out;
        out.factor = factor;
        out.font = label.font;
        out.font.pointSize =
            std::clamp(label.font.pointSize * factor, limits::kMinFontSize, limits::kMaxFontSize);
        // Empty text is measured as one space, so the label still has one line's height.
        const std::string_view measured =
            label.text.empty() ? std::string_view(" ") : std::string_view(label.text);
        const Size used = services_.measurer.measure(measured, out.font, width);
        // The height is the measured height plus a fifth of the point size, rounded up; 23.4 at 20
        // points gives ceil(27.4) = 28.
        out.labelSize = {width, std::ceil(used.height + out.font.pointSize * 0.2)};
        const Size boxSize = boxAround({0, 0}, out.labelSize, sticker.transform()).size;
        // keptInside can still leave a box larger than the canvas outside it, which acceptable
        // then refuses.
        out.box = keptInside(placeAtAnchor(anchor, boxSize, to_), to_);
        return out;
    }

    // Whether a label may take `box`: inside the canvas, and over no placed label it was not over before.
    bool acceptable(const TextStickerView* sticker, const Rect& box) const {
        // Only labels already in placedBoxes_ are checked. Two labels that overlapped in the
        // source may still overlap.
        if (!isInside(box, to_)) return false;
        const Rect& before = originalBox(sticker);
        for (const auto& [other, placed] : placedBoxes_)
            if (other != sticker && !overlap(before, originalBox(other)) && overlap(box, placed))
                return false;
        return true;
    }

    // A linear search; a sticker with no recorded box gets a default Rect.
    const Rect& originalBox(const TextStickerView* sticker) const {
        for (const auto& [view, box] : originalBoxes_)
            if (view == sticker) return box;
        static const Rect none;
        return none;
    }

    // Clamps exactly as layoutAt does, so widestWord measures in the font the first fit tries.
    Font scaledFont(const LabelView& label, double factor) const {
        Font f = label.font;
        f.pointSize = std::clamp(f.pointSize * factor, limits::kMinFontSize, limits::kMaxFontSize);
        return f;
    }

    // Scaled as they are, the labels keep clear of each other and of the canvas's edges; only those that
    // do not (text laid out anew may take another line; a label may have hung over the edge) are fitted,
    // around the others.
    void placeLabels(const std::vector<std::pair<KVDrawingLayer*, TextStickerView*>>& labels) {
        // Three passes. First, each label is laid out at factor_ with its width scaled. Second,
        // the placed labels are checked against all placed boxes, including those placed after
        // them. Third, the rest are fitted in toFit's order.
        std::vector<LabelLayout> layouts;
        std::vector<std::size_t> toFit;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            TextStickerView& sticker = *labels[i].second;
            // At least one point, so the wrap width is never zero.
            const double width = std::max(1.0, sticker.label().bounds().size.width);
            layouts.push_back(
                layoutAt(sticker, anchorOf(originalBox(&sticker), from_), factor_, width * factor_));
            if (isInside(layouts.back().box, to_))
                placedBoxes_.emplace_back(&sticker, layouts.back().box);
            else
                toFit.push_back(i);
        }
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const TextStickerView* sticker = labels[i].second;
            const auto placed = std::find_if(placedBoxes_.begin(), placedBoxes_.end(),
                                             [&](const auto& p) { return p.first == sticker; });
            // The check runs in label order and removes failing boxes as it goes, so a later label
            // may pass once an earlier one it clashed with is gone.
            if (placed == placedBoxes_.end() || acceptable(sticker, placed->second)) continue;
            placedBoxes_.erase(placed);
            toFit.push_back(i);
        }
        for (const std::size_t i : toFit) {
            layouts[i] = fitLabel(*labels[i].second);
            // A label is added even when fitting failed, so the labels fitted after it keep clear
            // of its last try.
            placedBoxes_.emplace_back(labels[i].second, layouts[i].box);
        }
        for (std::size_t i = 0; i < labels.size(); ++i) {
            applyLayout(*labels[i].second, layouts[i]);
            followLabel(*labels[i].first, *labels[i].second);
        }
    }

    // Wrapped narrower, never so narrow that a word breaks; then smaller, at the scaled width.
    LabelLayout fitLabel(const TextStickerView& sticker) {
        // The anchor comes from the source box, so every try is placed from the same point of the
        // canvas.
        const BoxAnchor anchor = anchorOf(originalBox(&sticker), from_);
        const double width = std::max(1.0, sticker.label().bounds().size.width);
        const double k0 = factor_;
        LabelLayout last;
        auto fits = [&](double factor, double w) {
            last = layoutAt(sticker, anchor, factor, w);
            return acceptable(&sticker, last.box);
        };
        const double widest = std::max(1.0, widestWord(sticker.label(), scaledFont(sticker.label(), k0)));
        double w = width * k0;
        if (fits(k0, w)) return last;
        // The wrap width narrows by a tenth while the next width still holds the widest word. With
        // a width of 200 and a widest word of 120, the tries are 200, 180, 162, 145.8 and 131.22;
        // 118.1 would break the word.
        for (int i = 0; i < kMostFitSteps && w * kFitStep >= widest; ++i)
            if (fits(k0, w *= kFitStep)) return last;
        for (int i = 1; i <= kMostFitSteps; ++i) {
            const double factor = k0 * std::pow(kFitStep, i);
            // The check uses the unclamped size. Past the minimum, clamping would only repeat the
            // same font, so the loop stops.
            if (sticker.label().font.pointSize * factor < limits::kMinFontSize) break;
            if (fits(factor, width * factor)) return last;
        }
        // Returns the last try, not the first, so a label that never fitted ends at its smallest
        // tried size.
        notes_.push_back("the text \"" + sticker.label().text + "\" could not be fitted inside the canvas");
        return last;
    }

    // The text and layer shadows scale with the factor, and each blur is capped at
    // kMaxShadowRadius.
    void applyLayout(TextStickerView& sticker, const LabelLayout& fit) const {
        const double k = fit.factor;
        LabelView& label = sticker.label();
        label.font = fit.font;
        if (label.textShadow) {
            label.textShadow->offset = label.textShadow->offset.scaledBy(k);
            label.textShadow->blurRadius =
                std::min(label.textShadow->blurRadius * k, limits::kMaxShadowRadius);
        }
        Shadow& shadow = sticker.layerShadow();
        shadow.offset = shadow.offset.scaledBy(k);
        shadow.blurRadius = std::min(shadow.blurRadius * k, limits::kMaxShadowRadius);
        label.setBounds(Rect{{0, 0}, fit.labelSize});
        // The sticker is the label plus kStickerInset on every side; the label is centred in it.
        sticker.setBounds(Rect::make(0, 0, fit.labelSize.width + 2 * text::kStickerInset,
                                     fit.labelSize.height + 2 * text::kStickerInset));
        label.setCenter(sticker.bounds().center());
        sticker.setTransform(sticker.transform().withTranslationScaledBy(k));
        sticker.setCenter(fit.box.center());
    }

    // A text layer's image view follows its label, as the text tool keeps it.
    static void followLabel(const KVDrawingLayer& layer, const TextStickerView& sticker) {
        auto view = layer.imageView.lock();
        if (!view) return;
        view->setTransform(AffineTransform::identity());
        view->setBounds(Rect{{0, 0}, sticker.label().bounds().size});
        view->setTransform(sticker.transform());
        view->setCenter(sticker.center());
    }

    // A reference: a Relayout must not outlive the services it was given, which holds because
    // relayCanvas builds and runs it in one expression.
    const RelayoutServices& services_;
    exporting::PixelSize target_;
    DrawingCanvas canvas_;
    Size from_;
    Size to_;
    double factor_;
    std::vector<std::string> notes_;
    // Both lists are keyed by pointers into canvas_'s copied stickers, which stay put while run
    // works.
    std::vector<std::pair<const TextStickerView*, Rect>> originalBoxes_;
    std::vector<std::pair<const TextStickerView*, Rect>> placedBoxes_;
};

} // namespace

// A name matches a prefix only when "_" and one to three digits follow it: "_12" passes, while
// "_1234" and "_" do not.
std::optional<std::string> wallpaperForSize(const std::string& artworkName, exporting::PixelSize target) {
    // The longest prefix first: "wp" begins every other format's prefix too.
    const formats::AdFormat* source = nullptr;
    std::string link;
    for (const formats::AdFormat& format : formats::kAdFormats) {
        const std::string_view prefix = format.wallpaperPrefix;
        if (artworkName.rfind(prefix, 0) != 0) continue;
        const std::string rest = artworkName.substr(prefix.size());
        if (rest.size() < 2 || rest.size() > 4 || rest[0] != '_' ||
            rest.find_first_not_of("0123456789", 1) != std::string::npos)
            continue;
        // Among matching prefixes the longest wins, and a tie keeps the earlier format.
        if (!source || prefix.size() > std::string_view(source->wallpaperPrefix).size()) {
            source = &format;
            link = rest;
        }
    }
    // A zero side is refused before aspectDistance divides by the height.
    if (!source || target.width == 0 || target.height == 0) return std::nullopt;
    const formats::AdFormat* nearest = nullptr;
    double best = 0;
    for (const formats::AdFormat& format : formats::kAdFormats) {
        const double d = aspectDistance(format.width, format.height, static_cast<double>(target.width),
                                        static_cast<double>(target.height));
        // A strict "<" keeps the first of equally near formats. A target with the source's own
        // proportions can give back a name with the source's prefix.
        if (!nearest || d < best) nearest = &format, best = d;
    }
    // The nearest format's prefix takes the source name's "_" and digits.
    return std::string(nearest->wallpaperPrefix) + link;
}

// The temporary Relayout is run at once; run moves its canvas and notes out.
RelaidCanvas relayCanvas(const DrawingCanvas& source, double scale, exporting::PixelSize target,
                         const RelayoutServices& services) {
    return Relayout(source, scale, target, services).run();
}

} // namespace plakio::relayout
