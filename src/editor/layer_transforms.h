#pragma once
// Moving, scaling and rotating the active layer with the screen's pan, pinch and rotation recognisers.
// An image layer's view moves itself; a text layer's label moves and the layer's image view follows it.
// Every finished gesture becomes one undo step.
#include "editor/editor_actions.h"
#include "editor/editor_state.h"
#include "editor/gesture_registry.h"
#include "editor/snap_guides.h"
#include "platform/view/gestures.h"

#include <memory>
#include <vector>

namespace plakio::editor {

class LayerTransforms {
  public:
    LayerTransforms(EditorState& state, EditorActions& actions, GestureRegistry& gestures)
        : s_(state), actions_(actions), gestures_(gestures) {}

    // Pan, pinch and rotation on the screen view, so a gesture anywhere acts on the active layer. Only the
    // rotation recogniser has the editor as delegate: rotation combines with a pan or a pinch, while a pan
    // and a pinch exclude each other. A repeated call keeps the recognisers already installed.
    void setUpGestures();

    void handlePan(PanGestureRecognizer& recognizer);
    void handlePinch(PinchGestureRecognizer& recognizer);
    void handleRotate(RotationGestureRecognizer& recognizer);

    // A dragged layer snaps to the canvas's and the other layers' lines (`snapToGuides`), with a guide
    // line shown for each snap while the drag lasts; off, it follows the pointer freely (Alt held).
    void setSnapping(bool on) { snapping_ = on; }
    // The guides shown now, in the canvas's coordinates.
    const std::vector<SnapGuide>& shownGuides() const { return guides_; }

    PanGestureRecognizer* panRecognizer() const { return pan_.get(); }
    PinchGestureRecognizer* pinchRecognizer() const { return pinch_.get(); }
    RotationGestureRecognizer* rotationRecognizer() const { return rotation_.get(); }

  private:
    // What a gesture acts on: the view it moves, and the layer's image view that follows a moved label.
    struct Target {
        std::shared_ptr<View> moved;
        std::shared_ptr<ImageView> layerView;
        bool isText = false;
    };
    // The checks every callback passes first; on Began also the changes flag, the removal of parked views
    // and a fresh look at the target.
    std::optional<Target> gate(GestureRecognizer& recognizer, bool isPan);
    std::optional<Target> currentTarget();
    void followLabel(const Target& target);
    // After a pinch or a turn of a label: its layer's image view has its size and transform.
    void layerViewTakesLabel(const Target& target);
    // The drag's target at `freeCenter_`, moved onto the lines it snaps to.
    void placeDragged(const Target& target);
    std::vector<Rect> otherLayerFrames(const Target& target) const;
    void showGuides(std::vector<SnapGuide> guides);

    EditorState& s_;
    EditorActions& actions_;
    GestureRegistry& gestures_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
    std::shared_ptr<RotationGestureRecognizer> rotation_;
    // Where the moved view stood when each gesture began, for the undo step that puts it back.
    Point panStartCenter_;
    // Where the pointer alone would have put the dragged view: snapping never makes a drag lag behind.
    Point freeCenter_;
    bool snapping_ = true;
    std::vector<SnapGuide> guides_;
    // Thin views over the canvas (not part of its picture), one per guide shown.
    std::vector<std::shared_ptr<View>> guideViews_;
    AffineTransform pinchStartTransform_;
    AffineTransform rotationStartTransform_;
};

} // namespace plakio::editor
