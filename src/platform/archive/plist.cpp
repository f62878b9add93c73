/*
 * Turns property-list bytes into a Node tree, and a Node tree back into binary bytes, with
 * libplist doing the parsing and serialising. read picks the binary or XML form from the leading
 * bytes and runs the matching structural check from plist_check. It then parses with libplist,
 * under the C numeric locale for XML, and Converter copies the libplist tree into Nodes while
 * keeping its own depth, node and payload counts. writeBinary goes the other way through toPlist,
 * which rebuilds a libplist tree recursively and cleans strings to valid UTF-8 on the way.
 * PlistPtr holds each libplist tree, so every return path frees it.
 */
#include "platform/archive/plist.h"
#include "platform/archive/plist_check.h"

#include <plist/plist.h>

#include <locale.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace plakio::plist {

// A real is returned as it is; an integer is converted, so magnitudes above 2^53 may round, e.g.
// 2^53+1 comes back as 2^53.
std::optional<double> Node::asNumber() const {
    if (auto r = asReal()) return *r;
    if (auto i = asInteger()) return static_cast<double>(*i);
    return std::nullopt;
}

// Linear scan in file order, so with duplicate keys the first one wins; a non-dictionary or an
// absent key gives nullptr.
const Node* Node::find(std::string_view key) const {
    if (auto d = asDict())
        for (const auto& [k, v] : *d)
            if (k == key) return &v;
    return nullptr;
}

namespace {

Error error(std::string message) {
    return Error{std::move(message)};
}

// Lets unique_ptr release a libplist tree with plist_free, so the early returns in read and
// writeBinary do not leak it.
struct PlistDeleter {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Copies a parsed libplist tree into Nodes in one recursive pass. nodes_ and payload_ add up over
// the whole pass, so one Converter serves one tree; limits_ is a reference and must outlive it.
class Converter {
  public:
    Converter(const Limits& limits, bool xml) : limits_(limits), xml_(xml) {}

    // depth is 0 for the root and grows by one per array or dictionary level. The node count rises
    // before the type is looked at, so containers, leaves and dictionary values all count, while
    // dictionary keys, which arrive as C strings, do not.
    std::optional<Error> convert(plist_t node, Node& out, std::uint32_t depth) {
        if (depth > limits_.maxDepth + 1) return error("property list nested too deeply");
        if (++nodes_ > limits_.maxNodes) return error("property list expands beyond the node limit");
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t v = 0;
            plist_get_bool_val(node, &v);
            out.value = v != 0;
            return std::nullopt;
        }
        case PLIST_UINT: {
            std::uint64_t v = 0;
            plist_get_uint_val(node, &v);
            out.value = static_cast<std::int64_t>(v);
            return std::nullopt;
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            out.value = v;
            return std::nullopt;
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            std::uint64_t length = 0;
            // The string is copied by the length libplist reports, and its bytes are charged to
            // the payload limit before the copy is made.
            const char* p = plist_get_string_ptr(node, &length);
            if (!p) return error("unreadable string");
            if (!addPayload(length)) return error("property list expands beyond the size limit");
            out.value = std::string(p, length);
            return std::nullopt;
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* p = plist_get_data_ptr(node, &length);
            // Charged to the payload limit before copying; a null pointer yields empty data.
            if (!addPayload(length)) return error("property list expands beyond the size limit");
            const auto* u = reinterpret_cast<const std::uint8_t*>(p);
            out.value = p ? Bytes(u, u + length) : Bytes{};
            return std::nullopt;
        }
        case PLIST_DATE: {
            std::int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // libplist keeps the microseconds of a negative date without their sign.
            const double fraction = static_cast<double>(usec < 0 ? -usec : usec) / 1e6;
            out.value =
                Date{sec < 0 ? static_cast<double>(sec) - fraction : static_cast<double>(sec) + fraction};
            return std::nullopt;
        }
        case PLIST_UID: {
            std::uint64_t v = 0;
            plist_get_uid_val(node, &v);
            out.value = Uid{v};
            return std::nullopt;
        }
        case PLIST_ARRAY:
            return convertArray(node, out, depth);
        case PLIST_DICT:
            return convertDict(node, out, depth);
        default:
            return error("unsupported property-list node");
        }
    }

