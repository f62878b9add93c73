/*
 * Lets a tap pick the active layer. Each layer's image view gets its array index as its tag and
 * one tap recogniser, and the labels and the canvas view get recognisers as well. Every recognised
 * tap goes to highlightLayerWithTap, which resolves the tapped view to a layer index. Text layers
 * then go to pickTextLayer, which starts label editing and dims the chrome; other layers go to
 * pickImageLayer, which leaves any label editing before framing the layer. The Next button's
 * enabled state is what tells pickImageLayer that a label is being edited.
 */
#include "editor/layer_selection.h"

#include "platform/log.h"
#include "storage/drawing_layer.h"

namespace plakio::editor {

void LayerSelection::attachTap(View& view) {
    // Dropping the view's earlier recogniser first keeps each view at one tap recogniser across
    // refreshes.
    gestures_.detachOwn(view);
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->setAction([this](GestureRecognizer& r) {
        // Only a finished tap selects; the recogniser's other states do nothing.
        if (r.state() == GestureState::Recognized) highlightLayerWithTap(r);
    });
    gestures_.attach(view, std::move(tap));
    view.setUserInteractionEnabled(true);
}

void LayerSelection::updateLayerTapGestures() {
    gestures_.prune();
    const auto layers = s_.canvas.layers;
    // The tag set here is what highlightLayerWithTap reads back as the layer index, so it must be
    // redone after every reorder or removal.
    for (std::size_t i = layers.size(); i-- > 0;) {
        auto view = layers[i]->imageView.lock();
        if (!view) continue;
        view->setTag(static_cast<int>(i));
        attachTap(*view);
    }
    // The label list is read when the delayed block runs, not now, so labels added in the meantime
    // also get a recogniser.
    s_.after(kLabelTapDelay, [this] {
        const auto labels = s_.canvas.labels;
        for (const auto& label : labels)
            if (label) attachTap(*label);
    });
}

void LayerSelection::installCanvasTap() {
    View& canvasView = s_.canvasView();
    // A canvas view that already has a recogniser keeps it, so a second call adds nothing.
    if (!gestures_.recognizersFor(&canvasView).empty()) return;
    attachTap(canvasView);
}

void LayerSelection::setChromeEnabled(bool enabled) {
    for (const auto& button : {s_.nextButton, s_.extraMenuButton, s_.defaultDropDownMenu}) {
        if (!button) continue;
        button->setUserInteractionEnabled(enabled);
        button->setAlpha(enabled ? 1.0 : 0.2);
    }
}

void LayerSelection::highlightLayerWithTap(GestureRecognizer& recognizer) {
    // An edited label stops being edited first, even when the tap then selects nothing.
    if (s_.currentlyEditingLabel) {
        s_.currentlyEditingLabel->setUserInteractionEnabled(false);
        s_.stopEditingLabel();
    }
    if (s_.canvas.layers.empty()) {
        plakioLog("ZERO LAYERS");
        return;
    }
    View* tapped = recognizer.view();
    if (!tapped) return;
    View* hit = tapped->hitTest(recognizer.locationInView(tapped));
    // A hit test that finds nothing falls back to the tapped view itself.
    if (!hit) hit = tapped;
    // A label (or its text view) belongs to the layer linked to it, wherever that layer is in the stack;
    // other views without a layer tag read 0, the front-most layer. A tag outside the list picks nothing.
    int tag = hit->tag();
    for (const View* v = hit; v; v = v->superview()) {
        // Only the nearest TextSticker ancestor counts: the loop stops there even when no layer
        // links to it, and the hit view's own tag is then kept.
        if (v->kind() != View::Kind::TextSticker) continue;
        for (std::size_t i = 0; i < s_.canvas.layers.size(); ++i)
            if (s_.canvas.layers[i]->label.lock().get() == v) tag = static_cast<int>(i);
        break;
    }
    if (tag < 0 || static_cast<std::size_t>(tag) >= s_.canvas.layers.size()) return;
    const auto index = static_cast<std::size_t>(tag);
    const auto layer = s_.canvas.layers[index];
    auto layerView = layer->imageView.lock();

    if (layer->layerName == storage::kLayerText) {
        if (layerView) pickTextLayer(index);
        return;
    }
    // Only image-layer picks honour disableTapGestures; the text pick above does not.
    if (!s_.disableTapGestures) pickImageLayer(index);
}

void LayerSelection::pickTextLayer(std::size_t index) {
    if (s_.hooks.enableTextSettingsInteraction) s_.hooks.enableTextSettingsInteraction(false);
    s_.activateLayerAt(index);
    if (auto label = s_.canvas.layers[index]->label.lock()) {
        actions_.setUpResizingStrokeBorder();
        // The buttons wait above the top edge while the label is edited.
        for (const auto& button : {s_.resizeDeleteButton, s_.resizeOkButton}) {
            if (!button) continue;
            button->setHidden(true);
        }
        // Each button is centred one button height above the top edge, one button width to one
        // side of the touch view's centre. With that centre at x 200 and a 40 by 40 button, delete
        // sits at (240, -40) and OK at (160, -40).
        if (s_.resizeDeleteButton && s_.touchView)
            s_.resizeDeleteButton->setCenter(
                {s_.touchView->center().x + s_.resizeDeleteButton->bounds().size.width,
                 -s_.resizeDeleteButton->bounds().size.height});
        if (s_.resizeOkButton && s_.touchView)
            s_.resizeOkButton->setCenter({s_.touchView->center().x - s_.resizeOkButton->bounds().size.width,
                                          -s_.resizeOkButton->bounds().size.height});
        s_.startEditingLabel(label);
        s_.activateLayerAt(index);
        label->setUserInteractionEnabled(true);
        actions_.setUpResizingStrokeBorderOnly();
        // The chrome stays disabled until pickImageLayer turns it back on.
        setChromeEnabled(false);
        if (s_.hooks.selectTextSegment) s_.hooks.selectTextSegment();
    }
    actions_.updateStrokeBorder();
}

void LayerSelection::pickImageLayer(std::size_t index) {
    if (s_.hooks.enableTextSettingsInteraction) s_.hooks.enableTextSettingsInteraction(false);
    // A missing Next button counts as enabled, so without one no label edit is ever assumed.
    const bool nextEnabled = !s_.nextButton || s_.nextButton->isUserInteractionEnabled();
    if (nextEnabled) {
        s_.activateLayerAt(index);
        actions_.setUpResizingStrokeBorder();
        actions_.updateStrokeBorder();
        return;
    }
    // A label was being edited: leave that mode first, then frame the new layer once the frame has gone.
    actions_.hideResizeBorder();
    setChromeEnabled(true);
    // The layer is activated at once, while the resize frame is set up again 0.2 s later.
    s_.after(0.2, [this] {
        actions_.setUpResizingStrokeBorder();
        actions_.updateStrokeBorder();
    });
    s_.activateLayerAt(index);
}

} // namespace plakio::editor
