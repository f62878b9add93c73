#pragma once
// The property-list container of keyed archives: binary ("bplist00") and XML, read and written through
// libplist. Binary input is checked by our own structural pass before libplist sees it: libplist
// follows every reference anew (a small file of shared references expands exponentially) and recurses
// once per nesting level, so a hostile file could otherwise exhaust the CPU, the memory or the stack.
#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace plakio::plist {

// A reference of the keyed archive ("CF$UID" in the XML form).
struct Uid {
    std::uint64_t value = 0;
    friend bool operator==(const Uid&, const Uid&) = default;
};

// Seconds since 2001-01-01 00:00:00 UTC. The container library keeps whole seconds in 32 bits and
// microseconds, so dates are limited to about 1933 to 2069 and to microsecond precision.
struct Date {
    double secondsSince2001 = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

struct Node;
using Array = std::vector<Node>;
// In file order.
using Dict = std::vector<std::pair<std::string, Node>>;

struct Node {
    // Integers are signed 64-bit; a 128-bit unsigned integer of the binary form reads as its low 64 bits.
    std::variant<bool, std::int64_t, double, std::string, Bytes, Date, Uid, Array, Dict> value = false;

    Node() = default;
    Node(bool v) : value(v) {}
    Node(int v) : value(static_cast<std::int64_t>(v)) {}
    Node(std::int64_t v) : value(v) {}
    Node(double v) : value(v) {}
    Node(const char* v) : value(std::string(v)) {}
    Node(std::string v) : value(std::move(v)) {}
    Node(Bytes v) : value(std::move(v)) {}
    Node(Date v) : value(v) {}
    Node(Uid v) : value(v) {}
    Node(Array v) : value(std::move(v)) {}
    Node(Dict v) : value(std::move(v)) {}

    const bool* asBool() const { return std::get_if<bool>(&value); }
    const std::int64_t* asInteger() const { return std::get_if<std::int64_t>(&value); }
    const double* asReal() const { return std::get_if<double>(&value); }
    // An integer or a real.
    std::optional<double> asNumber() const;
    const std::string* asString() const { return std::get_if<std::string>(&value); }
    const Bytes* asData() const { return std::get_if<Bytes>(&value); }
    const Date* asDate() const { return std::get_if<Date>(&value); }
    const Uid* asUid() const { return std::get_if<Uid>(&value); }
    const Array* asArray() const { return std::get_if<Array>(&value); }
    const Dict* asDict() const { return std::get_if<Dict>(&value); }
    // The first entry of that key, when this is a dictionary.
    const Node* find(std::string_view key) const;

    friend bool operator==(const Node&, const Node&) = default;
};

struct Error {
    std::string message;
};

struct Limits {
    std::size_t maxInputBytes = 16u << 20;
    std::uint64_t maxObjects = 1u << 21;
    // Nesting of arrays and dictionaries.
    std::uint32_t maxDepth = 256;
    // Nodes and string/data bytes once shared references are expanded into a tree.
    std::uint64_t maxNodes = 1u << 20;
    std::uint64_t maxPayloadBytes = 64u << 20;
};

using ReadResult = std::variant<Node, Error>;

// A binary ("bplist00") or XML property list. In the XML form a dictionary holding only an integer
// "CF$UID" is a reference, as the platform writes references there.
ReadResult read(std::span<const std::uint8_t> bytes, const Limits& limits = {});

// The structural check run before a binary property list is handed to libplist: trailer, offset
// table, object bounds, reference ranges, key types, text encodings, cycles, nesting and expanded
// size. Nothing when the file is sound.
std::optional<Error> checkBinary(std::span<const std::uint8_t> bytes, const Limits& limits = {});

// Binary form. Strings must be UTF-8 (invalid sequences are written as U+FFFD) and are cut at their
// first NUL character, since the container library takes C strings; so are dictionary keys.
Bytes writeBinary(const Node& root);

} // namespace plakio::plist