  private:
    // Running total of string and data bytes over the whole tree; true while it stays within
    // maxPayloadBytes.
    bool addPayload(std::uint64_t n) {
        payload_ += n;
        return payload_ <= limits_.maxPayloadBytes;
    }

    // Walks with an iterator: libplist finds the n-th item of an array by following n links.
    std::optional<Error> convertArray(plist_t node, Node& out, std::uint32_t depth) {
        // The reserve uses the library's count. Items are appended one by one, so a failing child
        // leaves out unassigned.
        Array items;
        items.reserve(plist_array_get_size(node));
        plist_array_iter it = nullptr;
        plist_array_new_iter(node, &it);
        if (!it) return error("unreadable array");
        std::optional<Error> failure;
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, it, &item);
            if (!item) break;
            items.emplace_back();
            // A child error stops the loop but still falls through to free the iterator before the
            // error is returned.
            if ((failure = convert(item, items.back(), depth + 1))) break;
        }
        std::free(it);
        if (failure) return failure;
        out.value = std::move(items);
        return std::nullopt;
    }

    // Entries keep libplist's iteration order and any duplicates.
    std::optional<Error> convertDict(plist_t node, Node& out, std::uint32_t depth) {
        Dict entries;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it) return error("unreadable dictionary");
        std::optional<Error> failure;
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // A null value marks the end; the key, if one was allocated, is still freed.
            if (!value) {
                std::free(key);
                break;
            }
            // A missing key becomes the empty string.
            std::string k = key ? std::string(key) : std::string();
            std::free(key);
            Node v;
            if ((failure = convert(value, v, depth + 1))) break;
            entries.emplace_back(std::move(k), std::move(v));
        }
        std::free(it);
        if (failure) return failure;
        // Only in XML, where references have no type of their own:
        // <dict><key>CF$UID</key><integer>7</integer></dict> becomes Uid{7}, while a negative or
        // non-integer value leaves the dictionary as it is. Both the dictionary and its integer
        // have already been counted as nodes.
        if (xml_ && entries.size() == 1 && entries[0].first == "CF$UID") {
            if (auto uid = entries[0].second.asInteger(); uid && *uid >= 0) {
                out.value = Uid{static_cast<std::uint64_t>(*uid)};
                return std::nullopt;
            }
        }
        out.value = std::move(entries);
        return std::nullopt;
    }

    const Limits& limits_;
    bool xml_;
    std::uint64_t nodes_ = 0;
    std::uint64_t payload_ = 0;
};

// libplist reads XML reals with strtod, which follows the locale (an application may have set one
// with a decimal comma); the "C" numeric locale is put in place for this thread while it parses.
class CNumericLocale {
  public:
    // If the C locale cannot be made, the thread's locale is left alone and the destructor does
    // nothing; otherwise uselocale hands back the previous per-thread setting for restoring.
    CNumericLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (c_) previous_ = uselocale(c_);
    }
    // Restores first, so the C locale is no longer in use by the thread when it is freed.
    ~CNumericLocale() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

  private:
    locale_t c_;
    locale_t previous_ = nullptr;
};

// Skips a UTF-8 byte-order mark and ASCII whitespace, then needs '<'. A BOM, a newline and then
// "<?xml" passes; an empty input, or one of only spaces, does not.
bool looksLikeXml(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return i < bytes.size() && bytes[i] == '<';
}

