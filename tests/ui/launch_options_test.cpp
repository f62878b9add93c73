/*
 * Checks the command-line parser on its own: each test builds an argument list headed by a program
 * name, hands it to parseLaunchOptions and inspects either the options it returns or its error
 * text. Accepted input is tried in both the spaced and the joined "=" spellings, and refused input
 * is tried case by case. The usage text is checked against the devices and quick-action types it
 * must name. deviceForOptions is checked to fall back to a phone when no device is given and to
 * let an explicit scale win over the device's own.
 */
#include "launch_options.h"

#include <gtest/gtest.h>

namespace plakio::ui {
namespace {

// Puts the program name first, as argv would, so that only the given words are read as options.
LaunchOptionsResult parse(std::initializer_list<const char*> args) {
    QStringList list{QStringLiteral("plakio")};
    for (const char* a : args)
        list << QString::fromUtf8(a);
    return parseLaunchOptions(list);
}

// Mixes the spaced form (--device tall-phone, --data-dir /tmp/x) with the joined form (--scale=3,
// --screenshot-dir=shots), and adds a bare flag and a screenshot file.
TEST(LaunchOptions, ReadsEveryOptionInBothSpellings) {
    const auto r = parse({"--device", "tall-phone", "--scale=3", "--data-dir", "/tmp/x", "--screenshot-dir=shots",
                          "--demo", "--screenshot", "gallery.png"});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.options.common.device, "tall-phone");
    EXPECT_EQ(r.options.common.scale, 3.0);
    EXPECT_EQ(r.options.common.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(r.options.screenshotDir, std::filesystem::path("shots"));
    EXPECT_TRUE(r.options.demo);
    EXPECT_EQ(r.options.screenshot, std::filesystem::path("gallery.png"));
    EXPECT_FALSE(r.options.help);
}

TEST(LaunchOptions, RefusesWhatItCannotUse) {
    const std::vector<std::vector<const char*>> cases{
        {"--device", "watch"},   // no such device
        {"--device"},            // missing value
        {"--scale", "0.5"},      // below 1
        {"--scale", "9"},        // above 4
        {"--scale", "two"},      // not a number
        {"--data-dir"},          // missing directory
        {"--data-dir="},         // empty directory
        {"--screenshot-dir"},    // missing directory
        {"--screenshot"},        // missing file
        {"--frobnicate"},        // unknown
        {"stray"},               // neither an option nor a file
    };
    // Each case is parsed from its own list headed by the program name; any non-empty error counts
    // as a refusal.
    for (const auto& c : cases) {
        QStringList list{QStringLiteral("plakio")};
        for (const char* a : c)
            list << QString::fromUtf8(a);
        EXPECT_FALSE(parseLaunchOptions(list).error.isEmpty()) << list.join(' ').toStdString();
    }
}

TEST(LaunchOptions, TakesTheFourQuickActionsAndNothingElse) {
    for (const char* type : {"org.plakio.Plakio.Carousel", "org.plakio.Plakio.Image", "org.plakio.Plakio.Link",
                             "org.plakio.Plakio.Event"}) {
        const auto spaced = parse({"--quick-action", type});
        ASSERT_TRUE(spaced.error.isEmpty()) << spaced.error.toStdString();
        EXPECT_EQ(spaced.options.quickAction, type);
        // The joined spelling must give the same type as the spaced one.
        const auto joined = parse({(std::string("--quick-action=") + type).c_str()});
        EXPECT_EQ(joined.options.quickAction, type);
        EXPECT_TRUE(launchUsage(QStringLiteral("plakio")).contains(QString::fromLatin1(type))) << type;
    }
    // With no option given, quickAction tests false.
    EXPECT_FALSE(parse({}).options.quickAction);
    // Refused here: a missing value, an empty value, a short name, an unknown type and a type in
    // the wrong case; each error must list the accepted types.
    for (const std::vector<const char*>& c : std::vector<std::vector<const char*>>{
             {"--quick-action"}, {"--quick-action="}, {"--quick-action", "Link"},
             {"--quick-action", "org.plakio.Plakio.Story"}, {"--quick-action", "org.plakio.Plakio.link"}}) {
        QStringList list{QStringLiteral("plakio")};
        for (const char* a : c) list << QString::fromUtf8(a);
        const auto r = parseLaunchOptions(list);
        EXPECT_FALSE(r.error.isEmpty()) << list.join(' ').toStdString();
        EXPECT_TRUE(r.error.contains(QStringLiteral("org.plakio.Plakio.Carousel"))) << "names the types it takes";
    }
}

TEST(LaunchOptions, DeviceDefaultsToPhoneAndScaleOverridesTheDevice) {
    const DeviceInfo phone = deviceForOptions(parse({}).options);
    EXPECT_EQ(phone.deviceClass(), DeviceClass::Phone);
    EXPECT_EQ(phone.screenSize.width, 375);

    // The large-tablet device keeps its class, but --scale 1 replaces its scale.
    const DeviceInfo tablet = deviceForOptions(parse({"--device", "large-tablet", "--scale", "1"}).options);
    EXPECT_EQ(tablet.deviceClass(), DeviceClass::LargeTablet);
    EXPECT_EQ(tablet.scale, 1.0);
}

// --help sets the flag, and the usage text must mention each named device.
TEST(LaunchOptions, HelpNamesEveryDevice) {
    EXPECT_TRUE(parse({"--help"}).options.help);
    const QString usage = launchUsage(QStringLiteral("plakio"));
    for (const auto& d : namedDevices())
        EXPECT_TRUE(usage.contains(QString::fromStdString(d.name))) << d.name;
}

} // namespace
} // namespace plakio::ui
