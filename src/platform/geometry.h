#pragma once
// Small geometry value types and the platform's text forms of them.
#include <optional>
#include <string>
#include <string_view>

namespace plakio {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    Point translated(double dx, double dy) const { return {x + dx, y + dy}; }
    void translate_by(double dx, double dy) { x += dx, y += dy; }
    // Both coordinates times `k`: the same place in points of another density.
    Point scaledBy(double k) const { return {x * k, y * k}; }
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
    Size scaledBy(double k) const { return {width * k, height * k}; }
};

struct Rect {
    Point origin;
    Size size;
    friend bool operator==(const Rect&, const Rect&) = default;

    static Rect make(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }
    Rect scaledBy(double k) const { return {origin.scaledBy(k), size.scaledBy(k)}; }
    double minX() const;
    double minY() const;
    double maxX() const;
    double maxY() const;
    double midX() const { return (minX() + maxX()) / 2; }
    double midY() const { return (minY() + maxY()) / 2; }
    Point center() const { return {midX(), midY()}; }
    // Rectangles with a negative size are normalised first, as the platform does.
    Rect standardized() const;
    bool contains(Point p) const;
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    Rect intersection(const Rect& other) const;
    Rect unionWith(const Rect& other) const;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;

    static AffineTransform identity() { return {}; }
    static AffineTransform makeTranslation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform makeRotation(double radians);

    bool isIdentity() const { return *this == AffineTransform{}; }
    // this first, then other (the platform's concat order).
    AffineTransform concat(const AffineTransform& other) const;
    // The platform's "scale/rotate/translate a transform": the new operation is applied before this one.
    AffineTransform scaled(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
    AffineTransform rotated(double radians) const { return makeRotation(radians).concat(*this); }
    AffineTransform translated(double x, double y) const { return makeTranslation(x, y).concat(*this); }
    std::optional<AffineTransform> inverted() const;
    // The same turn and scale with the translation in points of another density (times `k`).
    AffineTransform withTranslationScaledBy(double k) const { return {a, b, c, d, tx * k, ty * k}; }
    double determinant() const { return a * d - b * c; }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // Scale along x as the gesture code reads it: the length of the first column.
    double xScale() const;
    double rotationAngle() const;
};

// Linear interpolation helpers for animations.
Point lerp(Point from, Point to, double t);
Rect lerp(const Rect& from, const Rect& to, double t);
AffineTransform lerp(const AffineTransform& from, const AffineTransform& to, double t);

// Text forms: {x, y}; {{x, y}, {w, h}}; [a, b, c, d, tx, ty].
std::string formatNumber(double value);
std::string toString(Point p);
std::string toString(Size s);
std::string toString(const Rect& r);
std::string toString(const AffineTransform& t);

// Lenient readers: any spacing, any decimal or exponent form. Nothing on malformed text.
std::optional<Point> pointFromString(std::string_view text);
std::optional<Size> sizeFromString(std::string_view text);
std::optional<Rect> rectFromString(std::string_view text);
std::optional<AffineTransform> transformFromString(std::string_view text);

// The platform's readers never fail: malformed text reads as zero.
Point pointFromStringOrZero(std::string_view text);
Rect rectFromStringOrZero(std::string_view text);
// Malformed transform text reads as the identity, so a damaged file never hides a layer.
AffineTransform transformFromStringOrIdentity(std::string_view text);

} // namespace plakio
