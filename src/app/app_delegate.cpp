#include "app/app_delegate.h"

#include "app/archived_color.h"
#include "app/settings_keys.h"
#include "platform/color.h"
#include "platform/log.h"

namespace plakio {
namespace {
// The rating prompt comes when its counter reaches 4: a launch adds before it tests, a return to the
// foreground tests before it adds. The more-apps prompt comes when a return to the foreground finds its
// counter at 10 or a launch finds it at 11; both test before they add.
constexpr std::int64_t kRatingPromptCount = 4;
constexpr std::int64_t kMoreAppsForegroundCount = 10;
constexpr std::int64_t kMoreAppsLaunchCount = 11;
} // namespace

AppDelegate::AppDelegate(AppDelegateServices services) : services_(std::move(services)) {}

bool AppDelegate::didFinishLaunchingWithOptions(const LaunchOptions&) {
    resetBrushTag();
    seedFirstRun();
    loadScreenLayout();
    countLaunchForRating();
    countLaunchForMoreApps();
    startTweetKit();
    return true;
}

void AppDelegate::resetBrushTag() {
    if (services_.settings.integerForKey(keys::BrushTagValue) != 0)
        services_.settings.setInteger(keys::BrushTagValue, 0);
}

void AppDelegate::seedFirstRun() {
    SettingsStore& settings = services_.settings;
    if (settings.boolForKey(keys::HasLaunchedOnce)) return;
    // The marker goes to disk on its own first, so an interrupted first launch is not repeated.
    settings.setBool(keys::HasLaunchedOnce, true);
    settings.synchronize();
    settings.setBool(keys::FirstWarning, true);
    settings.setData(keys::projectBackgroundColor, archivedColorData(Color::darkGrey()));
    settings.setBool(keys::showFirstTimeZoomInfo, true);
    settings.setBool(keys::openSimpleScreen, false);
    settings.synchronize();
}

void AppDelegate::loadScreenLayout() {
    screenLayout_ = chooseScreenLayout(services_.device.idiom, services_.device.screenSize);
    // The default layout leaves the window with the main interface it was created with.
    if (screenLayout_ == ScreenLayout::Default || !services_.instantiateInitialScreen) return;
    services_.window.setRootScreen(services_.instantiateInitialScreen(screenLayout_));
    services_.window.makeKeyAndVisible();
}

void AppDelegate::countLaunchForRating() {
    SettingsStore& settings = services_.settings;
    settings.setInteger(keys::rateValueCounter, settings.integerForKey(keys::rateValueCounter) + 1);
    if (settings.integerForKey(keys::rateValueCounter) == kRatingPromptCount) {
        settings.setInteger(keys::rateValueCounter, 0);
        DisplayReviewController();
    }
}

void AppDelegate::countLaunchForMoreApps() {
    SettingsStore& settings = services_.settings;
    const std::int64_t count = settings.integerForKey(keys::moreAppsValue);
    if (count == kMoreAppsLaunchCount) {
        if (!settings.boolForKey(keys::ShowMoreApps)) infoButtonMethodSeeMore();
        return;
    }
    settings.setInteger(keys::moreAppsValue, count + 1);
    settings.synchronize();
}

void AppDelegate::startTweetKit() {
    if (!services_.tweetCredentials) {
        plakioLog("Tweet composer kit not started: no consumer key and secret");
        return;
    }
    services_.tweetKit.start(services_.tweetCredentials->consumerKey,
                             services_.tweetCredentials->consumerSecret);
}

bool AppDelegate::openURL(const std::string& url, const OpenUrlOptions& options) {
    return services_.tweetKit.handleOpenURL(url, options);
}

void AppDelegate::applicationWillEnterForeground() {
    SettingsStore& settings = services_.settings;

    const std::int64_t moreApps = settings.integerForKey(keys::moreAppsValue);
    if (moreApps == kMoreAppsForegroundCount) {
        if (!settings.boolForKey(keys::ShowMoreApps)) infoButtonMethodSeeMore();
    } else {
        settings.setInteger(keys::moreAppsValue, moreApps + 1);
        settings.synchronize();
    }

    const std::int64_t rating = settings.integerForKey(keys::rateValueCounter);
    if (rating == kRatingPromptCount) {
        settings.setInteger(keys::rateValueCounter, 0);
        DisplayReviewController();
    } else {
        settings.setInteger(keys::rateValueCounter, rating + 1);
    }

    settings.synchronize();
}

} // namespace plakio
