#include "storage/flat_copy.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace plakio::storage {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kHeaderBytes = kFlatCopyHeadBytes;
constexpr std::size_t kTrailerBytes = kFlatCopyTailBytes;

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

bool validDepth(std::uint8_t colourType, std::uint8_t depth) {
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// The header and the trailer of a file, which is all the check needs.
std::optional<Size> readHeader(const std::uint8_t* head, const std::uint8_t* tail) {
    if (!std::equal(kSignature.begin(), kSignature.end(), head)) return std::nullopt;
    const std::uint8_t* chunk = head + 8;
    if (be32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return std::nullopt;
    if (crc32(chunk + 4, 4 + 13) != be32(chunk + 8 + 13)) return std::nullopt;
    const std::uint8_t* data = chunk + 8;
    const std::uint32_t width = be32(data);
    const std::uint32_t height = be32(data + 4);
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
    if (!validDepth(data[9], data[8])) return std::nullopt;
    // Compression, filter and interlace methods.
    if (data[10] != 0 || data[11] != 0 || data[12] > 1) return std::nullopt;
    if (be32(tail) != 0 || std::memcmp(tail + 4, "IEND", 4) != 0) return std::nullopt;
    return Size{static_cast<double>(width), static_cast<double>(height)};
}

} // namespace

std::optional<Size> flatCopyPixelSize(const Bytes& file) {
    if (file.size() < kHeaderBytes + kTrailerBytes) return std::nullopt;
    return readHeader(file.data(), file.data() + file.size() - kTrailerBytes);
}

std::optional<Size> flatCopyPixelSize(const FileEnds& ends) {
    if (ends.size < kHeaderBytes + kTrailerBytes || ends.head.size() < kHeaderBytes ||
        ends.tail.size() < kTrailerBytes)
        return std::nullopt;
    return readHeader(ends.head.data(), ends.tail.data() + ends.tail.size() - kTrailerBytes);
}

std::optional<Size> flatCopyPixelSizeOfFile(const std::filesystem::path& path) {
    const auto ends =
        readFileEndsInFolder(path.parent_path(), path.filename().string(), kHeaderBytes, kTrailerBytes);
    return ends ? flatCopyPixelSize(*ends) : std::nullopt;
}

} // namespace plakio::storage
