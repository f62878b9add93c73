// The strip's numbers per device class: device classes, column positions, lengths, and the relation
// between where the wallpaper strip starts and the stops a swipe moves between.
#include "content/catalogue_layout.h"

#include <gtest/gtest.h>

namespace plakio::content {
namespace {

// All four device classes, so the loops below check each class's rows and stops.
const CatalogueDevice kAllDevices[] = {CatalogueDevice::LargeTablet, CatalogueDevice::Tablet,
                                       CatalogueDevice::Phone, CatalogueDevice::SmallPhone};

TEST(CatalogueDevices, TallPhonesCountAsPhonesAndLargeTabletsByEitherSide) {
    struct Case {
        DeviceInfo device;
        CatalogueDevice expected;
    };
    // Phone-idiom screens 667, 812 and 844 points tall all count as Phone; only the 568-point one
    // is SmallPhone. The two pad cases differ only in orientation and are both LargeTablet, so
    // neither width nor height alone decides the class.
    const Case cases[] = {
        {{Idiom::Phone, {375, 667}, 2, 0, false}, CatalogueDevice::Phone},
        {{Idiom::Phone, {390, 844}, 3, 34, false}, CatalogueDevice::Phone},
        {{Idiom::Phone, {375, 812}, 3, 34, false}, CatalogueDevice::Phone},
        {{Idiom::Phone, {320, 568}, 2, 0, false}, CatalogueDevice::SmallPhone},
        {{Idiom::Pad, {768, 1024}, 2, 0, false}, CatalogueDevice::Tablet},
        {{Idiom::Pad, {1024, 1366}, 2, 0, false}, CatalogueDevice::LargeTablet},
        {{Idiom::Pad, {1366, 1024}, 2, 0, false}, CatalogueDevice::LargeTablet},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalogueDeviceFor(c.device), c.expected) << c.device.screenSize.height;
}

TEST(StripLayout, ADragAcrossTheRowsFarEnoughSwipesToTheNextFormat) {
    struct Case {
        double dy;
        std::optional<StripSwipe> swipe;
    };
    // The drag threshold lies between 24, which does nothing, and 24.5, which swipes. Positive
    // drags swipe Down and negative ones Up, and a zero drag does nothing.
    const Case cases[] = {{30, StripSwipe::Down}, {-30, StripSwipe::Up},  {24, std::nullopt},
                          {-24, std::nullopt},    {0, std::nullopt},      {24.5, StripSwipe::Down}};
    for (const Case& c : cases) EXPECT_EQ(rowSwipeForDrag(c.dy), c.swipe) << c.dy;
}

TEST(StripLayout, ColumnsStartPerTabAndAdvanceByThePitch) {
    struct Case {
        CatalogueDevice device;
        bool brand;
        std::size_t column;
        double along;
    };
    // Worked: on a phone the wallpaper column 0 starts at 17 and column 2 at 357, a pitch of 170.
    // On a small phone brand column 69 sits at 17 + 69 x 130 = 8987. Tablets and large tablets
    // start the brand strip at a different point than the wallpaper strip.
    const Case cases[] = {
        {CatalogueDevice::Phone, false, 0, 17},        {CatalogueDevice::Phone, false, 2, 357},
        {CatalogueDevice::Tablet, false, 0, 37},       {CatalogueDevice::Tablet, true, 0, 17},
        {CatalogueDevice::LargeTablet, false, 1, 397}, {CatalogueDevice::LargeTablet, true, 1, 347},
        {CatalogueDevice::SmallPhone, true, 69, 8987},
    };
    for (const auto& c : cases)
        EXPECT_EQ(columnPosition(stripMetrics(c.device), c.brand, c.column), c.along);
}

TEST(StripLayout, FourFormatRowsAreStackedInDigitOrderAndDoNotOverlap) {
    for (const auto device : kAllDevices) {
        const double side = stripMetrics(device).boxSide;
        // Each next digit's row starts at least half a box below the one before it, so on every
        // device rows run from 1 to 4, top to bottom.
        for (int digit = 1; digit < 4; ++digit)
            EXPECT_GE(crossPosition(device, CatalogueMode::AllFormats, digit + 1),
                      crossPosition(device, CatalogueMode::AllFormats, digit) + side * 0.5)
                << static_cast<int>(device) << " digit " << digit;
    }
    // The phone's digit-2 row at 135 is the same y that the catalogue's four-format thumbnails
    // use.
    EXPECT_EQ(crossPosition(CatalogueDevice::Phone, CatalogueMode::AllFormats, 2), 135);
    EXPECT_EQ(crossPosition(CatalogueDevice::SmallPhone, CatalogueMode::SingleFormat, 4), 70);
    EXPECT_EQ(crossPosition(CatalogueDevice::Tablet, CatalogueMode::BrandDesigns, 3), 60);
}

TEST(StripLayout, LengthForNItemsByDeviceAndPhoneHeight) {
    struct Case {
        DeviceInfo device;
        bool brand;
        std::size_t items;
        double length;
    };
    // Each expected length is a factor set per tab times a per-device figure. The figure depends
    // on phone height as well as class: the 667- and 844-tall phones differ by one point, and the
    // 568- and 480-tall small phones differ for brand designs. The 768 x 1024 tablet matches the
    // 667-tall phone for wallpapers.
    const Case cases[] = {
        {{Idiom::Phone, {375, 667}, 2, 0, false}, false, 70, 31 * 385.0},
        {{Idiom::Phone, {375, 667}, 2, 0, false}, true, 272, 123 * 376.5},
        {{Idiom::Phone, {390, 844}, 3, 0, false}, false, 70, 31 * 386.0},
        {{Idiom::Phone, {390, 844}, 3, 0, false}, true, 272, 123 * 377.0},
        {{Idiom::Phone, {320, 568}, 2, 0, false}, false, 70, 31 * 296.0},
        {{Idiom::Phone, {320, 568}, 2, 0, false}, true, 272, 123 * 288.0},
        {{Idiom::Phone, {320, 480}, 2, 0, false}, true, 272, 123 * 299.0},
        {{Idiom::Pad, {768, 1024}, 2, 0, false}, false, 70, 31 * 385.0},
        {{Idiom::Pad, {1024, 1366}, 2, 0, false}, true, 272, 123 * 718.0},
    };
    // EXPECT_DOUBLE_EQ allows for rounding in the products written above.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(stripLength(c.device, c.brand, c.items), c.length);
}

// The digit passed here is 1, yet the four-format entrance lands on the stop of digit 4,
// byDigit[3].
TEST(StripEntrance, FourFormatModeStartsOnTheSquareRowsStop) {
    for (const auto device : kAllDevices)
        EXPECT_EQ(entranceCrossOffset(device, CatalogueMode::AllFormats, 1), swipeStops(device).byDigit[3])
            << static_cast<int>(device);
}

TEST(StripEntrance, SingleFormatOffsetsByDevice) {
    struct Case {
        CatalogueDevice device;
        int digit;
        double offset;
    };
    // Single-format offsets depend on both device and digit, and some are zero or negative.
    const Case cases[] = {
        {CatalogueDevice::SmallPhone, 4, 50}, {CatalogueDevice::SmallPhone, 3, 30},
        {CatalogueDevice::SmallPhone, 2, 39}, {CatalogueDevice::SmallPhone, 1, 73},
        {CatalogueDevice::Phone, 4, 50},      {CatalogueDevice::Phone, 3, 5},
        {CatalogueDevice::Tablet, 2, -5},     {CatalogueDevice::Phone, 1, 10},
        {CatalogueDevice::LargeTablet, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entranceCrossOffset(c.device, CatalogueMode::SingleFormat, c.digit), c.offset)
            << static_cast<int>(c.device) << " digit " << c.digit;
}

TEST(StripEntrance, BothTabsOvershootAndSettle) {
    // Both tabs play three steps. Wallpapers go to -20 in a one-second first step, overshoot to
    // -100 and settle at -60. Brand designs start at 100, take 0.35 seconds for the second step
    // and end at 0.
    const auto wallpapers = entranceSteps(false);
    EXPECT_EQ(wallpapers[0].duration, 1.0);
    EXPECT_EQ(wallpapers[0].alongOffset, -20);
    EXPECT_EQ(wallpapers[1].alongOffset, -100);
    EXPECT_EQ(wallpapers[2].alongOffset, -60);
    const auto brands = entranceSteps(true);
    EXPECT_EQ(brands[0].alongOffset, 100);
    EXPECT_EQ(brands[1].duration, 0.35);
    EXPECT_EQ(brands[2].alongOffset, 0);
}

// Down raises the digit. From the digit-1 stop, three Down swipes reach 2, 3 and 4, and one more
// finds nothing. Three Up swipes then walk back to 1, where Up finds nothing.
TEST(Swipes, WalkDownAndUpThroughTheRowsAndStopAtTheEnds) {
    for (const auto device : kAllDevices) {
        const SwipeStops stops = swipeStops(device);
        double offset = stops.byDigit[0];
        for (int digit = 2; digit <= 4; ++digit) {
            const auto move = swipeTarget(device, offset, StripSwipe::Down);
            ASSERT_TRUE(move);
            EXPECT_EQ(move->digit, digit);
            offset = move->toOffset;
        }
        EXPECT_FALSE(swipeTarget(device, offset, StripSwipe::Down));
        for (int digit = 3; digit >= 1; --digit) {
            const auto move = swipeTarget(device, offset, StripSwipe::Up);
            ASSERT_TRUE(move);
            EXPECT_EQ(move->digit, digit);
            offset = move->toOffset;
        }
        EXPECT_FALSE(swipeTarget(device, offset, StripSwipe::Up));

        // The extra stop lies beyond the square row: Up from it returns to digit 4, and Down from
        // it goes nowhere.
        const auto fromExtra = swipeTarget(device, stops.extra, StripSwipe::Up);
        ASSERT_TRUE(fromExtra);
        EXPECT_EQ(fromExtra->digit, 4);
        EXPECT_FALSE(swipeTarget(device, stops.extra, StripSwipe::Down));
    }
}

TEST(Swipes, AnOffsetBetweenStopsGoesNowhere) {
    // Only exact stops move. On a phone, 349.5 is half a point short of the 350 stop the square
    // row uses in the catalogue tests, and 0 is not a stop at all.
    EXPECT_FALSE(swipeTarget(CatalogueDevice::Phone, 349.5, StripSwipe::Up));
    EXPECT_FALSE(swipeTarget(CatalogueDevice::Phone, 0, StripSwipe::Down));
    // Because it yields a move, -142 is a large-tablet stop, and the next one down is 18.
    const auto move = swipeTarget(CatalogueDevice::LargeTablet, -142, StripSwipe::Down);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->toOffset, 18);
}

} // namespace
} // namespace plakio::content
