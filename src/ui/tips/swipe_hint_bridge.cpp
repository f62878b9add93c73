/*
 * Builds a `TipPresenter` on the main queue and a swipe hint that runs on the presenter's queue
 * and animator. Hooks let the hint ask for the scroll, with its duration converted to the tips'
 * pace, read the last layout, and announce changes. Each QML call ends with the presenter's
 * `afterWork`.
 */
#include "tips/swipe_hint_bridge.h"

namespace plakio::ui {

SwipeHintBridge::SwipeHintBridge(MainQueue& queue, SettingsStore& settings, const DeviceInfo& device,
                                 QObject* parent)
    : QObject(parent), presenter_(std::make_unique<TipPresenter>(queue)) {
    connect(presenter_.get(), &TipPresenter::changed, this, &SwipeHintBridge::changed);
    hint_ = std::make_unique<tips::SwipeHint>(
        tips::HintServices{presenter_->queue(), presenter_->animator(), settings, device},
        tips::HintHooks{[this](double seconds) {
                            emit scrollToFirstRequested(TipPresenter::shownMilliseconds(seconds));
                        },
                        [this] { return layout_; }, [this] { emit changed(); }});
    // Asked on every read, and null once `hint_` is gone.
    presenter_->setScene([this]() -> const tips::TipScene* { return hint_ ? &hint_->scene() : nullptr; });
}

SwipeHintBridge::~SwipeHintBridge() {
    // `reset` stores null before deleting the hint, so the scene callback yields null while the
    // hint is destroyed.
    hint_.reset();
}

void SwipeHintBridge::carouselDidLayout(const QSizeF& window, const QPointF& carouselCentre) {
    // An empty window keeps the previous layout, but the hint is still told of the layout.
    if (window.width() > 0 && window.height() > 0)
        layout_ = {{window.width(), window.height()}, {carouselCentre.x(), carouselCentre.y()}};
    hint_->carouselDidLayout();
    presenter_->afterWork();
}

void SwipeHintBridge::stop() {
    hint_->stop();
    presenter_->afterWork();
}

} // namespace plakio::ui
