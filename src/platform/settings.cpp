/*
 * Implements the settings stores, the base64 codec used for data values, and the remembered dialog
 * folder. The typed getters of `SettingsStore` all go through the virtual `value` and convert
 * between kinds, so a key read as a different type degrades to a default instead of failing.
 * `FileSettingsStore` loads its whole map once in the constructor and keeps every change in memory
 * until `synchronize` rewrites the file through `serialize`. Data values reach JSON as base64
 * text. `RememberedFolder` stores a folder path as a string setting and flushes on each
 * `remember`.
 */
#include "platform/settings.h"

#include "platform/files.h"
#include "platform/json.h"

#include <cmath>
#include <cstdlib>
#include <system_error>

namespace plakio {

namespace fs = std::filesystem;

namespace {

// Conversions between kinds follow the platform's store: numbers and "YES"/"true" strings read as
// booleans, numeric strings read as numbers.
bool toBool(const SettingValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto i = std::get_if<std::int64_t>(&v)) return *i != 0;
    if (auto f = std::get_if<float>(&v)) return *f != 0.0f;
    if (auto s = std::get_if<std::string>(&v)) {
        if (s->empty()) return false;
        const char c = (*s)[0];
        // Only the first character decides: "YES", "true" and "12" read as true, while "NO" and
        // "0" read as false.
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    return false;
}

double toDouble(const SettingValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (auto f = std::get_if<float>(&v)) return *f;
    if (auto s = std::get_if<std::string>(&v)) {
        const double d = std::strtod(s->c_str(), nullptr);
        // A non-numeric string parses as 0. An overflowing one such as "1e999" also reads as 0
        // rather than infinity.
        return std::isfinite(d) ? d : 0;
    }
    return 0;
}

} // namespace

bool SettingsStore::boolForKey(const std::string& key) const {
    auto v = value(key);
    return v ? toBool(*v) : false;
}

std::int64_t SettingsStore::integerForKey(const std::string& key) const {
    auto v = value(key);
    if (!v) return 0;
    if (auto i = std::get_if<std::int64_t>(&*v)) return *i;
    const double d = toDouble(*v);
    // The bounds sit just inside the int64 range of about ±9.22e18, so the cast below never
    // receives a value it cannot represent; anything beyond them reads as 0. The cast truncates
    // toward zero, so a float of 2.7 becomes 2.
    if (d >= 9.2e18 || d <= -9.2e18) return 0;
    return static_cast<std::int64_t>(d);
}

float SettingsStore::floatForKey(const std::string& key) const {
    auto v = value(key);
    return v ? static_cast<float>(toDouble(*v)) : 0.0f;
}

std::optional<std::string> SettingsStore::stringForKey(const std::string& key) const {
    auto v = value(key);
    if (!v) return std::nullopt;
    // Only strings and integers have a text form; an integer 42 reads as "42". Booleans, floats
    // and data give nothing.
    if (auto s = std::get_if<std::string>(&*v)) return *s;
    if (auto i = std::get_if<std::int64_t>(&*v)) return std::to_string(*i);
    return std::nullopt;
}

std::optional<SettingsData> SettingsStore::dataForKey(const std::string& key) const {
    auto v = value(key);
    if (!v) return std::nullopt;
    if (auto d = std::get_if<SettingsData>(&*v)) return *d;
    return std::nullopt;
}

std::optional<SettingValue> MemorySettingsStore::value(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

FileSettingsStore::FileSettingsStore(fs::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    // The file is read with a 16u << 20 byte (16 MiB) limit. Either a failed read or a failed
    // parse leads to setting the file aside.
    auto text = readTextFile(file_, 16u << 20);
    auto values = text ? deserialize(*text) : std::nullopt;
    if (values) {
        values_ = std::move(*values);
        return;
    }
    // Keep the damaged file for whoever wants to look at it, and start from defaults.
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = file_;
        aside += ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(file_, aside, ec);
        if (!ec) setAside_ = aside;
        break;
    }
}

std::optional<SettingValue> FileSettingsStore::value(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void FileSettingsStore::setValue(const std::string& key, SettingValue v) {
    values_[key] = std::move(v);
}
void FileSettingsStore::removeValue(const std::string& key) {
    values_.erase(key);
}

bool FileSettingsStore::synchronize() {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    // The parent folder is created first because the atomic write fails in a folder that does not
    // exist yet.
    return writeFileAtomically(file_, serialize(values_));
}

std::string FileSettingsStore::serialize(const std::map<std::string, SettingValue>& values) {
    json::Value root = json::Value::object();
    for (const auto& [key, v] : values) {
        // Booleans and strings are written bare, while the other kinds are wrapped in a one-key
        // object such as {"integer": 3}. This keeps integers, floats and data distinguishable when
        // read back.
        json::Value out;
        if (auto b = std::get_if<bool>(&v))
            out = *b;
        else if (auto i = std::get_if<std::int64_t>(&v))
            out = {{"integer", *i}};
        else if (auto f = std::get_if<float>(&v))
            out = {{"float", static_cast<double>(*f)}};
        else if (auto s = std::get_if<std::string>(&v))
            out = *s;
        else if (auto d = std::get_if<SettingsData>(&v))
            out = {{"data", base64Encode(*d)}};
        root[key] = std::move(out);
    }
    json::Value file = {{"format", "plakio-settings"}, {"version", 1}, {"values", std::move(root)}};
    return json::serialize(file) + "\n";
}

// A single malformed entry rejects the whole text, so the constructor sets the file aside rather
// than keeping part of it. The "version" field is written but not checked here.
std::optional<std::map<std::string, SettingValue>> FileSettingsStore::deserialize(std::string_view text) {
    auto root = json::parse(text);
    if (!root || !root->is_object()) return std::nullopt;
    const auto format = root->find("format");
    const auto values = root->find("values");
    if (format == root->end() || !format->is_string() ||
        format->get_ref<const std::string&>() != "plakio-settings" || values == root->end() ||
        !values->is_object())
        return std::nullopt;
    std::map<std::string, SettingValue> out;
    for (const auto& [key, v] : values->items()) {
        if (v.is_boolean()) {
            out[key] = v.get<bool>();
        } else if (v.is_string()) {
            out[key] = v.get<std::string>();
        } else if (v.is_object()) {
            // A bare JSON number is not accepted as a value; it falls through to rejection. Within
            // an object, the keys are tried in a fixed order: "integer", then "float", then
            // "data".
            if (auto i = v.find("integer"); i != v.end() && i->is_number_integer()) {
                out[key] = i->get<std::int64_t>();
            } else if (auto f = v.find("float"); f != v.end() && f->is_number()) {
                out[key] = static_cast<float>(f->get<double>());
            } else if (auto d = v.find("data"); d != v.end() && d->is_string()) {
                auto bytes = base64Decode(d->get_ref<const std::string&>());
                if (!bytes) return std::nullopt;
                out[key] = std::move(*bytes);
            } else {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    return out;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string base64Encode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Each group of 3 bytes becomes 4 characters. The reserve covers partial groups too: 4 bytes
    // reserve (4+2)/3*4 = 8 characters.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = (bytes[i] << 16u) | (bytes[i + 1] << 8u) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One leftover byte yields 2 characters plus "==", and two leftover bytes yield 3 characters
    // plus "=".
    if (i + 1 == bytes.size()) {
        const unsigned n = bytes[i] << 16u;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned n = (bytes[i] << 16u) | (bytes[i + 1] << 8u);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    unsigned buffer = 0;
    int bits = 0;
    size_t padding = 0;
    for (char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        // Padding may appear only at the end; any letter after an '=' fails. Whitespace and every
        // other character outside the alphabet also fail.
        if (padding) return std::nullopt;
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else
            return std::nullopt;
        // Each character adds 6 bits, and a byte is emitted whenever 8 are available. Bits that
        // overflow the top of the unsigned buffer wrap away harmlessly, because only the lowest 8
        // + `bits` bits are read.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    // Any bits left over, fewer than 8, are dropped. For example, four characters with two '='
    // give 12 bits, which produce one byte and discard 4 bits.
    if (padding > 2) return std::nullopt;
    return out;
}

fs::path RememberedFolder::startFolder() const {
    // A relative or empty stored value is ignored, so the fallback is used instead.
    if (auto stored = settings_.stringForKey(key_); stored && !stored->empty()) {
        const fs::path folder(*stored);
        std::error_code ec;
        // A folder since removed or unmounted opens nowhere useful: the fallback again.
        if (folder.is_absolute() && fs::is_directory(folder, ec)) return folder;
    }
    return fallback_;
}

fs::path RememberedFolder::existingStartFolder() const {
    fs::path folder = startFolder();
    std::error_code ec;
    // The walk climbs toward the root and stops there, since the root has no relative part. For
    // example, a missing "/home/u/Pictures" gives "/home/u".
    while (!folder.empty() && !fs::is_directory(folder, ec) && folder.has_relative_path())
        folder = folder.parent_path();
    return folder;
}

void RememberedFolder::remember(const fs::path& chosenFile) {
    const fs::path folder = chosenFile.parent_path();
    // A bare file name has an empty parent and a relative one is not absolute; neither is stored.
    if (folder.empty() || !folder.is_absolute()) return;
    settings_.setString(key_, folder.string());
    // The folder is flushed at once so that the next start opens there even if the program exits
    // without saving.
    settings_.synchronize();
}

} // namespace plakio
