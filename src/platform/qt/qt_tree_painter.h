#pragma once
// Paints a view tree: views in their order, each mapped onto its parent, faded as one picture and
// shadowed where the platform would, images from smoothly reduced copies, labels from kept bitmaps.
class QPainter;

namespace plakio {
class View;
}

namespace plakio::qt {

class RendererCaches;

// Thrown out of a paint when a picture decoded as it is drawn cannot be (its file was damaged since it
// was opened): the picture being drawn is incomplete and must not be used.
struct PictureUnavailable {};

// Paints `root` and its subviews with the painter's current transform mapping the root's coordinates.
void paintTree(QPainter& p, const View& root, RendererCaches& caches);

} // namespace plakio::qt
