/*
 * Plays tip scenes at a pace. The queue wraps the main queue at that pace and calls `afterWork`
 * after each task. The animator's hook has the presentation animate the scene's root, on a clock
 * of elapsed seconds times the pace. `afterWork` settles the scene, emits `changed`, and starts
 * the frame timer while something moves; `tick` emits each frame until motion stops. `keys` and
 * `elements` read the current scene.
 */
#include "tips/tip_presenter.h"

#include "platform/qt/qt_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plakio::ui {

double TipPresenter::pace() {
    static const double pace = [] {
        bool ok = false;
        const double asked = qEnvironmentVariable("PLAKIO_TIPS_PACE").toDouble(&ok);
        // Read once per process. For example, 50 gives 20, 0.5 gives 1, and an unset or unparsable
        // value gives 1.
        return ok && std::isfinite(asked) ? std::clamp(asked, 1.0, 20.0) : 1.0;
    }();
    return pace;
}

int TipPresenter::shownMilliseconds(double seconds) {
    // For example, 0.35 s gives 350 ms at pace 1 and 175 ms at pace 2.
    return static_cast<int>(std::lround(seconds * 1000 / pace()));
}

TipPresenter::TipPresenter(MainQueue& mainQueue, QObject* parent)
    : QObject(parent), queue_(mainQueue, pace()), animator_(queue_),
      presentation_([this] { return static_cast<double>(clock_.nsecsElapsed()) / 1e9 * pace(); }) {
    clock_.start();
    queue_.setListener([this] { afterWork(); });
    animator_.setPresentationHook([this](double duration) {
        if (const tips::TipScene* s = scene()) presentation_.willAnimate(s->root(), duration);
    });
    // About one frame of a 60 Hz screen; runs only while something moves.
    frameTimer_.setInterval(16);
    connect(&frameTimer_, &QTimer::timeout, this, &TipPresenter::tick);
}

TipPresenter::~TipPresenter() {
    // The listener and hook capture `this`, so they are removed before the members are destroyed.
    queue_.dropListener();
    animator_.setPresentationHook({});
    presentation_.clear();
}

void TipPresenter::afterWork() {
    if (const tips::TipScene* s = scene()) presentation_.settle(s->root());
    // Asked before publishing, so that whatever is published while moving is followed by a frame at rest.
    const bool animating = presentation_.isAnimating();
    emit changed();
    // A running timer is left alone rather than restarted.
    if (animating && !frameTimer_.isActive()) frameTimer_.start();
}

void TipPresenter::tick() {
    const bool animating = presentation_.isAnimating();
    emit changed();
    // The tick that finds motion over still emits once, giving a frame at rest, then stops.
    if (!animating) frameTimer_.stop();
}

QStringList TipPresenter::keys() const {
    QStringList out;
    if (const tips::TipScene* s = scene())
        for (const auto& e : s->elements())
            out.append(QString::fromStdString(e.key));
    return out;
}

QVariantMap TipPresenter::elements() const {
    QVariantMap out;
    const tips::TipScene* s = scene();
    if (!s) return out;
    // z follows the scene's element order, 0 at the back.
    int z = 0;
    for (const auto& e : s->elements()) {
        const Presentation::Look look = presentation_.presented(*e.view);
        const Size size = look.bounds.size;
        QVariantMap m{
            {QStringLiteral("x"), look.center.x - size.width / 2},
            {QStringLiteral("y"), look.center.y - size.height / 2},
            {QStringLiteral("width"), size.width},
            {QStringLiteral("height"), size.height},
            {QStringLiteral("rotation"), look.transform.rotationAngle() * 180.0 / std::numbers::pi},
            {QStringLiteral("scale"), look.transform.xScale()},
            {QStringLiteral("opacity"), look.alpha},
            {QStringLiteral("visible"), !e.view->isHidden()},
            {QStringLiteral("z"), z++},
        };
        if (const auto& color = e.view->backgroundColor())
            m.insert(QStringLiteral("color"), qt::toQColor(*color));
        if (!e.picture.empty()) {
            m.insert(QStringLiteral("picture"), QString::fromStdString(e.picture));
            m.insert(QStringLiteral("mirrored"), e.mirrored);
            // Converted at the pace like every duration.
            m.insert(QStringLiteral("fade"), shownMilliseconds(e.pictureFade));
        }
        if (e.view->kind() == View::Kind::Label) {
            // The cast rests on `kind()` being Label.
            const auto& label = static_cast<const LabelView&>(*e.view);
            m.insert(QStringLiteral("text"), QString::fromStdString(label.text));
            m.insert(QStringLiteral("fontSize"), label.font.pointSize);
            m.insert(QStringLiteral("textColor"), qt::toQColor(label.textColor));
        }
        out.insert(QString::fromStdString(e.key), m);
    }
    return out;
}

} // namespace plakio::ui
