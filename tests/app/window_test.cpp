// The device class a desktop window stands for, and where the window opens: first start, restored
// geometry, and stored geometry that cannot be used.
#include "app/settings_keys.h"
#include "app/window_class.h"
#include "app/window_placement.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace plakio;

namespace {

TEST(WindowClass, TheLargestDeviceThatFitsEitherWayUp) {
    struct Case {
        Size window;
        const char* device;
    };
    // clang-format off
    const Case cases[] = {
        {{320, 480},   "small-phone"},  // smaller than every device: the smallest stands in
        {{200, 200},   "small-phone"},
        {{320, 568},   "small-phone"},
        {{375, 667},   "phone"},
        {{374, 667},   "small-phone"},
        {{414, 736},   "phone-plus"},
        {{390, 844},   "tall-phone"},
        {{500, 1400},  "tall-phone"},   // tall and narrow
        {{700, 400},   "phone"},        // a phone held sideways
        {{768, 1024},  "tablet"},
        {{1024, 768},  "tablet"},
        {{1400, 900},  "tablet"},
        {{1366, 1023}, "tablet"},
        {{1366, 1024}, "large-tablet"},
        {{1024, 1366}, "large-tablet"},
        {{1920, 1080}, "large-tablet"},
        {{3840, 2160}, "large-tablet"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(namedDeviceForWindow(c.window).name, c.device)
            << c.window.width << " x " << c.window.height;
}

TEST(WindowClass, TheScaleAndTheCameraStayWithTheWindow) {
    DeviceInfo current = *deviceNamed("phone");
    current.scale = 1.5;
    current.hasCamera = true;
    const DeviceInfo large = deviceForWindow({1920, 1080}, current);
    EXPECT_EQ(large.deviceClass(), DeviceClass::LargeTablet);
    EXPECT_EQ(large.idiom, Idiom::Pad);
    EXPECT_EQ(large.screenSize, (Size{1024, 1366}));
    EXPECT_EQ(large.safeAreaBottom, deviceNamed("large-tablet")->safeAreaBottom);
    EXPECT_EQ(large.scale, 1.5);
    EXPECT_TRUE(large.hasCamera);
    EXPECT_EQ(deviceForWindow({390, 844}, large).deviceClass(), DeviceClass::TallPhone);
    EXPECT_EQ(deviceForWindow({390, 844}, large).scale, 1.5);
}

TEST(WindowPlacement, FirstStartFitsTheScreen) {
    struct Case {
        Rect available;
        Rect frame;
    };
    // clang-format off
    const Case cases[] = {
        // The large tablet held sideways when it fits into 85 % of the area, centred.
        {Rect::make(0, 0, 2560, 1400),   Rect::make(597, 188, 1366, 1024)},
        {Rect::make(0, 27, 1920, 1053),  Rect::make(448, 170, 1024, 768)},   // below a top panel
        {Rect::make(1920, 0, 1280, 800), Rect::make(2016, 60, 1088, 680)},   // on a second screen, too small for a tablet
        // An upright screen gets an upright window.
        {Rect::make(0, 0, 1080, 1920),   Rect::make(156, 448, 768, 1024)},
        {Rect::make(0, 0, 1440, 2560),   Rect::make(208, 597, 1024, 1366)},
        // No device fits: 85 % of the area, but never less than the smallest window.
        {Rect::make(0, 0, 800, 600),     Rect::make(60, 45, 680, 510)},
        {Rect::make(0, 0, 300, 400),     Rect::make(-10, -40, 320, 480)},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Rect frame = firstStartWindowFrame(c.available);
        EXPECT_EQ(frame, c.frame) << toString(c.available) << " gave " << toString(frame);
        if (c.available.size.width * kFirstStartScreenShare >= kMinimumWindowSize.width) {
            EXPECT_LE(frame.size.width, c.available.size.width * kFirstStartScreenShare);
            EXPECT_LE(frame.size.height, c.available.size.height * kFirstStartScreenShare);
        }
    }
    // A platform that reports no usable screen still gets a window.
    const Rect nothing = firstStartWindowFrame(Rect{});
    EXPECT_GE(nothing.size.width, kMinimumWindowSize.width);
    EXPECT_GE(nothing.size.height, kMinimumWindowSize.height);
}

TEST(WindowPlacement, StoredGeometryComesBackAsItWasKept) {
    MemorySettingsStore settings;
    const std::vector<Rect> screens{Rect::make(0, 0, 1920, 1050), Rect::make(1920, 0, 2560, 1440)};
    EXPECT_EQ(storedWindowGeometry(settings, screens), std::nullopt) << "nothing kept yet";
    EXPECT_EQ(startingWindowGeometry(settings, screens),
              (WindowGeometry{firstStartWindowFrame(screens[0]), false}));

    for (const WindowGeometry& kept : {WindowGeometry{Rect::make(100, 80, 1400, 900), false},
                                       WindowGeometry{Rect::make(2000, 100, 1600, 1000), true},
                                       WindowGeometry{Rect::make(1700, 300, 640, 700), false}}) {
        storeWindowGeometry(settings, kept);
        EXPECT_EQ(startingWindowGeometry(settings, screens), kept) << toString(kept.frame);
    }
    EXPECT_EQ(settings.stringForKey(keys::WindowGeometry), "{{1700, 300}, {640, 700}}");
}

TEST(WindowPlacement, DamagedOrUnreachableGeometryFallsBack) {
    const std::vector<Rect> screens{Rect::make(0, 0, 1920, 1050)};
    const std::string inf =
        "{{0, 0}, {" + std::to_string(std::numeric_limits<double>::infinity()) + ", 900}}";
    for (const std::string& text :
         {std::string("garbage"), std::string(""), std::string("{{10, 10}, {1400}}"),
          std::string("{{nan, 10}, {1400, 900}}"), inf, std::string("{{10, 10}, {0, 0}}"),
          std::string("{{10, 10}, {-1400, -900}}"), std::string("{{10, 10}, {319, 900}}"),
          std::string("{{10, 10}, {900, 479}}"),
          // off every screen: right of it, below it, above it, a sliver on its edge
          std::string("{{4000, 100}, {1400, 900}}"), std::string("{{100, 1100}, {1400, 900}}"),
          std::string("{{100, -300}, {1400, 900}}"), std::string("{{1850, 100}, {1400, 900}}"),
          std::string("{{100, 1030}, {1400, 900}}")}) {
        MemorySettingsStore settings;
        settings.setString(keys::WindowGeometry, text);
        settings.setBool(keys::WindowMaximized, true);
        EXPECT_EQ(storedWindowGeometry(settings, screens), std::nullopt) << text;
        EXPECT_EQ(startingWindowGeometry(settings, screens),
                  (WindowGeometry{firstStartWindowFrame(screens[0]), false}))
            << text;
    }
    // Kept with a different type (an older or edited settings file) reads as nothing.
    MemorySettingsStore wrongType;
    wrongType.setInteger(keys::WindowGeometry, 12);
    EXPECT_EQ(storedWindowGeometry(wrongType, screens), std::nullopt);
    // No screen at all: nothing can be reached.
    MemorySettingsStore kept;
    storeWindowGeometry(kept, {Rect::make(100, 100, 1400, 900), false});
    EXPECT_EQ(storedWindowGeometry(kept, {}), std::nullopt);
}

TEST(WindowPlacement, AWindowLargerThanItsScreenIsBroughtBackOntoIt) {
    // Kept on a large monitor, started on a smaller one.
    MemorySettingsStore settings;
    storeWindowGeometry(settings, {Rect::make(200, 100, 2400, 1300), true});
    const auto restored = storedWindowGeometry(settings, {Rect::make(0, 30, 1366, 738)});
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->frame, Rect::make(0, 30, 1366, 738));
    EXPECT_TRUE(restored->maximized);
}

} // namespace
