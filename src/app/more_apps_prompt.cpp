// The more-apps prompt: invites the user to the maker's other applications until they answer it.
#include "app/app_delegate.h"
#include "app/settings_keys.h"
#include "app/settings_registry.h"

namespace plakio {
namespace {
constexpr double kPromptDelaySeconds = 1.0;
// Left at the launch threshold so that, with "ShowMoreApps" set, the prompt never comes back.
constexpr std::int64_t kAnsweredCount = 11;
} // namespace

void AppDelegate::infoButtonMethodSeeMore() {
    services_.settings.setInteger(keys::moreAppsValue, 0);
    services_.mainQueue.after(kPromptDelaySeconds, [this] {
        AlertRequest alert;
        alert.style = AlertStyle::Info;
        alert.title = "Like this app?";
        alert.message = "Check out some of our other cool apps and return to create.";
        alert.actions = {
            {"Check it Out", AlertActionStyle::Default,
             [this](auto&) {
                 services_.mainQueue.post([this] {
                     moreApps();
                     answerMoreApps();
                 });
             }},
            {"No,Thanks", AlertActionStyle::Default,
             [this](auto&) { services_.mainQueue.post([this] { answerMoreApps(); }); }},
            // Closing leaves the counter at 0, so the prompt comes round again.
            {"Cancel", AlertActionStyle::Cancel, nullptr},
        };
        services_.alerts.show(std::move(alert));
    });
}

void AppDelegate::answerMoreApps() {
    services_.settings.setBool(keys::ShowMoreApps, true);
    services_.settings.setInteger(keys::moreAppsValue, kAnsweredCount);
    services_.settings.synchronize();
}

void AppDelegate::moreApps() {
    services_.urls.open(stringSettingOrDefault(services_.settings, keys::MoreAppsPageAddress));
}

} // namespace plakio
