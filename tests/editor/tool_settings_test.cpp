/*
 * Checks how ToolSettings reads from and writes to a settings store, and how the tool list picks
 * the active entry. `loaded` seeds every field with a non-default value before loading, so any
 * default that isn't applied shows up. The tests fill a MemorySettingsStore key by key to see
 * which keys decide which fields, what types values are written as, and how colours round to
 * float. They also check that what one ToolSettings saves is what the next one loads. The tool
 * list is matched by exact, case-sensitive name, and the first matching entry wins.
 */
#include "editor/tool_settings.h"

#include "app/settings_keys.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <variant>

using namespace plakio;
using plakio::editor::activeToolFor;
using plakio::editor::defaultToolList;
using plakio::editor::ToolSettings;
using plakio::editor::ToolEntry;

namespace {

// Each channel is compared with EXPECT_DOUBLE_EQ, and any failure is labelled with `what`.
void expectColor(const Color& c, double r, double g, double b, double a, const std::string& what) {
    EXPECT_DOUBLE_EQ(c.red(), r) << what;
    EXPECT_DOUBLE_EQ(c.green(), g) << what;
    EXPECT_DOUBLE_EQ(c.blue(), b) << what;
    EXPECT_DOUBLE_EQ(c.alpha(), a) << what;
}

ToolSettings loaded(const SettingsStore& store) {
    ToolSettings s;
    // Start from values that differ from every default, so a default that is not applied shows.
    s.drawingTool = "Eraser";
    s.lineWidth = 3;
    s.transparency = 40;
    s.primaryColor = Color::rgb(0.2, 0.2, 0.2);
    s.secondaryColor = Color::rgb(0, 0, 1);
    s.loadFromUserDefaults(store);
    return s;
}

} // namespace

TEST(ToolSettingsTest, FirstStartLoadsTheDefaults) {
    MemorySettingsStore store;
    const ToolSettings s = loaded(store);
    EXPECT_EQ(s.drawingTool, "Pen");
    // With an empty store the width comes back as 80 and the transparency as 0, replacing the 3
    // and 40 seeded by `loaded`.
    EXPECT_EQ(s.lineWidth, 80u);
    EXPECT_EQ(s.transparency, 0u);
    // The shared white, so that a save without a user choice writes no canvas colour.
    EXPECT_TRUE(s.primaryColor.isSharedDefaultWhite());
    // The secondary colour defaults to opaque red, replacing the seeded blue.
    expectColor(s.secondaryColor, 1, 0, 0, 1, "secondary");
    EXPECT_EQ(editor::updateDrawingToolTitle(s), "Pen");
    EXPECT_EQ(editor::updateDrawingToolButton(defaultToolList(), s), "Pen-icon.png");
}

TEST(ToolSettingsTest, NumberedBrushNamesLoadAsTheBrush) {
    struct Case {
        const char* stored;
        const char* expected;
    };
    // Only names containing "Brush #", with a space before the hash, load as plain "Brush".
    // "Brush#12" without the space and lower-case "brush #2" stay as stored, and an empty name
    // stays empty.
    const Case cases[] = {
        {"Brush #12", "Brush"},
        {"Brush #", "Brush"},
        {"Soft Brush #3 (old)", "Brush"},
        {"Brush", "Brush"},
        {"Brush#12", "Brush#12"},
        {"brush #2", "brush #2"},
        {"Icons-Easy Mode", "Icons-Easy Mode"},
        {"", ""},
    };
    for (const auto& c : cases) {
        MemorySettingsStore store;
        store.setString(keys::DRAWING_TOOL, c.stored);
        // Each case gets a fresh store, so no earlier tool name is left behind.
        EXPECT_EQ(loaded(store).drawingTool, c.expected) << c.stored;
    }
}

