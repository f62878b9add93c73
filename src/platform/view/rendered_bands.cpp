#include "platform/view/rendered_bands.h"

#include "platform/content_limits.h"
#include "platform/view/view.h"

#include <cmath>

namespace plakio {

RenderedBands::RenderedBands(const View& root, const Renderer& renderer, const RenderOptions& options)
    : root_(root), renderer_(renderer), options_(options) {
    const Size points = root.bounds().standardized().size;
    const PixelExtent size = renderedPixelSize(points, options);
    if (size.width <= 0 || size.height <= 0 || size.width > limits::kMaxCanvasPixels ||
        size.height > limits::kMaxCanvasPixels)
        return;
    width_ = size.width;
    height_ = size.height;
    // The root's background covers every pixel whole only where the picture's edges fall on whole pixels.
    const bool exact = (options.pixelWidth > 0 && options.pixelHeight > 0) ||
                       (std::abs(points.width * options.scale - width_) < 1e-6 &&
                        std::abs(points.height * options.scale - height_) < 1e-6);
    const auto& background = root.backgroundColor();
    opaque_ = exact && !root.isHidden() && root.alpha() >= 1 && background && background->alpha() >= 1;
    if (options.background && options.background->alpha() >= 1) opaque_ = exact;
    if (options.opaque) opaque_ = true; // filled black before anything is drawn
}

std::optional<Image> RenderedBands::band(int firstRow, int rowCount) {
    if (width_ <= 0 || firstRow < 0 || rowCount <= 0 || firstRow + rowCount > height_) return std::nullopt;
    RenderOptions options = options_;
    options.firstRow = firstRow;
    options.rowCount = rowCount;
    // One address space for all the bands: each is drawn into the memory of the one before.
    if (!space_) space_ = PictureSpace::reserve(std::size_t{4} * static_cast<std::size_t>(width_) * height_);
    options.bandSpace = space_.get();
    Image band = renderer_.render(root_, options);
    if (band.width != width_ || band.height != rowCount) return std::nullopt;
    return band;
}

} // namespace plakio
