#pragma once
// The label state of a text label: the outer sticker view, its inner text view and the shadow of the
// outer view's layer. Keys and their order are those of the project files.
#include "platform/view/view.h"
#include "storage/state_archive.h"

#include <optional>
#include <string>

namespace plakio::storage {

namespace labelkeys {
inline constexpr const char* kViewTransform = "viewTransformView";
inline constexpr const char* kViewCenter = "viewCenterView";
inline constexpr const char* kViewFrame = "viewFrameView";
inline constexpr const char* kLabelFrame = "labelFrameView";
inline constexpr const char* kText = "labelText";
inline constexpr const char* kTextColor = "labelTextColor";
inline constexpr const char* kTextFont = "labelTextFont";
inline constexpr const char* kTextAlignment = "labelTextAlignment";
inline constexpr const char* kTextFontName = "labelTextFontName";
inline constexpr const char* kTextShadow = "labelTextShadow";
inline constexpr const char* kTextAlpha = "labelTextAlpha";
inline constexpr const char* kTextFontSize = "labelTextFontSize";
inline constexpr const char* kShadowOffsetX = "labelShadowOffsetX";
inline constexpr const char* kShadowOffsetY = "labelShadowOffsetY";
inline constexpr const char* kStrokeColor = "labelStrokeColor";
inline constexpr const char* kStrokeTransparency = "labelStrokeTransparency";
inline constexpr const char* kStrokeSize = "labelStrokeSize";
inline constexpr const char* kShadowColor = "labelShadowColor";
inline constexpr const char* kShadowColorTransparent = "labelShadowColorTransparent";
inline constexpr const char* kShadowTransparency = "labelShadowTransparency";
inline constexpr const char* kShadowSize = "labelShadowSize";
inline constexpr const char* kTextUnderlineStyle = "labelTextUnderlineStyle";
} // namespace labelkeys

// "%f": six decimals.
std::string formatFixed6(double value);

struct LabelState {
    AffineTransform viewTransform;
    Point viewCenter;
    Rect viewBounds;
    Rect labelBounds;
    std::string text;
    std::string textColor = "#000000";
    std::optional<Font> font;
    int alignment = kTextAlignLeft;
    std::string fontName;
    std::optional<Shadow> textShadow;
    float textAlpha = 1;
    float fontSize = 17;
    float shadowOffsetX = 0;
    float shadowOffsetY = 0;
    std::optional<std::string> strokeColor;
    float strokeTransparency = 0;
    float strokeSize = 0;
    std::string shadowColor = "#000000"; // when not clear
    bool shadowColorIsClear = false;
    float shadowTransparency = 0;
    float shadowSize = 0;
    long underlineStyle = kUnderlineNone;

    static LabelState fromView(const TextStickerView& sticker);
    // Every length in points multiplied by `factor` (see ImageState::rescale): geometry, font sizes and
    // the shadows' offsets and blur. The stroke width is a share of the font size and stays.
    void rescale(double factor);
    StateEntries entries() const;
    static LabelState fromDictionary(const StateDictionary& d);

    // A new sticker as the load builds it: frame (0, 0, w, w), no interaction, then every stored property.
    std::shared_ptr<TextStickerView> makeView(double initialWidth) const;
    void applyTo(TextStickerView& sticker) const;
};

} // namespace plakio::storage
