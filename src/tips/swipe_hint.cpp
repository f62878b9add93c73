/*
 * Runs the gallery's swipe hint as one chain of timers and animations, all owned by `timers_`, so
 * that `stop` and the destructor can cancel whatever part is still pending. `carouselDidLayout`
 * schedules `start`, which builds a fresh scene: the overlay slides in, the hand rises, presses
 * and swipes right while SHARE comes in. `showDelete` then swipes left while DELETE comes in, and
 * `leave` takes everything away and ends in `stop`. Each stage schedules the next from a
 * completion block, so the stages always run in this order.
 */
#include "tips/swipe_hint.h"

#include "app/settings_keys.h"

#include <algorithm>

namespace plakio::tips {

namespace {

Rect centred(Point centre, Size size) {
    return {{centre.x - size.width / 2, centre.y - size.height / 2}, size};
}

AffineTransform scaled(double s) {
    return AffineTransform::makeScale(s, s);
}

} // namespace

SwipeHint::SwipeHint(HintServices services, HintHooks hooks)
    : s_(services), hooks_(std::move(hooks)), metrics_(swipeHintMetrics(services.device)),
      scene_(std::make_unique<TipScene>(services.device.screenSize)),
      timers_(services.queue, services.animator) {}

// Cancelling here keeps queued blocks, which capture `this`, from running after the hint is gone.
SwipeHint::~SwipeHint() {
    timers_.cancelAll();
}

void SwipeHint::carouselDidLayout() {
    SettingsStore& settings = s_.settings;
    if (running_ || !settings.boolForKey(keys::ShowKeyboardInfoOnce)) return;
    running_ = true;
    settings.setBool(keys::ShowSwipeInfoOnce, false);
    settings.synchronize();
    settings.setBool(keys::ShowKeyboardInfoOnce, false);
    settings.synchronize();
    // The scroll begins at 0.1 s and lasts 0.6 s, so it is still going when `start` fires at 0.4 s
    // and the overlay slides in over a moving carousel.
    timers_.after(kHintScrollDelay, [this] {
        if (hooks_.scrollCarouselToFirst) hooks_.scrollCarouselToFirst(kHintScrollDuration);
    });
    timers_.after(kHintStartDelay, [this] { start(); });
}

void SwipeHint::start() {
    // The class in force now: a desktop window may have changed it since the gallery was made.
    metrics_ = swipeHintMetrics(s_.device);
    // A missing hook, or a window with a zero, negative or NaN side, falls back to the device's
    // screen with the carousel centred on it.
    layout_ = hooks_.layout ? hooks_.layout() : HintLayout{};
    if (!(layout_.window.width > 0) || !(layout_.window.height > 0))
        layout_ = {s_.device.screenSize, {s_.device.screenSize.width / 2, s_.device.screenSize.height / 2}};
    scene_ = std::make_unique<TipScene>(layout_.window);
    const double w = layout_.window.width, h = layout_.window.height;
    const double side = metrics_.handSize;

    // The overlay starts one window width off the left edge (x from -w to 0) and slides in to
    // cover the window; `leave` sends it back out the same way.
    auto overlay =
        scene_->addPane(kHintOverlay, Rect::make(-w, 0, w, h), tipOverlayColor(kSwipeHintOverlayOpacity));
    // The label is four font sizes wide, at least 1 point: with a 28-point font it is 112 by 42.
    // It starts centred one label width past the right edge, so it is fully off screen.
    const Size labelSize{std::max(metrics_.labelFont * 4, 1.0), metrics_.labelFont * 1.5};
    scene_->addLabel(kHintLabel, centred({w + labelSize.width, layout_.carouselCentre.y}, labelSize),
                     kShareText, metrics_.labelFont, Color::rgb(1, 1, 1, 1));
    // The hand starts one hand size below the window's bottom, already lifted to 1.1.
    scene_->addPicture(kHintHand, centred({w / 2, h + side}, {side, side}), kHandPicture)
        ->setTransform(scaled(1.1));

    timers_.animate(
        kHintSlide,
        [&] {
            overlay->setCenter({w / 2, h / 2});
        },
        [this, w] {
            timers_.animate(
                kHintSlide,
                [&] {
                    scene_->view(kHintHand)->setCenter(
                        {w / 2, layout_.carouselCentre.y + metrics_.handBelowCentre});
                },
                [this, w] {
                    // A swipe to the right, and "SHARE" comes in at the right edge.
                    press([this, w] {
                        // `press` calls its task at once, so the swipe starts 0.7 s after the
                        // press begins, which is 0.3 s after its 0.4 s scale-down ends.
                        timers_.after(kHintSwipeAfterPress, [this, w] {
                            View* label = scene_->view(kHintLabel);
                            const double half = label->bounds().size.width / 2;
                            timers_.animate(
                                kHintSlide,
                                [&] {
                                    View* hand = scene_->view(kHintHand);
                                    hand->setCenter({w / 2 + metrics_.swipeDistance, hand->center().y});
                                    // The label stops with its right edge 10 points inside the
                                    // window's right edge.
                                    label->setCenter({w - half - 10, label->center().y});
                                },
                                [this] {
                                    release();
                                    // Release plus the 2.0 s pause: the delete part starts 2.4 s
                                    // after the swipe ends.
                                    timers_.after(kHintPress + kHintPause, [this] { showDelete(); });
                                });
                        });
                    });
                });
        });
}

void SwipeHint::press(Task then) {
    // Pressing shrinks the hand to 0.9 and cross-fades to the touching picture; `release` turns
    // both back, to the lifted 1.1.
    timers_.animate(kHintPress, [&] { scene_->view(kHintHand)->setTransform(scaled(0.9)); });
    scene_->setPicture(kHintHand, kHandTouchPicture, kHintCrossFade);
    if (then) then();
}

void SwipeHint::release() {
    scene_->setPicture(kHintHand, kHandPicture, kHintCrossFade);
    timers_.animate(kHintPress, [&] { scene_->view(kHintHand)->setTransform(scaled(1.1)); });
}

void SwipeHint::showDelete() {
    const double w = layout_.window.width;
    // Back to the middle, pressing again.
    timers_.animate(kHintReturn, [&] {
        View* hand = scene_->view(kHintHand);
        hand->setCenter({w / 2, hand->center().y});
    });
    // The return to the middle and the new press start together; the switch to DELETE waits 1.0 s
    // from here.
    press([this, w] {
        timers_.after(kHintDeleteAfterPress, [this, w] {
            View* label = scene_->view(kHintLabel);
            const double half = label->bounds().size.width / 2;
            scene_->setText(kHintLabel, kDeleteText);
            // Off the left edge at once, then in at the left while the hand swipes left.
            label->setCenter({-half, label->center().y});
            // A centre at -half puts the label's right edge on x = 0; it then slides in and stops
            // 10 points from the left edge.
            timers_.animate(
                kHintSlide,
                [&] {
                    View* hand = scene_->view(kHintHand);
                    hand->setCenter({w / 2 - metrics_.swipeDistance, hand->center().y});
                    label->setCenter({half + 10, label->center().y});
                },
                [this] {
                    release();
                    timers_.after(kHintPress + kHintPause, [this] { leave(); });
                });
        });
    });
}

void SwipeHint::leave() {
    const double w = layout_.window.width, h = layout_.window.height;
    timers_.animate(
        kHintReturn,
        [&] {
            View* hand = scene_->view(kHintHand);
            hand->setCenter({w / 2, hand->center().y});
            View* label = scene_->view(kHintLabel);
            // A centre at minus the full width leaves the label half its width past the left edge.
            label->setCenter({-label->bounds().size.width, label->center().y});
        },
        [this, w, h] {
            timers_.animate(
                kHintReturn,
                [&] {
                    for (const char* key : {kHintHand, kHintLabel}) {
                        View* v = scene_->view(key);
                        // Hand and label drop to one hand size below the bottom and keep their x.
                        v->setCenter({v->center().x, h + metrics_.handSize});
                    }
                },
                [this, w, h] {
                    timers_.animate(kHintOverlayOut, [&] {
                        scene_->view(kHintOverlay)->setCenter({-w / 2, h / 2});
                    });
                    // The overlay is removed 1.0 s in, after its 0.6 s slide-out; `stop` at 1.2 s
                    // clears the rest and reports the end.
                    timers_.after(kHintOverlayRemoval, [this] { scene_->remove(kHintOverlay); });
                    timers_.after(kHintHandRemoval, [this] { stop(); });
                });
        });
}

void SwipeHint::stop() {
    timers_.cancelAll();
    // `ended` fires once per run: a second `stop`, or one before any start, finds the scene empty
    // and `running_` false, so it calls nothing.
    const bool hadViews = !scene_->empty();
    scene_->clear();
    const bool wasRunning = running_;
    running_ = false;
    if ((wasRunning || hadViews) && hooks_.ended) hooks_.ended();
}

} // namespace plakio::tips
