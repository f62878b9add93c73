#pragma once
// JSON for the settings file, the credentials file and the command line's output: nlohmann's strict
// reader and writer, with the two rules every caller needs in one place.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace plakio::json {

// Members keep the order they were written in, since people read these files.
using Value = nlohmann::ordered_json;

// Deeper nesting than any file of ours has is refused, so a hostile file cannot make later walks costly.
inline constexpr int kMaxDepth = 64;

// Nothing when the text is not exactly one well-formed JSON value (RFC 8259: no leading zeros, no bare
// decimal points, no lone surrogates) or nests deeper than kMaxDepth.
std::optional<Value> parse(std::string_view text);

// Two-space indented when `pretty`, else compact. Bytes that are not UTF-8 are replaced by U+FFFD, so
// the output is always valid JSON whatever a file name or title holds.
std::string serialize(const Value& value, bool pretty = true);

} // namespace plakio::json
