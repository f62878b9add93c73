#include "tips/tour_bridge.h"

#include "content/content_catalogue.h"
#include "content/content_placement.h"
#include "editor/editor_environment.h"

#include <QQmlEngine>

#include <algorithm>

namespace plakio::ui {

TourBridge::TourBridge(QObject* parent) : QObject(parent) {}

TourBridge::~TourBridge() {
    detach();
}

void TourBridge::setEditor(EditorBridge* editor) {
    if (editor == editor_) return;
    detach();
    if (editor_) disconnect(editor_, nullptr, this, nullptr);
    editor_ = editor;
    if (editor_) {
        connect(editor_, &EditorBridge::controllerCreated, this, &TourBridge::attach);
        // Direct: the tour lets the editor go while it still lives, and leaves nothing scheduled.
        connect(editor_, &EditorBridge::controllerDestroying, this, &TourBridge::detach,
                Qt::DirectConnection);
        // An editor that has reported its outcome is closing: a tour over it stops at once.
        connect(editor_, &EditorBridge::saved, this, &TourBridge::skip);
        connect(editor_, &EditorBridge::cancelled, this, &TourBridge::skip);
        connect(editor_, &EditorBridge::deleted, this, &TourBridge::skip);
        // Queued: the editor lays its screen out for the new size first, then the tour reads it.
        connect(editor_, &EditorBridge::viewSizeChanged, this, &TourBridge::screenResized, Qt::QueuedConnection);
        if (editor_->controller()) attach();
    }
    emit editorChanged();
    emit changed();
}

void TourBridge::attach() {
    if (tour_ || !editor_ || !editor_->controller()) return;
    EditorEnvironment* environment = EditorEnvironment::of(qmlEngine(this));
    if (!environment) environment = EditorEnvironment::of(qmlEngine(editor_));
    if (!environment) return;
    const EditorEnvironmentServices& env = environment->services();
    presenter_ = std::make_unique<TipPresenter>(env.queue);
    connect(presenter_.get(), &TipPresenter::changed, this, &TourBridge::changed);
    editor::ProjectEditor& controller = *editor_->controller();
    tour_ = std::make_unique<tips::GuidedTour>(
        tips::TourServices{presenter_->queue(), presenter_->animator(), env.device},
        tips::TourHooks{[this](bool disabled) {
                            if (editor_ && editor_->controller())
                                editor_->controller()->state().disableGestures = disabled;
                        },
                        [this] { return layout(); }, [this] { emit changed(); }});
    presenter_->setScene([this]() -> const tips::TipScene* { return tour_ ? &tour_->scene() : nullptr; });
    controller.hooks().showAnimatedInfoGuide = [this] {
        if (!tour_) return;
        tour_->showAnimatedInfoGuide();
        presenter_->afterWork();
    };
}

void TourBridge::detach() {
    if (editor_ && editor_->controller()) editor_->controller()->hooks().showAnimatedInfoGuide = {};
    if (tour_) tour_->skip();
    tour_.reset();
    presenter_.reset();
    emit changed();
}

tips::TourLayout TourBridge::layout() const {
    tips::TourLayout out;
    if (!editor_ || !editor_->controller()) return out;
    const editor::EditorState& s = editor_->controller()->state();
    if (!s.view) return out;
    out.screen = s.view->bounds().size;
    out.toolbar =
        s.bottomToolbar ? s.bottomToolbar->frame() : Rect::make(0, out.screen.height, out.screen.width, 0);
    out.controlsTop = out.toolbar.minY();
    if (View* catalogue = s.view->viewWithTag(content::kCatalogueViewTag);
        catalogue && catalogue != s.view.get()) {
        out.controlsTop = std::min(out.controlsTop, catalogue->frame().minY());
        // The wallpapers' side panel: colour, transparent background, import, top to bottom.
        if (View* panel = catalogue->viewWithTag(content::kCatalogueSidePanelTag);
            panel && panel->subviews().size() >= 3) {
            const View& import = *panel->subviews()[2];
            out.importButton = import.convertPoint(import.bounds().center(), s.view.get());
        }
    }
    return out;
}

QStringList TourBridge::keys() const {
    return presenter_ && running() ? presenter_->keys() : QStringList();
}

QVariantMap TourBridge::elements() const {
    return presenter_ && running() ? presenter_->elements() : QVariantMap();
}

void TourBridge::tap() {
    if (!tour_) return;
    tour_->handleInfoImageScreens();
    presenter_->afterWork();
}

void TourBridge::screenResized() {
    if (!tour_ || !tour_->isRunning()) return;
    tour_->screenDidResize();
    presenter_->afterWork();
}

void TourBridge::skip() {
    if (!tour_ || !tour_->isRunning()) return;
    tour_->skip();
    presenter_->afterWork();
}

} // namespace plakio::ui
