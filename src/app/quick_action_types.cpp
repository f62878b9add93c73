#include "app/quick_action_types.h"

namespace plakio {

const char* quickActionSuffix(QuickAction action) {
    switch (action) {
    case QuickAction::Carousel:
        return ".Carousel";
    case QuickAction::Image:
        return ".Image";
    case QuickAction::Link:
        return ".Link";
    case QuickAction::Event:
        return ".Event";
    }
    return "";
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
