#pragma once
// Draws a view tree with QPainter: the live canvas, "flat.png", the exports, the PDF page and the print
// job all come through here, so what people see and what they export cannot drift apart.
#include "platform/picture/image.h"

#include <memory>

class QPainter;

namespace plakio::qt {

class RendererCaches;

class QtRenderer final : public Renderer {
  public:
    QtRenderer();
    ~QtRenderer() override;
    QtRenderer(const QtRenderer&) = delete;
    QtRenderer& operator=(const QtRenderer&) = delete;

    Image render(const View& root, const RenderOptions& options) const override;
    std::optional<Bytes> onePagePdf(const Image& image, Size pageSize) const override;

    // Paints `root` (its bounds, ignoring its own centre and transform) with the painter's current
    // transform mapping the root's points onto the device: the live canvas uses this directly.
    void paint(QPainter& painter, const View& root) const;

    // Forgets the scaled images and text layouts kept between frames.
    void clearCaches() const;

  private:
    // paint(), telling whether everything was drawn (memory ran out, or a picture decoded as it is
    // drawn could not be).
    bool paintWhole(QPainter& painter, const View& root) const;
    Image renderBand(const View& root, const RenderOptions& options, int w, int h, double scaleX,
                     double scaleY) const;
    std::unique_ptr<RendererCaches> caches_;
};

} // namespace plakio::qt
