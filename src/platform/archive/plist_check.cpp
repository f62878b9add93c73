/*
 * Checks property-list bytes against the Limits before libplist parses them. For the binary form,
 * BinaryChecker::run reads and bounds the 32-byte trailer. walk then visits the object graph from
 * the top object, depth first with an explicit stack, and calls shape to decode and bound each
 * object's marker and length. A finished object's expanded totals are stored in info_, so a shared
 * object is examined once but its totals are added for every reference, which gives the size
 * libplist's expansion will reach. For XML, checkXml scans the text for tags, counting elements
 * and array/dict nesting without parsing.
 */
#include "platform/archive/plist_check.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace plakio::plist {

namespace {

constexpr std::size_t kTrailerSize = 32;

Error error(std::string message) {
    return Error{std::move(message)};
}

// Reads size bytes most significant first: 01 02 with size 2 gives 258, and size 0 gives 0.
std::uint64_t readBigEndian(const std::uint8_t* p, unsigned size) {
    std::uint64_t v = 0;
    for (unsigned i = 0; i < size; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Sums stick at cap, so once a total reaches cap (the limit plus one, in walk) it stays over the
// limit; e.g. cap 11 with 6+7 gives 11.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b, std::uint64_t cap) {
    return (a >= cap || b >= cap || a + b >= cap) ? cap : a + b;
}

// Reads units big-endian. A high surrogate must be followed directly by a low one and the pair is
// taken together; a lone low surrogate, or a high one in last place, fails. The caller guarantees
// 2*units readable bytes, and the lookahead reads only when a next unit exists.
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
    // Holds references to the bytes and the limits, so both must outlive run.
    BinaryChecker(std::span<const std::uint8_t> bytes, const Limits& limits) : b_(bytes), limits_(limits) {}

    std::optional<Error> run() {
        if (b_.size() > limits_.maxInputBytes) return error("property list larger than the limit");
        // Needs the magic, the trailer and at least one object byte.
        if (b_.size() < kBinaryMagic.size() + kTrailerSize + 1)
            return error("binary property list too short");
        if (std::memcmp(b_.data(), kBinaryMagic.data(), kBinaryMagic.size()) != 0)
            return error("not a binary property list (no \"bplist00\" header)");
        // Trailer layout read here: byte 6 is the width of offset-table entries and byte 7 the
        // width of object references. Three 8-byte big-endian values follow: the object count, the
        // top object index and the offset-table position.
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
        // The table must start after the magic and before the trailer. The next test compares the
        // entry count by division, so nothing can overflow: a 100-byte file with the table at 60
        // and 2-byte entries allows at most 20 objects.
        if (tableOffset_ <= kBinaryMagic.size() || tableOffset_ >= trailerStart)
            return error("offset table outside the file");
        // The table may run into the trailer's unused bytes, as some writers let it; never past the file.
        if (numObjects_ > (b_.size() - tableOffset_) / offsetSize_)
            return error("offset table runs past the file");

        // One Unvisited Info per object; the count is already bounded by maxObjects, which bounds
        // this allocation.
        info_.assign(numObjects_, Info{});
        return walk(top);
    }

  private:
    // InProgress marks the containers on the walk's stack, so meeting one again means a cycle;
    // Done objects carry final totals.
    enum class State : std::uint8_t { Unvisited, InProgress, Done };
    // Totals of the subtree an object expands to: nodes counts the object and every descendant
    // once per reference, and payload counts their string and data bytes.
    struct Info {
        std::uint64_t nodes = 0;
        std::uint64_t payload = 0;
        std::uint32_t height = 0;
        State state = State::Unvisited;
    };
    // What shape learns about one object. payload is the byte charge for strings and data; for
    // arrays and dictionaries, children is the number of references and refsAt their file
    // position.
    struct Shape {
        bool container = false;
        bool dict = false;
        bool string = false;
        bool hasNul = false;
        std::uint64_t payload = 0;
        std::uint64_t children = 0;
        std::uint64_t refsAt = 0;
    };
    // A container being walked: next indexes its next reference, and nodes, payload and height
    // accumulate as its children finish.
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

    // The object's offset comes from the offset table. It must start after the magic and before
    // the table, and its content may not reach the table, since end is tableOffset_. fits compares
    // against what remains, so no addition can overflow.
    std::optional<Error> shape(std::uint64_t index, Shape& out) const {
        const std::uint64_t offset =
            readBigEndian(b_.data() + tableOffset_ + index * offsetSize_, offsetSize_);
        if (offset < kBinaryMagic.size() || offset >= tableOffset_)
            return error("object " + std::to_string(index) + " lies outside the object area");
        const std::uint64_t end = tableOffset_;
        std::uint64_t pos = offset;
        // The high nibble is the type and the low nibble an inline length or size. 0xF means the
        // length follows as an integer object of 1, 2, 4 or 8 bytes; e.g. 5F 10 20 is an ASCII
        // string of 32 bytes.
        const std::uint8_t marker = b_[pos++];
        const unsigned type = marker >> 4;
        const unsigned info = marker & 0x0F;
        auto fits = [&](std::uint64_t n) { return n <= end - pos; };
        auto bad = [&](const char* what) { return error("object " + std::to_string(index) + ": " + what); };
        std::uint64_t length = info;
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
            // Among the singletons, only the false and true markers are accepted.
            if (info != 0x8 && info != 0x9) return bad("unsupported marker");
            return std::nullopt;
        case 0x1:
            // Integers of 1 to 16 bytes (info 0 to 4), and below, reals of 4 or 8 bytes.
            if (info > 4 || !fits(std::uint64_t{1} << info)) return bad("malformed integer");
            return std::nullopt;
        case 0x2:
            if ((info != 2 && info != 3) || !fits(std::uint64_t{1} << info)) return bad("malformed real");
            return std::nullopt;
        case 0x3: {
            // The date must be finite and within the signed 32-bit range of whole seconds that the
            // container library keeps.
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
            // ASCII strings may hold no byte of 0x80 or above; a NUL is recorded for the caller to
            // refuse.
            for (std::uint64_t i = 0; i < length; ++i) {
                if (b_[pos + i] >= 0x80) return bad("non-ASCII byte in an ASCII string");
                if (b_[pos + i] == 0) out.hasNul = true;
            }
            out.payload = length;
            out.string = true;
            return std::nullopt;
        case 0x6:
            // length counts 16-bit units. The charge of three bytes per unit covers the UTF-8 the
            // library will make, since a surrogate pair of two units needs only four.
            if (!readLength() || length > (end - pos) / 2) return bad("string runs past the object area");
            if (!validUtf16(b_.data() + pos, length)) return bad("invalid UTF-16 string");
            for (std::uint64_t i = 0; i < length; ++i)
                if (b_[pos + 2 * i] == 0 && b_[pos + 2 * i + 1] == 0) out.hasNul = true;
            out.payload = length * 3;
            out.string = true;
            return std::nullopt;
        case 0x8:
            // References are 1, 2, 4 or 8 bytes wide.
            if ((info != 0 && info != 1 && info != 3 && info != 7) || !fits(info + 1))
                return bad("malformed reference");
            return std::nullopt;
        case 0xA:
            // The length counts references of refSize_ bytes each and is compared by division, so
            // a huge length cannot overflow.
            if (!readLength() || length > (end - pos) / refSize_)
                return bad("array runs past the object area");
            out.container = true;
            out.children = length;
            out.refsAt = pos;
            return std::nullopt;
        case 0xD:
            // A dictionary of n entries holds n key references followed by n value references, so
            // 2n references must fit.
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
        // The caps are one past the limits, so saturated sums still fail checkTotals.
        const std::uint64_t nodeCap = limits_.maxNodes + 1;
        const std::uint64_t payloadCap = limits_.maxPayloadBytes + 1;
        std::vector<Frame> stack;

        // Decodes one object. A leaf is finished at once as one node with its payload; a container
        // is marked InProgress and pushed as a frame that counts itself as one node. The stack
        // holds only containers, so its size is the current nesting depth, capped at maxDepth.
        auto enter = [&](std::uint64_t index) -> std::optional<Error> {
            Shape s;
            if (auto e = shape(index, s)) return e;
            // libplist reads a string only up to its first NUL: a name taken from it would not be the one
            // in the file ("L1\0/../x" read as "L1"), so nothing may be taken from such a list.
            if (s.string && s.hasNul) return error("NUL character in a string");
            if (!s.container) {
                info_[index] = Info{1, s.payload, 0, State::Done};
                return std::nullopt;
            }
            if (stack.size() >= limits_.maxDepth) return error("property list nested too deeply");
            info_[index].state = State::InProgress;
            stack.push_back(Frame{index, 0, s.children, s.refsAt, s.dict, 1, 0, 0});
            return std::nullopt;
        };
        // Adds a finished child's totals to its parent and fails as soon as the running totals
        // pass a limit, so the walk stops early on an expanding file.
        auto absorb = [&](Frame& parent, const Info& child) -> std::optional<Error> {
            parent.nodes = saturatingAdd(parent.nodes, child.nodes, nodeCap);
            parent.payload = saturatingAdd(parent.payload, child.payload, payloadCap);
            parent.height = std::max(parent.height, child.height + 1);
            return checkTotals(parent.nodes, parent.payload);
        };

        if (auto e = enter(top)) return e;
        while (!stack.empty()) {
            Frame& f = stack.back();
            // All references are read: the frame's totals become final and are stored for later
            // references to reuse. They are then folded into the parent frame, if there is one.
            if (f.next == f.children) {
                const Info done{f.nodes, f.payload, f.height, State::Done};
                info_[f.index] = done;
                stack.pop_back();
                if (!stack.empty())
                    if (auto e = absorb(stack.back(), done)) return e;
                continue;
            }
            // The first half of a dictionary's references are its keys.
            const bool isKey = f.dict && f.next < f.children / 2;
            const std::uint64_t child = readBigEndian(b_.data() + f.refsAt + f.next * refSize_, refSize_);
            ++f.next;
            if (child >= numObjects_) return error("reference out of range");
            // Keys are checked on every reference, even to an object already Done, because the
            // same object may be a value elsewhere and a key here.
            if (isKey) {
                Shape s;
                if (auto e = shape(child, s)) return e;
                if (!s.string) return error("dictionary key is not a string");
                // libplist asserts on keys with a NUL character.
                if (s.hasNul) return error("NUL character in a dictionary key");
            }
            const State state = info_[child].state;
            // A child that is still InProgress is an ancestor on the stack, so the reference
            // closes a cycle.
            if (state == State::InProgress) return error("reference cycle");
            // Reused totals: an array holding two references to one 3-node dictionary counts 1 + 3
            // + 3 = 7 nodes.
            if (state == State::Done) {
                if (auto e = absorb(f, info_[child])) return e;
                continue;
            }
            const std::size_t depthBefore = stack.size();
            if (auto e = enter(child)) return e;
            // enter does not push leaves, so their totals are added to the current frame here.
            if (stack.size() == depthBefore) // a leaf, finished at once
                if (auto e = absorb(stack.back(), info_[child])) return e;
        }
        // This also catches a top object that is a leaf, which never goes through absorb.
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

} // namespace

// The XML parser of libplist does not recurse while parsing, but freeing and our conversion do: bound
// the nesting and the element count from the text before parsing.
std::optional<Error> checkXml(std::span<const std::uint8_t> bytes, const Limits& limits) {
    std::uint64_t elements = 0;
    std::uint32_t depth = 0;
    const std::size_t n = bytes.size();
    // The name must be followed by the end of input, '>', '/' or whitespace, so <dictionary> is
    // not taken for <dict>.
    auto nameIs = [&](std::size_t at, std::string_view name) {
        if (at + name.size() > n || std::memcmp(bytes.data() + at, name.data(), name.size()) != 0)
            return false;
        const std::size_t after = at + name.size();
        return after == n || bytes[after] == '>' || bytes[after] == '/' || bytes[after] == ' ' ||
               bytes[after] == '\t' || bytes[after] == '\n' || bytes[after] == '\r';
    };
    // A purely lexical scan in which each '<' starts a tag; processing instructions, comments and
    // declarations (<? and <!) are not counted.
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] == 0) return error("NUL byte in an XML property list");
        if (bytes[i] != '<' || i + 1 >= n) continue;
        const std::uint8_t next = bytes[i + 1];
        if (next == '?' || next == '!') continue;
        // A closing array or dict tag lowers the depth, never below zero.
        if (next == '/') {
            if ((nameIs(i + 2, "array") || nameIs(i + 2, "dict")) && depth > 0) --depth;
            continue;
        }
        // Every other tag counts as an element; with the default maxNodes of 1<<20 the bound is
        // 2097156.
        if (++elements > limits.maxNodes * 2 + 4) return error("property list has too many elements");
        if (nameIs(i + 1, "array") || nameIs(i + 1, "dict")) {
            // Finds the tag's closing '>' to tell <array/> and <dict/>, which nest nothing, apart
            // from opening tags, which add a level.
            std::size_t close = i + 1;
            while (close < n && bytes[close] != '>')
                ++close;
            const bool selfClosing = close < n && bytes[close - 1] == '/';
            if (!selfClosing && ++depth > limits.maxDepth) return error("property list nested too deeply");
        }
    }
    return std::nullopt;
}

std::optional<Error> checkBinary(std::span<const std::uint8_t> bytes, const Limits& limits) {
    return BinaryChecker(bytes, limits).run();
}

} // namespace plakio::plist
