#pragma once
// Lives beside the view tree rather than with the pictures because it reads the root view's bounds and
// background; the pictures' own code never looks at a view.
#include "platform/picture/image.h"

#include <memory>
#include <optional>

namespace plakio {

class View;

// A view tree's picture drawn a band at a time, as `options` would draw it whole.
class RenderedBands final : public BandSource {
public:
    RenderedBands(const View& root, const Renderer& renderer, const RenderOptions& options);
    int width() const override { return width_; }
    int height() const override { return height_; }
    // Known when the root paints an opaque background over every pixel.
    bool knownOpaque() const override { return opaque_; }
    std::optional<Image> band(int firstRow, int rowCount) override;

private:
    const View& root_;
    const Renderer& renderer_;
    RenderOptions options_;
    std::unique_ptr<PictureSpace> space_;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
};

} // namespace plakio
