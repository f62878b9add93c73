/*
 * Animates views by remembering how they looked before a change and easing them toward their new
 * model look. willAnimate snapshots the shown look of every view owned by a shared pointer. settle
 * turns each difference into a track, keyed by raw address, with a weak pointer to notice views
 * that are gone. presented interpolates along a track, and borrow writes those in-between looks
 * onto the views until the Borrowed object is destroyed.
 */
#include "editor/presentation.h"

#include <algorithm>

namespace plakio::ui {

namespace {

// Depth-first, each parent before its children.
template <typename F> void eachView(const View& view, const F& f) {
    f(view);
    for (const auto& child : view.subviews()) eachView(*child, f);
}

} // namespace

Presentation::Look Presentation::modelLook(const View& view) {
    return {view.bounds(), view.center(), view.transform(), view.alpha()};
}

void Presentation::applyLook(View& view, const Look& look) {
    view.setBounds(look.bounds);
    view.setCenter(look.center);
    view.setTransform(look.transform);
    view.setAlpha(look.alpha);
}

double Presentation::ease(double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Smoothstep: t=0.5 gives 0.25*2=0.5, and t=0.25 gives 0.0625*2.5=0.15625. It is flat at both
    // ends.
    return t * t * (3 - 2 * t);
}

void Presentation::willAnimate(const View& root, double duration) {
    // Taken before the pending check, so a nested call with a longer duration still extends the
    // animation.
    pendingDuration_ = std::max(pendingDuration_, duration);
    if (pending_) return;
    pending_ = true;
    snapshot_.clear();
    eachView(root, [this](const View& v) {
        // Views not owned by a shared pointer cannot be followed safely; they simply jump.
        std::weak_ptr<const View> weak = v.weak_from_this();
        // Stores the shown look, not the model look, so a view caught mid-animation starts its new
        // move from where it is drawn.
        if (!weak.expired()) snapshot_.emplace(&v, std::pair{std::move(weak), presented(v)});
    });
}

void Presentation::settle(const View& root) {
    if (!pending_) return;
    pending_ = false;
    const double now = clock_();
    const double duration = pendingDuration_;
    pendingDuration_ = 0;
    // A zero duration starts no track; the snapshot is simply discarded.
    if (duration > 0) {
        eachView(root, [&](const View& v) {
            const auto it = snapshot_.find(&v);
            if (it == snapshot_.end() || it->second.first.expired()) return;
            const Look& from = it->second.second;
            // Views whose look did not change keep whatever track they already had.
            if (from == modelLook(v)) return;
            // Replaces any earlier track of the view.
            tracks_[&v] = Track{it->second.first, from, now, duration};
        });
    }
    snapshot_.clear();
    forget(now);
}

void Presentation::forget(double now) {
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        // Finished once now reaches start plus duration.
        if (it->second.view.expired() || now >= it->second.start + it->second.duration)
            it = tracks_.erase(it);
        else
            ++it;
    }
}

bool Presentation::isAnimating() const {
    const double now = clock_();
    return std::any_of(tracks_.begin(), tracks_.end(), [now](const auto& entry) {
        return !entry.second.view.expired() && now < entry.second.start + entry.second.duration;
    });
}

Presentation::Look Presentation::presented(const View& view) const {
    const Look model = modelLook(view);
    const auto it = tracks_.find(&view);
    if (it == tracks_.end() || it->second.view.expired()) return model;
    const Track& track = it->second;
    // The negated test also catches a NaN duration.
    if (!(track.duration > 0)) return model;
    const double t = ease((clock_() - track.start) / track.duration);
    if (t >= 1) return model;
    Look shown;
    shown.bounds = lerp(track.from.bounds, model.bounds, t);
    shown.center = lerp(track.from.center, model.center, t);
    shown.transform = lerp(track.from.transform, model.transform, t);
    shown.alpha = track.from.alpha + (model.alpha - track.from.alpha) * t;
    return shown;
}

Presentation::Borrowed Presentation::borrow() const {
    Borrowed borrowed;
    for (const auto& [key, track] : tracks_) {
        // The cast lets the look be written. The locked pointer, kept in restore_, holds the view
        // alive until it is restored.
        auto view = std::const_pointer_cast<View>(track.view.lock());
        if (!view) continue;
        const Look model = modelLook(*view);
        const Look shown = presented(*view);
        if (shown == model) continue;
        applyLook(*view, shown);
        borrowed.restore_.emplace_back(std::move(view), model);
    }
    return borrowed;
}

Presentation::Borrowed::~Borrowed() {
    // Puts the model looks back in the order they were borrowed.
    for (auto& [view, look] : restore_) applyLook(*view, look);
}

void Presentation::clear() {
    tracks_.clear();
    snapshot_.clear();
    pending_ = false;
    pendingDuration_ = 0;
}

} // namespace plakio::ui
