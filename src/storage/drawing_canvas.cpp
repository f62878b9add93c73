#include "storage/drawing_canvas.h"

namespace plakio::storage {

DrawingCanvas DrawingCanvas::withSize(Size points) {
    DrawingCanvas canvas;
    canvas.layerContainerViewMain->setFrame(Rect{{0, 0}, points});
    canvas.layerContainerView->setFrame(Rect{{0, 0}, points});
    canvas.layerContainerView->setClipsToBounds(true);
    canvas.layerContainerViewMain->addSubview(canvas.layerContainerView);
    canvas.setCanvasColor(Color::defaultWhite());
    return canvas;
}

void DrawingCanvas::setCanvasColor(const Color& color) {
    primaryColor = color;
    layerContainerViewMain->setBackgroundColor(color);
}

} // namespace plakio::storage
