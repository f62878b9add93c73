#pragma once
// The canvas scroll view: a view that holds one content view and zooms it. The zoom is a scale transform
// of the content, so the content's frame is always its bounds times the zoom scale; the scroll view's
// bounds origin is the content offset, as with the platform's scroll views.
#include "platform/view/view.h"

#include <memory>

namespace plakio::editor {

class ScrollView : public View {
  public:
    using View::View;

    // Limits of the zoom scale. Both at 0 lock the zoom: nothing changes it until they are lifted again.
    double minimumZoomScale = 1.0;
    double maximumZoomScale = 1.0;
    bool scrollEnabled = true;

    double zoomScale() const { return zoomScale_; }
    // Clamped to [minimumZoomScale, maximumZoomScale]; ignored while the zoom is locked. The content
    // grows or shrinks about its frame's origin.
    void setZoomScale(double zoomScale);
    bool isZoomLocked() const { return minimumZoomScale == 0 && maximumZoomScale == 0; }

    // The view that zooms; it becomes this view's only zoomed subview, at the current zoom scale.
    void setContentView(std::shared_ptr<View> content);
    View* contentView() const { return content_.get(); }
    const std::shared_ptr<View>& contentViewRef() const { return content_; }

    // The content's extent: its frame's size.
    Size contentSize() const;
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);

    // Zooms so that the rectangle (in the content view's own coordinates) fits the scroll view's bounds,
    // within the limits, and scrolls its middle as near to the middle of the bounds as the content allows.
    void zoomToRect(const Rect& rectInContent);

  private:
    void applyZoom();
    Point clampedOffset(Point offset) const;

    std::shared_ptr<View> content_;
    double zoomScale_ = 1.0;
};

} // namespace plakio::editor
