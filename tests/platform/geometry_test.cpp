/*
 * Tests the text forms and the arithmetic of the geometry types. Points, rects and affine
 * transforms are written in brace and bracket forms, read back bit for bit, and read leniently,
 * with nullopt for anything malformed or not finite. Transform composition order, inversion and
 * the scale and angle taken from a transform are checked. So are rect containment, normalisation
 * of negative sizes and intersection.
 */
#include "platform/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace plakio;

TEST(GeometryStrings, WriteInThePlatformForms) {
    EXPECT_EQ(toString(Point{270, 270}), "{270, 270}");
    EXPECT_EQ(toString(Point{-2.5, 0.1}), "{-2.5, 0.1}");
    EXPECT_EQ(toString(Rect::make(0, 0, 540, 314)), "{{0, 0}, {540, 314}}");
    EXPECT_EQ(toString(AffineTransform{1, 0, 0, 1, 0, 0}), "[1, 0, 0, 1, 0, 0]");
    // Negative zero prints as 0, and very small or very large values print in positional digits
    // with no exponent: 1e-7 becomes 0.0000001 and 1e21 is written out in full.
    EXPECT_EQ(toString(Point{-0.0, 1e-7}), "{0, 0.0000001}");
    EXPECT_EQ(toString(Point{1e21, 3}), "{1000000000000000000000, 3}");
}

// 1/3, -3/7 and the next double above 270 have no short decimal form, so exact equality after the
// round trip needs the writer to emit enough digits to recover every bit.
TEST(GeometryStrings, RoundTripExactly) {
    const AffineTransform t = AffineTransform::makeRotation(0.7).scaled(1.37, 1.37).translated(12.25, -3.0 / 7);
    EXPECT_EQ(transformFromString(toString(t)), t);
    const Rect r{{1.0 / 3, -2.0 / 3}, {1080 / 2.0, 1080 / 3.0}};
    EXPECT_EQ(rectFromString(toString(r)), r);
    const Point p{std::nextafter(270.0, 300.0), -1e-300};
    EXPECT_EQ(pointFromString(toString(p)), p);
}

// Whitespace around tokens, exponents, a leading plus and a bare leading dot are accepted. A
// missing brace or comma, trailing text, NaN, infinity, an overflowing 1e999, a doubled sign and
// empty text all give nullopt.
TEST(GeometryStrings, ReadLeniently) {
    struct Case {
        const char* text;
        std::optional<Point> expected;
    };
    const Case cases[] = {
        {"{1,2}", Point{1, 2}},
        {"  {  1 ,\t2 }  ", Point{1, 2}},
        {"{1e2, -2.5E-1}", Point{100, -0.25}},
        {"{+3, .5}", Point{3, 0.5}},
        {"{1, 2", std::nullopt},
        {"{1 2}", std::nullopt},
        {"{1, 2} x", std::nullopt},
        {"{nan, 2}", std::nullopt},
        {"{inf, 2}", std::nullopt},
        {"{1e999, 2}", std::nullopt},
        {"{--1, 2}", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pointFromString(c.text), c.expected) << c.text;

    EXPECT_EQ(rectFromString("{{0,0},{540, 540}}"), Rect::make(0, 0, 540, 540));
    // A rect must use the nested point-and-size form, so four flat numbers are refused; a
    // transform needs exactly six numbers, so five are refused.
    EXPECT_EQ(rectFromString("{0, 0, 540, 540}"), std::nullopt);
    EXPECT_EQ(transformFromString("[ 2,0 ,0,2, 10 , 20 ]"), (AffineTransform{2, 0, 0, 2, 10, 20}));
    EXPECT_EQ(transformFromString("[1, 0, 0, 1, 0]"), std::nullopt);
    // The never-failing readers.
    EXPECT_EQ(pointFromStringOrZero("garbage"), Point{});
    EXPECT_EQ(rectFromStringOrZero("{{1,2},{3}}"), Rect{});
    EXPECT_TRUE(transformFromStringOrIdentity("[").isIdentity());
}

// concat applies the receiver first: (1,1) scaled by 2 is (2,2), then moved by 10 is (12,2).
// translated moves before the scale instead: (1,1) becomes (11,1), then (22,2).
TEST(AffineTransformTest, ConcatOrderAndInverse) {
    const auto scale = AffineTransform::makeScale(2, 2);
    const auto move = AffineTransform::makeTranslation(10, 0);
    // Scale first, then move.
    EXPECT_EQ(scale.concat(move).apply(Point{1, 1}), (Point{12, 2}));
    // The platform's "translate a transform" translates in the transform's own space, before it.
    EXPECT_EQ(scale.translated(10, 0).apply(Point{1, 1}), (Point{22, 2}));
    const auto t = AffineTransform::makeRotation(0.3).scaled(1.5, 0.5).translated(3, 4);
    auto inv = t.inverted();
    ASSERT_TRUE(inv);
    const Point p = t.concat(*inv).apply(Point{5, -7});
    EXPECT_NEAR(p.x, 5, 1e-12);
    EXPECT_NEAR(p.y, -7, 1e-12);
    // A zero x scale has no inverse, so inverted gives an empty optional.
    EXPECT_FALSE(AffineTransform::makeScale(0, 1).inverted());
    EXPECT_NEAR(AffineTransform::makeRotation(0.5).scaled(3, 3).xScale(), 3, 1e-12);
    EXPECT_NEAR(AffineTransform::makeRotation(0.5).rotationAngle(), 0.5, 1e-12);
}

// contains includes the low edges and excludes the high ones, so x = 10 falls outside a rect
// spanning 0 to 10.
TEST(RectTest, ContainsIsHalfOpenAndNormalises) {
    const Rect r = Rect::make(10, 10, -10, -10); // same as (0,0,10,10)
    EXPECT_TRUE(r.contains({0, 0}));
    EXPECT_TRUE(r.contains({9.99, 9.99}));
    EXPECT_FALSE(r.contains({10, 5}));
    EXPECT_EQ(r.standardized(), Rect::make(0, 0, 10, 10));
    EXPECT_EQ(Rect::make(0, 0, 10, 10).intersection(Rect::make(5, 5, 10, 10)), Rect::make(5, 5, 5, 5));
    // Disjoint rects intersect to an empty rect, which is checked through isEmpty rather than
    // against a particular value.
    EXPECT_TRUE(Rect::make(0, 0, 10, 10).intersection(Rect::make(20, 20, 1, 1)).isEmpty());
}
