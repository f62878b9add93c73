#pragma once
// Paints a view tree: views in their order, each mapped onto its parent, faded as one picture and
// shadowed where the platform would, images from smoothly reduced copies, labels from kept bitmaps.
class QPainter;

namespace plakio {
class View;
}

namespace plakio::qt {

class RendererCaches;

// Paints `root` and its subviews with the painter's current transform mapping the root's coordinates.
void paintTree(QPainter& p, const View& root, RendererCaches& caches);

} // namespace plakio::qt