TEST(ToolSettingsTest, OnlyTheAlphaKeyDecidesWhetherAStoredColorIsUsed) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> floats;
        double r, g, b, a;
        bool sharedWhite;
    };
    // The primary colour is read only when its alpha key exists, and any missing red, green or
    // blue then reads 0. Without that key the shared default white is kept, even when other
    // components are stored.
    const Case cases[] = {
        {"red without alpha", {{keys::DRAWING_COLOR1_RED, 0.5f}}, 1, 1, 1, 1, true},
        {"all but alpha",
         {{keys::DRAWING_COLOR1_RED, 0.5f},
          {keys::DRAWING_COLOR1_GREEN, 0.5f},
          {keys::DRAWING_COLOR1_BLUE, 0.5f}},
         1,
         1,
         1,
         1,
         true},
        {"alpha alone: the missing components read 0",
         {{keys::DRAWING_COLOR1_ALPHA, 0.75f}},
         0,
         0,
         0,
         0.75,
         false},
        {"alpha 0 is still a stored colour", {{keys::DRAWING_COLOR1_ALPHA, 0.0f}}, 0, 0, 0, 0, false},
        {"the secondary colour's alpha does not count for the primary",
         {{keys::DRAWING_COLOR1_RED, 0.5f}, {keys::DRAWING_COLOR2_ALPHA, 1.0f}},
         1,
         1,
         1,
         1,
         true},
    };
    for (const auto& c : cases) {
        MemorySettingsStore store;
        for (auto& [key, v] : c.floats)
            store.setFloat(key, v);
        const ToolSettings s = loaded(store);
        expectColor(s.primaryColor, c.r, c.g, c.b, c.a, c.what);
        EXPECT_EQ(s.primaryColor.isSharedDefaultWhite(), c.sharedWhite) << c.what;
    }

    MemorySettingsStore store;
    // The secondary colour follows the same rule with its own alpha key: green alone leaves the
    // red default in place, and adding alpha gives pure green.
    store.setFloat(keys::DRAWING_COLOR2_GREEN, 1.0f);
    expectColor(loaded(store).secondaryColor, 1, 0, 0, 1, "secondary without alpha");
    store.setFloat(keys::DRAWING_COLOR2_ALPHA, 1.0f);
    expectColor(loaded(store).secondaryColor, 0, 1, 0, 1, "secondary with alpha");
}

TEST(ToolSettingsTest, WidthAndTransparencyKeysDecideForThemselves) {
    MemorySettingsStore store;
    store.setInteger(keys::DRAWING_LINE_WIDTH, 0);
    ToolSettings s = loaded(store);
    EXPECT_EQ(s.lineWidth, 0u) << "a stored 0 is a value, not absence";
    EXPECT_EQ(s.transparency, 0u);

    // Removing the width key brings back the default 80, while transparency, set on its own, is
    // read without regard to the width.
    store.removeValue(keys::DRAWING_LINE_WIDTH);
    store.setInteger(keys::DRAWING_TRANSPARENCY, 35);
    s = loaded(store);
    EXPECT_EQ(s.lineWidth, 80u);
    EXPECT_EQ(s.transparency, 35u);
}

TEST(ToolSettingsTest, SaveWritesEveryKeyTypedAndFlushes) {
    MemorySettingsStore store;
    ToolSettings s;
    s.drawingTool = "Brush";
    s.lineWidth = 12;
    s.transparency = 30;
    s.primaryColor = Color::grey(0.5, 1);
    s.secondaryColor = Color::rgb(0, 0.25, 1, 0.5);
    s.saveToUserDefaults(store);
    // A save ends with exactly one synchronize of the store.
    EXPECT_EQ(store.synchronizeCount(), 1);

    // A missing key, or one holding another type, is recorded as a failure and yields -1, so the
    // comparisons below fail plainly instead of reading the wrong variant.
    const auto floatAt = [&](const char* key) {
        auto v = store.value(key);
        EXPECT_TRUE(v && std::holds_alternative<float>(*v)) << key << " is stored as a 32-bit float";
        return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : -1.0f;
    };
    // A grey colour is split into red, green and blue.
    EXPECT_EQ(floatAt(keys::DRAWING_COLOR1_RED), 0.5f);
    EXPECT_EQ(floatAt(keys::DRAWING_COLOR1_GREEN), 0.5f);
    EXPECT_EQ(floatAt(keys::DRAWING_COLOR1_BLUE), 0.5f);
    EXPECT_EQ(floatAt(keys::DRAWING_COLOR1_ALPHA), 1.0f);
    EXPECT_EQ(floatAt(keys::DRAWING_COLOR2_RED), 0.0f);
    EXPECT_EQ(floatAt(keys::DRAWING_COLOR2_GREEN), 0.25f);
    EXPECT_EQ(floatAt(keys::DRAWING_COLOR2_BLUE), 1.0f);
    EXPECT_EQ(floatAt(keys::DRAWING_COLOR2_ALPHA), 0.5f);
    // The width is stored as a 64-bit integer rather than a float; transparency and the tool name
    // are read through the typed getters.
    auto width = store.value(keys::DRAWING_LINE_WIDTH);
    ASSERT_TRUE(width && std::holds_alternative<std::int64_t>(*width));
    EXPECT_EQ(std::get<std::int64_t>(*width), 12);
    EXPECT_EQ(store.integerForKey(keys::DRAWING_TRANSPARENCY), 30);
    EXPECT_EQ(store.stringForKey(keys::DRAWING_TOOL), "Brush");
}

