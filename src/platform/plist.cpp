/*
 * Reads property lists in the binary or XML form into Node trees, and writes a Node tree back in
 * the binary form, through libplist. read() limits the input size and tells the two forms apart.
 * Before handing the bytes to libplist it checks their structure: BinaryChecker walks the object
 * graph and adds up the nodes and payload that shared references will expand to, and checkXml
 * counts elements and nesting in the raw text. Converter then copies libplist's tree into Node
 * values, checking depth, node count and payload again. writeBinary goes the other way through
 * toPlist, which replaces invalid UTF-8 and clamps dates to what libplist stores.
 */
#include "platform/plist.h"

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

// A real is returned as it is. An integer is widened to double, so integers above 2^53 may round.
std::optional<double> Node::asNumber() const {
    if (auto r = asReal()) return *r;
    if (auto i = asInteger()) return static_cast<double>(*i);
    return std::nullopt;
}

// Scans the entries in stored order, so with a duplicate key the first match wins. Returns nullptr
// when the node is not a dictionary or the key is absent.
const Node* Node::find(std::string_view key) const {
    if (auto d = asDict())
        for (const auto& [k, v] : *d)
            if (k == key) return &v;
    return nullptr;
}

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::size_t kTrailerSize = 32;

Error error(std::string message) {
    return Error{std::move(message)};
}

