#pragma once
// The application's identifier and its quick actions, one per ad format (formats/ad_format_table.h). A
// quick action's type is the identifier, a dot and the format's action name (".Carousel", ".Image",
// ".Link", ".Event"); the desktop file offers each as an action that runs `plakio --quick-action <type>`.
#include "formats/ad_format_table.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plakio {

// Names the desktop file, the icon and the AppStream component, and begins the quick actions' types.
inline constexpr const char* kApplicationId = "org.plakio.Plakio";

// A position in the formats' table; the formats that shipped first have names.
enum class QuickAction : std::size_t { Carousel, Image, Link, Event };
inline constexpr auto kQuickActions = [] {
    std::array<QuickAction, formats::kAdFormats.size()> actions{};
    for (std::size_t i = 0; i < actions.size(); ++i)
        actions[i] = static_cast<QuickAction>(i);
    return actions;
}();

const formats::AdFormat& quickActionFormat(QuickAction action);
// ".Carousel", ".Image", ".Link", ".Event".
std::string quickActionSuffix(QuickAction action);
std::string quickActionType(QuickAction action, std::string_view bundleIdentifier = kApplicationId);
// Compared by exact equality, in the table's order; nothing for any other type.
std::optional<QuickAction> quickActionForType(std::string_view type,
                                              std::string_view bundleIdentifier = kApplicationId);

} // namespace plakio
