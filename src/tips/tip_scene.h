#pragma once
// What a tip puts over a screen: plain panes, pictures named by their resource and text labels, back to
// front under one root view as large as the screen. The tips place and move them (through the animator);
// the screen draws them, eased by its presentation, and never decides anything about them.
#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/view/view.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio::tips {

// The pictures of the hand, open and touching.
inline constexpr const char* kHandPicture = "handIcon";
inline constexpr const char* kHandTouchPicture = "handIconTouch";

// The tips dim the screen in this colour, each at an opacity of its own.
inline constexpr const char* kTipOverlayColor = "#2b2b2b";
Color tipOverlayColor(double opacity);

class TipScene {
  public:
    // One view of the scene as the screen draws it.
    struct Element {
        std::string key;
        // A `LabelView` for a text.
        std::shared_ptr<View> view;
        // The picture's resource name without extension; empty for a pane or a text.
        std::string picture;
        bool mirrored = false;
        // How long the last change of picture cross-fades, in seconds.
        double pictureFade = 0;
    };

    explicit TipScene(Size screen);
    TipScene(const TipScene&) = delete;
    TipScene& operator=(const TipScene&) = delete;

    View& root() const { return *root_; }
    const std::vector<Element>& elements() const { return elements_; }
    bool empty() const { return elements_.empty(); }
    // Counts changes the presentation cannot see in the views' geometry: elements added or removed,
    // pictures and texts changed.
    unsigned revision() const { return revision_; }

    // A rectangle in `colour` (none: clear); behind the element `below` when one is named and present,
    // else in front of everything.
    std::shared_ptr<View> addPane(const std::string& key, const Rect& frame, std::optional<Color> color,
                                  const std::string& below = {});
    std::shared_ptr<View> addPicture(const std::string& key, const Rect& frame, const std::string& picture);
    // Centred, bold, one size, fitted to the label's width.
    std::shared_ptr<LabelView> addLabel(const std::string& key, const Rect& frame, const std::string& text,
                                        double fontSize, const Color& color);

    // The view of `key`, or nothing.
    View* view(const std::string& key) const;
    LabelView* label(const std::string& key) const;
    const Element* element(const std::string& key) const;

    void setPicture(const std::string& key, const std::string& picture, double fade = 0);
    void setMirrored(const std::string& key, bool mirrored);
    void setText(const std::string& key, const std::string& text);
    void remove(const std::string& key);
    void clear();
    // The screen took another size: every element keeps its place in proportion, and what spanned the
    // screen's width or height spans the new one. Pictures keep their size.
    void rescale(Size screen);

  private:
    Element* find(const std::string& key);
    std::shared_ptr<View> add(Element element, const Rect& frame, const std::string& below = {});

    std::shared_ptr<View> root_;
    std::vector<Element> elements_;
    unsigned revision_ = 0;
};

} // namespace plakio::tips
