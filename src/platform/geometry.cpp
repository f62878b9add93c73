/*
 * Plain geometry values and their text form. Rect edges are read through min and max, so a
 * rectangle with a negative width or height still has proper edges. AffineTransform holds the six
 * numbers a, b, c, d, tx, ty and is composed, inverted and applied to rectangles as a bounding
 * box. lerp blends each number in a straight line. formatNumber and toString write brace or
 * bracket text, and a small Scanner reads the same text back: it takes only finite numbers and
 * refuses any text left over.
 */
#include "platform/geometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace plakio {

// With origin.x 10 and width -4, minX is 6 and maxX is 10.
double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }

// {{10, 0}, {-4, 5}} becomes {{6, 0}, {4, 5}}.
Rect Rect::standardized() const { return {{minX(), minY()}, {maxX() - minX(), maxY() - minY()}}; }

// The test is half-open: the min edges are inside and the max edges are not. Two rectangles
// sharing an edge never both contain a point on it, and a rectangle of zero width contains no
// point.
bool Rect::contains(Point p) const {
    const Rect r = standardized();
    return p.x >= r.origin.x && p.x < r.maxX() && p.y >= r.origin.y && p.y < r.maxY();
}

// Rectangles that only touch give a zero-width or zero-height rectangle on the shared edge, not
// the default Rect. {{0,0},{10,10}} with {{10,0},{5,5}} gives {{10,0},{0,5}}. Only a real gap
// gives the default Rect.
Rect Rect::intersection(const Rect& other) const {
    const double x0 = std::max(minX(), other.minX());
    const double y0 = std::max(minY(), other.minY());
    const double x1 = std::min(maxX(), other.maxX());
    const double y1 = std::min(maxY(), other.maxY());
    if (x1 < x0 || y1 < y0) return {};
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// There is no special case for zero-size rectangles: {{5,5},{1,1}} joined with {{0,0},{0,0}} gives
// {{0,0},{6,6}}.
Rect Rect::unionWith(const Rect& other) const {
    const double x0 = std::min(minX(), other.minX());
    const double y0 = std::min(minY(), other.minY());
    const double x1 = std::max(maxX(), other.maxX());
    const double y1 = std::max(maxY(), other.maxY());
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// For a quarter turn (pi/2), b is 1 and c is -1, while a and d come out as about 6e-17 rather than
// exactly zero.
AffineTransform AffineTransform::makeRotation(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

// This is the matrix product of this transform by o, each laid out as rows [a b 0], [c d 0], [tx
// ty 1]. The order matters: swapping the operands gives a different transform whenever the two do
// not commute.
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return {a * o.a + b * o.c,       a * o.b + b * o.d,       c * o.a + d * o.c,
            c * o.b + d * o.d,       tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

// The 2x2 part is inverted by swapping and negating over the determinant, and the translation
// becomes minus the old translation run through that inverse. {2,0,0,2,4,0} gives det 4, ia = id =
// 0.5 and a new tx of -(0.5*4) = -2. Only an exactly zero or non-finite determinant is refused.
std::optional<AffineTransform> AffineTransform::inverted() const {
    const double det = determinant();
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return AffineTransform{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// All four corners are mapped and their bounding box is kept, so a turned rectangle grows. A unit
// square turned 45 degrees gives a box about 1.414 wide.
Rect AffineTransform::apply(const Rect& r) const {
    const Rect s = r.standardized();
    const std::array<Point, 4> corners{apply(Point{s.minX(), s.minY()}), apply(Point{s.maxX(), s.minY()}),
                                       apply(Point{s.minX(), s.maxY()}), apply(Point{s.maxX(), s.maxY()})};
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// xScale is the length of the mapped x unit vector (a, b). It does not look at c or d, so a y-only
// scale or a shear does not change it.
double AffineTransform::xScale() const { return std::sqrt(a * a + b * b); }
// rotationAngle comes from atan2(b, a), so it lies in (-pi, pi].
double AffineTransform::rotationAngle() const { return std::atan2(b, a); }

// t is not clamped: 0 gives from, 1 gives to, and values outside that range extrapolate.
Point lerp(Point from, Point to, double t) { return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}; }

Rect lerp(const Rect& from, const Rect& to, double t) {
    return {lerp(from.origin, to.origin, t),
            {from.size.width + (to.size.width - from.size.width) * t,
             from.size.height + (to.size.height - from.size.height) * t}};
}

// Each of the six numbers is blended on its own. Halfway between the identity and a half turn, the
// 2x2 part comes out near zero rather than a quarter turn.
AffineTransform lerp(const AffineTransform& f, const AffineTransform& to, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return {mix(f.a, to.a), mix(f.b, to.b), mix(f.c, to.c), mix(f.d, to.d), mix(f.tx, to.tx), mix(f.ty, to.ty)};
}

std::string formatNumber(double value) {
    if (value == 0) return "0"; // also folds -0
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    // In fixed notation the largest finite double needs 309 digits and the smallest subnormal
    // needs about 327 characters, so 400 holds any finite value.
    std::array<char, 400> buf{};
    // Shortest text that reads back to the same double, always in plain decimal notation.
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    return std::string(buf.data(), res.ptr);
}

// These give "{1, 2}", "{{0, 0}, {10, 5}}" and "[1, 0, 0, 1, 0, 0]", the same shapes the
// FromString functions below accept.
std::string toString(Point p) { return "{" + formatNumber(p.x) + ", " + formatNumber(p.y) + "}"; }
std::string toString(Size s) { return "{" + formatNumber(s.width) + ", " + formatNumber(s.height) + "}"; }
std::string toString(const Rect& r) { return "{" + toString(r.origin) + ", " + toString(r.size) + "}"; }
std::string toString(const AffineTransform& t) {
    return "[" + formatNumber(t.a) + ", " + formatNumber(t.b) + ", " + formatNumber(t.c) + ", " +
           formatNumber(t.d) + ", " + formatNumber(t.tx) + ", " + formatNumber(t.ty) + "]";
}

namespace {

// Reads a flat sequence of numbers from text made of brackets, commas, spaces and numbers.
// The bracket structure is checked separately by the callers' shape strings.
struct Scanner {
    std::string_view text;
    size_t pos = 0;

    // Only space, tab, newline and carriage return are skipped.
    void skipSpace() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
            ++pos;
    }
    bool expect(char ch) {
        skipSpace();
        if (pos < text.size() && text[pos] == ch) {
            ++pos;
            return true;
        }
        return false;
    }
    std::optional<double> number() {
        skipSpace();
        if (pos >= text.size()) return std::nullopt;
        size_t start = pos;
        if (text[pos] == '+' || text[pos] == '-') ++pos;
        // One sign is allowed; a second one, as in "+-1", is refused.
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) return std::nullopt;
        // from_chars refuses a leading '+', so parse the rest and apply the sign ourselves.
        const bool negative = text[start] == '-';
        double value = 0;
        auto res = std::from_chars(text.data() + pos, text.data() + text.size(), value, std::chars_format::general);
        // A number out of range, such as "1e999", is refused here.
        if (res.ec != std::errc()) return std::nullopt;
        if (res.ptr == text.data() + pos) return std::nullopt;
        pos = static_cast<size_t>(res.ptr - text.data());
        // A damaged file must not smuggle infinities or NaN into view geometry.
        if (!std::isfinite(value)) return std::nullopt;
        return negative ? -value : value;
    }
    // Shape: '(' and ')' stand for the opening and closing bracket given, 'n' for a number, ',' for a comma.
    std::optional<std::vector<double>> read(std::string_view shape, char open, char close) {
        std::vector<double> out;
        for (char s : shape) {
            if (s == 'n') {
                auto v = number();
                if (!v) return std::nullopt;
                out.push_back(*v);
            } else if (s == '(') {
                if (!expect(open)) return std::nullopt;
            } else if (s == ')') {
                if (!expect(close)) return std::nullopt;
            } else if (!expect(s)) {
                return std::nullopt;
            }
        }
        skipSpace();
        if (pos != text.size()) return std::nullopt;
        return out;
    }
};

} // namespace

std::optional<Point> pointFromString(std::string_view text) {
    // For example "{3, -4}" gives the point (3, -4).
    auto v = Scanner{text}.read("(n,n)", '{', '}');
    if (!v) return std::nullopt;
    return Point{(*v)[0], (*v)[1]};
}

std::optional<Size> sizeFromString(std::string_view text) {
    auto v = Scanner{text}.read("(n,n)", '{', '}');
    if (!v) return std::nullopt;
    return Size{(*v)[0], (*v)[1]};
}

std::optional<Rect> rectFromString(std::string_view text) {
    // Origin first, then size: "{{0, 0}, {10, 5}}" is a rectangle 10 wide and 5 high at the
    // origin.
    auto v = Scanner{text}.read("((n,n),(n,n))", '{', '}');
    if (!v) return std::nullopt;
    return Rect{{(*v)[0], (*v)[1]}, {(*v)[2], (*v)[3]}};
}

std::optional<AffineTransform> transformFromString(std::string_view text) {
    // A transform uses square brackets and exactly six numbers, in the same order toString writes
    // them.
    auto v = Scanner{text}.read("(n,n,n,n,n,n)", '[', ']');
    if (!v) return std::nullopt;
    const auto& n = *v;
    return AffineTransform{n[0], n[1], n[2], n[3], n[4], n[5]};
}

// Any parse failure gives the default-constructed value, so damaged text cannot be told from text
// that really holds that value.
Point pointFromStringOrZero(std::string_view text) { return pointFromString(text).value_or(Point{}); }
Rect rectFromStringOrZero(std::string_view text) { return rectFromString(text).value_or(Rect{}); }
AffineTransform transformFromStringOrIdentity(std::string_view text) {
    return transformFromString(text).value_or(AffineTransform{});
}

} // namespace plakio
