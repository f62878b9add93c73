#pragma once
// The structural checks a property list passes before the container library parses it (see plist.h for
// why): the binary form's offsets, references, nesting and expansion; the XML form's nesting and size.
#include "platform/archive/plist.h"

#include <optional>
#include <span>
#include <string_view>

namespace plakio::plist {

inline constexpr std::string_view kBinaryMagic = "bplist00";

// `checkBinary` is declared with the reader, which tests and fuzzers call it through.
std::optional<Error> checkXml(std::span<const std::uint8_t> bytes, const Limits& limits);

} // namespace plakio::plist
