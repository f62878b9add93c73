/*
 * Runs a four-step animated tour over the editor: a dimming overlay slides down, a hand picture
 * and texts come in, and taps move the tour through tapping, one-finger moving, two-finger
 * resizing and pointing at the import button. Each step is a chain of timer and animation
 * callbacks, and the step number is read back from the text the step label shows rather than
 * stored. Three flags coordinate taps with the chains: `running_` marks a live tour,
 * `blockInfoTouch_` makes taps ignored while a transition plays, and `stopInfoAnimation_` tells a
 * looping step to hand over when its current cycle ends. `pulseGeneration_` invalidates older "tap
 * to continue" pulse chains, and `screenDidResize` re-places the parts that have fixed positions.
 */
#include "tips/guided_tour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plakio::tips {

namespace {

// A rect of `size` whose centre is `centre`: centre (100, 50) with size 40x20 gives origin (80,
// 40).
Rect centred(Point centre, Size size) {
    return {{centre.x - size.width / 2, centre.y - size.height / 2}, size};
}

Point moved(Point p, double dx, double dy) {
    return {p.x + dx, p.y + dy};
}

Color white() {
    return Color::rgb(1, 1, 1, 1);
}

} // namespace

// Metrics and scene come from the device at construction; both are rebuilt from the current device
// and layout each time the tour starts.
GuidedTour::GuidedTour(TourServices services, TourHooks hooks)
    : s_(services), hooks_(std::move(hooks)), metrics_(tourMetrics(services.device)),
      scene_(std::make_unique<TipScene>(services.device.screenSize)),
      timers_(services.queue, services.animator) {}

// Cancelling every pending timer here means no callback capturing `this` can run after the tour is
// destroyed.
GuidedTour::~GuidedTour() {
    timers_.cancelAll();
}

void GuidedTour::setGesturesDisabled(bool disabled) {
    if (hooks_.setGesturesDisabled) hooks_.setGesturesDisabled(disabled);
}

// Taps count only while the tour runs, the hand has been added with a picture, and no transition
// is blocking them; during the overlay slide the hand does not exist yet, so taps are ignored.
bool GuidedTour::takesTouches() const {
    const TipScene::Element* hand = scene_->element(kTourHand);
    return running_ && hand && !hand->picture.empty() && !blockInfoTouch_;
}

// Maps the label's text back to its 1-based position in `kTourStepTexts`, e.g. the third text
// gives 3; 0 when not running, when there is no label, or when the text matches none.
int GuidedTour::step() const {
    const LabelView* text = scene_->label(kTourStepLabel);
    if (!running_ || !text) return 0;
    for (std::size_t i = 0; i < kTourStepTexts.size(); ++i)
        if (text->text == kTourStepTexts[i]) return static_cast<int>(i) + 1;
    return 0;
}

// Scales first, then rotates by the angle converted to radians, e.g. 90 degrees becomes pi/2.
AffineTransform GuidedTour::handTransform(double scale, double degrees) const {
    return AffineTransform::makeScale(scale, scale).rotated(degrees * std::numbers::pi / 180.0);
}

// The hand rests at the horizontal middle, `riseOffset` above the vertical middle.
Point GuidedTour::handCentre() const {
    return {layout_.screen.width / 2, layout_.screen.height / 2 - metrics_.riseOffset};
}

Point GuidedTour::stepTextCentre() const {
    // Under the hand where the hand stands low (a tall phone), else in the middle of the screen.
    const double textHeight = metrics_.titleFont * 3.2;
    // Example: hand centre y 300, hand size 100, title font 20 gives a text height of 64 and
    // belowHand 300 + 55 + 32 = 387; on an 800-point screen the middle, 400, wins.
    const double belowHand = handCentre().y + metrics_.handSize * 0.55 + textHeight / 2;
    return {layout_.screen.width / 2, std::max(layout_.screen.height / 2, belowHand)};
}

// --- Intro --------------------------------------------------------------------------------------------

