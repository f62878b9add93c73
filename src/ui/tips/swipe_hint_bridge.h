#pragma once
// The gallery's swipe hint as QML sees it. The gallery page reports each layout of its carousel (with
// where the hint's place is in the window: the centre of the first project, or of the carousel without
// one); the hint runs once when due, scrolls the carousel to its
// first item through `scrollToFirstRequested`, and the window lays a `TipOverlay` over everything while it
// runs. The hint takes no taps: the overlay only keeps them from the screens below.
#include "tips/swipe_hint.h"
#include "tips/tip_presenter.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plakio::ui {

class SwipeHintBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the swipe hint")

    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QStringList keys READ keys NOTIFY changed)
    Q_PROPERTY(QVariantMap elements READ elements NOTIFY changed)

  public:
    SwipeHintBridge(MainQueue& queue, SettingsStore& settings, const DeviceInfo& device,
                    QObject* parent = nullptr);
    ~SwipeHintBridge() override;

    bool running() const { return hint_->isRunning(); }
    QStringList keys() const { return presenter_->keys(); }
    QVariantMap elements() const { return presenter_->elements(); }

    // The carousel was laid out in a window of `window` points with its centre at `carouselCentre`.
    Q_INVOKABLE void carouselDidLayout(const QSizeF& window, const QPointF& carouselCentre);
    // The gallery leaves the screen: a running hint ends at once.
    Q_INVOKABLE void stop();

    tips::SwipeHint& hint() { return *hint_; }

  signals:
    void changed();
    void scrollToFirstRequested(int milliseconds);

  private:
    std::unique_ptr<TipPresenter> presenter_;
    std::unique_ptr<tips::SwipeHint> hint_;
    tips::HintLayout layout_;
};

} // namespace plakio::ui
