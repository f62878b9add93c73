#pragma once
// The editor's recognisers and the touch dispatcher of its screen. The screen layer feeds the editor
// screen's touches to `dispatcher()`; the editor attaches its recognisers through here and can replace
// the ones it attached without touching recognisers that other parts put on the same views.
#include "platform/view/gestures.h"
#include "platform/view/touch_dispatcher.h"
#include "platform/view/view.h"

#include <memory>
#include <vector>

namespace plakio::editor {

class GestureRegistry {
  public:
    // The screen view, whose touches the dispatcher delivers. Replaces any earlier dispatcher.
    void setRoot(const std::shared_ptr<View>& root);
    // Nothing before the screen's views exist or after teardown.
    TouchDispatcher* dispatcher() const { return dispatcher_.get(); }

    // Attaches the recogniser to the view (kept while the view lives). Without a screen yet, nothing.
    void attach(View& view, std::shared_ptr<GestureRecognizer> recognizer);
    // Detaches the recognisers the editor attached to this view.
    void detachOwn(const View& view);
    // The recognisers the editor attached to the view, in the order attached.
    std::vector<GestureRecognizer*> recognizersFor(const View* view) const;
    // Forgets recognisers of views that are gone.
    void prune();
    // Drops every recogniser and the dispatcher (teardown).
    void clear();
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<View> view;
        const View* key;
        std::weak_ptr<GestureRecognizer> recognizer;
    };
    std::unique_ptr<TouchDispatcher> dispatcher_;
    std::vector<Entry> entries_;
};

} // namespace plakio::editor
