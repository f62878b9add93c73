#pragma once
// What the renderer keeps between frames: smoothly reduced copies of images, and each label's layout and
// last bitmap. Shared by the threads that draw bands of one picture.
#include "platform/picture/image.h"
#include "platform/qt/qt_text_paint.h"
#include "platform/view/view.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace plakio::qt {

namespace paint {

struct ScaledKey {
    const void* image;
    int width;
    int height;
    bool operator<(const ScaledKey& o) const {
        return std::tie(image, width, height) < std::tie(o.image, o.width, o.height);
    }
};

struct ScaledEntry {
    std::weak_ptr<const void> source;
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

} // namespace paint

class RendererCaches {
  public:
    // A smooth down-scaled copy of `image` at `size`; shared between the views that show it.
    QImage scaledImage(const ImageRef& image, QSize size);
    // The same for any picture kept alive by `source`: `whole` gives its pixels when no copy is kept.
    QImage scaledImage(const std::shared_ptr<const void>& source, QSize size, const std::function<QImage()>& whole);

    // The label's layout, laid out again only when what it depends on changed.
    std::shared_ptr<const paint::TextLayout> textLayout(const LabelView& label);

    // The label's last bitmap when it was drawn under `key`; nothing otherwise.
    std::shared_ptr<const paint::TextRaster> textRaster(const LabelView& label, const paint::RasterKey& key);
    void keepTextRaster(const LabelView& label, std::shared_ptr<const paint::TextRaster> raster);

    void clear();

  private:
    std::mutex mutex_;
    std::uint64_t tick_ = 0;
    std::map<paint::ScaledKey, paint::ScaledEntry> scaled_;
    std::size_t scaledBytes_ = 0;
    std::unordered_map<const LabelView*, paint::TextEntry> texts_;
    std::size_t rasterBytes_ = 0;
};

} // namespace plakio::qt
