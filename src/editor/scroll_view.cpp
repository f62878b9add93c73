/*
 * Keeps one content view scaled by the zoom scale and the bounds origin inside the content: each
 * zoom change rescales the content about its frame's origin, then fits the current offset to the
 * new content size.
 */
#include "editor/scroll_view.h"

#include <algorithm>

namespace plakio::editor {

void ScrollView::setContentView(std::shared_ptr<View> content) {
    // The old content is detached only while it is still this view's subview; setting the same
    // view again leaves it where it is.
    if (content_ && content_ != content && content_->superview() == this) content_->removeFromSuperview();
    content_ = std::move(content);
    if (!content_) return;
    if (content_->superview() != this) addSubview(content_);
    applyZoom();
}

void ScrollView::setZoomScale(double zoomScale) {
    if (isZoomLocked()) return;
    // With crossed limits the minimum wins, as the platform resolves them.
    zoomScale_ = std::max(minimumZoomScale, std::min(zoomScale, maximumZoomScale));
    applyZoom();
}

void ScrollView::applyZoom() {
    if (!content_) return;
    const Point origin = content_->frame().origin;
    const Size size = content_->bounds().size;
    content_->setTransform(AffineTransform::makeScale(zoomScale_, zoomScale_));
    // A scale transform works about the centre, so the centre moves to keep the frame's origin:
    // bounds 100×50 with the frame at (10, 20) and scale 2 give centre (110, 70) and a 200×100
    // frame still at (10, 20).
    content_->setCenter({origin.x + size.width * zoomScale_ / 2, origin.y + size.height * zoomScale_ / 2});
    // Re-clamps the offset the view already has to the new content size.
    setContentOffset(contentOffset());
}

Size ScrollView::contentSize() const {
    return content_ ? content_->frame().size : Size{};
}

Point ScrollView::clampedOffset(Point offset) const {
    const Size content = contentSize();
    const Size visible = bounds().size;
    const double maxX = std::max(0.0, content.width - visible.width);
    const double maxY = std::max(0.0, content.height - visible.height);
    // Content smaller than the bounds pins that offset at 0.
    return {std::clamp(offset.x, 0.0, maxX), std::clamp(offset.y, 0.0, maxY)};
}

void ScrollView::setContentOffset(Point offset) {
    Rect b = bounds();
    b.origin = clampedOffset(offset);
    setBounds(b);
}

void ScrollView::zoomToRect(const Rect& rectInContent) {
    if (!content_) return;
    const Rect r = rectInContent.standardized();
    const Size visible = bounds().size;
    // Visible 300×200 and a 100×100 rectangle give scale min(3, 2) = 2; an empty rectangle or
    // empty bounds keep the zoom and only scroll.
    if (r.size.width > 0 && r.size.height > 0 && visible.width > 0 && visible.height > 0)
        setZoomScale(std::min(visible.width / r.size.width, visible.height / r.size.height));
    // The rectangle's middle, now in this view's coordinates.
    const Point mid = content_->convertPointToSuperview(r.center());
    setContentOffset({mid.x - visible.width / 2, mid.y - visible.height / 2});
}

} // namespace plakio::editor
