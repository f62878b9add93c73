#pragma once
// One of N fixed parts of a campaign's rows, so that N machines each make one part and together make
// every banner once: row r belongs to part ((r - 1) mod N) + 1, whatever the machine or the order rows
// finish in.
#include <cstddef>
#include <optional>
#include <string_view>

namespace plakio::campaign {

inline constexpr std::size_t kMaxShards = 100000;

struct Shard {
    std::size_t index = 1; // from 1
    std::size_t count = 1;

    // "K/N" with 1 <= K <= N <= kMaxShards, in plain decimal digits.
    static std::optional<Shard> parse(std::string_view text);
    bool takes(std::size_t rowNumber) const { return rowNumber >= 1 && (rowNumber - 1) % count == index - 1; }
};

} // namespace plakio::campaign