// Reads `size` bytes, most significant first; for example the bytes 01 2C give 300. Callers keep
// `size` between 1 and 8, so the value fits the word.
std::uint64_t readBigEndian(const std::uint8_t* p, unsigned size) {
    std::uint64_t v = 0;
    for (unsigned i = 0; i < size; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Returns cap once a, b or their sum reaches it. Callers pass the limit plus one as cap, so a
// saturated total still fails checkTotals, however many times a shared subtree was added.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b, std::uint64_t cap) {
    return (a >= cap || b >= cap || a + b >= cap) ? cap : a + b;
}

// Checks big-endian UTF-16. A high surrogate D800–DBFF must be followed by a low one DC00–DFFF,
// and a low surrogate on its own fails. For example D83D DE00 passes and DE00 alone fails. The
// caller must make 2 × units bytes readable.
bool validUtf16(const std::uint8_t* p, std::uint64_t units) {
    for (std::uint64_t i = 0; i < units; ++i) {
        unsigned u = (unsigned{p[2 * i]} << 8) | p[2 * i + 1];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= units) return false;
            unsigned next = (unsigned{p[2 * i + 2]} << 8) | p[2 * i + 3];
            if (next < 0xDC00 || next > 0xDFFF) return false;
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Structural check of the binary form.

class BinaryChecker {
  public:
    // Holds references only, so the bytes and the limits must outlive the checker.
    BinaryChecker(std::span<const std::uint8_t> bytes, const Limits& limits) : b_(bytes), limits_(limits) {}

    // The last 32 bytes are the trailer. Bytes 6 and 7 hold the widths of offsets and references,
    // then three 8-byte big-endian fields hold the object count, the top object's index and the
    // offset table's position. All of these are checked before the table is read.
    std::optional<Error> run() {
        if (b_.size() > limits_.maxInputBytes) return error("property list larger than the limit");
        // The smallest accepted input is 41 bytes: the 8-byte header, one object byte and the
        // 32-byte trailer.
        if (b_.size() < kBinaryMagic.size() + kTrailerSize + 1)
            return error("binary property list too short");
        if (std::memcmp(b_.data(), kBinaryMagic.data(), kBinaryMagic.size()) != 0)
            return error("not a binary property list (no \"bplist00\" header)");
        const std::uint8_t* trailer = b_.data() + b_.size() - kTrailerSize;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        numObjects_ = readBigEndian(trailer + 8, 8);
        const std::uint64_t top = readBigEndian(trailer + 16, 8);
        tableOffset_ = readBigEndian(trailer + 24, 8);
        const std::uint64_t trailerStart = b_.size() - kTrailerSize;

        if (offsetSize_ < 1 || offsetSize_ > 8) return error("offset size out of range in the trailer");
        if (refSize_ < 1 || refSize_ > 8) return error("reference size out of range in the trailer");
        if (numObjects_ == 0) return error("no objects in the trailer");
        if (numObjects_ > limits_.maxObjects) return error("more objects than the limit");
        if (top >= numObjects_) return error("top object out of range");
        // The table must start after the header and before the trailer. The next test divides
        // instead of multiplying so numObjects_ × offsetSize_ cannot overflow; for example 100
        // spare bytes with 4-byte offsets admit at most 25 objects.
        if (tableOffset_ <= kBinaryMagic.size() || tableOffset_ >= trailerStart)
            return error("offset table outside the file");
        // The table may run into the trailer's unused bytes, as some writers let it; never past the file.
        if (numObjects_ > (b_.size() - tableOffset_) / offsetSize_)
            return error("offset table runs past the file");

        // Gives one Info per object, each Unvisited. Only objects reachable from the top object
        // are ever checked.
        info_.assign(numObjects_, Info{});
        return walk(top);
    }

  private:
    // InProgress marks a container whose frame is still on the stack, which is how reference
    // cycles are found.
    enum class State : std::uint8_t { Unvisited, InProgress, Done };
    // Totals for an object's expanded subtree: nodes counts the object and all its descendants,
    // payload counts string and data bytes, and height counts the levels below it.
    struct Info {
        std::uint64_t nodes = 0;
        std::uint64_t payload = 0;
        std::uint32_t height = 0;
        State state = State::Unvisited;
    };
    // What shape() learned from one object. refsAt is the byte position of a container's reference
    // list, and children is its number of references.
    struct Shape {
        bool container = false;
        bool dict = false;
        bool string = false;
        bool hasNul = false;
        std::uint64_t payload = 0;
        std::uint64_t children = 0;
        std::uint64_t refsAt = 0;
    };
    // One open container on the walk's explicit stack. next indexes the next reference to read,
    // and nodes, payload and height grow as children are absorbed.
    struct Frame {
        std::uint64_t index;
        std::uint64_t next;
        std::uint64_t children;
        std::uint64_t refsAt;
        bool dict;
        std::uint64_t nodes;
        std::uint64_t payload;
        std::uint32_t height;
    };

    // Looks up the object's offset and splits its marker byte into type (high nibble) and info
    // (low nibble). It then checks that the body ends before the offset table, which bounds every
    // object. For types that are only validated, `out` is left as it was.
    std::optional<Error> shape(std::uint64_t index, Shape& out) const {
        const std::uint64_t offset =
            readBigEndian(b_.data() + tableOffset_ + index * offsetSize_, offsetSize_);
        if (offset < kBinaryMagic.size() || offset >= tableOffset_)
            return error("object " + std::to_string(index) + " lies outside the object area");
        const std::uint64_t end = tableOffset_;
        std::uint64_t pos = offset;
        const std::uint8_t marker = b_[pos++];
        const unsigned type = marker >> 4;
        const unsigned info = marker & 0x0F;
        // Tests whether n more bytes from pos stay before the table. Writing it as n <= end - pos
        // keeps pos + n from overflowing.
        auto fits = [&](std::uint64_t n) { return n <= end - pos; };
        auto bad = [&](const char* what) { return error("object " + std::to_string(index) + ": " + what); };
        std::uint64_t length = info;
        // A low nibble of 0xF means the length follows as an integer object with marker 0x1n, n ≤
        // 3, so 1, 2, 4 or 8 bytes. For example 0x11 0x01 0x2C gives a length of 300.
        auto readLength = [&]() -> bool {
            if (info != 0x0F) return true;
            if (!fits(1)) return false;
            const std::uint8_t m = b_[pos++];
            if ((m >> 4) != 0x1 || (m & 0x0F) > 3) return false;
            const unsigned n = 1u << (m & 0x0F);
            if (!fits(n)) return false;
            length = readBigEndian(b_.data() + pos, n);
            pos += n;
            return true;
        };

        switch (type) {
        case 0x0:
            // Type 0 is accepted only with info 8 or 9, the two booleans.
            if (info != 0x8 && info != 0x9) return bad("unsupported marker");
            return std::nullopt;
        case 0x1:
            // An integer takes 1 << info bytes, so 1 to 16 bytes for info 0 to 4.
            if (info > 4 || !fits(std::uint64_t{1} << info)) return bad("malformed integer");
            return std::nullopt;
        case 0x2:
            // A real is 4 or 8 bytes.
            if ((info != 2 && info != 3) || !fits(std::uint64_t{1} << info)) return bad("malformed real");
            return std::nullopt;
        case 0x3: {
            // A date is an 8-byte big-endian double of seconds. It is kept within the int32 range
            // because the conversion below reads the seconds as std::int32_t.
            if (info != 3 || !fits(8)) return bad("malformed date");
            const double d = std::bit_cast<double>(readBigEndian(b_.data() + pos, 8));
            if (!std::isfinite(d) || std::fabs(d) > 2147483647.0) return bad("date out of range");
            return std::nullopt;
        }
        case 0x4:
            if (!readLength() || !fits(length)) return bad("data runs past the object area");
            out.payload = length;
            return std::nullopt;
        case 0x5:
            if (!readLength() || !fits(length)) return bad("string runs past the object area");
            for (std::uint64_t i = 0; i < length; ++i) {
                if (b_[pos + i] >= 0x80) return bad("non-ASCII byte in an ASCII string");
                if (b_[pos + i] == 0) out.hasNul = true;
            }
            out.payload = length;
            out.string = true;
            return std::nullopt;
        case 0x6:
            // The length counts 2-byte units, so it is compared against half of the space left.
            if (!readLength() || length > (end - pos) / 2) return bad("string runs past the object area");
            if (!validUtf16(b_.data() + pos, length)) return bad("invalid UTF-16 string");
            for (std::uint64_t i = 0; i < length; ++i)
                if (b_[pos + 2 * i] == 0 && b_[pos + 2 * i + 1] == 0) out.hasNul = true;
            // Counts 3 bytes per unit, the most one unit can take in UTF-8. A surrogate pair's 4
            // bytes stay within the 6 counted for it.
            out.payload = length * 3;
            out.string = true;
            return std::nullopt;
        case 0x8:
            // A UID body is info + 1 bytes: 1, 2, 4 or 8.
            if ((info != 0 && info != 1 && info != 3 && info != 7) || !fits(info + 1))
                return bad("malformed reference");
            return std::nullopt;
        case 0xA:
            // Each of the `length` references is refSize_ bytes wide.
            if (!readLength() || length > (end - pos) / refSize_)
                return bad("array runs past the object area");
            out.container = true;
            out.children = length;
            out.refsAt = pos;
            return std::nullopt;
        case 0xD:
            // A dictionary stores all its key references and then all its value references, so it
            // has 2 × length references.
            if (!readLength() || length > (end - pos) / refSize_ / 2)
                return bad("dictionary runs past the object area");
            out.container = true;
            out.dict = true;
            out.children = 2 * length;
            out.refsAt = pos;
            return std::nullopt;
        default:
            return bad("unsupported marker");
        }
    }

    std::optional<Error> checkTotals(std::uint64_t nodes, std::uint64_t payload) const {
        if (nodes > limits_.maxNodes) return error("property list expands beyond the node limit");
        if (payload > limits_.maxPayloadBytes) return error("property list expands beyond the size limit");
        return std::nullopt;
    }

    // Iterative depth-first walk: counts each object once, and adds up what libplist will build when it
    // expands shared references.
    std::optional<Error> walk(std::uint64_t top) {
        // The caps are one above the limits, so saturated sums are still caught by checkTotals.
        const std::uint64_t nodeCap = limits_.maxNodes + 1;
        const std::uint64_t payloadCap = limits_.maxPayloadBytes + 1;
        std::vector<Frame> stack;

        auto enter = [&](std::uint64_t index) -> std::optional<Error> {
            Shape s;
            if (auto e = shape(index, s)) return e;
            if (!s.container) {
                info_[index] = Info{1, s.payload, 0, State::Done};
                return std::nullopt;
            }
            if (stack.size() >= limits_.maxDepth) return error("property list nested too deeply");
            info_[index].state = State::InProgress;
            // A frame starts with nodes 1, which counts the container itself.
            stack.push_back(Frame{index, 0, s.children, s.refsAt, s.dict, 1, 0, 0});
            return std::nullopt;
        };
        // Folds a finished child's totals into its parent. A child reached through several
        // references is added each time, as libplist will copy it. For example, an array holding
        // the same 1000-node dictionary twice totals 2001 nodes.
        auto absorb = [&](Frame& parent, const Info& child) -> std::optional<Error> {
            parent.nodes = saturatingAdd(parent.nodes, child.nodes, nodeCap);
            parent.payload = saturatingAdd(parent.payload, child.payload, payloadCap);
            parent.height = std::max(parent.height, child.height + 1);
            return checkTotals(parent.nodes, parent.payload);
        };

        if (auto e = enter(top)) return e;
        while (!stack.empty()) {
            Frame& f = stack.back();
            // Once every reference is read, the totals are recorded so later references to this
            // object reuse them. The frame is popped and folded into its parent.
            if (f.next == f.children) {
                const Info done{f.nodes, f.payload, f.height, State::Done};
                info_[f.index] = done;
                stack.pop_back();
                if (!stack.empty())
                    if (auto e = absorb(stack.back(), done)) return e;
                continue;
            }
            // Keys come first, so the first half of the references are keys; a 3-entry dictionary
            // has children 6, with keys at 0–2.
            const bool isKey = f.dict && f.next < f.children / 2;
            // f is not used after enter() below, because pushing can reallocate the stack.
            const std::uint64_t child = readBigEndian(b_.data() + f.refsAt + f.next * refSize_, refSize_);
            ++f.next;
            if (child >= numObjects_) return error("reference out of range");
            // A key is checked even when its object was already visited, since the same object may
            // also be referenced as a value elsewhere.
            if (isKey) {
                Shape s;
                if (auto e = shape(child, s)) return e;
                if (!s.string) return error("dictionary key is not a string");
                // libplist asserts on keys with a NUL character.
                if (s.hasNul) return error("NUL character in a dictionary key");
            }
            const State state = info_[child].state;
            if (state == State::InProgress) return error("reference cycle");
            if (state == State::Done) {
                if (auto e = absorb(f, info_[child])) return e;
                continue;
            }
            // enter() pushes only containers. A leaf is Done at once and is folded here; a
            // container is folded when its frame pops.
            const std::size_t depthBefore = stack.size();
            if (auto e = enter(child)) return e;
            if (stack.size() == depthBefore) // a leaf, finished at once
                if (auto e = absorb(stack.back(), info_[child])) return e;
        }
        // Also covers a top object that is itself a leaf, which never had a frame.
        return checkTotals(info_[top].nodes, info_[top].payload);
    }

    std::span<const std::uint8_t> b_;
    const Limits& limits_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    std::uint64_t numObjects_ = 0;
    std::uint64_t tableOffset_ = 0;
    std::vector<Info> info_;
};

// The XML parser of libplist does not recurse while parsing, but freeing and our conversion do: bound
// the nesting and the element count from the text before parsing.
std::optional<Error> checkXml(std::span<const std::uint8_t> bytes, const Limits& limits) {
    // elements counts opening tags; depth counts the array and dict elements that are open.
    std::uint64_t elements = 0;
    std::uint32_t depth = 0;
    const std::size_t n = bytes.size();
    // The name must end at whitespace, '>', '/' or the end of input, so "<arrayx>" does not match
    // "array".
    auto nameIs = [&](std::size_t at, std::string_view name) {
        if (at + name.size() > n || std::memcmp(bytes.data() + at, name.data(), name.size()) != 0)
            return false;
        const std::size_t after = at + name.size();
        return after == n || bytes[after] == '>' || bytes[after] == '/' || bytes[after] == ' ' ||
               bytes[after] == '\t' || bytes[after] == '\n' || bytes[after] == '\r';
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] == 0) return error("NUL byte in an XML property list");
        if (bytes[i] != '<' || i + 1 >= n) continue;
        const std::uint8_t next = bytes[i + 1];
        // Processing instructions, comments and DOCTYPE tags neither count as elements nor change
        // the depth.
        if (next == '?' || next == '!') continue;
        if (next == '/') {
            // Only closing array and dict tags lower the depth, and it never goes below zero.
            if ((nameIs(i + 2, "array") || nameIs(i + 2, "dict")) && depth > 0) --depth;
            continue;
        }
        // Allows two elements per node, since a dictionary entry is a key element plus its value,
        // and four more on top.
        if (++elements > limits.maxNodes * 2 + 4) return error("property list has too many elements");
        if (nameIs(i + 1, "array") || nameIs(i + 1, "dict")) {
            // Finds the end of the tag. A self-closing "<array/>" opens no level.
            std::size_t close = i + 1;
            while (close < n && bytes[close] != '>')
                ++close;
            const bool selfClosing = close < n && bytes[close - 1] == '/';
            if (!selfClosing && ++depth > limits.maxDepth) return error("property list nested too deeply");
        }
    }
    return std::nullopt;
}

