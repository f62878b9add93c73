#pragma once
// Where the tweet composer kit's consumer key and secret come from. They are never part of the code
// and never written to the log: the environment supplies them, or a small file in the config directory.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plakio {

struct TweetKitCredentials {
    std::string consumerKey;    // 25 characters as issued
    std::string consumerSecret; // 50 characters as issued
};

inline constexpr char kConsumerKeyVariable[] = "PLAKIO_TWITTER_CONSUMER_KEY";
inline constexpr char kConsumerSecretVariable[] = "PLAKIO_TWITTER_CONSUMER_SECRET";
// In the config directory: {"consumerKey": "...", "consumerSecret": "..."}.
inline constexpr char kCredentialsFileName[] = "twitter-credentials.json";

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
EnvironmentLookup processEnvironment();

// Both variables of the environment when both are set and not blank; otherwise both fields of the file;
// otherwise nothing. Surrounding white space is dropped, as files end in a newline.
std::optional<TweetKitCredentials> loadTweetKitCredentials(const EnvironmentLookup& environment,
                                                           const std::filesystem::path& configDirectory);

} // namespace plakio