void GuidedTour::showAnimatedInfoGuide() {
    // A second call while the tour runs is ignored.
    if (running_) return;
    running_ = true;
    // The class in force now: a desktop window may have changed it since the editor opened.
    metrics_ = tourMetrics(s_.device);
    layout_ = hooks_.layout ? hooks_.layout() : TourLayout{};
    // Written as a negated comparison so a NaN size also falls back. The fallback puts a 44-point
    // toolbar at the bottom and the controls' top at 70% of the height, e.g. 390x844 gives a
    // toolbar at y 800 and controlsTop 590.8.
    if (!(layout_.screen.width > 0) || !(layout_.screen.height > 0)) {
        const Size screen = s_.device.screenSize;
        layout_ =
            TourLayout{screen, Rect::make(0, screen.height - 44, screen.width, 44), screen.height * 0.7, {}};
    }
    // A fresh scene sized to the layout drops anything left from an earlier run.
    scene_ = std::make_unique<TipScene>(layout_.screen);
    blockInfoTouch_ = false;
    stopInfoAnimation_ = false;

    // Editor gestures stay off until `finishTour` or `skip` turns them back on.
    setGesturesDisabled(true);
    const double w = layout_.screen.width, h = layout_.screen.height;
    // One screen height above the screen, then down over it.
    auto overlay =
        scene_->addPane(kTourOverlay, Rect::make(0, -h, w, h), tipOverlayColor(kTourOverlayOpacity));
    timers_.animate(
        kTourOverlaySlide,
        [&] {
            overlay->setCenter({w / 2, h / 2});
        },
        [this] { showSwipeHandAnimation(); });
}

void GuidedTour::showSwipeHandAnimation() {
    // Taps stay blocked until `kTourFirstTapDelay` after the hand has arrived.
    blockInfoTouch_ = true;
    stopInfoAnimation_ = false;
    const double w = layout_.screen.width, h = layout_.screen.height;
    const Size hand{metrics_.handSize, metrics_.handSize};
    const double startY = h + kTourHandStartBelow;
    // The second hand waits off the left edge, below the screen, until the resize step uses it.
    scene_->addPicture(kTourSecondHand, centred({-kTourSecondHandLeft, startY}, hand), kHandPicture)
        ->setTransform(handTransform(kTourHandLifted));
    scene_->addPicture(kTourHand, centred({w / 2, startY}, hand), kHandPicture)
        ->setTransform(handTransform(kTourHandLifted));

    // Never below 1, so a screen narrower than 40 points still gets a positive label width, e.g.
    // width 30 gives 1.
    const double labelWidth = std::max(w - 40, 1.0);
    scene_->addLabel(kTourTitleLabel, centred({w / 2, h / 2}, {labelWidth, metrics_.titleFont * 1.5}),
                     kTourTitle, metrics_.titleFont, white());
    const Point toolbarCentre{layout_.toolbar.midX(), layout_.toolbar.midY()};
    // The continue label sits on the toolbar, fully transparent until the pulse fades it in.
    scene_
        ->addLabel(kTourContinueLabel, centred(toolbarCentre, {labelWidth, metrics_.continueFont * 1.6}),
                   kTapToContinue, metrics_.continueFont, white())
        ->setAlpha(0);
    const Point textAt = stepTextCentre();
    // The step text starts `kTourTextTravel` screen widths right of its resting place and slides
    // in once the hand arrives.
    scene_->addLabel(
        kTourStepLabel,
        centred({textAt.x + kTourTextTravel * w, textAt.y}, {labelWidth, metrics_.titleFont * 3.2}),
        kTourStepTexts[0], metrics_.titleFont, white());

    const double titleHeight = metrics_.titleFont * 1.5;
    // The hand rises to its rest and the title moves to the top, its centre half its height below
    // 8% of the screen height.
    timers_.animate(
        kTourSlide,
        [&] {
            scene_->view(kTourHand)->setCenter(handCentre());
            scene_->view(kTourTitleLabel)->setCenter({w / 2, h * 0.08 + titleHeight / 2});
        },
        [this] { introHandArrived(); });
}

void GuidedTour::introHandArrived() {
    // The tap cycle, the pressed pose and the step text's slide-in all start together; taps open
    // only after the delay.
    startTapAnimation(kTourHand);
    timers_.animate(kTourPress,
                    [&] { scene_->view(kTourHand)->setTransform(handTransform(kTourHandPressed)); });
    timers_.animate(kTourSlide, [&] { scene_->view(kTourStepLabel)->setCenter(stepTextCentre()); });
    timers_.after(kTourFirstTapDelay, [this] {
        blockInfoTouch_ = false;
        animateContinueLabel();
    });
}

