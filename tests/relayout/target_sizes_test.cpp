// The sizes a design is re-laid into and the names of the copies.
#include "relayout/target_sizes.h"

#include <gtest/gtest.h>

using namespace plakio::relayout;

namespace {
using Sizes = std::vector<PixelSize>;
}

// otherFormats keeps the fixed formats in one order and drops only the one equal to the design's
// own size. A size that matches none of them, such as 1000x700, gets all four.
TEST(TargetSizesTest, AllMeansEveryOtherFormat) {
    EXPECT_EQ(otherFormats({1080, 1080}), (Sizes{{1200, 900}, {1200, 628}, {1200, 444}}));
    EXPECT_EQ(otherFormats({1200, 628}), (Sizes{{1080, 1080}, {1200, 900}, {1200, 444}}));
    EXPECT_EQ(otherFormats({1000, 700}), (Sizes{{1080, 1080}, {1200, 900}, {1200, 628}, {1200, 444}}))
        << "a custom size has all four";
}

// parseSizeList returns nullopt for any rejected text and writes the reason into why. Every
// rejection, even a purely syntactic one, must name the 200 to 4800 range.
TEST(TargetSizesTest, SizeListsAreReadStrictly) {
    struct Case {
        const char* text;
        std::optional<Sizes> expected;
    };
    // "all" expands against the design size passed below (1080x1080, so three sizes) and a
    // repeated size collapses to one. The bounds 200 and 4800 are accepted while 199 and 4801 are
    // refused. An uppercase X, a sign, a leading zero, an exponent, a trailing comma, empty text
    // and "ALL" are all refused.
    const Case cases[] = {
        {"all", Sizes{{1200, 900}, {1200, 628}, {1200, 444}}},
        {"1200x628", Sizes{{1200, 628}}},
        {"1200x628,300x4800", Sizes{{1200, 628}, {300, 4800}}},
        {"200x200,4800x4800", Sizes{{200, 200}, {4800, 4800}}},
        {"1200x628,1200x628", Sizes{{1200, 628}}},
        {"12x", std::nullopt},
        {"0x0", std::nullopt},
        {"1e3x1e3", std::nullopt},
        {"199x300", std::nullopt},
        {"4801x300", std::nullopt},
        {"1200X628", std::nullopt},
        {"+1200x628", std::nullopt},
        {"1200x628,", std::nullopt},
        {"", std::nullopt},
        {"ALL", std::nullopt},
        {"01200x628", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto sizes = parseSizeList(c.text, {1080, 1080}, &why);
        EXPECT_EQ(sizes, c.expected) << c.text;
        // The reason is checked only for rejected texts; an accepted text may leave why untouched.
        if (!c.expected) {
            EXPECT_NE(why.find("200 to 4800"), std::string::npos) << c.text;
        }
    }
}

// Each field is held to the same inclusive 200 to 4800 range, and an empty or non-digit field
// yields nothing.
TEST(TargetSizesTest, CustomSizeFieldsFollowTheDialogsRules) {
    EXPECT_EQ(acceptCustomSize("1500", "500"), (PixelSize{1500, 500}));
    EXPECT_EQ(acceptCustomSize("200", "4800"), (PixelSize{200, 4800}));
    EXPECT_EQ(acceptCustomSize("199", "500"), std::nullopt);
    EXPECT_EQ(acceptCustomSize("500", "4801"), std::nullopt);
    EXPECT_EQ(acceptCustomSize("", "500"), std::nullopt);
    EXPECT_EQ(acceptCustomSize("5oo", "500"), std::nullopt);
}

TEST(TargetSizesTest, ACopyIsTitledAfterTheDesignAndItsSize) {
    struct Case {
        std::optional<std::string> title;
        const char* expected;
    };
    // A title that already ends in the separator and a size has that size replaced rather than
    // stacked. A separator not followed by a size is kept, and an empty or missing title gives the
    // size alone.
    const Case cases[] = {
        {"Summer Sale", "Summer Sale \xC2\xB7 1200 x 628"},
        {"Summer Sale \xC2\xB7 1080 x 1080", "Summer Sale \xC2\xB7 1200 x 628"},
        {"Tea \xC2\xB7 Coffee", "Tea \xC2\xB7 Coffee \xC2\xB7 1200 x 628"},
        {"", "1200 x 628"},
        {std::nullopt, "1200 x 628"},
    };
    // A missing title prints as "none" in the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(relaidTitle(c.title, {1200, 628}), c.expected) << c.title.value_or("none");
    // The file-name suffix uses a bare lowercase x with no spaces, unlike the spaced size in the
    // title.
    EXPECT_EQ(sizeSuffix({1200, 628}), "1200x628");
}
