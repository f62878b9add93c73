/*
 * Reads JSON text under a nesting limit and writes values back as compact or indented text.
 */
#include "platform/json.h"

namespace plakio::json {

std::optional<Value> parse(std::string_view text) {
    bool tooDeep = false;
    // Once the limit is passed, every later event is refused, so nothing past that point is kept
    // and the whole parse is treated as failed.
    Value::parser_callback_t depthGuard = [&tooDeep](int depth, nlohmann::json::parse_event_t, Value&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep; // once too deep, nothing more is kept
    };
    Value value = Value::parse(text.begin(), text.end(), depthGuard, /*allow_exceptions=*/false,
                               /*ignore_comments=*/false);
    // With exceptions off, malformed text comes back as a discarded value.
    if (tooDeep || value.is_discarded()) return std::nullopt;
    return value;
}

std::string serialize(const Value& value, bool pretty) {
    return value.dump(pretty ? 2 : -1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

} // namespace plakio::json
