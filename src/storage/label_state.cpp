/*
 * Converts a text sticker's appearance between the live views, a LabelState and the ordered
 * entries of a label state file. fromView reads the sticker, its inner label and its layer shadow.
 * entries writes each field under its key, and fromDictionary reads them back, truncating strings
 * and clamping sizes to content_limits. makeView and applyTo push a state onto a sticker. rescale
 * converts point lengths between screen densities with the same clamps a load applies.
 */
#include "storage/label_state.h"

#include "platform/content_limits.h"

#include <charconv>
#include <cmath>

namespace plakio::storage {

using namespace labelkeys;

// Non-finite input becomes 0, so the result is always a plain number; to_chars does not depend on
// the locale. Example: 0.5 gives "0.500000".
std::string formatFixed6(double value) {
    // Not printf: a desktop with a decimal comma would write "0,500000", which every reader takes as 0.
    if (!std::isfinite(value)) value = 0;
    // 400 bytes holds the longest fixed form of any finite double (up to 309 integer digits, sign,
    // point and six decimals), so to_chars cannot run out of room.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    // r.ptr marks the end of what was written; to_chars adds no terminator.
    return std::string(buf, r.ptr);
}

LabelState LabelState::fromView(const TextStickerView& sticker) {
    const LabelView& label = sticker.label();
    const Shadow& shadow = sticker.layerShadow();
    LabelState s;
    s.viewTransform = sticker.transform();
    s.viewCenter = sticker.center();
    s.viewBounds = sticker.bounds();
    s.labelBounds = label.bounds();
    s.text = label.text;
    s.textColor = stringFromColor(label.textColor);
    s.font = label.font;
    s.alignment = label.alignment;
    s.fontName = label.font.name;
    s.textShadow = label.textShadow;
    s.textAlpha = static_cast<float>(label.alpha());
    s.fontSize = static_cast<float>(label.font.pointSize);
    s.shadowOffsetX = static_cast<float>(shadow.offset.width);
    s.shadowOffsetY = static_cast<float>(shadow.offset.height);
    // Stroke colour and its transparency are recorded only when the label has one; otherwise
    // strokeTransparency stays 0 and entries omits the colour key.
    if (label.strokeColor) {
        s.strokeColor = stringFromColor(*label.strokeColor);
        s.strokeTransparency = static_cast<float>(label.strokeColor->alpha());
    }
    s.strokeSize = static_cast<float>(label.strokeWidth);
    // A shadow without a colour is recorded as opaque black.
    const Color drawnShadowColor = shadow.color.value_or(Color::rgb(0, 0, 0, 1));
    // This flag decides later whether entries writes the transparent marker or the colour string.
    s.shadowColorIsClear = drawnShadowColor.isSharedClear();
    s.shadowColor = stringFromColor(drawnShadowColor);
    s.shadowTransparency = static_cast<float>(shadow.opacity);
    s.shadowSize = static_cast<float>(shadow.blurRadius);
    s.underlineStyle = label.underlineStyle;
    return s;
}

void LabelState::rescale(double factor) {
    viewTransform = viewTransform.withTranslationScaledBy(factor);
    viewCenter = viewCenter.scaledBy(factor);
    viewBounds = viewBounds.scaledBy(factor);
    labelBounds = labelBounds.scaledBy(factor);
    // Each length is multiplied and clamped to the same ranges fromDictionary uses, then narrowed
    // to the float the fields hold.
    auto length = [factor](double value, double low, double high) {
        return static_cast<float>(limits::clamped(value * factor, low, high, 0));
    };
    fontSize = length(fontSize, limits::kMinFontSize, limits::kMaxFontSize);
    // The font object is scaled on its own, because applyTo lets it replace fontSize.
    if (font) font->pointSize = limits::clamped(font->pointSize * factor, limits::kMinFontSize, limits::kMaxFontSize, 17);
    shadowOffsetX = length(shadowOffsetX, -limits::kMaxShadowOffset, limits::kMaxShadowOffset);
    shadowOffsetY = length(shadowOffsetY, -limits::kMaxShadowOffset, limits::kMaxShadowOffset);
    shadowSize = length(shadowSize, 0, limits::kMaxShadowRadius);
    // The label's own text shadow has its offset and blur scaled and clamped like the layer
    // shadow.
    if (textShadow) {
        const double reach = limits::kMaxShadowOffset;
        textShadow->offset = {limits::clamped(textShadow->offset.width * factor, -reach, reach, 0),
                              limits::clamped(textShadow->offset.height * factor, -reach, reach, 0)};
        textShadow->blurRadius = limits::clamped(textShadow->blurRadius * factor, 0, limits::kMaxShadowRadius, 0);
    }
}

// The order of these calls is the key order of the written file, so reordering them changes the
// file.
StateEntries LabelState::entries() const {
    StateEntries e;
    e.emplace_back(kViewTransform, toString(viewTransform));
    e.emplace_back(kViewCenter, toString(viewCenter));
    e.emplace_back(kViewFrame, toString(viewBounds));
    e.emplace_back(kLabelFrame, toString(labelBounds));
    e.emplace_back(kText, text);
    e.emplace_back(kTextColor, textColor);
    // A missing font or text shadow is still written, as a default StateValue, so both keys are
    // always present.
    e.emplace_back(kTextFont, font ? StateValue(*font) : StateValue());
    e.emplace_back(kTextAlignment, static_cast<double>(alignment));
    e.emplace_back(kTextFontName, fontName);
    e.emplace_back(kTextShadow, textShadow ? StateValue(*textShadow) : StateValue());
    // Alpha and the shadow offsets are written as six-decimal strings; the other numbers are
    // written as doubles.
    e.emplace_back(kTextAlpha, formatFixed6(textAlpha));
    e.emplace_back(kTextFontSize, static_cast<double>(fontSize));
    e.emplace_back(kShadowOffsetX, formatFixed6(shadowOffsetX));
    e.emplace_back(kShadowOffsetY, formatFixed6(shadowOffsetY));
    if (strokeColor) e.emplace_back(kStrokeColor, *strokeColor);
    e.emplace_back(kStrokeTransparency, static_cast<double>(strokeTransparency));
    e.emplace_back(kStrokeSize, static_cast<double>(strokeSize));
    // Exactly one of the two shadow colour keys is written: the "YES" marker when the shadow is
    // clear, the colour string otherwise.
    if (shadowColorIsClear) e.emplace_back(kShadowColorTransparent, std::string("YES"));
    else e.emplace_back(kShadowColor, shadowColor);
    e.emplace_back(kShadowTransparency, static_cast<double>(shadowTransparency));
    e.emplace_back(kShadowSize, static_cast<double>(shadowSize));
    // The underline code is written as a decimal string.
    e.emplace_back(kTextUnderlineStyle, std::to_string(underlineStyle));
    return e;
}

namespace {
// Read as single precision, as the platform does; far-out numbers end at the float range.
float single(const StateDictionary& d, const char* key, float fallback = 0) {
    // An absent key gives the fallback; a present number goes through limits::toFloat.
    auto v = stateNumber(d, key);
    return v ? limits::toFloat(*v) : fallback;
}
// A length that reaches an allocation when drawn, kept within what the product supports.
float bounded(float value, double low, double high) {
    return static_cast<float>(limits::clamped(value, low, high, 0));
}
Font boundedFont(Font font) {
    font.name = limits::truncatedUtf8(font.name, limits::kMaxFontNameBytes);
    font.pointSize = limits::clamped(font.pointSize, limits::kMinFontSize, limits::kMaxFontSize, 17);
    return font;
}
Shadow boundedShadow(Shadow shadow) {
    const double reach = limits::kMaxShadowOffset;
    shadow.offset.width = limits::clamped(shadow.offset.width, -reach, reach, 0);
    shadow.offset.height = limits::clamped(shadow.offset.height, -reach, reach, 0);
    shadow.blurRadius = limits::clamped(shadow.blurRadius, 0, limits::kMaxShadowRadius, 0);
    return shadow;
}
// A missing value, NaN or anything outside ±1e9 gives 0, which keeps the cast to long defined.
// Fractions truncate toward zero, so 2.7 gives 2.
long integerCode(const StateDictionary& d, const char* key) {
    auto v = stateNumber(d, key);
    if (!v || !(*v > -1e9 && *v < 1e9)) return 0;
    return static_cast<long>(*v);
}
} // namespace

LabelState LabelState::fromDictionary(const StateDictionary& d) {
    // Sizes that reach an allocation when the label is drawn are clamped to content_limits.h.
    LabelState s;
    if (auto t = stateString(d, kViewTransform)) s.viewTransform = transformFromStringOrIdentity(*t);
    if (auto c = stateString(d, kViewCenter)) s.viewCenter = pointFromStringOrZero(*c);
    if (auto b = stateString(d, kViewFrame)) s.viewBounds = rectFromStringOrZero(*b);
    if (auto b = stateString(d, kLabelFrame)) s.labelBounds = rectFromStringOrZero(*b);
    // Text is cut to kMaxLabelTextBytes by truncatedUtf8.
    if (auto t = stateString(d, kText)) s.text = limits::truncatedUtf8(*t, limits::kMaxLabelTextBytes);
    if (auto c = stateString(d, kTextColor)) s.textColor = *c;
    // Only a value that holds a Font is taken; a value of another type leaves font empty, and the
    // same holds for the text shadow below.
    if (auto it = d.find(kTextFont); it != d.end())
        if (auto f = std::get_if<Font>(&it->second)) s.font = boundedFont(*f);
    s.alignment = static_cast<int>(integerCode(d, kTextAlignment));
    if (auto n = stateString(d, kTextFontName))
        s.fontName = limits::truncatedUtf8(*n, limits::kMaxFontNameBytes);
    if (auto it = d.find(kTextShadow); it != d.end())
        if (auto sh = std::get_if<Shadow>(&it->second)) s.textShadow = boundedShadow(*sh);
    // The fallbacks match the struct defaults: alpha 1 and font size 17.
    s.textAlpha = single(d, kTextAlpha, 1);
    s.fontSize = bounded(single(d, kTextFontSize, 17), limits::kMinFontSize, limits::kMaxFontSize);
    s.shadowOffsetX = bounded(single(d, kShadowOffsetX), -limits::kMaxShadowOffset, limits::kMaxShadowOffset);
    s.shadowOffsetY = bounded(single(d, kShadowOffsetY), -limits::kMaxShadowOffset, limits::kMaxShadowOffset);
    if (auto c = stateString(d, kStrokeColor)) s.strokeColor = *c;
    s.strokeTransparency = single(d, kStrokeTransparency);
    // The stroke width is clamped symmetrically, so negative widths are kept.
    s.strokeSize = bounded(single(d, kStrokeSize), -limits::kMaxStrokeWidth, limits::kMaxStrokeWidth);
    auto clear = stateString(d, kShadowColorTransparent);
    // Only the exact string "YES", as entries writes it, marks the shadow clear.
    s.shadowColorIsClear = clear && *clear == "YES";
    // shadowColor is read even when the shadow is clear; applyTo then uses clear and ignores it.
    if (auto c = stateString(d, kShadowColor)) s.shadowColor = *c;
    s.shadowTransparency = single(d, kShadowTransparency);
    s.shadowSize = bounded(single(d, kShadowSize), 0, limits::kMaxShadowRadius);
    s.underlineStyle = integerCode(d, kTextUnderlineStyle);
    return s;
}

// The square frame with side initialWidth lasts only until applyTo sets the stored bounds.
std::shared_ptr<TextStickerView> LabelState::makeView(double initialWidth) const {
    auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, initialWidth, initialWidth));
    sticker->setUserInteractionEnabled(false);
    applyTo(*sticker);
    return sticker;
}

