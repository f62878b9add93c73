/*
 * Locates and reads test corpus files, and builds binary property lists by hand so tests can
 * produce byte layouts a normal writer would not. The builder collects raw object encodings in the
 * order they are added; add() returns each object's index, and ref(), array() and dict() turn
 * those indices into references of the chosen width. build() then lays the objects out after the
 * magic header, writes an offset table and appends the trailer that points back at it. Objects
 * must be added before build() is called, and the indices they refer to are written as given,
 * unchecked.
 */
#pragma once
// Fixtures shared by the property-list and keyed-archive tests: corpus files, and a builder of
// binary property lists byte by byte, for files that no sane writer produces.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plakio::testing {

inline std::filesystem::path corpus(const std::string& relative) {
    // Corpus paths are relative to the PLAKIO_CORPORA_DIR macro.
    return std::filesystem::path(PLAKIO_CORPORA_DIR) / relative;
}

inline Bytes corpusFile(const std::string& relative) {
    auto bytes = readFile(corpus(relative));
    // A missing file fails the test but does not stop it. Empty bytes are returned so the caller
    // can go on.
    EXPECT_TRUE(bytes) << "missing corpus file " << relative;
    return bytes ? *bytes : Bytes{};
}

// Every data file of a corpus folder (recursively), MANIFEST.md excluded, in a stable order.
inline std::vector<std::filesystem::path> corpusFiles(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus(folder)))
        if (entry.is_regular_file() && entry.path().extension() != ".md") files.push_back(entry.path());
    // Sorting makes the order stable, because the order of directory iteration is unspecified.
    std::sort(files.begin(), files.end());
    return files;
}

// Objects are given as raw encodings; references inside them use `refSize` bytes.
class BinaryPlistBuilder {
  public:
    explicit BinaryPlistBuilder(unsigned refSize = 1, unsigned offsetSize = 4)
        : refSize_(refSize), offsetSize_(offsetSize) {}

    std::uint64_t add(Bytes encoded) {
        objects_.push_back(std::move(encoded));
        // The returned index is the object's number in the offset table. The first object added is
        // 0, which is build()'s default top object.
        return objects_.size() - 1;
    }

    Bytes ref(std::uint64_t index) const { return bigEndian(index, refSize_); }

    // Only the low `size` bytes are kept, most significant first. For example, 0x0102 with size 2
    // gives {0x01, 0x02}, and with size 1 it gives {0x02}.
    static Bytes bigEndian(std::uint64_t v, unsigned size) {
        Bytes out(size);
        for (unsigned i = 0; i < size; ++i)
            out[size - 1 - i] = static_cast<std::uint8_t>(v >> (8 * i));
        return out;
    }

    // Marker with a length, using the extended length form when it does not fit the low nibble.
    static Bytes header(std::uint8_t type, std::uint64_t length) {
        // Short lengths share the marker byte: a three-letter ASCII string starts with 0x53. A
        // 20-item array starts with 0xAF, then 0x13, then 20 as eight big-endian bytes.
        if (length < 15) return {static_cast<std::uint8_t>(type | length)};
        Bytes out{static_cast<std::uint8_t>(type | 0x0F), 0x13};
        Bytes n = bigEndian(length, 8);
        out.insert(out.end(), n.begin(), n.end());
        return out;
    }

    Bytes array(const std::vector<std::uint64_t>& items) const {
        Bytes out = header(0xA0, items.size());
        for (auto i : items) {
            Bytes r = ref(i);
            out.insert(out.end(), r.begin(), r.end());
        }
        return out;
    }

    Bytes dict(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& entries) const {
        // All key references come first, then all value references, in the same entry order.
        Bytes out = header(0xD0, entries.size());
        for (const auto& e : entries) {
            Bytes r = ref(e.first);
            out.insert(out.end(), r.begin(), r.end());
        }
        for (const auto& e : entries) {
            Bytes r = ref(e.second);
            out.insert(out.end(), r.begin(), r.end());
        }
        return out;
    }

    static Bytes ascii(const std::string& s) {
        Bytes out = header(0x50, s.size());
        out.insert(out.end(), s.begin(), s.end());
        return out;
    }

    // Only one-byte payloads are written here, after the marker.
    static Bytes integer(std::uint8_t v) { return {0x10, v}; }
    static Bytes uid(std::uint8_t v) { return {0x80, v}; }

    // The result is the magic header, then each object in add() order, then the offset table of
    // each object's start position, each offsetSize_ bytes wide.
    Bytes build(std::uint64_t top = 0) const {
        Bytes out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
        std::vector<std::uint64_t> offsets;
        for (const auto& o : objects_) {
            offsets.push_back(out.size());
            out.insert(out.end(), o.begin(), o.end());
        }
        const std::uint64_t table = out.size();
        for (auto off : offsets) {
            Bytes b = bigEndian(off, offsetSize_);
            out.insert(out.end(), b.begin(), b.end());
        }
        // The trailer is 32 bytes: six zero bytes, the offset width, the reference width, then the
        // object count, the top object index and the offset table's position, each as eight
        // big-endian bytes.
        Bytes trailer(6, 0);
        trailer.push_back(static_cast<std::uint8_t>(offsetSize_));
        trailer.push_back(static_cast<std::uint8_t>(refSize_));
        for (auto v : {static_cast<std::uint64_t>(objects_.size()), top, table}) {
            Bytes b = bigEndian(v, 8);
            trailer.insert(trailer.end(), b.begin(), b.end());
        }
        out.insert(out.end(), trailer.begin(), trailer.end());
        return out;
    }

  private:
    unsigned refSize_;
    unsigned offsetSize_;
    std::vector<Bytes> objects_;
};

} // namespace plakio::testing
