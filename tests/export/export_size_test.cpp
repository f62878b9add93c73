/*
 * Checks the size arithmetic behind the export and new-project dialogs: fitting a size into a box,
 * the aspect lock between the two fields, parsing typed text, capping, and accepting or refusing a
 * size. The central property is tested over every typed value. The texts the aspect lock puts in
 * the fields must come back from customExportSize unchanged, so the exported size is the one the
 * user sees.
 */
#include "export/export_size.h"

#include <gtest/gtest.h>

namespace plakio::exporting {
namespace {

TEST(AspectFit, KeepsTheSourceProportionsInsideTheBoxWithTheBindingSideExact) {
    struct Case {
        const char* what;
        PixelSize source, box, expected;
    };
    // The binding side is the one the box is shorter on relative to the source. For 628 x 1200
    // into 1000 x 1000, the height binds at 1000 and the width is 628 * 1000 / 1200 = 523.3, kept
    // as 523.
    const Case cases[] = {
        {"same proportions", {1200, 628}, {600, 314}, {600, 314}},
        {"box too tall: width binds", {1200, 628}, {600, 600}, {600, 314}},
        {"box too wide: height binds", {1200, 628}, {2000, 314}, {600, 314}},
        {"exactly the box's ratio keeps the width", {1080, 1080}, {540, 540}, {540, 540}},
        {"portrait into a square", {628, 1200}, {1000, 1000}, {523, 1000}},
        {"never below one pixel", {4800, 200}, {200, 200}, {200, 8}},
        {"nothing to fit", {0, 628}, {600, 314}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aspectFit(c.source, c.box), c.expected) << c.what;
}

TEST(CustomExportSize, TheTypedSideIsKeptAndTheOtherFollowsTheLock) {
    struct Case {
        const char* what;
        PixelSize native, box, expected;
    };
    // The box's two sides may disagree by rounding. For 1200 x 628, 3999 wide gives 2092.8 high,
    // and 2093 high gives 3999.4 wide. Both such boxes must come back exactly as given rather than
    // refitted.
    const Case cases[] = {
        {"4000 typed as the width of 1200 x 628", {1200, 628}, {4000, 2093}, {4000, 2093}},
        {"2093 typed as the height", {1200, 628}, {3999, 2093}, {3999, 2093}},
        {"the cap", {1200, 628}, {4800, 2512}, {4800, 2512}},
        {"portrait, the height capped", {628, 1200}, {2512, 4800}, {2512, 4800}},
        {"a tall custom project", {200, 4800}, {200, 4800}, {200, 4800}},
        {"a box of other proportions is fitted", {1200, 628}, {600, 600}, {600, 314}},
        {"nothing to fit", {0, 628}, {600, 314}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(customExportSize(c.native, c.box), c.expected) << c.what;

    // Whatever side is typed, the export has exactly the two sides the dialog's fields show.
    const PixelSize natives[] = {{1080, 1080}, {1200, 900}, {1200, 628}, {1200, 444},
                                 {200, 4800},  {4800, 200}, {628, 1200}, {4799, 4801}};
    for (const PixelSize native : natives)
        for (const bool height : {false, true})
            for (std::uint64_t typed = kSmallestSide; typed <= kLargestSide; ++typed) {
                const FieldTexts shown = lockAspect(std::to_string(typed), height, native);
                const PixelSize fields{fieldValue(shown.width), fieldValue(shown.height)};
                // An emptied or zeroed field is not an export size, so those combinations are
                // skipped.
                if (fields.width == 0 || fields.height == 0) continue;
                ASSERT_EQ(customExportSize(native, fields), fields)
                    << native.width << " x " << native.height << ", " << typed
                    << (height ? " high" : " wide");
            }
}

// Parsing stops at the first non-digit, so "600px" reads as 600 and a leading minus sign reads as
// 0.
TEST(FieldValue, ReadsTheLeadingDigitsAndNeverWrapsAround) {
    EXPECT_EQ(fieldValue(""), 0u);
    EXPECT_EQ(fieldValue("abc"), 0u);
    EXPECT_EQ(fieldValue("-5"), 0u);
    EXPECT_EQ(fieldValue("600px"), 600u);
    EXPECT_EQ(fieldValue("99999999999999999999999999"), 48000u); // saturated, still "too large"
}

TEST(AspectLock, FollowsTheProjectRatioAndTheCaps) {
    struct Case {
        const char* what;
        PixelSize native;
        std::string typed;
        bool height;
        FieldTexts expected;
    };
    // The other side is the typed value times the project ratio, truncated: 382 * 628 / 1200 =
    // 199.9 gives 199, and 383 gives 200.4, so 200. Text above the cap, or longer than four
    // characters, becomes the capped pair.
    const Case cases[] = {
        {"600 wide on 1200 x 628", {1200, 628}, "600", false, {"600", "314"}},
        {"too wide is capped", {1200, 628}, "10000", false, {"4800", "2512"}},
        {"more than four characters", {1200, 628}, "00600", false, {"4800", "2512"}},
        {"the other side would pass the cap", {628, 1200}, "4000", false, {"2512", "4800"}},
        {"square, height typed", {1080, 1080}, "4799", true, {"4799", "4799"}},
        {"square at the cap", {1080, 1080}, "4800", true, {"4800", "4800"}},
        // In whole numbers 39 stays 39 (a floating-point product truncates to 38).
        {"square, 39", {1080, 1080}, "39", false, {"39", "39"}},
        {"200 wide is 104 high", {1200, 628}, "200", false, {"200", "104"}},
        {"382 wide is 199 high", {1200, 628}, "382", false, {"382", "199"}},
        {"383 wide is 200 high", {1200, 628}, "383", false, {"383", "200"}},
        {"an emptied field", {1200, 628}, "", false, {"", "0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lockAspect(c.typed, c.height, c.native), c.expected) << c.what;
}

TEST(ExportSize, AcceptanceParsesAgainCapsAndRefusesBelowTheSmallest) {
    struct Case {
        const char* what;
        std::string width, height;
        std::optional<PixelSize> custom;
        bool refused;
    };
    // 199 is below the smallest side and is refused, while 200 by 200 is accepted. A negative
    // height reads as 0 and is refused too.
    const Case cases[] = {
        {"a size", "600", "314", PixelSize{600, 314}, false},
        {"the smallest", "200", "200", PixelSize{200, 200}, false},
        {"one below", "383", "199", std::nullopt, true},
        {"an empty width means native", "", "999", std::nullopt, false},
        {"pasted huge text is capped, never allocated", "99999999999", "99999999999", PixelSize{4800, 4800},
         false},
        {"composed text after the digits", "600abc", "314\xe2\x80\x8b", PixelSize{600, 314}, false},
        {"a negative height", "600", "-314", std::nullopt, true},
    };
    for (const Case& c : cases) {
        const ExportSizeChoice choice = acceptExportSize(c.width, c.height);
        EXPECT_EQ(choice.custom, c.custom) << c.what;
        EXPECT_EQ(choice.refused, c.refused) << c.what;
    }
}

TEST(NewProjectSize, EmptyFieldsAreSixHundredAndSmallSidesAreRefused) {
    // An empty field counts as 600, so only the empty side changes: "1500" with an empty height
    // gives 1500 x 600.
    EXPECT_EQ(acceptNewProjectSize("", ""), (PixelSize{600, 600}));
    EXPECT_EQ(acceptNewProjectSize("1500", ""), (PixelSize{1500, 600}));
    EXPECT_EQ(acceptNewProjectSize("150", "4800"), std::nullopt);
    EXPECT_EQ(acceptNewProjectSize("5000", "200"), (PixelSize{4800, 200}));
    EXPECT_EQ(capField("5000"), "4800");
    EXPECT_EQ(capField("480"), "480");
}

TEST(NewProjectSize, ThePreviewKeepsTheTypedProportions) {
    // The preview fits the typed proportions into a square of the given side. 4800 by an empty
    // height (600) is 8:1, so the preview is 100 x 12.5.
    EXPECT_EQ(previewBox("", "", 100), (Size{100, 100}));
    EXPECT_EQ(previewBox("4800", "", 100), (Size{100, 12.5}));
    EXPECT_EQ(previewBox("300", "600", 200), (Size{100, 200}));
}

} // namespace
} // namespace plakio::exporting