// Frees a libplist tree through plist_free on every path where PlistPtr owns one.
struct PlistDeleter {
    void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Copies a libplist tree into Node values, one recursion level per container. nodes_ and payload_
// accumulate over the whole conversion.
class Converter {
  public:
    Converter(const Limits& limits, bool xml) : limits_(limits), xml_(xml) {}

    std::optional<Error> convert(plist_t node, Node& out, std::uint32_t depth) {
        // The root is converted at depth 0.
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
            // Stored through a cast, so values above INT64_MAX become negative.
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
            const char* p = plist_get_string_ptr(node, &length);
            if (!p) return error("unreadable string");
            // The bytes are counted against the limit before they are copied.
            if (!addPayload(length)) return error("property list expands beyond the size limit");
            out.value = std::string(p, length);
            return std::nullopt;
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* p = plist_get_data_ptr(node, &length);
            if (!addPayload(length)) return error("property list expands beyond the size limit");
            const auto* u = reinterpret_cast<const std::uint8_t*>(p);
            // A null pointer gives empty bytes.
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
    bool addPayload(std::uint64_t n) {
        payload_ += n;
        return payload_ <= limits_.maxPayloadBytes;
    }

    // Walks with an iterator: libplist finds the n-th item of an array by following n links.
    std::optional<Error> convertArray(plist_t node, Node& out, std::uint32_t depth) {
        Array items;
        items.reserve(plist_array_get_size(node));
        // libplist allocates the iterator. It is freed with std::free after the loop, on failure
        // as well.
        plist_array_iter it = nullptr;
        plist_array_new_iter(node, &it);
        if (!it) return error("unreadable array");
        std::optional<Error> failure;
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, it, &item);
            if (!item) break;
            // The element is created first so the item converts in place.
            items.emplace_back();
            if ((failure = convert(item, items.back(), depth + 1))) break;
        }
        std::free(it);
        if (failure) return failure;
        out.value = std::move(items);
        return std::nullopt;
    }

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
            // A null value ends the dictionary. The key is freed on both paths.
            if (!value) {
                std::free(key);
                break;
            }
            std::string k = key ? std::string(key) : std::string();
            std::free(key);
            Node v;
            if ((failure = convert(value, v, depth + 1))) break;
            entries.emplace_back(std::move(k), std::move(v));
        }
        std::free(it);
        if (failure) return failure;
        // In XML, a UID is written as a dictionary whose single key is CF$UID, holding an integer;
        // that is turned back into a Uid. A negative integer leaves it as a dictionary.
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
    // Only the numeric category is set to "C". If newlocale fails, parsing goes on under the
    // thread's current locale.
    CNumericLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (c_) previous_ = uselocale(c_);
    }
    ~CNumericLocale() {
        if (!c_) return;
        // The previous locale is restored before c_ is freed, since a locale still in use by the
        // thread must not be freed.
        uselocale(previous_);
        freelocale(c_);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

  private:
    locale_t c_;
    locale_t previous_ = nullptr;
};

