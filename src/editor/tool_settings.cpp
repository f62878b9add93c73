/*
 * Reads and writes the tool settings record through the settings store, each colour as four float
 * keys. It also finds which entry of the tool list the current tool name selects, for the tool
 * title and button.
 */
#include "editor/tool_settings.h"

#include "app/settings_keys.h"

namespace plakio::editor {

namespace {

// The four settings keys of one colour, one per component.
struct ColorKeys {
    const char* red;
    const char* green;
    const char* blue;
    const char* alpha;
};

constexpr ColorKeys kPrimaryKeys{keys::DRAWING_COLOR1_RED, keys::DRAWING_COLOR1_GREEN,
                                 keys::DRAWING_COLOR1_BLUE, keys::DRAWING_COLOR1_ALPHA};
constexpr ColorKeys kSecondaryKeys{keys::DRAWING_COLOR2_RED, keys::DRAWING_COLOR2_GREEN,
                                   keys::DRAWING_COLOR2_BLUE, keys::DRAWING_COLOR2_ALPHA};

// Only the alpha key decides: a colour whose other components are missing reads them as 0.
Color loadColor(const SettingsStore& store, const ColorKeys& k, const Color& fallback) {
    if (!store.contains(k.alpha)) return fallback;
    return Color::rgb(store.floatForKey(k.red), store.floatForKey(k.green), store.floatForKey(k.blue),
                      store.floatForKey(k.alpha));
}

void saveColor(SettingsStore& store, const ColorKeys& k, const Color& color) {
    store.setFloat(k.red, static_cast<float>(color.red()));
    store.setFloat(k.green, static_cast<float>(color.green()));
    store.setFloat(k.blue, static_cast<float>(color.blue()));
    store.setFloat(k.alpha, static_cast<float>(color.alpha()));
}

unsigned loadUnsigned(const SettingsStore& store, const char* key, unsigned fallback) {
    if (!store.contains(key)) return fallback;
    // The stored integer is taken as the record's unsigned type, wrapping as a plain conversion does.
    return static_cast<unsigned>(store.integerForKey(key));
}

} // namespace

// The fallbacks match the record's own initial values: white, opaque red, width 80, transparency 0
// and "Pen".
void ToolSettings::loadFromUserDefaults(const SettingsStore& store) {
    primaryColor = loadColor(store, kPrimaryKeys, Color::defaultWhite());
    secondaryColor = loadColor(store, kSecondaryKeys, Color::rgb(1, 0, 0, 1));
    lineWidth = loadUnsigned(store, keys::DRAWING_LINE_WIDTH, 80);
    transparency = loadUnsigned(store, keys::DRAWING_TRANSPARENCY, 0);
    if (store.contains(keys::DRAWING_TOOL)) {
        // Numbered brushes of older versions ("Brush #12") are all the one brush now.
        drawingTool = store.stringForKey(keys::DRAWING_TOOL).value_or(std::string{});
        // The text may stand anywhere in the name, so "Old Brush #3" becomes "Brush" as well.
        if (drawingTool.find("Brush #") != std::string::npos) drawingTool = "Brush";
    } else {
        drawingTool = "Pen";
    }
}

void ToolSettings::saveToUserDefaults(SettingsStore& store) const {
    saveColor(store, kPrimaryKeys, primaryColor);
    saveColor(store, kSecondaryKeys, secondaryColor);
    // Width and transparency are stored as integers; loadUnsigned reads them back.
    store.setInteger(keys::DRAWING_LINE_WIDTH, lineWidth);
    store.setInteger(keys::DRAWING_TRANSPARENCY, transparency);
    store.setString(keys::DRAWING_TOOL, drawingTool);
    // Flushed once, after all five values are set.
    store.synchronize();
}

const std::vector<ToolEntry>& defaultToolList() {
    // Built on first use and shared by every caller; "Brush" alone has no icon.
    static const std::vector<ToolEntry> tools{
        {"Pen", "Pen-icon.png"},
        {"Brush", std::nullopt},
        {"Icons-Easy Mode", "Pen-icon.png"},
        {"Icons-Advanced Mode", "paint-brush-mini.png"},
        {"Eraser", "eraser-mini.png"},
    };
    return tools;
}

const ToolEntry* activeToolFor(const std::vector<ToolEntry>& tools, const std::string& drawingTool) {
    for (const auto& tool : tools)
        if (tool.name == drawingTool) return &tool;
    return nullptr;
}

std::string updateDrawingToolTitle(const ToolSettings& settings) {
    // The stored name as it is, also when it matches no tool.
    return settings.drawingTool;
}

std::optional<std::string> updateDrawingToolButton(const std::vector<ToolEntry>& tools,
                                                   const ToolSettings& settings) {
    const ToolEntry* active = activeToolFor(tools, settings.drawingTool);
    // No matching tool and a tool without an icon both give no image name.
    if (!active) return std::nullopt;
    return active->iconImageName;
}

} // namespace plakio::editor
