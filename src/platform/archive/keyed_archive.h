#pragma once
// Keyed archives as the platform's keyed archiver writes them: a property list with "$archiver"
// ("NSKeyedArchiver"), "$version" (100000), "$top" (named references to root objects) and "$objects"
// (every object once, "$null" at index 0, objects of a class as dictionaries with a "$class" reference
// to a {"$classname", "$classes"} entry). The object graph is decoded into a tree of values; colours,
// fonts and text shadows become their plakio types, arrays, sets, dictionaries, strings, data and dates
// become plain values, and every other class an Object with its fields. An object shared by several
// references is decoded once per reference; a graph with a cycle cannot become a tree and ends in an
// Error, as do wrong types, references out of range, nesting beyond the limit and expansion beyond it.
#include "platform/color.h"
#include "platform/files.h"
#include "platform/text_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace plakio::archive {

struct Null {
    friend bool operator==(const Null&, const Null&) = default;
};

// An NSDate: seconds since 2001-01-01 00:00:00 UTC.
struct Date {
    double secondsSince2001 = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

struct Value;
using Array = std::vector<Value>;
// Ordered as written; keys are unique.
using Dictionary = std::vector<std::pair<std::string, Value>>;

// An object of a class that the archive does not turn into a plain value, such as "KVDrawingLayer".
// Fields holding bool, integer or real values are stored inline in the archive (as encodeBool:,
// encodeInt32: and encodeDouble: do); all others as references; a Null field is the nil reference.
struct Object {
    std::string className;
    // The "$classes" chain, most derived first. Empty means {className, "NSObject"}.
    std::vector<std::string> classes;
    Dictionary fields;

    const Value* find(std::string_view key) const;
    // Replaces the field of that key, or appends it.
    Object& set(std::string key, Value value);
    friend bool operator==(const Object&, const Object&);
};

struct Value {
    std::variant<Null, bool, std::int64_t, double, std::string, Bytes, Date, Array, Dictionary, Color, Font,
                 Shadow, Object>
        data;

    Value() = default;
    Value(Null) {}
    Value(bool v) : data(v) {}
    Value(int v) : data(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : data(v) {}
    Value(double v) : data(v) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(Bytes v) : data(std::move(v)) {}
    Value(Date v) : data(v) {}
    Value(Array v) : data(std::move(v)) {}
    Value(Dictionary v) : data(std::move(v)) {}
    Value(Color v) : data(v) {}
    Value(Font v) : data(std::move(v)) {}
    Value(Shadow v) : data(std::move(v)) {}
    Value(Object v) : data(std::move(v)) {}

    bool isNull() const { return std::holds_alternative<Null>(data); }
    const bool* asBool() const { return std::get_if<bool>(&data); }
    const std::int64_t* asInteger() const { return std::get_if<std::int64_t>(&data); }
    const double* asReal() const { return std::get_if<double>(&data); }
    // An integer or a real.
    std::optional<double> asNumber() const;
    const std::string* asString() const { return std::get_if<std::string>(&data); }
    const Bytes* asData() const { return std::get_if<Bytes>(&data); }
    const Date* asDate() const { return std::get_if<Date>(&data); }
    const Array* asArray() const { return std::get_if<Array>(&data); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&data); }
    const Color* asColor() const { return std::get_if<Color>(&data); }
    const Font* asFont() const { return std::get_if<Font>(&data); }
    const Shadow* asTextShadow() const { return std::get_if<Shadow>(&data); }
    const Object* asObject() const { return std::get_if<Object>(&data); }
    // The entry of that key in a dictionary, or the field of an object.
    const Value* find(std::string_view key) const;

    friend bool operator==(const Value&, const Value&) = default;
};

struct Error {
    std::string message;
};

using Result = std::variant<Value, Error>;

struct Limits {
    std::size_t maxInputBytes = 16u << 20;
    // Nesting of objects and containers in the decoded tree.
    std::uint32_t maxDepth = 256;
    // Values produced; an object referenced from several places counts each time.
    std::uint64_t maxValues = 1u << 20;
    // String and data bytes produced.
    std::uint64_t maxPayloadBytes = 64u << 20;
};

// The top key under which archives keep their root object.
inline constexpr const char* kRootKey = "root";

// The archive of `root` under the top key "root", in the binary property-list form.
Bytes archivedDataWithRootObject(const Value& root);

// The object under the top key "root".
Result unarchiveObjectWithData(std::span<const std::uint8_t> bytes, const Limits& limits = {});

// An opened archive, for archives whose roots sit under other top keys ("$0", "IB.objectdata", ...).
class Unarchiver {
  public:
    static std::variant<Unarchiver, Error> open(std::span<const std::uint8_t> bytes,
                                                const Limits& limits = {});

    // The "$top" keys, in file order.
    std::vector<std::string> topKeys() const;
    bool containsKey(std::string_view key) const;
    Result decode(std::string_view topKey) const;
    // How many elements the array under a top key holds, read without decoding them (so that a reader can
    // refuse a list far longer than it supports before paying for it). Nothing when that is not an array.
    std::optional<std::size_t> arrayCount(std::string_view topKey) const;

    // Entries of "$objects", for inspecting archives whose graph as a whole has cycles (a compiled
    // interface file links views to their superviews): decodes the one object at that index.
    std::size_t objectCount() const;
    Result decodeObjectAt(std::uint64_t index) const;

  private:
    struct Container;
    Unarchiver() = default;
    std::shared_ptr<const Container> container_;
    Limits limits_;
};

inline Value* get(Result& r) {
    return std::get_if<Value>(&r);
}
inline const Value* get(const Result& r) {
    return std::get_if<Value>(&r);
}
inline const Error* errorOf(const Result& r) {
    return std::get_if<Error>(&r);
}

} // namespace plakio::archive
