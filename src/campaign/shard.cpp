/*
 * Parses a shard written "K/N" with both numbers decimal and in bounds; for example, "2/3" gives
 * index 2 of 3.
 */
#include "campaign/shard.h"

#include <charconv>

namespace plakio::campaign {

namespace {

std::optional<std::size_t> decimal(std::string_view text) {
    // Nine digits at most keep the value under 10^9. from_chars must consume the whole text, so
    // signs, spaces and trailing characters fail.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::optional<Shard> Shard::parse(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto k = decimal(text.substr(0, slash));
    const auto n = decimal(text.substr(slash + 1));
    if (!k || !n || *k < 1 || *n < 1 || *k > *n || *n > kMaxShards) return std::nullopt;
    return Shard{*k, *n};
}

} // namespace plakio::campaign
