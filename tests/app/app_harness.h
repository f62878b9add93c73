#pragma once
// A delegate wired to recording fakes and virtual time, plus small helpers the shell's tests share.
#include "app/app_delegate.h"
#include "platform/log.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plakio::testing {

class RecordingTweetKit final : public TweetComposerKit {
  public:
    struct Started {
        std::string key;
        std::string secret;
    };
    struct Handled {
        std::string url;
        OpenUrlOptions options;
    };
    void start(const std::string& key, const std::string& secret) override {
        starts.push_back({key, secret});
    }
    bool handleOpenURL(const std::string& url, const OpenUrlOptions& options) override {
        handled.push_back({url, options});
        return answer;
    }
    bool answer = false;
    std::vector<Started> starts;
    std::vector<Handled> handled;
};

// An in-memory store that also keeps what each flush would have put on the disk, so tests can tell a
// value that reached the disk from one that only sat in memory.
class JournalingSettings final : public SettingsStore {
  public:
    std::optional<SettingValue> value(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void setValue(const std::string& key, SettingValue v) override { values[key] = std::move(v); }
    void removeValue(const std::string& key) override { values.erase(key); }
    bool synchronize() override {
        flushes.push_back(values);
        return true;
    }
    // What the disk holds now.
    std::map<std::string, SettingValue> onDisk() const {
        return flushes.empty() ? decltype(values){} : flushes.back();
    }

    std::map<std::string, SettingValue> values;
    std::vector<std::map<std::string, SettingValue>> flushes;
};

// Captures every log line while it lives.
class LogCapture {
  public:
    LogCapture() : previous_(setLogSink([this](const std::string& line) { lines.push_back(line); })) {}
    ~LogCapture() { setLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;

  private:
    LogSink previous_;
};

struct AppHarness {
    JournalingSettings settings;
    ManualClock clock;
    RecordingAlerts alerts;
    RecordingMail mail;
    RecordingReview review;
    RecordingUrlOpener urls;
    DeviceInfo device; // a 375-point phone
    Window window;
    RecordingTweetKit tweetKit;
    // Made-up values of the issued lengths (25 and 50); no real credentials live in the tests either.
    std::optional<TweetKitCredentials> credentials = TweetKitCredentials{
        "kEyKeYkEyKeYkEyKeYkEyKeY1", "sEcReTsEcReTsEcReTsEcReTsEcReTsEcReTsEcReTsEcReT12"};
    std::vector<ScreenLayout> loadedLayouts;

    AppDelegate& app() {
        if (!delegate_)
            delegate_ = std::make_unique<AppDelegate>(
                AppDelegateServices{settings, clock, alerts, mail, review, urls, device, window, tweetKit,
                                    [this](ScreenLayout layout) {
                                        loadedLayouts.push_back(layout);
                                        return std::make_shared<Screen>("navigation stack");
                                    },
                                    credentials});
        return *delegate_;
    }

    // Stored values of an installation that has launched before.
    void installed(std::int64_t rateValueCounter, std::int64_t moreAppsValue, bool showMoreApps = false) {
        settings.setBool("HasLaunchedOnce", true);
        settings.setInteger("rateValueCounter", rateValueCounter);
        settings.setInteger("moreAppsValue", moreAppsValue);
        settings.setBool("ShowMoreApps", showMoreApps);
    }

    void launch() {
        app().didFinishLaunchingWithOptions({});
        clock.runPending();
    }
    void foreground() {
        app().applicationWillEnterForeground();
        clock.runPending();
    }

    int alertsTitled(const std::string& title) const {
        int n = 0;
        for (const auto& a : alerts.shown)
            n += a.title == title;
        return n;
    }
    int ratingPrompts() const { return alertsTitled("Your opinion matters"); }
    int moreAppsPrompts() const { return alertsTitled("Like this app?"); }
    std::int64_t rateCounter() const { return settings.integerForKey("rateValueCounter"); }
    std::int64_t moreAppsCounter() const { return settings.integerForKey("moreAppsValue"); }

  private:
    std::unique_ptr<AppDelegate> delegate_;
};

} // namespace plakio::testing