bool looksLikeXml(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    // Skips a UTF-8 byte order mark and any leading whitespace before looking for '<'.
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
        // A sequence cut short by the end of the string fails.
        bool ok = len != 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Rejects overlong 3-byte forms and the surrogate range.
        if (ok && len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        // Rejects overlong 4-byte forms and code points above U+10FFFF.
        if (ok && len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ok = false;
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            // Writes one U+FFFD per bad lead byte and resumes at the next byte; for example
            // "A\xC3(" becomes "A", U+FFFD, "(".
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// Builds a libplist tree recursively. The caller owns the result and frees it with plist_free.
plist_t toPlist(const Node& node) {
    struct Visitor {
        plist_t operator()(bool v) const { return plist_new_bool(v ? 1 : 0); }
        // A negative value is passed on as its unsigned bit pattern.
        plist_t operator()(std::int64_t v) const { return plist_new_uint(static_cast<std::uint64_t>(v)); }
        plist_t operator()(double v) const { return plist_new_real(v); }
        plist_t operator()(const std::string& v) const { return plist_new_string(sanitizedUtf8(v).c_str()); }
        plist_t operator()(const Bytes& v) const {
            return plist_new_data(reinterpret_cast<const char*>(v.data()), v.size());
        }
        plist_t operator()(const Date& v) const {
            // Splits the seconds into a whole part and microseconds; for example −1.25 gives whole
            // −2 and usec 750000. A fraction that rounds to 1e6 carries into the whole part.
            double whole = std::floor(v.secondsSince2001);
            double usec = std::round((v.secondsSince2001 - whole) * 1e6);
            if (usec >= 1e6) whole += 1, usec = 0;
            // The whole part is clamped to the int32 range, and a non-finite date becomes 0.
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
            plist_t d = plist_new_dict();
            for (const auto& [key, value] : v)
                plist_dict_set_item(d, sanitizedUtf8(key).c_str(), toPlist(value));
            return d;
        }
    };
    return std::visit(Visitor{}, node.value);
}

} // namespace

std::optional<Error> checkBinary(std::span<const std::uint8_t> bytes, const Limits& limits) {
    return BinaryChecker(bytes, limits).run();
}

// The size is also kept within uint32 because libplist takes the length as std::uint32_t.
ReadResult read(std::span<const std::uint8_t> bytes, const Limits& limits) {
    if (bytes.size() > limits.maxInputBytes || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return error("property list larger than the limit");
    // The input is binary when it starts with the header; otherwise it is XML when its first
    // character that is not whitespace is '<'.
    const bool binary = bytes.size() >= kBinaryMagic.size() &&
                        std::memcmp(bytes.data(), kBinaryMagic.data(), kBinaryMagic.size()) == 0;
    const bool xml = !binary && looksLikeXml(bytes);
    if (!binary && !xml) return error("not a property list");
    // The structural check runs before libplist parses anything.
    if (auto e = binary ? checkBinary(bytes, limits) : checkXml(bytes, limits)) return *e;

    plist_t raw = nullptr;
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    const auto length = static_cast<std::uint32_t>(bytes.size());
    if (binary) {
        plist_from_bin(chars, length, &raw);
    } else {
        // The "C" numeric locale holds only while the XML is being parsed.
        CNumericLocale numeric;
        plist_from_xml(chars, length, &raw);
    }
    // owned frees the tree on every return, including conversion errors.
    PlistPtr owned(raw);
    if (!raw) return error(binary ? "malformed binary property list" : "malformed XML property list");

    Node root;
    // xml turns on the CF$UID conversion.
    if (auto e = Converter(limits, xml).convert(raw, root, 0)) return *e;
    return root;
}

// Returns empty Bytes when libplist produces no buffer.
Bytes writeBinary(const Node& root) {
    PlistPtr tree(toPlist(root));
    char* buffer = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(tree.get(), &buffer, &length);
    if (!buffer) return {};
    const auto* u = reinterpret_cast<const std::uint8_t*>(buffer);
    Bytes out(u, u + length);
    // The buffer is freed with libplist's own plist_to_bin_free.
    plist_to_bin_free(buffer);
    return out;
}

} // namespace plakio::plist
