/*
 * Moves, scales and turns the active layer from the screen's pan, pinch and rotation recognisers.
 * Each callback first passes gate, which checks the disabling flags and finds the target through
 * currentTarget: an image layer's own view, or a text layer's label, with the layer's image view
 * re-fitted to the label afterwards. A pan adds up an unsnapped centre, and placeDragged then
 * snaps it to the other layers' frames, showing one guide view per snap line. Pinches and turns
 * apply each step and reset the recogniser, so each callback brings only the change since the last
 * one. On Ended each gesture hands its start and end to actions_ for undo.
 */
#include "editor/layer_transforms.h"

#include "editor/editor_metrics.h"
#include "editor/scroll_view.h"
#include "editor/undo_steps.h"
#include "platform/log.h"
#include "storage/drawing_layer.h"

namespace plakio::editor {

void LayerTransforms::setUpGestures() {
    // The recognisers are made once, and only when the screen view exists.
    if (!pan_ && s_.view) {
        pan_ = std::make_shared<PanGestureRecognizer>();
        pan_->setAction([this](GestureRecognizer& r) { handlePan(static_cast<PanGestureRecognizer&>(r)); });
        pinch_ = std::make_shared<PinchGestureRecognizer>();
        pinch_->setAction(
            [this](GestureRecognizer& r) { handlePinch(static_cast<PinchGestureRecognizer&>(r)); });
        rotation_ = std::make_shared<RotationGestureRecognizer>();
        rotation_->setAction(
            [this](GestureRecognizer& r) { handleRotate(static_cast<RotationGestureRecognizer&>(r)); });
        // A rotation goes along with a pinch or a pan: two fingers turn and scale a layer at once.
        rotation_->shouldRecognizeSimultaneously = [](const GestureRecognizer&, const GestureRecognizer&) {
            return true;
        };
        rotation_->shouldReceiveTouch = [](const GestureRecognizer&, Point) { return true; };
        gestures_.attach(*s_.view, pan_);
        gestures_.attach(*s_.view, pinch_);
        gestures_.attach(*s_.view, rotation_);
    }
    // This runs on every call, even when the recognisers were already installed.
    if (ImageView* active = actions_.activeImageView()) active->setUserInteractionEnabled(true);
}

std::optional<LayerTransforms::Target> LayerTransforms::currentTarget() {
    const auto& layers = s_.canvas.layers;
    if (s_.activeLayerIndex >= layers.size()) return std::nullopt;
    const auto& layer = layers[s_.activeLayerIndex];
    auto layerView = layer->imageView.lock();
    if (layer->layerName != storage::kLayerText) {
        // An image layer with no image has nothing to move.
        if (!layerView || !layerView->image()) {
            plakioLog("CLEAR VIEW");
            return std::nullopt;
        }
        return Target{layerView, layerView, false};
    }
    // A text layer moves its own label, being edited or not.
    auto label = layer->label.lock();
    if (!label || !layerView) return std::nullopt;
    return Target{label, layerView, true};
}

std::optional<LayerTransforms::Target> LayerTransforms::gate(GestureRecognizer& recognizer, bool isPan) {
    // Only pans are limited to the touch view: a pan callback whose location lies outside it is
    // ignored.
    if (isPan && s_.touchView) {
        const Point p = recognizer.locationInView(s_.touchView.get());
        if (!s_.touchView->pointInside(p)) return std::nullopt;
    }
    if (s_.disableGestures) return std::nullopt;
    if (s_.disableResizeGestures) {
        plakioLog("Touch disabled");
        return std::nullopt;
    }
    auto target = currentTarget();
    if (!target) return std::nullopt;
    if (recognizer.state() == GestureState::Began) {
        s_.markUserChanges();
        if (s_.isUserTriggeringUndo) {
            actions_.deleteLayersOnDeleteLocation();
            // The parked view may have been the active one.
            target = currentTarget();
        }
    }
    return target;
}

void LayerTransforms::followLabel(const Target& target) {
    if (target.isText) target.layerView->setCenter(target.moved->center());
}

void LayerTransforms::handlePan(PanGestureRecognizer& recognizer) {
    auto target = gate(recognizer, true);
    if (!target) return;
    View& v = *target->moved;
    const GestureState state = recognizer.state();
    // Began records both the undo start and the free centre, then falls through to apply the first
    // step.
    if (state == GestureState::Began) panStartCenter_ = freeCenter_ = v.center();
    if (state == GestureState::Ended || state == GestureState::Cancelled) {
        showGuides({});
        // Only Ended records an undo step, with the new centre and the centre at Began.
        if (state == GestureState::Ended) actions_.setTranslate(v.center(), v, panStartCenter_);
        return;
    }
    // A label moves in the layer container's coordinates, and an image view in the screen view's.
    const View* space = target->isText ? &s_.layersView() : s_.view.get();
    const Point d = recognizer.translationInView(space);
    freeCenter_ = freeCenter_.translated(d.x, d.y);
    // Resetting the translation makes each callback's value a step since the last one, and
    // freeCenter_ adds these steps up.
    recognizer.setTranslation({0, 0}, space);
    placeDragged(*target);
    actions_.updateStrokeBorder();
}

void LayerTransforms::placeDragged(const Target& target) {
    View& v = *target.moved;
    v.setCenter(freeCenter_);
    followLabel(target);
    // Guides only apply to a layer view that sits inside the layer container.
    const bool inCanvas = target.layerView->superview() == &s_.layersView();
    if (!snapping_ || !inCanvas) {
        showGuides({});
        return;
    }
    const double zoom = s_.projectScrollView ? s_.projectScrollView->zoomScale() : 1;
    const SnapResult snap = snapToGuides(target.layerView->frame(), s_.layersView().bounds().size,
                                         otherLayerFrames(target), kSnapReachPoints / (zoom > 0 ? zoom : 1));
    // The snap offset is added to the free centre, not to the last snapped one, so snaps never
    // pile up.
    v.setCenter(freeCenter_.translated(snap.offset.x, snap.offset.y));
    followLabel(target);
    showGuides(snap.guides);
}

std::vector<Rect> LayerTransforms::otherLayerFrames(const Target& target) const {
    std::vector<Rect> frames;
    for (const storage::LayerRef& layer : s_.canvas.layers) {
        const auto view = layer->imageView.lock();
        // Skipped are the layer itself, hidden, invisible or parked views, and views outside the
        // layer container.
        if (!view || view == target.layerView || view->isHidden() || !layer->visible || isParked(*view)) continue;
        if (view->superview() != &s_.layersView()) continue;
        // An empty layer has nothing to line up with; a text layer's view holds its text's frame.
        const bool text = layer->layerName == storage::kLayerText;
        if (text ? layer->label.expired() : !view->image()) continue;
        frames.push_back(view->frame());
    }
    return frames;
}

void LayerTransforms::showGuides(std::vector<SnapGuide> guides) {
    guides_ = std::move(guides);
    // Surplus guide views leave the canvas, and the rest are reused in order.
    while (guideViews_.size() > guides_.size()) {
        guideViews_.back()->removeFromSuperview();
        guideViews_.pop_back();
    }
    // With no guides, every guide view has already been removed above.
    if (guides_.empty() || !s_.canvas.canvasView) return;
    View& canvas = s_.canvasView();
    const Size size = canvas.bounds().size;
    const double zoom = s_.projectScrollView ? s_.projectScrollView->zoomScale() : 1;
    // One screen point wide at any zoom.
    const double width = 1 / (zoom > 0 ? zoom : 1);
    // Guide positions are in the layer container's coordinates; adding its origin places them on
    // the canvas.
    const Point origin = s_.layersView().frame().origin;
    for (std::size_t i = 0; i < guides_.size(); ++i) {
        if (i == guideViews_.size()) {
            auto view = std::make_shared<View>();
            view->setUserInteractionEnabled(false);
            view->setBackgroundColor(snapGuideColor());
            guideViews_.push_back(view);
        }
        View& line = *guideViews_[i];
        const SnapGuide& g = guides_[i];
        line.setFrame(g.axis == SnapGuide::Axis::Vertical
                          ? Rect::make(origin.x + g.position - width / 2, 0, width, size.height)
                          : Rect::make(0, origin.y + g.position - width / 2, size.width, width));
        // Reused lines are raised so that they stay above the layers.
        if (line.superview() != &canvas) canvas.addSubview(guideViews_[i]);
        else canvas.bringSubviewToFront(&line);
    }
}

void LayerTransforms::handlePinch(PinchGestureRecognizer& recognizer) {
    auto target = gate(recognizer, false);
    if (!target) return;
    View& v = *target->moved;
    const double scale = recognizer.scale();
    const GestureState state = recognizer.state();
    // Began stores the transform for undo, then falls through to apply the first step.
    if (state == GestureState::Began) pinchStartTransform_ = v.transform();
    if (state == GestureState::Ended) {
        // The last step's scale is folded into the transform passed to setTransform, together with
        // the transform at Began.
        actions_.setTransform(v.transform().scaled(scale, scale), v, pinchStartTransform_);
        layerViewTakesLabel(*target);
        return;
    }
    v.setTransform(v.transform().scaled(scale, scale));
    // Resetting the scale to 1 makes each callback's scale relative to the last one: steps of 1.1
    // and then 1.2 give 1.32 in all.
    recognizer.setScale(1);
    layerViewTakesLabel(*target);
    actions_.updateStrokeBorder();
}

void LayerTransforms::layerViewTakesLabel(const Target& target) {
    if (!target.isText) return;
    // The layer's image view takes the label's text frame under the label's transform, turn included:
    // the resize frame and the taps find the text where it is drawn.
    auto& label = static_cast<TextStickerView&>(*target.moved);
    ImageView& layerView = *target.layerView;
    // Identity comes first so that the frame set next is the text frame's plain size, not one bent
    // by the label's turn; the label's transform and centre go on top of it.
    layerView.setTransform(AffineTransform::identity());
    layerView.setFrame(label.label().frame());
    layerView.setTransform(label.transform());
    layerView.setCenter(label.center());
}

void LayerTransforms::handleRotate(RotationGestureRecognizer& recognizer) {
    auto target = gate(recognizer, false);
    if (!target) return;
    View& v = *target->moved;
    const double angle = recognizer.rotation();
    const GestureState state = recognizer.state();
    if (state == GestureState::Began) rotationStartTransform_ = v.transform();
    if (state == GestureState::Ended) {
        // As with the pinch, the last step is folded into the undo step, with the transform at
        // Began.
        actions_.setTransform(v.transform().rotated(angle), v, rotationStartTransform_);
        layerViewTakesLabel(*target);
        return;
    }
    v.setTransform(v.transform().rotated(angle));
    // Resetting to 0 makes each angle a step since the last callback.
    recognizer.setRotation(0);
    layerViewTakesLabel(*target);
    actions_.updateStrokeBorder();
}

} // namespace plakio::editor
