/*
 * Tests the Qt front end's start-up settings: parsing of the shared --device, --scale and
 * --data-dir options, device info for a named device or for the primary screen, and which data
 * directory wins when both the option and PLAKIO_DATA_DIR are set.
 */
#include "platform/qt/qt_device.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plakio;

TEST(QtCommonOptions, ReadsTheSharedOptionsAndPassesTheRestThrough) {
    // Both a separate value and the --scale=3 form are accepted. Recognised options are removed
    // along with their values, and everything else, argv[0] included, stays in its original order.
    const auto o = qt::parseCommonOptions(std::vector<std::string>{
        "plakio", "--device", "tablet", "--verbose", "--scale=3", "--data-dir", "some/dir", "file.txt"});
    ASSERT_TRUE(o.ok()) << o.error;
    EXPECT_EQ(o.device, "tablet");
    EXPECT_EQ(o.scale, 3.0);
    EXPECT_EQ(o.dataDir, std::filesystem::path("some/dir"));
    EXPECT_EQ(o.remaining, (std::vector<std::string>{"plakio", "--verbose", "file.txt"}));
}

TEST(QtCommonOptions, RefusesWhatMakesNoSense) {
    struct Case {
        std::vector<std::string> args;
        std::string errorMentions;
    };
    // Each bad input must fail with an error that names the offending text: an unknown device, a
    // missing value, a zero scale, trailing characters, nan, or an empty value after '='.
    for (const Case& c : {Case{{"p", "--device", "toaster"}, "toaster"}, Case{{"p", "--device"}, "--device"},
                          Case{{"p", "--scale", "0"}, "--scale"}, Case{{"p", "--scale=2x"}, "2x"},
                          Case{{"p", "--scale", "nan"}, "nan"}, Case{{"p", "--data-dir="}, "--data-dir"}}) {
        const auto o = qt::parseCommonOptions(c.args);
        EXPECT_FALSE(o.ok()) << c.args.back();
        EXPECT_NE(o.error.find(c.errorMentions), std::string::npos) << o.error;
    }
}

TEST(QtDeviceInfo, NamedDevicesWithTheScaleOverridden) {
    for (const auto& named : namedDevices()) {
        // With no scale given, the named device keeps its own scale; passing 1.0 overrides it.
        const DeviceInfo info = qt::qtDeviceInfo(named.name, std::nullopt);
        EXPECT_EQ(info.screenSize, named.info.screenSize) << named.name;
        EXPECT_EQ(info.idiom, named.info.idiom) << named.name;
        EXPECT_EQ(info.scale, named.info.scale) << named.name;
        EXPECT_EQ(qt::qtDeviceInfo(named.name, 1.0).scale, 1.0) << named.name;
    }
    EXPECT_EQ(qt::qtDeviceInfo("large-tablet", std::nullopt).deviceClass(), DeviceClass::LargeTablet);
    EXPECT_EQ(qt::qtDeviceInfo("tall-phone", std::nullopt).deviceClass(), DeviceClass::TallPhone);
}

TEST(QtDeviceInfo, TheScreenStandsInWithoutANamedDevice) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const DeviceInfo info = qt::qtDeviceInfo(std::nullopt, 2.0, screen);
    EXPECT_EQ(info.scale, 2.0);
    EXPECT_LE(info.screenSize.width, info.screenSize.height); // portrait
    // The screen's shorter side becomes the width, so a landscape screen still yields portrait
    // info.
    EXPECT_EQ(info.screenSize.width, std::min(screen->size().width(), screen->size().height()));
}

TEST(QtDataLocations, TheOptionWinsOverTheEnvironment) {
    const char* old = std::getenv("PLAKIO_DATA_DIR");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("PLAKIO_DATA_DIR", "/tmp/plakio-env", 1);
    const auto fromEnv = qt::dataLocations(qt::parseCommonOptions(std::vector<std::string>{"p"}));
    EXPECT_EQ(fromEnv.documents, std::filesystem::path("/tmp/plakio-env") / "Documents");
    const auto fromOption = qt::dataLocations(
        qt::parseCommonOptions(std::vector<std::string>{"p", "--data-dir", "/tmp/plakio-opt"}));
    EXPECT_EQ(fromOption.documents, std::filesystem::path("/tmp/plakio-opt") / "Documents");
    // Restores the earlier value, or removes the variable if it was unset, so tests that run later
    // see the environment unchanged.
    if (old)
        ::setenv("PLAKIO_DATA_DIR", saved.c_str(), 1);
    else
        ::unsetenv("PLAKIO_DATA_DIR");
}
