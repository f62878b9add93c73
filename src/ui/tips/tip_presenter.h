#pragma once
// What a tip's scene looks like on the screen while the logic moves it: the tip runs on its own queue
// and animator (the application's main queue, with a call after every task), a presentation eases every
// view the animator moved, and QML reads each element as it is shown now. Shared by the editor's tour and
// the gallery's swipe hint.
#include "editor/presentation.h"
#include "notifying_queue.h"
#include "platform/view/animator.h"
#include "tips/tip_scene.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace plakio::ui {

class TipPresenter : public QObject {
    Q_OBJECT

  public:
    TipPresenter(MainQueue& mainQueue, QObject* parent = nullptr);
    ~TipPresenter() override;

    MainQueue& queue() { return queue_; }
    // How many times faster than designed the tips play: 1, unless the environment's PLAKIO_TIPS_PACE
    // says more (the UI tests walk the tour and the swipe hint at a faster pace; 1 to 20).
    static double pace();
    // A duration of the tips' logic as QML plays it, in milliseconds at that pace.
    static int shownMilliseconds(double seconds);
    Animator& animator() { return animator_; }
    // The scene to show; asked each time (a tip makes a new scene for each run).
    void setScene(std::function<const tips::TipScene*()> scene) { scene_ = std::move(scene); }

    // The logic may have changed the scene: start easing what moved and tell QML.
    void afterWork();

    // Element keys, back to front; and each element as shown now: {x, y, width, height (the frame before
    // its transform, in the scene's points), rotation (degrees), scale, opacity, visible, z, and, as the
    // element has them, color, picture (an icon name), mirrored, fade (milliseconds), text, fontSize,
    // textColor}.
    QStringList keys() const;
    QVariantMap elements() const;

  signals:
    // The keys or an element changed (each frame while something moves).
    void changed();

  private:
    const tips::TipScene* scene() const { return scene_ ? scene_() : nullptr; }
    void tick();

    NotifyingQueue queue_;
    Animator animator_;
    QElapsedTimer clock_;
    Presentation presentation_;
    QTimer frameTimer_;
    std::function<const tips::TipScene*()> scene_;
};

} // namespace plakio::ui
