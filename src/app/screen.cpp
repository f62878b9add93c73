#include "app/screen.h"

namespace plakio {

bool Screen::present(std::shared_ptr<Screen> screen, bool animated) {
    if (!screen || presented_ || screen->presenting_) return false;
    // Presenting a screen from the chain below would make the walk to the top go round forever.
    for (const Screen* s = this; s; s = s->presenting_)
        if (s == screen.get()) return false;
    screen->presenting_ = this;
    presented_ = std::move(screen);
    animated_ = animated;
    return true;
}

void Screen::dismissPresented(bool animated) {
    if (!presented_) return;
    if (presented_->presented_) presented_->dismissPresented(animated);
    presented_->presenting_ = nullptr;
    presented_.reset();
    animated_ = animated;
}

Screen* topMostScreen(const Window& window) {
    Screen* top = window.rootScreen();
    while (top && top->presentedScreen())
        top = top->presentedScreen();
    return top;
}

} // namespace plakio
