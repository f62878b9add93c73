/*
 * Keeps two caches behind one mutex: smoothly scaled copies of images, keyed by source address and
 * size, and one text layout per label, each with an optional raster. Lookups lock only to test the
 * entry and stamp it with a shared tick, which serves as the last-use order. Decoding, scaling and
 * layout run unlocked, and their results are stored afterwards. Sizes are held within limits by
 * evicting the least recently used entries: 256 MiB of scaled images, 512 layouts and 128 MiB of
 * rasters. A raster is kept only for the layout currently cached for its label, so textLayout must
 * come first.
 */
#include "platform/qt/qt_renderer_caches.h"

#include "platform/qt/qt_image.h"

#include <algorithm>

namespace plakio::qt {

using namespace paint;

namespace {

constexpr std::size_t kScaledImageBudgetBytes = 256u << 20;
constexpr std::size_t kTextLayoutCapacity = 512;
constexpr std::size_t kTextRasterBudgetBytes = 128u << 20;

} // namespace

QImage RendererCaches::scaledImage(const ImageRef& image, QSize size) {
    return scaledImage(image, size, [&image] { return wrapImage(*image); });
}

QImage RendererCaches::scaledImage(const std::shared_ptr<const void>& image, QSize size,
                                   const std::function<QImage()>& whole) {
    // The key holds only a raw address. The entry's weak source is compared on a hit, so an image
    // that reuses a freed address does not get the old copy.
    const ScaledKey key{image.get(), size.width(), size.height()};
    {
        std::lock_guard lock(mutex_);
        auto it = scaled_.find(key);
        if (it != scaled_.end() && it->second.source.lock() == image) {
            it->second.lastUse = ++tick_;
            return it->second.scaled;
        }
    }
    // Runs unlocked: two threads missing the same key both scale, and the later store replaces the
    // earlier one below.
    const QImage source = whole();
    // A null source or scaling result is returned without being cached.
    if (source.isNull()) return source;
    QImage result = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (result.isNull()) return result;
    std::lock_guard lock(mutex_);
    auto bytes = [](const QImage& img) { return static_cast<std::size_t>(img.sizeInBytes()); };
    if (auto old = scaled_.find(key); old != scaled_.end()) {
        scaledBytes_ -= bytes(old->second.scaled);
        scaled_.erase(old);
    }
    // Forget copies of images nobody holds any more, then the least recently used over budget.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->second.source.expired()) {
            scaledBytes_ -= bytes(it->second.scaled);
            it = scaled_.erase(it);
        } else
            ++it;
    }
    // Evicts the oldest entries until the new image fits. If it alone exceeds the budget, the map
    // empties and it is stored anyway.
    while (!scaled_.empty() && scaledBytes_ + bytes(result) > kScaledImageBudgetBytes) {
        // Each eviction is a linear scan over every entry.
        auto oldest = std::min_element(scaled_.begin(), scaled_.end(), [](const auto& x, const auto& y) {
            return x.second.lastUse < y.second.lastUse;
        });
        scaledBytes_ -= bytes(oldest->second.scaled);
        scaled_.erase(oldest);
    }
    scaled_[key] = ScaledEntry{image, result, ++tick_};
    scaledBytes_ += bytes(result);
    return result;
}

std::shared_ptr<const TextLayout> RendererCaches::textLayout(const LabelView& label) {
    TextKey key = textKey(label);
    {
        std::lock_guard lock(mutex_);
        auto it = texts_.find(&label);
        // A hit needs the same label address and an unchanged content key; any change to the
        // label's text key forces a new layout.
        if (it != texts_.end() && it->second.key == key) {
            it->second.lastUse = ++tick_;
            return it->second.layout;
        }
    }
    auto layout = std::make_shared<const TextLayout>(layoutText(key));
    std::lock_guard lock(mutex_);
    // When the cache is full and the label is new, the single least recently used label is
    // dropped. Its raster bytes are subtracted so that rasterBytes_ stays the sum of the rasters
    // still held.
    if (texts_.size() >= kTextLayoutCapacity && !texts_.count(&label)) {
        auto oldest = std::min_element(texts_.begin(), texts_.end(), [](const auto& x, const auto& y) {
            return x.second.lastUse < y.second.lastUse;
        });
        if (oldest->second.raster)
            rasterBytes_ -= static_cast<std::size_t>(oldest->second.raster->image.sizeInBytes());
        texts_.erase(oldest);
    }
    // The replacing entry starts with no raster, so the old raster's bytes are released here.
    if (auto old = texts_.find(&label); old != texts_.end() && old->second.raster)
        rasterBytes_ -= static_cast<std::size_t>(old->second.raster->image.sizeInBytes());
    texts_[&label] = TextEntry{std::move(key), layout, nullptr, ++tick_};
    return layout;
}

std::shared_ptr<const TextRaster> RendererCaches::textRaster(const LabelView& label, const RasterKey& key) {
    std::lock_guard lock(mutex_);
    auto it = texts_.find(&label);
    if (it == texts_.end() || !it->second.raster || !(it->second.raster->key == key)) return nullptr;
    return it->second.raster;
}

void RendererCaches::keepTextRaster(const LabelView& label, std::shared_ptr<const TextRaster> raster) {
    std::lock_guard lock(mutex_);
    auto it = texts_.find(&label);
    // A raster built from a layout that has since been replaced is ignored; layouts are compared
    // by pointer.
    if (it == texts_.end() || it->second.layout.get() != raster->key.layout) return;
    auto bytes = [](const std::shared_ptr<const TextRaster>& r) {
        return r ? static_cast<std::size_t>(r->image.sizeInBytes()) : 0u;
    };
    rasterBytes_ -= bytes(it->second.raster);
    it->second.raster = std::move(raster);
    rasterBytes_ += bytes(it->second.raster);
    // Frees rasters of other labels, oldest first, while keeping their layouts. The raster just
    // kept is never freed, so one raster over the budget stays and the loop stops when no other
    // remains.
    while (rasterBytes_ > kTextRasterBudgetBytes) {
        TextEntry* oldest = nullptr;
        for (auto& [view, entry] : texts_)
            if (entry.raster && &entry != &it->second && (!oldest || entry.lastUse < oldest->lastUse))
                oldest = &entry;
        if (!oldest) break;
        rasterBytes_ -= bytes(oldest->raster);
        oldest->raster.reset();
    }
}

void RendererCaches::clear() {
    std::lock_guard lock(mutex_);
    // Entries are dropped along with their byte counts. Layouts and images already returned to
    // callers live on through their shared pointers or QImage copies.
    scaled_.clear();
    scaledBytes_ = 0;
    texts_.clear();
    rasterBytes_ = 0;
}

} // namespace plakio::qt