// Replaces invalid UTF-8 with U+FFFD so that the container library's UTF-16 conversion only sees
// well-formed text.
std::string sanitizedUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        std::size_t len = 0;
        std::uint32_t cp = 0;
        // The lead byte sets the length: 0xC2 to 0xDF two bytes (0xC0 and 0xC1 could only start
        // overlong forms), 0xE0 to 0xEF three, and 0xF0 to 0xF4 four. The bytes 0x80 to 0xBF and
        // 0xF5 to 0xFF leave len at 0 and are replaced.
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        }
        // A sequence cut short by the end of the string or by a non-continuation byte fails here.
        bool ok = len != 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Three bytes must encode at least U+0800 and no surrogate, and four bytes must encode
        // U+10000 to U+10FFFF, which rules out overlong and out-of-range forms.
        if (ok && len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok && len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ok = false;
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            // Only the first byte is replaced and the scan resumes at the next one, so a trailing
            // E2 82 becomes two U+FFFD.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// Builds a fresh libplist tree whose root the caller frees; each child is built recursively and
// attached to its parent at once.
plist_t toPlist(const Node& node) {
    struct Visitor {
        plist_t operator()(bool v) const { return plist_new_bool(v ? 1 : 0); }
        // The int64 bit pattern is passed as unsigned, so -1 goes in as 2^64-1.
        plist_t operator()(std::int64_t v) const { return plist_new_uint(static_cast<std::uint64_t>(v)); }
        plist_t operator()(double v) const { return plist_new_real(v); }
        plist_t operator()(const std::string& v) const { return plist_new_string(sanitizedUtf8(v).c_str()); }
        plist_t operator()(const Bytes& v) const {
            return plist_new_data(reinterpret_cast<const char*>(v.data()), v.size());
        }
        plist_t operator()(const Date& v) const {
            // Splits into whole seconds and rounded microseconds, and rounding may reach a full
            // second: 1.9999996 gives usec 1000000, carried to whole 2 and usec 0. The whole
            // seconds are then clamped into int32, and a NaN or an infinity is written as 0.
            double whole = std::floor(v.secondsSince2001);
            double usec = std::round((v.secondsSince2001 - whole) * 1e6);
            if (usec >= 1e6) whole += 1, usec = 0;
            whole = std::clamp(whole, -2147483648.0, 2147483647.0);
            if (!std::isfinite(v.secondsSince2001)) whole = 0, usec = 0;
            return plist_new_date(static_cast<std::int32_t>(whole), static_cast<std::int32_t>(usec));
        }
        plist_t operator()(const Uid& v) const { return plist_new_uid(v.value); }
        plist_t operator()(const Array& v) const {
            plist_t a = plist_new_array();
            for (const auto& item : v)
                plist_array_append_item(a, toPlist(item));
            return a;
        }
        plist_t operator()(const Dict& v) const {
            // Keys are cleaned like strings and set in Dict order.
            plist_t d = plist_new_dict();
            for (const auto& [key, value] : v)
                plist_dict_set_item(d, sanitizedUtf8(key).c_str(), toPlist(value));
            return d;
        }
    };
    return std::visit(Visitor{}, node.value);
}

} // namespace


// Checks run before libplist sees the bytes: the size limits (the library takes a 32-bit length),
// the form from the magic or the XML sniff, then checkBinary or checkXml. Only after these is the
// tree parsed and converted, and the conversion applies the node, payload and depth limits again.
ReadResult read(std::span<const std::uint8_t> bytes, const Limits& limits) {
    if (bytes.size() > limits.maxInputBytes || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return error("property list larger than the limit");
    const bool binary = bytes.size() >= kBinaryMagic.size() &&
                        std::memcmp(bytes.data(), kBinaryMagic.data(), kBinaryMagic.size()) == 0;
    const bool xml = !binary && looksLikeXml(bytes);
    if (!binary && !xml) return error("not a property list");
    if (auto e = binary ? checkBinary(bytes, limits) : checkXml(bytes, limits)) return *e;

    plist_t raw = nullptr;
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    const auto length = static_cast<std::uint32_t>(bytes.size());
    if (binary) {
        plist_from_bin(chars, length, &raw);
    } else {
        // Scoped to the XML branch, so the C numeric locale is in place only while plist_from_xml
        // runs.
        CNumericLocale numeric;
        plist_from_xml(chars, length, &raw);
    }
    // Taken into ownership before the null test; a null pointer just leaves nothing to free.
    PlistPtr owned(raw);
    if (!raw) return error(binary ? "malformed binary property list" : "malformed XML property list");

    Node root;
    // xml tells the Converter whether CF$UID dictionaries become references.
    if (auto e = Converter(limits, xml).convert(raw, root, 0)) return *e;
    return root;
}

// Returns empty Bytes if libplist produces no buffer. Otherwise the buffer is copied out and then
// released with the library's own free call.
Bytes writeBinary(const Node& root) {
    PlistPtr tree(toPlist(root));
    char* buffer = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(tree.get(), &buffer, &length);
    if (!buffer) return {};
    const auto* u = reinterpret_cast<const std::uint8_t*>(buffer);
    Bytes out(u, u + length);
    plist_to_bin_free(buffer);
    return out;
}

} // namespace plakio::plist
