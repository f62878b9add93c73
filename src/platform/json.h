#pragma once
// A small JSON value with a strict reader and a stable writer, for the settings file and the CLI.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plakio::json {

struct Value;
using Array = std::vector<Value>;
// Keeps insertion order, since people read these files.
using Object = std::vector<std::pair<std::string, Value>>;

struct Value {
    std::variant<std::nullptr_t, bool, double, std::int64_t, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Object>>
        data = nullptr;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data(v) {}
    Value(int v) : data(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : data(v) {}
    Value(std::uint64_t v) : data(static_cast<std::int64_t>(v)) {}
    Value(double v) : data(v) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(Array v) : data(std::make_shared<Array>(std::move(v))) {}
    Value(Object v) : data(std::make_shared<Object>(std::move(v))) {}

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(data); }
    const bool* asBool() const { return std::get_if<bool>(&data); }
    const std::string* asString() const { return std::get_if<std::string>(&data); }
    std::optional<double> asNumber() const;
    const std::int64_t* asInteger() const { return std::get_if<std::int64_t>(&data); }
    const Array* asArray() const;
    const Object* asObject() const;
    const Value* find(std::string_view key) const;
};

// Nothing when the text is not one well-formed JSON value (depth is bounded).
std::optional<Value> parse(std::string_view text);
// Two-space indented when `pretty`, else compact.
std::string serialize(const Value& value, bool pretty = true);
std::string quote(std::string_view text);

} // namespace plakio::json
