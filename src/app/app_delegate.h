#pragma once
// The application delegate: the first of the system's own code to run. It seeds the settings on the
// first run, chooses the screen layout, counts launches and returns to the foreground for the rating and
// more-apps prompts, starts the tweet composer kit, and owns the shell's three small prompts.
#include "app/screen.h"
#include "app/screen_layout.h"
#include "app/tweet_composer_kit.h"
#include "app/tweet_kit_credentials.h"
#include "platform/device.h"
#include "platform/queue.h"
#include "platform/services.h"
#include "platform/settings.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace plakio {

using LaunchOptions = std::map<std::string, std::string>;

// Everything the delegate works with; the application (or a test) owns all of it.
struct AppDelegateServices {
    SettingsStore& settings;
    MainQueue& mainQueue;
    AlertService& alerts;
    MailComposer& mail;
    ReviewRequester& review;
    UrlOpener& urls;
    const DeviceInfo& device;
    Window& window;
    TweetComposerKit& tweetKit;
    // Builds a layout's initial screen: a navigation stack whose first screen is the gallery.
    std::function<std::shared_ptr<Screen>(ScreenLayout)> instantiateInitialScreen;
    // Without them the kit is not started; tweet_kit_credentials.h tells where they come from.
    std::optional<TweetKitCredentials> tweetCredentials;
};

class AppDelegate {
  public:
    explicit AppDelegate(AppDelegateServices services);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // --- Called by the platform -----------------------------------------------------------------
    // Runs the launch sequence; always true.
    bool didFinishLaunchingWithOptions(const LaunchOptions& options);
    // The tweet composer kit's answer for the URL, unchanged.
    bool openURL(const std::string& url, const OpenUrlOptions& options);
    void applicationWillEnterForeground();
    void applicationWillResignActive() {}
    void applicationDidEnterBackground() {}
    void applicationDidBecomeActive() {}
    void applicationWillTerminate() {}

    // --- Rating prompt --------------------------------------------------------------------------
    void DisplayReviewController();
    void DisplayReviewControllerShow();

    // --- Feedback mail --------------------------------------------------------------------------
    void mailIt(const std::string& ignored);
    void mailComposeControllerDidFinish(MailResult result, const std::string& error);
    Screen* topMostController() const;

    // --- More-apps prompt -----------------------------------------------------------------------
    void infoButtonMethodSeeMore();
    void moreApps();

    Window& window() const { return services_.window; }
    // The layout chosen at launch; the UI sizes its screens by it.
    ScreenLayout screenLayout() const { return screenLayout_; }

  private:
    void resetBrushTag();
    void seedFirstRun();
    void loadScreenLayout();
    void countLaunchForRating();
    void countLaunchForMoreApps();
    void startTweetKit();
    void answerMoreApps();

    AppDelegateServices services_;
    ScreenLayout screenLayout_ = ScreenLayout::Default;
    // The composer's screen while the feedback mail is open.
    std::shared_ptr<Screen> mailComposerScreen_;
};

} // namespace plakio