void LabelState::applyTo(TextStickerView& sticker) const {
    LabelView& label = sticker.label();
    Shadow& shadow = sticker.layerShadow();
    label.text = text;
    label.font.name = fontName;
    label.textShadow = textShadow;
    label.setAlpha(textAlpha);
    // The text colour is always opaque; the stroke colour instead takes the stored stroke
    // transparency as its alpha.
    label.textColor = colorFromHex(textColor, 1);
    // Without a stored stroke colour, the sticker's existing stroke colour is left as it is.
    if (strokeColor) label.strokeColor = colorFromHex(*strokeColor, strokeTransparency);
    shadow.offset = {shadowOffsetX, shadowOffsetY};
    shadow.opacity = shadowTransparency;
    shadow.color = shadowColorIsClear ? Color::clear() : colorFromHex(shadowColor, 1);
    label.underlineStyle = static_cast<int>(underlineStyle);
    label.strokeWidth = strokeSize;
    shadow.blurRadius = shadowSize;
    label.alignment = alignment;
    sticker.setBounds(viewBounds);
    sticker.setTransform(viewTransform);
    sticker.setCenter(viewCenter);
    label.setBounds(labelBounds);
    // The sticker keeps its text view in its middle.
    label.setCenter(viewBounds.center());
    // fontSize sets the point size here, but a stored font object then replaces the whole font,
    // name and size included. So fontName and fontSize only take effect when no font was stored.
    label.font.pointSize = fontSize;
    // The stored font object comes last and wins, as on the platform.
    if (font) label.font = *font;
}

} // namespace plakio::storage
