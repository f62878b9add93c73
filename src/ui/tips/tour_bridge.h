#pragma once
// The editor's first-use tour as QML sees it: the tour (`tips::GuidedTour`) belongs to the session of the
// page's editor. It starts when the content steps apply the first content of an armed editor, switches
// the editor's layer gestures off while it runs, and ends when its last step is tapped away, on Escape
// (`skip`), or when the editor closes. The page lays a `TipOverlay` over everything while `running` and
// passes every press (a finger or a mouse button) to `tap`.
#include "editor/editor_bridge.h"
#include "tips/guided_tour.h"
#include "tips/tip_presenter.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plakio::ui {

class TourBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(EditorBridge* editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(int step READ step NOTIFY changed)
    // A tap now would be taken (the hand is shown and taps are not blocked).
    Q_PROPERTY(bool takesTouches READ takesTouches NOTIFY changed)
    Q_PROPERTY(QStringList keys READ keys NOTIFY changed)
    Q_PROPERTY(QVariantMap elements READ elements NOTIFY changed)

  public:
    explicit TourBridge(QObject* parent = nullptr);
    ~TourBridge() override;

    EditorBridge* editor() const { return editor_; }
    void setEditor(EditorBridge* editor);

    bool running() const { return tour_ && tour_->isRunning(); }
    int step() const { return tour_ ? tour_->step() : 0; }
    bool takesTouches() const { return tour_ && tour_->takesTouches(); }
    QStringList keys() const;
    QVariantMap elements() const;

    Q_INVOKABLE void tap();
    Q_INVOKABLE void skip();

    tips::GuidedTour* tour() const { return tour_; }

  signals:
    void editorChanged();
    void changed();

  private:
    // The editor's screen took another size: the running tour lays itself out on it.
    void screenResized();
    void attach();
    void detach();

    QPointer<EditorBridge> editor_;
    // The session's tour and what shows it, while the editor has them.
    QPointer<TipPresenter> presenter_;
    tips::GuidedTour* tour_ = nullptr;
};

} // namespace plakio::ui
