#pragma once
// The little the shell needs to know about screens: each screen may present one other screen on top
// of itself, and the single window has a root screen. The UI mirrors its own screens into these nodes.
#include "platform/color.h"

#include <memory>
#include <optional>
#include <string>

namespace plakio {

class Screen {
  public:
    explicit Screen(std::string name) : name_(std::move(name)) {}
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    const std::string& name() const { return name_; }
    Screen* presentedScreen() const { return presented_.get(); }
    Screen* presentingScreen() const { return presenting_; }
    // Whether the last present or dismiss asked for an animation; the UI reads it.
    bool lastTransitionAnimated() const { return animated_; }

    // A screen presents at most one screen at a time: false (and nothing changes) when this one already
    // presents another, when `screen` is already presented elsewhere, or when it is this screen or one
    // of the screens that this one sits on.
    bool present(std::shared_ptr<Screen> screen, bool animated);
    // Dismisses the screen this one presents, with everything that screen presents.
    void dismissPresented(bool animated);

  private:
    std::string name_;
    std::shared_ptr<Screen> presented_;
    Screen* presenting_ = nullptr;
    bool animated_ = false;
};

class Window {
  public:
    Screen* rootScreen() const { return root_.get(); }
    void setRootScreen(std::shared_ptr<Screen> screen) { root_ = std::move(screen); }
    void makeKeyAndVisible() { keyAndVisible_ = true; }
    bool isKeyAndVisible() const { return keyAndVisible_; }

    // The tint every navigation bar of the application takes; nothing keeps the style's own.
    const std::optional<Color>& navigationBarTint() const { return navigationBarTint_; }
    void setNavigationBarTint(const Color& color) { navigationBarTint_ = color; }

  private:
    std::shared_ptr<Screen> root_;
    bool keyAndVisible_ = false;
    std::optional<Color> navigationBarTint_;
};

// The screen on top: from the window's root, follow each presented screen until there is none.
// Nothing when the window has no root screen.
Screen* topMostScreen(const Window& window);

} // namespace plakio
