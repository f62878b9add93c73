#include "platform/json.h"

#include "platform/geometry.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace plakio::json {

std::optional<double> Value::asNumber() const {
    if (auto d = std::get_if<double>(&data)) return *d;
    if (auto i = std::get_if<std::int64_t>(&data)) return static_cast<double>(*i);
    return std::nullopt;
}
const Array* Value::asArray() const {
    auto p = std::get_if<std::shared_ptr<Array>>(&data);
    return p ? p->get() : nullptr;
}
const Object* Value::asObject() const {
    auto p = std::get_if<std::shared_ptr<Object>>(&data);
    return p ? p->get() : nullptr;
}
const Value* Value::find(std::string_view key) const {
    if (auto o = asObject())
        for (const auto& [k, v] : *o)
            if (k == key) return &v;
    return nullptr;
}

namespace {

constexpr int kMaxDepth = 64;

struct Parser {
    std::string_view s;
    size_t i = 0;

    void ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
    }
    bool lit(std::string_view word) {
        if (s.substr(i, word.size()) != word) return false;
        i += word.size();
        return true;
    }
    static void appendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    std::optional<std::uint32_t> hex4() {
        if (i + 4 > s.size()) return std::nullopt;
        std::uint32_t v = 0;
        auto r = std::from_chars(s.data() + i, s.data() + i + 4, v, 16);
        if (r.ptr != s.data() + i + 4) return std::nullopt;
        i += 4;
        return v;
    }
    std::optional<std::string> str() {
        if (i >= s.size() || s[i] != '"') return std::nullopt;
        ++i;
        std::string out;
        while (i < s.size()) {
            const char c = s[i++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i >= s.size()) return std::nullopt;
            const char e = s[i++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                auto cp = hex4();
                if (!cp) return std::nullopt;
                if (*cp >= 0xD800 && *cp < 0xDC00 && lit("\\u")) {
                    auto lo = hex4();
                    if (!lo || *lo < 0xDC00 || *lo > 0xDFFF) return std::nullopt;
                    *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*lo - 0xDC00);
                }
                appendUtf8(out, *cp);
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }
    std::optional<Value> num() {
        const size_t start = i;
        if (i < s.size() && s[i] == '-') ++i;
        bool integral = true;
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == 'e' || s[i] == 'E' ||
                                s[i] == '+' || s[i] == '-')) {
            if (s[i] == '.' || s[i] == 'e' || s[i] == 'E') integral = false;
            ++i;
        }
        std::string_view t = s.substr(start, i - start);
        if (t.empty() || t == "-") return std::nullopt;
        if (integral) {
            std::int64_t v = 0;
            auto r = std::from_chars(t.data(), t.data() + t.size(), v);
            if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return Value(v);
        }
        double d = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), d);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(d)) return std::nullopt;
        return Value(d);
    }
    std::optional<Value> value(int depth) {
        if (depth > kMaxDepth) return std::nullopt;
        ws();
        if (i >= s.size()) return std::nullopt;
        const char c = s[i];
        if (c == 'n') return lit("null") ? std::optional<Value>(Value()) : std::nullopt;
        if (c == 't') return lit("true") ? std::optional<Value>(Value(true)) : std::nullopt;
        if (c == 'f') return lit("false") ? std::optional<Value>(Value(false)) : std::nullopt;
        if (c == '"') {
            auto st = str();
            if (!st) return std::nullopt;
            return Value(std::move(*st));
        }
        if (c == '[') {
            ++i;
            Array arr;
            ws();
            if (i < s.size() && s[i] == ']') return ++i, Value(std::move(arr));
            for (;;) {
                auto v = value(depth + 1);
                if (!v) return std::nullopt;
                arr.push_back(std::move(*v));
                ws();
                if (i < s.size() && s[i] == ',') {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == ']') return ++i, Value(std::move(arr));
                return std::nullopt;
            }
        }
        if (c == '{') {
            ++i;
            Object obj;
            ws();
            if (i < s.size() && s[i] == '}') return ++i, Value(std::move(obj));
            for (;;) {
                ws();
                auto k = str();
                if (!k) return std::nullopt;
                ws();
                if (i >= s.size() || s[i] != ':') return std::nullopt;
                ++i;
                auto v = value(depth + 1);
                if (!v) return std::nullopt;
                obj.emplace_back(std::move(*k), std::move(*v));
                ws();
                if (i < s.size() && s[i] == ',') {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == '}') return ++i, Value(std::move(obj));
                return std::nullopt;
            }
        }
        return num();
    }
};

void write(const Value& v, bool pretty, int indent, std::string& out) {
    auto newline = [&](int level) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<size_t>(level) * 2, ' ');
    };
    if (v.isNull()) out += "null";
    else if (auto b = v.asBool()) out += *b ? "true" : "false";
    else if (auto n = v.asInteger()) out += std::to_string(*n);
    else if (auto d = std::get_if<double>(&v.data)) {
        std::string text = formatNumber(*d);
        out += std::isfinite(*d) ? text : "null";
    } else if (auto st = v.asString()) out += quote(*st);
    else if (auto a = v.asArray()) {
        out += '[';
        for (size_t k = 0; k < a->size(); ++k) {
            if (k) out += pretty ? ", " : ",";
            write((*a)[k], false, indent + 1, out);
        }
        out += ']';
    } else if (auto o = v.asObject()) {
        out += '{';
        for (size_t k = 0; k < o->size(); ++k) {
            if (k) out += ',';
            newline(indent + 1);
            out += quote((*o)[k].first);
            out += pretty ? ": " : ":";
            write((*o)[k].second, pretty, indent + 1, out);
        }
        if (!o->empty()) newline(indent);
        out += '}';
    }
}

} // namespace

std::optional<Value> parse(std::string_view text) {
    Parser p{text};
    auto v = p.value(0);
    if (!v) return std::nullopt;
    p.ws();
    if (p.i != text.size()) return std::nullopt;
    return v;
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string serialize(const Value& value, bool pretty) {
    std::string out;
    write(value, pretty, 0, out);
    return out;
}

} // namespace plakio::json
