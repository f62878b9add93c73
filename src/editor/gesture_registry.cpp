/*
 * Keeps one entry for each recogniser the editor added through the dispatcher, so its own
 * recognisers can be found and removed by view. The raw view pointer is the lookup key, and the
 * weak pointers decide whether an entry still counts. setRoot and clear both drop every entry
 * along with the old dispatcher.
 */
#include "editor/gesture_registry.h"

namespace plakio::editor {

void GestureRegistry::setRoot(const std::shared_ptr<View>& root) {
    // Entries belong to the previous dispatcher, so they go before it is replaced.
    entries_.clear();
    dispatcher_ = root ? std::make_unique<TouchDispatcher>(*root) : nullptr;
}

void GestureRegistry::attach(View& view, std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer || !dispatcher_) return;
    // A view not owned by a shared_ptr gives an empty weak pointer, and recognizersFor then treats
    // its entry as gone.
    entries_.push_back({view.weak_from_this(), &view, recognizer});
    dispatcher_->addGestureRecognizer(view, std::move(recognizer));
}

void GestureRegistry::detachOwn(const View& view) {
    std::erase_if(entries_, [&](const Entry& e) {
        if (e.key != &view) return false;
        if (auto r = e.recognizer.lock(); r && dispatcher_) dispatcher_->removeGestureRecognizer(*r);
        return true;
    });
}

std::vector<GestureRecognizer*> GestureRegistry::recognizersFor(const View* view) const {
    std::vector<GestureRecognizer*> found;
    for (const auto& e : entries_) {
        // A matching address alone is not enough: a new view at a freed view's address fails the
        // expiry check.
        if (e.key != view || e.view.expired()) continue;
        if (auto r = e.recognizer.lock()) found.push_back(r.get());
    }
    return found;
}

void GestureRegistry::prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.view.expired() || e.recognizer.expired(); });
}

void GestureRegistry::clear() {
    entries_.clear();
    dispatcher_.reset();
}

} // namespace plakio::editor
