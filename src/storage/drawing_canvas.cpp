/*
 * Builds the canvas and draws it. withSize places the clipping layer container inside the canvas
 * view, with both filling the given size. setCanvasColor keeps the stored colour and the canvas
 * view's background in step. Rendering draws only the container, so renderOptions first copies the
 * canvas colour onto it.
 */
#include "storage/drawing_canvas.h"

namespace plakio::storage {

DrawingCanvas DrawingCanvas::withSize(Size points) {
    DrawingCanvas canvas;
    // Both frames start at the origin with the same size, so the container covers the canvas view
    // exactly.
    canvas.canvasView->setFrame(Rect{{0, 0}, points});
    canvas.layersView->setFrame(Rect{{0, 0}, points});
    canvas.layersView->setClipsToBounds(true);
    canvas.canvasView->addSubview(canvas.layersView);
    canvas.setCanvasColor(Color::defaultWhite());
    return canvas;
}

void DrawingCanvas::setCanvasColor(const Color& color) {
    canvasColor_ = color;
    canvasView->setBackgroundColor(color);
}

RenderOptions DrawingCanvas::renderOptions(double scale, std::optional<std::pair<int, int>> pixels) {
    // The layers are drawn from the container, which carries the canvas colour only while drawn alone.
    layersView->setBackgroundColor(canvasView->backgroundColor());
    RenderOptions options;
    options.scale = scale;
    options.opaque = false;
    // The pixel fields are set only when an exact size is given; otherwise they stay as
    // RenderOptions sets them, and `scale` alone decides.
    if (pixels) {
        options.pixelWidth = pixels->first;
        options.pixelHeight = pixels->second;
    }
    return options;
}

Image DrawingCanvas::render(const Renderer& renderer, double scale, std::optional<std::pair<int, int>> pixels) {
    // renderOptions has to run within this call, because it paints the container's background just
    // before drawing.
    return renderer.render(*layersView, renderOptions(scale, pixels));
}

} // namespace plakio::storage