// --- "Tap to continue" and the tap animation ----------------------------------------------------------

void GuidedTour::animateContinueLabel() {
    // Bumping the generation orphans any running pulse chain, so only the chain started here keeps
    // going.
    pulse(++pulseGeneration_);
}

// While taps are open the label fades to 0.8, back to 1.0 and repeats; once taps are blocked it
// fades out and stops. Every callback rechecks the generation, so blocking a step and calling
// `animateContinueLabel` fades it out, and unblocking with another call restarts it.
void GuidedTour::pulse(unsigned generation) {
    if (generation != pulseGeneration_) return;
    View* label = scene_->view(kTourContinueLabel);
    if (!label) return;
    if (blockInfoTouch_) {
        pulsing_ = false;
        timers_.animate(kTourPulseFadeOut, [label] { label->setAlpha(0); });
        return;
    }
    pulsing_ = true;
    timers_.animate(
        kTourPulseHalf, [label] { label->setAlpha(0.8); },
        [this, generation] {
            if (generation != pulseGeneration_) return;
            View* again = scene_->view(kTourContinueLabel);
            if (!again) return;
            timers_.animate(
                kTourPulseHalf, [again] { again->setAlpha(1.0); }, [this, generation] { pulse(generation); });
        });
}

void GuidedTour::startTapAnimation(const std::string& key) {
    // Stopping first keeps two repeating timers from flipping the same picture.
    stopTapAnimation(key);
    // Three pictures in the cycle: open, touching, open.
    static constexpr std::array<const char*, 3> kFrames{kHandPicture, kHandTouchPicture, kHandPicture};
    auto frame = std::make_shared<std::size_t>(0);
    scene_->setPicture(key, kFrames[0]);
    // Each frame lasts a third of `kTourTapCycle`, e.g. a 1.2-second cycle changes the picture
    // every 0.4 s; the shared counter keeps its index between the repeating calls, going 1, 2, 0,
    // 1 and so on.
    cycles_[key] = timers_.every(kTourTapCycle / kFrames.size(), [this, key, frame] {
        *frame = (*frame + 1) % kFrames.size();
        scene_->setPicture(key, kFrames[*frame]);
    });
}

void GuidedTour::stopTapAnimation(const std::string& key) {
    const auto it = cycles_.find(key);
    // Nothing happens for a key with no running cycle.
    if (it == cycles_.end()) return;
    timers_.cancel(it->second);
    cycles_.erase(it);
    // A stopped animation leaves the picture the view was given.
    scene_->setPicture(key, kHandPicture);
}

// --- Taps ---------------------------------------------------------------------------------------------

void GuidedTour::handleInfoImageScreens() {
    if (!takesTouches()) return;
    switch (step()) {
    // On the first step a single tap moves on at once.
    case 1:
        toMoveStep();
        break;
    case 2:
    case 3:
        // The step moves on when the running loop ends its cycle.
        if (stopInfoAnimation_) return;
        // Both flags are set together, so further taps do nothing until the next step unblocks
        // them.
        stopInfoAnimation_ = true;
        blockInfoTouch_ = true;
        animateContinueLabel();
        break;
    case 4:
        // Two taps: the first is noted, the second ends the tour.
        if (!stopInfoAnimation_) {
            stopInfoAnimation_ = true;
            return;
        }
        finishTour();
        break;
    default:
        break;
    }
}

void GuidedTour::setStepText(int step) {
    // `step` is 1-based and maps to index `step - 1`.
    scene_->setText(kTourStepLabel, kTourStepTexts[static_cast<std::size_t>(step - 1)]);
}

// Slides the text out to the left, swaps it while off screen, places it on the right and slides it
// in, then runs `in`. Because `step()` reads the text, the step number changes only at the swap.
void GuidedTour::replaceStepText(int step, Task in) {
    const double w = layout_.screen.width;
    const Point centre = stepTextCentre();
    timers_.animate(
        kTourSlide,
        [&] {
            scene_->view(kTourStepLabel)->setCenter({centre.x - kTourTextTravel * w, centre.y});
        },
        [this, step, centre, w, in = std::move(in)] {
            setStepText(step);
            View* text = scene_->view(kTourStepLabel);
            text->setCenter({centre.x + kTourTextTravel * w, centre.y});
            timers_.animate(
                kTourSlide, [text, centre] { text->setCenter(centre); }, in);
        });
}

