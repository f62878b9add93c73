#pragma once
// The application's identifier and its four quick actions, one per social ad format. A quick action's
// type is the identifier followed by ".Carousel", ".Image", ".Link" or ".Event"; the desktop file offers
// each as an action that runs `plakio --quick-action <type>`.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace plakio {

// Names the desktop file, the icon and the AppStream component, and begins the quick actions' types.
inline constexpr const char* kApplicationId = "org.plakio.Plakio";

enum class QuickAction { Carousel, Image, Link, Event };
inline constexpr std::array<QuickAction, 4> kQuickActions{QuickAction::Carousel, QuickAction::Image,
                                                          QuickAction::Link, QuickAction::Event};

// ".Carousel", ".Image", ".Link", ".Event".
const char* quickActionSuffix(QuickAction action);
std::string quickActionType(QuickAction action, std::string_view bundleIdentifier = kApplicationId);
// Compared by exact equality, in the order Carousel, Image, Link, Event; nothing for any other type.
std::optional<QuickAction> quickActionForType(std::string_view type,
                                              std::string_view bundleIdentifier = kApplicationId);

} // namespace plakio
