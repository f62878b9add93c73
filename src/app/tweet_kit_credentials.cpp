/*
 * Finds the composer kit's consumer key and secret. The environment lookup is asked first, and the
 * JSON file in the config directory is read only when the lookup gives no complete pair. Both
 * sources go through the same trimming and the same both-or-nothing check, so a pair with a blank
 * half is never returned from either.
 */
#include "app/tweet_kit_credentials.h"

#include "platform/files.h"
#include "platform/json.h"

#include <cstdlib>
#include <string_view>

namespace plakio {
namespace {

std::string trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto begin = text.find_first_not_of(kSpace);
    // Blank or all-space text yields an empty string, which complete then rejects.
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(kSpace);
    return std::string(text.substr(begin, end - begin + 1));
}

std::optional<TweetKitCredentials> complete(std::string key, std::string secret) {
    if (key.empty() || secret.empty()) return std::nullopt;
    return TweetKitCredentials{std::move(key), std::move(secret)};
}

std::optional<TweetKitCredentials> fromFile(const std::filesystem::path& file) {
    const auto text = readTextFile(file, 64 * 1024);
    if (!text) return std::nullopt;
    const auto root = json::parse(*text);
    if (!root || !root->is_object()) return std::nullopt;
    auto field = [&](const char* name) -> std::string {
        const auto v = root->find(name);
        // A field that is absent or is not a string reads as empty, so the pair fails; for
        // example, {"consumerKey": 5} yields nothing.
        return v != root->end() && v->is_string() ? trimmed(v->get_ref<const std::string&>()) : std::string();
    };
    return complete(field("consumerKey"), field("consumerSecret"));
}

} // namespace

EnvironmentLookup processEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name)) return std::string(value);
        return std::nullopt;
    };
}

std::optional<TweetKitCredentials> loadTweetKitCredentials(const EnvironmentLookup& environment,
                                                           const std::filesystem::path& configDirectory) {
    if (environment) {
        auto key = environment(kConsumerKeyVariable);
        auto secret = environment(kConsumerSecretVariable);
        // An unset variable reads as empty. A half-set environment never mixes with the file: it
        // falls through, and the file must then supply both fields.
        if (auto fromEnvironment = complete(trimmed(key.value_or("")), trimmed(secret.value_or(""))))
            return fromEnvironment;
    }
    // An empty path means there is no file source at all.
    if (configDirectory.empty()) return std::nullopt;
    return fromFile(configDirectory / kCredentialsFileName);
}

} // namespace plakio
