#pragma once
// Our small retained view tree: what the system's behaviour is written against (centres, bounds,
// transforms about the centre, child order, alpha, hidden flags, tags, hit tests). The renderer draws it.
#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/picture/image.h"
#include "platform/picture/lazy_picture.h"
#include "platform/shadow.h"
#include "platform/text_types.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio {

class View : public std::enable_shared_from_this<View> {
public:
    enum class Kind { Plain, Image, Label, TextSticker };

    View() = default;
    explicit View(const Rect& frame) { setFrame(frame); }
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    virtual Kind kind() const { return Kind::Plain; }

    // Geometry. The transform applies about the centre; the frame is derived.
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& r) { bounds_ = r; }
    Point center() const { return center_; }
    void setCenter(Point p) { center_ = p; }
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& t) { transform_ = t; }
    Rect frame() const;
    // Sets the centre and the bounds size (the platform leaves this undefined under a transform).
    void setFrame(const Rect& r);

    double alpha() const { return alpha_; }
    void setAlpha(double a) { alpha_ = a; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool h) { hidden_ = h; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    bool isUserInteractionEnabled() const { return userInteraction_; }
    void setUserInteractionEnabled(bool e) { userInteraction_ = e; }
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool c) { clips_ = c; }
    const std::optional<Color>& backgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<Color> c) { background_ = std::move(c); }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { borderWidth_ = w; }
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& c) { borderColor_ = c; }
    Shadow& layerShadow() { return shadow_; }
    const Shadow& layerShadow() const { return shadow_; }
    // A repeating pattern painted over the background (the checkerboard).
    const ImageRef& patternImage() const { return pattern_; }
    void setPatternImage(ImageRef image) { pattern_ = std::move(image); }

    // Tree. Subviews are ordered back to front.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, size_t index);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    void removeAllSubviews();
    // Position among the superview's subviews, or -1.
    int indexInSuperview() const;
    bool isDescendantOf(const View* ancestor) const;
    // Depth-first search, this view first.
    View* viewWithTag(int tag);

    // Coordinates.
    Point convertPointToSuperview(Point p) const;
    Point convertPointFromSuperview(Point p) const;
    // Between any two views of one tree (nullptr means the root's superview space).
    Point convertPoint(Point p, const View* toView) const;
    Point convertPointFrom(Point p, const View* fromView) const;
    bool pointInside(Point p) const { return bounds_.contains(p); }
    // The front-most visible, interactive view whose bounds contain the point (in this view's coordinates).
    View* hitTest(Point p);

private:
    Rect bounds_;
    Point center_;
    AffineTransform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    int tag_ = 0;
    bool userInteraction_ = true;
    bool clips_ = false;
    std::optional<Color> background_;
    double borderWidth_ = 0;
    Color borderColor_ = Color::rgb(0, 0, 0, 1);
    Shadow shadow_ = Shadow::layerDefault();
    ImageRef pattern_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
};

// An image stretched to its bounds.
class ImageView : public View {
public:
    using View::View;
    Kind kind() const override { return Kind::Image; }
    const ImageRef& image() const { return image_; }
    void setImage(ImageRef image) {
        image_ = std::move(image);
        lazy_.reset();
    }
    // A picture decoded as it is drawn, in place of an image: only for a tree drawn once (an export
    // from the files), never one that is edited.
    const LazyPictureRef& lazyPicture() const { return lazy_; }
    void setLazyPicture(LazyPictureRef picture) {
        lazy_ = std::move(picture);
        image_.reset();
    }
    bool hasPicture() const { return image_ || lazy_; }

private:
    ImageRef image_;
    LazyPictureRef lazy_;
};

// The inner text view of a text sticker.
class LabelView : public View {
public:
    using View::View;
    Kind kind() const override { return Kind::Label; }

    std::string text;
    Font font;
    Color textColor = Color::rgb(0, 0, 0, 1);
    std::optional<Color> strokeColor;
    // Positive: outline only; negative: filled and outlined (the platform's convention), in percent of
    // the font size.
    double strokeWidth = 0;
    int underlineStyle = kUnderlineNone;
    int alignment = kTextAlignLeft;
    std::optional<Shadow> textShadow;
};

// The movable text sticker: an outer view that carries the layer shadow, holding the inner text view.
class TextStickerView : public View {
public:
    TextStickerView();
    explicit TextStickerView(const Rect& frame);
    Kind kind() const override { return Kind::TextSticker; }
    LabelView& label() { return *label_; }
    const LabelView& label() const { return *label_; }
    const std::shared_ptr<LabelView>& labelPtr() const { return label_; }

private:
    std::shared_ptr<LabelView> label_;
};

} // namespace plakio
