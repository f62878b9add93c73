#pragma once
// The tool settings record the editor keeps while its screen exists, and the editor's tool list.
// The primary colour is the last project's canvas colour as the settings store keeps it (the open
// project's own lives on its canvas); the other values are only kept and carried over from one project
// to the next through the settings store.
#include "platform/color.h"
#include "platform/settings.h"

#include <optional>
#include <string>
#include <vector>

namespace plakio::editor {

class ToolSettings {
  public:
    std::string drawingTool = "Pen";
    unsigned lineWidth = 80;
    unsigned transparency = 0;
    Color primaryColor = Color::defaultWhite();
    Color secondaryColor = Color::rgb(1, 0, 0, 1);

    // Each value falls back to its default when its key is absent; a colour counts as stored only when
    // its alpha key is there.
    void loadFromUserDefaults(const SettingsStore& store);
    // Writes every value (colours as 32-bit floats per component), then flushes the store.
    void saveToUserDefaults(SettingsStore& store) const;
};

struct ToolEntry {
    std::string name;
    std::optional<std::string> iconImageName;
};

// "Pen", "Brush", "Icons-Easy Mode", "Icons-Advanced Mode", "Eraser", in this order.
const std::vector<ToolEntry>& defaultToolList();
// The first entry whose name equals the tool name exactly; nullptr when none does.
const ToolEntry* activeToolFor(const std::vector<ToolEntry>& tools, const std::string& drawingTool);

// What the tool title label shows.
std::string updateDrawingToolTitle(const ToolSettings& settings);
// The image name of the tool button: the active tool's icon, nothing for a tool without one ("Brush")
// or when no tool matches.
std::optional<std::string> updateDrawingToolButton(const std::vector<ToolEntry>& tools,
                                                   const ToolSettings& settings);

} // namespace plakio::editor
