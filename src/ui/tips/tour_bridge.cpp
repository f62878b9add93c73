#include "tips/tour_bridge.h"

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
    if (tour_ || !editor_ || !editor_->session()) return;
    tour_ = &editor_->session()->tour();
    presenter_ = editor_->tourPresenter();
    connect(presenter_, &TipPresenter::changed, this, &TourBridge::changed);
    connect(editor_, &EditorBridge::tourChanged, this, &TourBridge::changed);
}

void TourBridge::detach() {
    if (presenter_) disconnect(presenter_, nullptr, this, nullptr);
    if (editor_) disconnect(editor_, &EditorBridge::tourChanged, this, &TourBridge::changed);
    tour_ = nullptr;
    presenter_ = nullptr;
    emit changed();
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
