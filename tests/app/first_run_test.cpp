// The first launch of an installation and the settings registry that describes every key.
#include "app/archived_color.h"
#include "app/settings_registry.h"
#include "app_harness.h"
#include "platform/archive/keyed_archive.h"

#include <gtest/gtest.h>

#include <set>

using namespace plakio;
using namespace plakio::testing;

namespace {

TEST(FirstRun, FreshInstallHoldsTheFirstRunValues) {
    AppHarness h;
    h.launch();
    EXPECT_TRUE(h.settings.boolForKey("HasLaunchedOnce"));
    EXPECT_TRUE(h.settings.boolForKey("FirstWarning"));
    EXPECT_TRUE(h.settings.boolForKey("showFirstTimeZoomInfo"));
    // The key must actually be present, not merely read as false.
    ASSERT_TRUE(h.settings.contains("openSimpleScreen"));
    EXPECT_FALSE(h.settings.boolForKey("openSimpleScreen"));
    // The surround colour is stored as archived data. Decoding it must give grey at one third with
    // full alpha.
    const auto surround = h.settings.dataForKey("projectBackgroundColor");
    ASSERT_TRUE(surround);
    EXPECT_EQ(unarchivedColor(*surround), Color::grey(1.0 / 3.0, 1.0));
    // The first launch counts as the first step of both counters (0 to 1 each) and shows no
    // prompt.
    EXPECT_EQ(h.rateCounter(), 1);
    EXPECT_EQ(h.moreAppsCounter(), 1);
    EXPECT_EQ(h.ratingPrompts() + h.moreAppsPrompts(), 0);
}

TEST(FirstRun, TheMarkerReachesTheDiskAloneBeforeTheDefaults) {
    AppHarness h;
    h.launch();
    // The first flush must hold HasLaunchedOnce and nothing else, so the marker reaches the disk
    // before any default. The second flush must carry the four seeded keys.
    ASSERT_GE(h.settings.flushes.size(), 2u);
    EXPECT_EQ(h.settings.flushes[0], (std::map<std::string, SettingValue>{{"HasLaunchedOnce", true}}));
    const auto& second = h.settings.flushes[1];
    for (const char* key :
         {"FirstWarning", "projectBackgroundColor", "showFirstTimeZoomInfo", "openSimpleScreen"})
        EXPECT_EQ(second.count(key), 1u) << key;
}

TEST(FirstRun, RunsOncePerInstallation) {
    AppHarness h;
    h.launch();
    // The user changes what the first run wrote; later launches must keep it.
    h.settings.setData("projectBackgroundColor", archivedColorData(Color::rgb(0.2, 0.4, 0.6)));
    h.settings.setBool("showFirstTimeZoomInfo", false);
    // Once HasLaunchedOnce is stored, neither later launches nor a foreground may rewrite the
    // first-run values.
    h.launch();
    h.foreground();
    h.launch();
    EXPECT_EQ(unarchivedColor(*h.settings.dataForKey("projectBackgroundColor")), Color::rgb(0.2, 0.4, 0.6));
    EXPECT_FALSE(h.settings.boolForKey("showFirstTimeZoomInfo"));
}

TEST(FirstRun, SeedsExactlyTheRegistryFirstLaunchValues) {
    AppHarness h;
    h.launch();
    // Ties the seeding to the registry. Each FirstLaunch entry needs a default, and the stored
    // value must equal it as a variant, so the type must match as well as the value.
    for (const auto& entry : settingsRegistry()) {
        if (entry.origin != SettingOrigin::FirstLaunch) continue;
        ASSERT_TRUE(entry.defaultValue) << entry.key;
        EXPECT_EQ(h.settings.value(std::string(entry.key)), entry.defaultValue) << entry.key;
    }
}

// --- The registry -------------------------------------------------------------------------------

struct RegistryRow {
    // The key, type and origin expected for one registry entry.
    const char* key;
    SettingType type;
    SettingOrigin origin;
};

TEST(SettingsRegistry, ListsEveryKeyWithItsType) {
    using enum SettingType;
    using enum SettingOrigin;
    const std::vector<RegistryRow> expected{
        {"HasLaunchedOnce", Bool, FirstLaunch},
        {"FirstWarning", Bool, FirstLaunch},
        {"openSimpleScreen", Bool, FirstLaunch},
        {"projectBackgroundColor", Data, FirstLaunch},
        {"showFirstTimeZoomInfo", Bool, FirstLaunch},
        {"BrushTagValue", Integer, Unset},
        {"rateValueCounter", Integer, Unset},
        {"moreAppsValue", Integer, Unset},
        {"ShowMoreApps", Bool, Unset},
        {"isStartedEditing", Bool, Unset},
        {"openCameraScreen", Bool, Unset},
        {"AnimateView", Bool, Unset},
        {"ShowKeyboardInfoOnce", Bool, Unset},
        {"ShowSwipeInfoOnce", Bool, Unset},
        {"downloaded", Bool, Unset},
        {"NAVIGATE_TO_DRAW", Bool, Unset},
        {"CopyPremadeDesignsOneTime", Bool, Unset},
        {"ColorBrushBool", Bool, Unset},
        {"BRUSH_PATTERN_IMAGE_NAME", String, Unset},
        {"DRAWING_COLOR1_RED", Float, OwnerDefault},
        {"DRAWING_COLOR1_GREEN", Float, OwnerDefault},
        {"DRAWING_COLOR1_BLUE", Float, OwnerDefault},
        {"DRAWING_COLOR1_ALPHA", Float, OwnerDefault},
        {"DRAWING_COLOR2_RED", Float, OwnerDefault},
        {"DRAWING_COLOR2_GREEN", Float, OwnerDefault},
        {"DRAWING_COLOR2_BLUE", Float, OwnerDefault},
        {"DRAWING_COLOR2_ALPHA", Float, OwnerDefault},
        {"DRAWING_LINE_WIDTH", Integer, OwnerDefault},
        {"DRAWING_TRANSPARENCY", Integer, OwnerDefault},
        {"DRAWING_TOOL", String, OwnerDefault},
        {"FeedbackMailAddress", String, OwnerDefault},
        {"MoreAppsPageAddress", String, OwnerDefault},
        {"WindowGeometry", String, Unset},
        {"WindowMaximized", Bool, Unset},
        {"ExportFolder", String, Unset},
        {"PhotoFolder", String, Unset},
    };
    // The size check rules out extra entries. Each row must then be found with a matching type and
    // origin and a non-empty meaning.
    ASSERT_EQ(settingsRegistry().size(), expected.size());
    for (const auto& row : expected) {
        const SettingEntry* entry = findSetting(row.key);
        ASSERT_NE(entry, nullptr) << row.key;
        EXPECT_EQ(entry->type, row.type) << row.key;
        EXPECT_EQ(entry->origin, row.origin) << row.key;
        EXPECT_FALSE(entry->meaning.empty()) << row.key;
    }
    // Lookups are exact: a key that differs only in the case of its first letter is not found.
    EXPECT_EQ(findSetting("hasLaunchedOnce"), nullptr) << "keys are case-sensitive";
}

TEST(SettingsRegistry, DefaultsHaveTheEntrysTypeAndUnsetOnesReadAsTheStoreDoes) {
    MemorySettingsStore empty;
    // An entry without a default must be a string. For the others, the variant index must equal
    // the SettingType value, which ties the enum's order to SettingValue's alternatives. For Unset
    // Bool and Integer entries, the default must also match what an empty store reads.
    for (const auto& entry : settingsRegistry()) {
        if (!entry.defaultValue) {
            EXPECT_EQ(entry.type, SettingType::String) << entry.key;
            continue;
        }
        EXPECT_EQ(entry.defaultValue->index(), static_cast<size_t>(entry.type)) << entry.key;
        if (entry.origin != SettingOrigin::Unset) continue;
        const std::string key(entry.key);
        if (entry.type == SettingType::Bool) {
            EXPECT_EQ(std::get<bool>(*entry.defaultValue), empty.boolForKey(key)) << entry.key;
        } else if (entry.type == SettingType::Integer) {
            EXPECT_EQ(std::get<std::int64_t>(*entry.defaultValue), empty.integerForKey(key)) << entry.key;
        }
    }
}

TEST(SettingsRegistry, OwnerDefaults) {
    // Colour 1 defaults to opaque white and colour 2 to opaque red. The literals are float and
    // int64_t so that the variant alternative must match as well as the number.
    const std::vector<std::pair<const char*, SettingValue>> expected{
        {"DRAWING_COLOR1_RED", 1.0f},
        {"DRAWING_COLOR1_GREEN", 1.0f},
        {"DRAWING_COLOR1_BLUE", 1.0f},
        {"DRAWING_COLOR1_ALPHA", 1.0f},
        {"DRAWING_COLOR2_RED", 1.0f},
        {"DRAWING_COLOR2_GREEN", 0.0f},
        {"DRAWING_COLOR2_BLUE", 0.0f},
        {"DRAWING_COLOR2_ALPHA", 1.0f},
        {"DRAWING_LINE_WIDTH", std::int64_t{80}},
        {"DRAWING_TRANSPARENCY", std::int64_t{0}},
        {"DRAWING_TOOL", std::string("Pen")},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(findSetting(key)->defaultValue, value) << key;
}

TEST(SettingsRegistry, SettingOrDefaultPrefersTheStoredValue) {
    MemorySettingsStore store;
    // With nothing stored, the registry default is returned, and a stored value replaces it. A
    // string key without a default and an unknown key both give nullopt.
    EXPECT_EQ(settingOrDefault(store, "DRAWING_LINE_WIDTH"), SettingValue(std::int64_t{80}));
    store.setInteger("DRAWING_LINE_WIDTH", 12);
    EXPECT_EQ(settingOrDefault(store, "DRAWING_LINE_WIDTH"), SettingValue(std::int64_t{12}));
    EXPECT_EQ(settingOrDefault(store, "BRUSH_PATTERN_IMAGE_NAME"), std::nullopt);
    EXPECT_EQ(settingOrDefault(store, "NoSuchKey"), std::nullopt);

    // The string form also treats an empty stored string as unset and returns the default. Only a
    // non-empty value replaces it.
    EXPECT_EQ(stringSettingOrDefault(store, "FeedbackMailAddress"), "feedback@plakio.app");
    store.setString("FeedbackMailAddress", "");
    EXPECT_EQ(stringSettingOrDefault(store, "FeedbackMailAddress"), "feedback@plakio.app");
    store.setString("FeedbackMailAddress", "team@example.org");
    EXPECT_EQ(stringSettingOrDefault(store, "FeedbackMailAddress"), "team@example.org");
}

// --- The archived colour ------------------------------------------------------------------------

// The editor reads the surround colour back through the keyed unarchiver, not through our helper.
TEST(ArchivedColor, IsAKeyedArchiveWithAColorAtItsRoot) {
    const SettingsData data = archivedColorData(Color::darkGrey());
    ASSERT_GE(data.size(), 8u);
    // The data must start with the eight-byte binary property-list header, and the generic keyed
    // unarchiver must find a colour at its root.
    EXPECT_EQ(std::string(data.begin(), data.begin() + 8), "bplist00");
    const archive::Result result = archive::unarchiveObjectWithData(data);
    const archive::Value* root = archive::get(result);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->asColor(), nullptr);
    EXPECT_EQ(*root->asColor(), Color::darkGrey());
}

TEST(ArchivedColor, RestoresColorAndAlphaExactly) {
    // Thirds and sevenths have no exact binary form, so EXPECT_EQ checks that every component
    // survives the round trip bit for bit. grey(0.0, 0.0) covers zero alpha.
    for (const Color& c :
         {Color::darkGrey(), Color::grey(0.0, 0.0), Color::rgb(0.1, 0.2, 0.3, 0.4),
          Color::rgb(1.0 / 3.0, 2.0 / 7.0, 1.0, 1.0), Color::rgb(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0)}) {
        const auto back = unarchivedColor(archivedColorData(c));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c);
    }
}

TEST(ArchivedColor, DataThatHoldsNoColorReadsAsNothing) {
    auto data = [](std::string_view text) { return SettingsData(text.begin(), text.end()); };
    SettingsData truncated = archivedColorData(Color::rgb(0.1, 0.2, 0.3));
    truncated.resize(truncated.size() / 2);
    SettingsData trailing = archivedColorData(Color::darkGrey());
    trailing.push_back('x');
    // Empty data, plain text, half an archive, a complete archive with one trailing byte, and four
    // arbitrary bytes must all read as no colour. So trailing bytes after a whole archive are
    // rejected too.
    for (const SettingsData& bad :
         {SettingsData{}, data("garbage"), truncated, trailing, SettingsData{0, 1, 2, 255}})
        EXPECT_FALSE(unarchivedColor(bad));
}

} // namespace
