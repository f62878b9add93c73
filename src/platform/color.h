#pragma once
// Colours as the system sees them: RGBA components plus the identity of the two shared colours
// (default white and clear) that some behaviour tests by identity rather than by value.
#include <cstdint>
#include <string>
#include <string_view>

namespace plakio {

class Color {
public:
    enum class Identity : std::uint8_t { Plain, SharedDefaultWhite, SharedClear, SharedBlack };

    Color() = default; // opaque black, plain
    static Color rgb(double r, double g, double b, double a = 1.0);
    // A grey colour of two components, white and alpha, as the platform keeps them.
    static Color grey(double white, double a = 1.0);
    // The one shared white that new projects and the transparent-background choice assign.
    static const Color& defaultWhite();
    // The one shared clear colour.
    static const Color& clear();
    // The one shared black: a new label's text colour until the user picks one.
    static const Color& defaultBlack();
    static Color darkGrey() { return grey(1.0 / 3.0, 1.0); }

    double red() const { return r_; }
    double green() const { return g_; }
    double blue() const { return b_; }
    double alpha() const { return a_; }
    bool isGrey() const { return grey_; }
    Identity identity() const { return identity_; }
    bool isSharedDefaultWhite() const { return identity_ == Identity::SharedDefaultWhite; }
    bool isSharedClear() const { return identity_ == Identity::SharedClear; }
    bool isSharedBlack() const { return identity_ == Identity::SharedBlack; }

    // A new colour (plain identity) with another alpha.
    Color withAlpha(double a) const;
    bool sameValue(const Color& other) const;
    // 0xAARRGGBB, components rounded.
    std::uint32_t argb32() const;

    // Equality compares value and identity, so the shared colours stay distinguishable.
    friend bool operator==(const Color&, const Color&) = default;

private:
    double r_ = 0, g_ = 0, b_ = 0, a_ = 1;
    bool grey_ = false;
    Identity identity_ = Identity::Plain;
};

// "#%02X%02X%02X" of the components times 255, truncated; a grey gives its white three times.
std::string stringFromColor(const Color& color);
// Skips leading '#', accepts an optional "0x", reads hexadecimal digits as an unsigned 32-bit number.
// Text without hexadecimal digits reads as 0 (black).
std::uint32_t intFromHexString(std::string_view text);
Color colorFromHex(std::string_view text, double alpha);

} // namespace plakio
