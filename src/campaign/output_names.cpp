/*
 * Turns a naming pattern and a table row into a file name. fileName fills in columns and "row".
 * safeFileName then replaces control and separator bytes and invalid UTF-8, breaks up double dots
 * and a leading dot, and cuts the name to fit kMaxFileNameBytes together with the extension.
 * NameRegistry remembers the first row that claimed each name.
 */
#include "campaign/output_names.h"

#include "campaign/placeholders.h"

#include <algorithm>

namespace plakio::campaign {

namespace {

// The length of the UTF-8 sequence starting at `i`, or 0 when it is not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length. Continuation bytes (10xxxxxx) and bytes
    // from 0xF8 up give 0.
    std::size_t n = c < 0x80             ? 1
                    : (c & 0xE0) == 0xC0 ? 2
                    : (c & 0xF0) == 0xE0 ? 3
                    : (c & 0xF8) == 0xF0 ? 4
                                         : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    // The lead bytes 0xC0 and 0xC1 could only encode code points below 0x80.
    if (n == 2 && c < 0xC2) return 0; // overlong
    return n;
}

} // namespace

std::string safeFileName(std::string_view name, std::string_view extension) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        const std::size_t n = utf8Length(name, i);
        // Each bad byte becomes one "_". All the forbidden characters are single bytes, so a valid
        // multi-byte sequence is copied whole.
        if (n == 0 || c < 0x20 || c == 0x7F || c == '/' || c == '\\') {
            out.push_back('_');
            i += n ? n : 1;
            continue;
        }
        // A dot after a dot would make "..": it becomes "_".
        if (c == '.' && !out.empty() && out.back() == '.') {
            out.push_back('_');
            ++i;
            continue;
        }
        out.append(name.substr(i, n));
        i += n;
    }
    if (out.empty()) out = "_";
    // A leading dot becomes "_", so the name never starts with a dot.
    if (out.front() == '.') out.front() = '_';
    // The name gets the bytes the extension leaves over; an extension as long as the limit still
    // leaves one byte.
    const std::size_t room = kMaxFileNameBytes > extension.size() ? kMaxFileNameBytes - extension.size() : 1;
    if (out.size() > room) {
        std::size_t end = room;
        // The cut steps back over continuation bytes so that it lands before a lead byte, and no
        // UTF-8 sequence is split.
        while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80)
            --end;
        out.resize(end);
    }
    // A name ending in a dot would run into the extension's.
    if (!extension.empty() && extension.front() == '.' && out.back() == '.') out.back() = '_';
    return out + std::string(extension);
}

std::vector<std::string> NamePattern::unknownNames() const {
    std::vector<std::string> unknown;
    for (const std::string& name : placeholderNames(pattern))
        if (name != "row" && std::find(columns.begin(), columns.end(), name) == columns.end())
            unknown.push_back(name);
    return unknown;
}

std::string NamePattern::fileName(std::size_t rowNumber, const std::vector<std::string>& cells,
                                  std::string_view extension) const {
    const std::string number = std::to_string(rowNumber);
    const Substituted filled =
        substitute(pattern, [&](std::string_view name) -> std::optional<std::string_view> {
            const auto it = std::find(columns.begin(), columns.end(), name);
            if (it != columns.end()) {
                const auto index = static_cast<std::size_t>(it - columns.begin());
                if (index < cells.size()) return std::string_view(cells[index]);
                return std::string_view();
            }
            // A column named "row" wins over the row number, because columns are checked first.
            if (name == "row") return std::string_view(number);
            return std::nullopt;
        });
    return safeFileName(filled.text, extension);
}

std::optional<std::size_t> NameRegistry::claim(const std::string& name, std::size_t row) {
    const auto [it, added] = rowOfName_.emplace(name, row);
    // Returns the row that already holds the name. The map keeps the first claimant, and the later
    // row is not recorded.
    if (added) return std::nullopt;
    return it->second;
}

} // namespace plakio::campaign
