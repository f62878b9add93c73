#include "editor/layer_transforms.h"

#include "platform/log.h"
#include "storage/drawing_layer.h"

namespace plakio::editor {

void LayerTransforms::setUpGestures() {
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
    if (ImageView* active = actions_.activeImageView()) active->setUserInteractionEnabled(true);
}

std::optional<LayerTransforms::Target> LayerTransforms::currentTarget() {
    const auto& layers = s_.canvas.layers;
    if (s_.activeLayerIndex >= layers.size()) return std::nullopt;
    const auto& layer = layers[s_.activeLayerIndex];
    auto layerView = layer->imageView.lock();
    if (layer->layerName != storage::kLayerText) {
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
    if (state == GestureState::Began) s_.originalImageViewCenter = v.center();
    if (state == GestureState::Ended) {
        actions_.setTranslate(v.center(), v, s_.originalImageViewCenter);
        return;
    }
    const View* space = target->isText ? &s_.layersView() : s_.view.get();
    const Point d = recognizer.translationInView(space);
    v.setCenter(v.center().translated(d.x, d.y));
    recognizer.setTranslation({0, 0}, space);
    followLabel(*target);
    actions_.updateStrokeBorder();
}

void LayerTransforms::handlePinch(PinchGestureRecognizer& recognizer) {
    auto target = gate(recognizer, false);
    if (!target) return;
    View& v = *target->moved;
    const double scale = recognizer.scale();
    const GestureState state = recognizer.state();
    if (state == GestureState::Began) s_.originalImageViewPinchTransform = v.transform();
    if (state == GestureState::Ended) {
        actions_.setTransform(v.transform().scaled(scale, scale), v, s_.originalImageViewPinchTransform);
        layerViewTakesLabel(*target);
        return;
    }
    v.setTransform(v.transform().scaled(scale, scale));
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
    if (state == GestureState::Began) s_.originalImageViewTransform = v.transform();
    if (state == GestureState::Ended) {
        actions_.setTransform(v.transform().rotated(angle), v, s_.originalImageViewTransform);
        layerViewTakesLabel(*target);
        return;
    }
    v.setTransform(v.transform().rotated(angle));
    recognizer.setRotation(0);
    layerViewTakesLabel(*target);
    actions_.updateStrokeBorder();
}

} // namespace plakio::editor
