#include "app/quick_action_types.h"

namespace plakio {

namespace {

constexpr bool namedAs(QuickAction action, std::string_view name) {
    return formats::kAdFormats[static_cast<std::size_t>(action)].actionName == name;
}
// The named actions are used in code; they must stay the formats they name if the table is reordered.
static_assert(namedAs(QuickAction::Carousel, "Carousel") && namedAs(QuickAction::Image, "Image") &&
              namedAs(QuickAction::Link, "Link") && namedAs(QuickAction::Event, "Event"));

} // namespace

const formats::AdFormat& quickActionFormat(QuickAction action) {
    return formats::kAdFormats.at(static_cast<std::size_t>(action));
}

std::string quickActionSuffix(QuickAction action) {
    return std::string(".") + quickActionFormat(action).actionName;
}

std::string quickActionType(QuickAction action, std::string_view bundleIdentifier) {
    return std::string(bundleIdentifier) + quickActionSuffix(action);
}

std::optional<QuickAction> quickActionForType(std::string_view type, std::string_view bundleIdentifier) {
    for (const QuickAction action : kQuickActions)
        if (type == quickActionType(action, bundleIdentifier)) return action;
    return std::nullopt;
}

} // namespace plakio