TEST(ToolSettingsTest, ColorsSurviveASaveAndLoadWith32BitPrecision) {
    // Thirds, 0.999999 and 0.123456789 have no exact float form, so they test rounding; the
    // all-zero colour and the default white are checked as well.
    const Color colors[] = {Color::rgb(0.1, 0.2, 0.3, 0.4),
                             Color::rgb(1.0 / 3, 2.0 / 3, 0.999999, 0.123456789), Color::rgb(0, 0, 0, 0),
                             Color::defaultWhite()};
    for (const Color& c : colors) {
        MemorySettingsStore store;
        ToolSettings out;
        out.primaryColor = c;
        out.secondaryColor = c;
        out.saveToUserDefaults(store);
        const ToolSettings in = loaded(store);
        // After the round trip, both colours must match at float precision and must give the same
        // string as the colour that was saved.
        for (const Color* back : {&in.primaryColor, &in.secondaryColor}) {
            EXPECT_EQ(static_cast<float>(back->red()), static_cast<float>(c.red()));
            EXPECT_EQ(static_cast<float>(back->green()), static_cast<float>(c.green()));
            EXPECT_EQ(static_cast<float>(back->blue()), static_cast<float>(c.blue()));
            EXPECT_EQ(static_cast<float>(back->alpha()), static_cast<float>(c.alpha()));
            EXPECT_EQ(stringFromColor(*back), stringFromColor(c));
        }
    }
    // Exactly float precision: a value a float cannot hold comes back rounded to the nearest float.
    MemorySettingsStore store;
    ToolSettings out;
    out.primaryColor = Color::rgb(0.1, 0, 0, 1);
    out.saveToUserDefaults(store);
    // A red of 0.1 written from a double reads back as the double value of 0.1f, about
    // 0.10000000149, so only 32 bits survive the store.
    EXPECT_EQ(loaded(store).primaryColor.red(), static_cast<double>(0.1f));
}

TEST(ToolSettingsTest, ValuesCarryOverFromOneEditorToTheNext) {
    MemorySettingsStore store;
    // Starting from the loaded defaults, the values one ToolSettings changes and saves are exactly
    // what a fresh load returns.
    ToolSettings first = loaded(store);
    first.drawingTool = "Icons-Advanced Mode";
    first.lineWidth = 5;
    first.transparency = 90;
    first.saveToUserDefaults(store);
    const ToolSettings second = loaded(store);
    EXPECT_EQ(second.drawingTool, "Icons-Advanced Mode");
    EXPECT_EQ(second.lineWidth, 5u);
    EXPECT_EQ(second.transparency, 90u);
}

TEST(ToolListTest, FiveToolsInOrderAndTheActiveOneByExactName) {
    const auto& tools = defaultToolList();
    ASSERT_EQ(tools.size(), 5u);
    struct Case {
        const char* tool;
        int index; // -1: none
        std::optional<std::string> icon;
    };
    // Index is the position in the five-entry list. Brush is found but has no icon. Unknown names,
    // including a different case and numbered brushes, give no entry and no icon. In every case
    // the title is the stored name.
    const Case cases[] = {
        {"Pen", 0, "Pen-icon.png"},
        {"Brush", 1, std::nullopt},
        {"Icons-Easy Mode", 2, "Pen-icon.png"},
        {"Icons-Advanced Mode", 3, "paint-brush-mini.png"},
        {"Eraser", 4, "eraser-mini.png"},
        {"eraser", -1, std::nullopt},
        {"Brush #2", -1, std::nullopt},
        {"", -1, std::nullopt},
    };
    for (const auto& c : cases) {
        const ToolEntry* active = activeToolFor(tools, c.tool);
        if (c.index < 0) {
            EXPECT_EQ(active, nullptr) << c.tool;
        } else {
            EXPECT_EQ(active, &tools[static_cast<size_t>(c.index)]) << c.tool;
        }
        // A fresh ToolSettings with only the name set, so the icon depends on the tool list alone.
        ToolSettings s;
        s.drawingTool = c.tool;
        EXPECT_EQ(editor::updateDrawingToolButton(tools, s), c.icon) << c.tool;
        EXPECT_EQ(editor::updateDrawingToolTitle(s), c.tool);
    }
}

TEST(ToolListTest, TheFirstEntryOfAGivenNameWins) {
    // With two entries of the same name, the first one, a.png, is returned.
    const std::vector<ToolEntry> tools{{"Pen", "a.png"}, {"Pen", "b.png"}};
    ASSERT_NE(activeToolFor(tools, "Pen"), nullptr);
    EXPECT_EQ(activeToolFor(tools, "Pen")->iconImageName, "a.png");
}
