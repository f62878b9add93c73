/*
 * Implements the view tree: each view's geometry is its bounds size, a centre in the parent's
 * space and a transform applied about that centre, from which the frame is derived. Parents own
 * their children through shared pointers, and children point back through a raw superview pointer
 * that every tree operation keeps in step. Point conversion walks that chain up to the root's
 * superview space and back down. Hit testing descends from a view to its front-most accepting
 * child.
 */
#include "platform/view/view.h"

#include <algorithm>

namespace plakio {

// A child still owned elsewhere outlives its parent, so its back pointer is cleared rather than
// left dangling.
View::~View() {
    for (auto& child : subviews_) child->superview_ = nullptr;
}

Rect View::frame() const {
    // The bounds size centred on the origin is passed through the transform and then moved to the
    // centre. For example, 100×50 bounds with the identity transform and centre (200, 100) give a
    // frame origin of (150, 75).
    const Rect local{{-bounds_.size.width / 2, -bounds_.size.height / 2}, bounds_.size};
    Rect r = transform_.apply(local);
    r.origin.translate_by(center_.x, center_.y);
    return r;
}

void View::setFrame(const Rect& r) {
    // Only the bounds size and the centre change; the bounds origin and the transform are kept.
    const Rect s = r.standardized();
    bounds_.size = s.size;
    center_ = s.center();
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) {
    if (!view || view.get() == this) return;
    // Keep the view alive while it leaves its old parent.
    std::shared_ptr<View> keep = view;
    // The caller's reference may be the old parent's own entry, which this erases; only `keep` is
    // used after it.
    if (keep->superview_) keep->removeFromSuperview();
    // The index counts positions after any removal from this same view, and an index past the end
    // appends.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superview_ = this;
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    // The entry is copied before the erase, because the erase may drop the last owner of the view.
    auto keep = *it;
    subviews_.erase(it);
    subviews_.push_back(std::move(keep));
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), std::move(keep));
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    auto& siblings = parent->subviews_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& v) { return v.get() == this; });
    // The back pointer is cleared before the erase, since the erase may destroy this view.
    superview_ = nullptr;
    if (it != siblings.end()) siblings.erase(it); // may destroy this view: nothing after this line
}

void View::removeAllSubviews() {
    // The list is emptied before the children are detached. A child with no other owner is
    // destroyed when `children` goes out of scope.
    auto children = std::move(subviews_);
    subviews_.clear();
    for (auto& child : children) child->superview_ = nullptr;
}

int View::indexInSuperview() const {
    if (!superview_) return -1;
    const auto& siblings = superview_->subviews_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

// A view counts as its own descendant.
bool View::isDescendantOf(const View* ancestor) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == ancestor) return true;
    return false;
}

View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (auto& child : subviews_)
        if (View* found = child->viewWithTag(tag)) return found;
    return nullptr;
}

Point View::convertPointToSuperview(Point p) const {
    const Point mid = bounds_.center();
    AffineTransform linear = transform_;
    linear.tx = linear.ty = 0;
    // The transform's linear part acts on the point's offset from the bounds centre, and then the
    // centre and the translation are added. With identity, bounds (0, 0, 100, 50) and centre (200,
    // 100), the point (0, 0) maps to (150, 75).
    const Point q = linear.apply(Point{p.x - mid.x, p.y - mid.y});
    return {q.x + center_.x + transform_.tx, q.y + center_.y + transform_.ty};
}

Point View::convertPointFromSuperview(Point p) const {
    const Point mid = bounds_.center();
    auto inverse = transform_.inverted();
    if (!inverse) return mid; // a collapsed view maps everything to its middle
    const Point q = inverse->apply(Point{p.x - center_.x, p.y - center_.y});
    return {q.x + mid.x, q.y + mid.y};
}

Point View::convertPoint(Point p, const View* toView) const {
    // Up to the root, then down to the target.
    for (const View* v = this; v; v = v->superview_) p = v->convertPointToSuperview(p);
    return toView ? toView->convertPointFrom(p, nullptr) : p;
}

Point View::convertPointFrom(Point p, const View* fromView) const {
    if (fromView) p = fromView->convertPoint(p, nullptr);
    std::vector<const View*> chain;
    for (const View* v = this; v; v = v->superview_) chain.push_back(v);
    // Applied from the root downward, each view undoing its own mapping.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->convertPointFromSuperview(p);
    return p;
}

View* View::hitTest(Point p) {
    // Hidden, non-interactive and nearly transparent views reject the point, and so does their
    // whole subtree.
    if (hidden_ || !userInteraction_ || alpha_ < 0.01) return nullptr;
    if (!pointInside(p)) return nullptr;
    // Subviews are searched in reverse, front to back, so the front-most match wins. A child
    // reaching outside its parent's bounds cannot be hit there, because the parent's pointInside
    // test fails first.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* child = it->get();
        if (View* hit = child->hitTest(child->convertPointFromSuperview(p))) return hit;
    }
    return this;
}

TextStickerView::TextStickerView() : label_(std::make_shared<LabelView>()) { addSubview(label_); }

TextStickerView::TextStickerView(const Rect& frame) : TextStickerView() {
    setFrame(frame);
    // The sticker's bounds origin stays at zero, so the label fills the sticker's bounds.
    label_->setFrame(Rect{{0, 0}, frame.size});
}

} // namespace plakio