// --- Step 1 to 2: one finger moves the layer ----------------------------------------------------------

void GuidedTour::toMoveStep() {
    // The tap cycle stops before the hand lifts and changes to the touching and moving pictures.
    stopTapAnimation(kTourHand);
    blockInfoTouch_ = true;
    animateContinueLabel();
    timers_.animate(kTourPress,
                    [&] { scene_->view(kTourHand)->setTransform(handTransform(kTourHandLifted)); });
    replaceStepText(2, [this] {
        timers_.animate(kTourPress,
                        [&] { scene_->view(kTourHand)->setTransform(handTransform(kTourHandPressed)); });
        scene_->setPicture(kTourHand, kHandTouchPicture, kTourCrossFade);
        timers_.after(kTourMovePictureDelay, [this] {
            scene_->setPicture(kTourHand, kHandMovePicture, kTourCrossFade);
            timers_.after(kTourCrossFade, [this] { moveCycle(); });
        });
        // Taps reopen after `kTourMoveStepTapDelay`, timed from when the new text has come in.
        timers_.after(kTourMoveStepTapDelay, [this] {
            blockInfoTouch_ = false;
            animateContinueLabel();
        });
    });
}

void GuidedTour::moveCycle() {
    // Each phase reads where the hand rests in the layout then in force: a resize mid-loop moves the loop.
    const double d = metrics_.moveDistance;
    timers_.animate(
        kTourMovePhase, [&] { scene_->view(kTourHand)->setCenter(moved(handCentre(), -d, 0)); },
        [this, d] {
            timers_.animate(
                kTourMovePhase, [&] { scene_->view(kTourHand)->setCenter(moved(handCentre(), -d, -d)); },
                [this] {
                    timers_.animate(
                        kTourMovePhase, [&] { scene_->view(kTourHand)->setCenter(handCentre()); },
                        [this] {
                            // The check comes only once the hand is back at its centre, so the
                            // resize step always starts from the rest point.
                            if (stopInfoAnimation_)
                                toResizeStep();
                            else
                                moveCycle();
                        });
                });
        });
}

// --- Step 2 to 3: two fingers resize it ---------------------------------------------------------------

void GuidedTour::toResizeStep() {
    // Clears the stop request for the new loop; taps stay blocked until its first full cycle ends.
    stopInfoAnimation_ = false;
    blockInfoTouch_ = true;
    const Point at = handCentre();
    View* second = scene_->view(kTourSecondHand);
    second->setCenter({-kTourSecondHandLeft, at.y});
    scene_->setPicture(kTourSecondHand, kHandPicture);
    scene_->setMirrored(kTourSecondHand, true);
    timers_.animate(kTourPress,
                    [&] { scene_->view(kTourHand)->setTransform(handTransform(kTourHandLifted)); });
    scene_->setPicture(kTourHand, kHandPicture, kTourCrossFade);

    // The rest points must be set before the delayed slide below reads them.
    placeResizeHands();
    replaceStepText(3, [this] {
        resizeCycle();
        timers_.after(kTourResizeLabelDelay, [this] { animateContinueLabel(); });
    });
    // The hands turn towards each other and take their places while the text changes.
    timers_.after(kTourSlide, [this] {
        timers_.animate(kTourSlide, [&] {
            View* hand = scene_->view(kTourHand);
            hand->setCenter(handRest_);
            hand->setTransform(handTransform(kTourHandLifted, -kTourResizeTurnDegrees));
            View* other = scene_->view(kTourSecondHand);
            other->setCenter(secondHandRest_);
            other->setTransform(handTransform(kTourHandLifted, kTourResizeTurnDegrees));
        });
    });
}

