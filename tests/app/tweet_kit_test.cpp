// The tweet composer kit: its start at launch, its URL handler, and where its credentials come from.
#include "app/tweet_kit_credentials.h"
#include "app_harness.h"

#include "platform/files.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace plakio;
using namespace plakio::testing;
namespace fs = std::filesystem;

namespace {

// Distinctive values, so the log check can search every line for them as substrings.
const std::string kKey = "anotherKeyOf25Characters1";
const std::string kSecret = "anotherSecretOf50CharactersXXXXXXXXXXXXXXXXXXXXXX1";

// Writes the credentials file into the folder that loadTweetKitCredentials reads. A failed ASSERT
// here returns only from this helper, not from the test.
struct TempDir : plakio::testsupport::TempDir {
    void write(const std::string& text) const {
        ASSERT_TRUE(writeFileAtomically(path / "twitter-credentials.json", std::string_view(text)));
    }
};

// A map stands in for the process environment. A name that is absent gives nullopt, not an empty
// string, which the "half an environment" case relies on.
EnvironmentLookup environment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(TweetKitStart, StartsWithTheCredentialsAtLaunch) {
    AppHarness h;
    h.credentials = TweetKitCredentials{kKey, kSecret};
    h.launch();
    ASSERT_EQ(h.tweetKit.starts.size(), 1u);
    EXPECT_EQ(h.tweetKit.starts[0].key, kKey);
    EXPECT_EQ(h.tweetKit.starts[0].secret, kSecret);
}

TEST(TweetKitStart, WithoutCredentialsTheKitStaysOffAndOneFixedLineSaysSo) {
    AppHarness h;
    // With no credentials, launching still succeeds but starts no kit and writes exactly one fixed
    // line.
    h.credentials.reset();
    LogCapture log;
    EXPECT_TRUE(h.app().didFinishLaunchingWithOptions({}));
    EXPECT_TRUE(h.tweetKit.starts.empty());
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"Tweet composer kit not started: no consumer key and secret"});
}

TEST(TweetKitStart, TheCredentialsNeverReachTheLog) {
    AppHarness h;
    h.credentials = TweetKitCredentials{kKey, kSecret};
    // The scenario launches, comes to the foreground twelve times, runs the prompt clock, fails a
    // mail and opens a URL, so many paths write lines. Every line is then searched for both
    // values.
    h.installed(3, 10);
    LogCapture log;
    h.launch();
    for (int i = 0; i < 12; ++i)
        h.foreground();
    h.clock.advance(1.0);
    h.app().mailIt("feedback");
    h.mail.finish(MailResult::Failed, "no route");
    h.app().openURL("plakio-kit://callback?token=1", {{"sourceApplication", "browser"}});
    ASSERT_FALSE(log.lines.empty()) << "the scenario writes some lines";
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
    }
}

TEST(TweetKitUrl, TheKitsAnswerIsReturnedUnchanged) {
    // Both answers are tried, so the return value cannot match by coincidence. The URL and the
    // options must also reach the kit unchanged.
    for (bool answer : {true, false}) {
        AppHarness h;
        h.tweetKit.answer = answer;
        const OpenUrlOptions options{{"sourceApplication", "browser"}, {"openInPlace", "0"}};
        EXPECT_EQ(h.app().openURL("twitterkit-abc://callback?oauth_token=x", options), answer);
        ASSERT_EQ(h.tweetKit.handled.size(), 1u);
        EXPECT_EQ(h.tweetKit.handled[0].url, "twitterkit-abc://callback?oauth_token=x");
        EXPECT_EQ(h.tweetKit.handled[0].options, options);
    }
}

TEST(TweetKitUrl, TheDesktopKitHandlesNoUrl) {
    // The desktop kit records that it started, but still declines the URL and returns false.
    DesktopTweetComposerKit kit;
    kit.start(kKey, kSecret);
    EXPECT_TRUE(kit.started());
    EXPECT_FALSE(kit.handleOpenURL("twitterkit-abc://callback", {}));
}

// --- Where they come from -----------------------------------------------------------------------

struct SourceCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::optional<std::string> file;
    // Either the key and secret the loader must return, or nullopt when it must find nothing.
    std::optional<std::pair<std::string, std::string>> expected;
};

TEST(TweetKitCredentialsSource, EnvironmentThenFileThenNothing) {
    // The file's secret is padded with a space and a newline, to show that file values are trimmed
    // like environment values.
    const std::string fileText = R"({"consumerKey": "fileKey", "consumerSecret": " fileSecret\n"})";
    const SourceCase cases[] = {
        {"environment",
         {{"PLAKIO_TWITTER_CONSUMER_KEY", kKey}, {"PLAKIO_TWITTER_CONSUMER_SECRET", kSecret}},
         std::nullopt,
         std::pair{kKey, kSecret}},
        {"environment wins over the file",
         {{"PLAKIO_TWITTER_CONSUMER_KEY", kKey}, {"PLAKIO_TWITTER_CONSUMER_SECRET", kSecret}},
         fileText,
         std::pair{kKey, kSecret}},
        {"environment trimmed",
         {{"PLAKIO_TWITTER_CONSUMER_KEY", " k\n"}, {"PLAKIO_TWITTER_CONSUMER_SECRET", "s "}},
         std::nullopt,
         std::pair{std::string("k"), std::string("s")}},
        {"half an environment falls to the file",
         {{"PLAKIO_TWITTER_CONSUMER_KEY", kKey}},
         fileText,
         std::pair{std::string("fileKey"), std::string("fileSecret")}},
        {"blank environment falls to the file",
         {{"PLAKIO_TWITTER_CONSUMER_KEY", " "}, {"PLAKIO_TWITTER_CONSUMER_SECRET", ""}},
         fileText,
         std::pair{std::string("fileKey"), std::string("fileSecret")}},
        {"file alone", {}, fileText, std::pair{std::string("fileKey"), std::string("fileSecret")}},
        {"file without a secret", {}, std::string(R"({"consumerKey": "fileKey"})"), std::nullopt},
        {"file of the wrong shape", {}, std::string(R"(["fileKey", "fileSecret"])"), std::nullopt},
        {"file with numbers", {}, std::string(R"({"consumerKey": 1, "consumerSecret": 2})"), std::nullopt},
        {"damaged file", {}, std::string(R"({"consumerKey": "fileKey", )"), std::nullopt},
        {"nothing anywhere", {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so one case's file can never be read by the next.
        TempDir dir;
        if (c.file) dir.write(*c.file);
        const auto loaded = loadTweetKitCredentials(environment(c.env), dir.path);
        // Comparing presence first keeps the dereferences below valid; cases that expect nothing
        // stop here.
        ASSERT_EQ(loaded.has_value(), c.expected.has_value());
        if (!loaded) continue;
        EXPECT_EQ(loaded->consumerKey, c.expected->first);
        EXPECT_EQ(loaded->consumerSecret, c.expected->second);
    }
}

} // namespace
