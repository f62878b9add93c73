#pragma once
// The style the next new label starts with: every style change of a label is remembered here, so a new
// label looks like the last one styled. Colours keep their identity: a label whose colour is still the
// very default colour object shows the remembered swatch index rather than the first equal swatch.
#include "platform/color.h"
#include "platform/text_types.h"

#include <string>

namespace plakio::text {

class TextStyleMemory {
  public:
    const std::string& fontName() const { return fontName_; }
    void rememberFont(std::string name) { fontName_ = std::move(name); }

    const Color& textColor() const { return textColor_; }
    int textColorIndex() const { return textColorIndex_; }
    void rememberTextColor(int index, const Color& color) { textColorIndex_ = index, textColor_ = color; }

    const Color& strokeColor() const { return strokeColor_; }
    int strokeColorIndex() const { return strokeColorIndex_; }
    void rememberStrokeColor(int index, const Color& color) { strokeColorIndex_ = index, strokeColor_ = color; }

    const Color& shadowColor() const { return shadowColor_; }
    int shadowColorIndex() const { return shadowColorIndex_; }
    void rememberShadowColor(int index, const Color& color) { shadowColorIndex_ = index, shadowColor_ = color; }

    // Points; a new label draws its text filled and outlined at this width.
    double strokeWidth() const { return strokeWidth_; }
    void rememberStrokeWidth(double width) { strokeWidth_ = width; }

    int underlineStyle() const { return underlineStyle_; }
    void rememberUnderlineStyle(int style) { underlineStyle_ = style; }

    int alignment() const { return alignment_; }
    void rememberAlignment(int alignment) { alignment_ = alignment; }

    // Opacities in percent (100 is opaque), as the stepper shows them.
    double textOpacity() const { return textOpacity_; }
    void rememberTextOpacity(double percent) { textOpacity_ = percent; }
    double shadowOpacity() const { return shadowOpacity_; }
    void rememberShadowOpacity(double percent) { shadowOpacity_ = percent; }
    double strokeOpacity() const { return strokeOpacity_; }
    void rememberStrokeOpacity(double percent) { strokeOpacity_ = percent; }

  private:
    std::string fontName_ = "Helvetica";
    Color textColor_ = Color::defaultBlack();
    int textColorIndex_ = 9;
    Color strokeColor_ = Color::defaultWhite();
    int strokeColorIndex_ = 0;
    Color shadowColor_ = Color::clear();
    int shadowColorIndex_ = -1;
    double strokeWidth_ = 0;
    int underlineStyle_ = kUnderlineNone;
    int alignment_ = kTextAlignCenter;
    double textOpacity_ = 100;
    double shadowOpacity_ = 100;
    double strokeOpacity_ = 0;
};

} // namespace plakio::text