// The hands pinch diagonally towards each other by `d` and back. Example: rests at x 240 and 150
// with d 30 move to (210, y + 30) and (180, y - 30).
void GuidedTour::resizeCycle() {
    const double d = metrics_.resizeDistance;
    timers_.animate(
        kTourResizePhase,
        [&] {
            scene_->view(kTourHand)->setCenter(moved(handRest_, -d, d));
            scene_->view(kTourSecondHand)->setCenter(moved(secondHandRest_, d, -d));
        },
        [this] {
            timers_.animate(
                kTourResizePhase,
                [&] {
                    scene_->view(kTourHand)->setCenter(handRest_);
                    scene_->view(kTourSecondHand)->setCenter(secondHandRest_);
                },
                [this] {
                    if (stopInfoAnimation_) {
                        // Taps stay blocked through the change of step, so one landing meanwhile cannot
                        // count as the last step's first tap.
                        toImportStep();
                        return;
                    }
                    resizeCycle();
                    // Taps reopen only after a completed pinch, so the first tap of this step
                    // cannot come before one full cycle.
                    blockInfoTouch_ = false;
                });
        });
}

void GuidedTour::placeResizeHands() {
    // Each hand stands 0.45 hand sizes off the middle, e.g. width 390 and hand size 100 give 240
    // and 150.
    const double gap = metrics_.handSize * 0.45;
    const Point at = handCentre();
    handRest_ = {layout_.screen.width / 2 + gap, at.y};
    secondHandRest_ = {layout_.screen.width / 2 - gap, at.y};
}

// --- Step 3 to 4: the import button -------------------------------------------------------------------

void GuidedTour::toImportStep() {
    stopInfoAnimation_ = false;
    blockInfoTouch_ = true;
    stopTapAnimation(kTourHand);
    stopTapAnimation(kTourSecondHand);

    const double w = layout_.screen.width, h = layout_.screen.height;
    // The clamp keeps the split inside the screen, e.g. controlsTop -10 becomes 0, and 900 on an
    // 844-point screen becomes 844.
    const double top = std::clamp(layout_.controlsTop, 0.0, h);
    // The overlay parts in two: the canvas stays dimmed, the bottom controls only half.
    scene_->addPane(kTourUpperPane, Rect::make(0, 0, w, top), tipOverlayColor(kTourOverlayOpacity),
                    kTourSecondHand);
    scene_
        ->addPane(kTourLowerPane, Rect::make(0, top, w, h - top), tipOverlayColor(kTourOverlayOpacity),
                  kTourSecondHand)
        ->setAlpha(kTourLowerPaneOpacity);
    // The full overlay turns clear so that only the two panes dim from here on.
    scene_->view(kTourOverlay)->setBackgroundColor(Color::clear());

    const Point pointerAt = importPointer();
    const Point textAt = stepTextCentre();
    timers_.animate(
        kTourSlide,
        [&] {
            View* hand = scene_->view(kTourHand);
            // The hand leaves past the right edge while the second hand turns into the pointer.
            hand->setCenter({w + metrics_.handSize, hand->center().y});
            scene_->view(kTourStepLabel)->setCenter({textAt.x - kTourTextTravel * w, textAt.y});
            View* second = scene_->view(kTourSecondHand);
            second->setCenter(pointerAt);
            second->setTransform(
                AffineTransform::makeScale(kTourPointerScale, kTourPointerScale).rotated(kTourPointerTurn));
        },
        [this, w, textAt] {
            // The hand's picture becomes the import picture, which comes in from the right edge.
            View* hand = scene_->view(kTourHand);
            scene_->setPicture(kTourHand, kImportPicture);
            // The bounds go back to a hand-sized square before the import scale applies, and the
            // picture starts just past the right edge.
            hand->setBounds(Rect::make(0, 0, metrics_.handSize, metrics_.handSize));
            hand->setTransform(AffineTransform::makeScale(kTourImportScale, kTourImportScale));
            hand->setCenter({w + metrics_.handSize / 2, handCentre().y});
            setStepText(4);
            View* text = scene_->view(kTourStepLabel);
            text->setCenter({textAt.x + kTourTextTravel * w, textAt.y});
            timers_.animate(
                kTourSlide,
                [&] {
                    hand->setCenter(handCentre());
                    text->setCenter(textAt);
                },
                [this] {
                    // The pointer hand taps at the import button; the first tap after this is only
                    // noted.
                    startTapAnimation(kTourSecondHand);
                    timers_.after(kTourImportLabelDelay, [this] {
                        animateContinueLabel();
                        blockInfoTouch_ = false;
                    });
                });
        });
}

