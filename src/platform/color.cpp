/*
 * Builds colours and hands out three shared instances whose identity tag sets them apart from
 * plain colours of equal value. It also converts colours to 0xAARRGGBB and to "#RRGGBB" text, and
 * reads hexadecimal text back into colours.
 */
#include "platform/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plakio {

Color Color::rgb(double r, double g, double b, double a) {
    Color c;
    c.r_ = r, c.g_ = g, c.b_ = b, c.a_ = a;
    return c;
}

Color Color::grey(double white, double a) {
    Color c = rgb(white, white, white, a);
    c.grey_ = true;
    return c;
}

const Color& Color::defaultWhite() {
    // Built once on first use and returned by reference, so every caller sees the one tagged
    // instance.
    static const Color white = [] {
        Color c = grey(1.0, 1.0);
        c.identity_ = Identity::SharedDefaultWhite;
        return c;
    }();
    return white;
}

const Color& Color::clear() {
    static const Color clear = [] {
        Color c = grey(0.0, 0.0);
        c.identity_ = Identity::SharedClear;
        return c;
    }();
    return clear;
}

const Color& Color::defaultBlack() {
    static const Color black = [] {
        Color c = grey(0.0, 1.0);
        c.identity_ = Identity::SharedBlack;
        return c;
    }();
    return black;
}

Color Color::withAlpha(double a) const {
    Color c = *this;
    c.a_ = a;
    // A shared colour with another alpha is no longer that shared colour, so the tag is dropped;
    // the grey flag is kept.
    c.identity_ = Identity::Plain;
    return c;
}

// Compares components only, unlike ==, which also compares the grey flag and the identity.
bool Color::sameValue(const Color& o) const { return r_ == o.r_ && g_ == o.g_ && b_ == o.b_ && a_ == o.a_; }

std::uint32_t Color::argb32() const {
    auto byte = [](double v) {
        if (!(v > 0)) return 0u; // also NaN
        // Rounds to the nearest value: an alpha of 0.5 gives 127.5, so 128 (0x80).
        return static_cast<unsigned>(std::lround(std::min(v, 1.0) * 255.0));
    };
    return (byte(a_) << 24) | (byte(r_) << 16) | (byte(g_) << 8) | byte(b_);
}

std::string stringFromColor(const Color& color) {
    auto component = [](double v) {
        // Truncation toward zero, clamped so that out-of-range components still give two digits.
        const double scaled = v * 255.0;
        if (!(scaled > 0)) return 0;
        // A component of 0.5 gives 127 (0x7F) here, where argb32 gives 128.
        return static_cast<int>(std::min(scaled, 255.0));
    };
    // Room for the '#', six digits and the terminator.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", component(color.red()), component(color.green()),
                  component(color.blue()));
    return buf;
}

std::uint32_t intFromHexString(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && text[pos] == '#') ++pos;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    // The "0x" prefix is looked for after any '#' and blanks, so "# 0xFF" reads as 0xFF.
    if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) pos += 2;
    std::uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char ch = text[pos];
        unsigned digit;
        if (ch >= '0' && ch <= '9') digit = static_cast<unsigned>(ch - '0');
        else if (ch >= 'a' && ch <= 'f') digit = static_cast<unsigned>(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F') digit = static_cast<unsigned>(ch - 'A' + 10);
        else break;
        // Too many digits saturate as the platform's scanner does.
        if (value > 0x0FFFFFFFu) return 0xFFFFFFFFu;
        // A digit fits only while the top four bits are clear: in "123456789" the ninth digit
        // makes the result saturate.
        value = (value << 4) | digit;
    }
    return value;
}

Color colorFromHex(std::string_view text, double alpha) {
    const std::uint32_t n = intFromHexString(text);
    // Only the low 24 bits are used, so "#FF8000" gives red 1, green 128/255 and blue 0; saturated
    // text gives white.
    return Color::rgb(((n >> 16) & 0xFF) / 255.0, ((n >> 8) & 0xFF) / 255.0, (n & 0xFF) / 255.0, alpha);
}

} // namespace plakio