Point GuidedTour::importPointer() const {
    // The finger of the turned hand points left: the hand stands right of the button.
    const double top = std::clamp(layout_.controlsTop, 0.0, layout_.screen.height);
    // Without a known import button the pointer aims at the toolbar's left edge and the controls'
    // top, offset by half the pointer's size. Example: hand size 100 and scale 0.6 give a pointer
    // of 60, so a button at (20, 600) puts the hand at (53, 600).
    const double pointer = metrics_.handSize * kTourPointerScale;
    const Point button =
        layout_.importButton.value_or(Point{layout_.toolbar.minX() + pointer / 2, top + pointer / 2});
    return {button.x + pointer * 0.55, button.y};
}

// --- The screen resized mid-tour ----------------------------------------------------------------------

void GuidedTour::screenDidResize() {
    // Ignores a resize while no tour runs, without a layout hook, or when the new size is not
    // positive or is unchanged.
    if (!running_ || !hooks_.layout) return;
    const TourLayout next = hooks_.layout();
    if (!(next.screen.width > 0 && next.screen.height > 0) || next.screen == layout_.screen) return;
    // The hand and the step's text, where they rest, stay in their resting places of the new layout.
    auto resting = [this](const char* key, Point place) {
        const View* v = scene_->view(key);
        return v && v->center() == place;
    };
    const bool handRests = resting(kTourHand, handCentre());
    const bool textRests = resting(kTourStepLabel, stepTextCentre());
    layout_ = next;
    scene_->rescale(next.screen);
    if (handRests) scene_->view(kTourHand)->setCenter(handCentre());
    if (textRests) scene_->view(kTourStepLabel)->setCenter(stepTextCentre());
    // What stands in a place of its own rather than in proportion: the bar's text, the panes parted at the
    // bottom controls, the hands' resting points and the import button the last step points at.
    const double w = next.screen.width, h = next.screen.height;
    if (View* label = scene_->view(kTourContinueLabel))
        label->setCenter({layout_.toolbar.midX(), layout_.toolbar.midY()});
    const double top = std::clamp(layout_.controlsTop, 0.0, h);
    if (View* upper = scene_->view(kTourUpperPane)) upper->setFrame(Rect::make(0, 0, w, top));
    if (View* lower = scene_->view(kTourLowerPane)) {
        lower->setFrame(Rect::make(0, top, w, h - top));
        // The second hand is re-placed only once the lower pane exists, that is, from the import
        // step on.
        if (View* second = scene_->view(kTourSecondHand)) second->setCenter(importPointer());
    }
    // Only the resize step recomputes its rest points; the running pinch picks them up on its next
    // phase.
    if (step() == 3) placeResizeHands();
}

// --- The end ------------------------------------------------------------------------------------------

void GuidedTour::finishTour() {
    // Everything but the continue label slides up one screen height while the title fades and
    // gestures come back, then the scene is torn down.
    blockInfoTouch_ = true;
    stopTapAnimation(kTourHand);
    stopTapAnimation(kTourSecondHand);
    const double h = layout_.screen.height;
    timers_.animate(
        kTourSlide,
        [&] {
            for (const TipScene::Element& e : scene_->elements()) {
                if (e.key == kTourContinueLabel) continue;
                e.view->setCenter(moved(e.view->center(), 0, -h));
            }
            setGesturesDisabled(false);
            if (View* title = scene_->view(kTourTitleLabel)) title->setAlpha(0);
        },
        [this] { removeInfoView(); });
}

void GuidedTour::removeInfoView() {
    // Timers, tap cycles and pulse chains all end before the scene is cleared. `running_` is false
    // before `ended` is called, so that hook may start the tour again.
    timers_.cancelAll();
    cycles_.clear();
    pulsing_ = false;
    ++pulseGeneration_;
    scene_->clear();
    running_ = false;
    if (hooks_.ended) hooks_.ended();
}

void GuidedTour::skip() {
    // Ends the tour at once, with no slide-out, and only while it runs.
    if (!running_) return;
    blockInfoTouch_ = true;
    setGesturesDisabled(false);
    removeInfoView();
}

} // namespace plakio::tips
