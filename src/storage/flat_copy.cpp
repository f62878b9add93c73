/*
 * Reads a flat copy's pixel size from the file's first and last bytes only. Both overloads check
 * that there are enough bytes and cut out the header and trailer spans. readHeader accepts them
 * only when the PNG header parses and the tail is an end chunk. The path overload reads only those
 * two ends from disk.
 */
#include "storage/flat_copy.h"

#include "platform/picture/codecs/png_decoder.h"

#include <span>

namespace plakio::storage {

// If the decoder's sizes ever differ from these, the build fails instead of misreading the bytes.
static_assert(kFlatCopyHeadBytes == codecs::kPngHeadBytes && kFlatCopyTailBytes == codecs::kPngEndBytes);

namespace {

constexpr std::size_t kHeaderBytes = kFlatCopyHeadBytes;
constexpr std::size_t kTrailerBytes = kFlatCopyTailBytes;

// The header and the trailer of a file, which is all the check needs.
std::optional<Size> readHeader(std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail) {
    const auto header = codecs::readPngHeader(head);
    if (!header || !codecs::isPngEnd(tail)) return std::nullopt;
    return Size{static_cast<double>(header->width), static_cast<double>(header->height)};
}

} // namespace

std::optional<Size> flatCopyPixelSize(const Bytes& file) {
    // The header is 8+4+4+13+4 = 33 bytes and the trailer 12, so a file shorter than 45 bytes is
    // refused.
    if (file.size() < kHeaderBytes + kTrailerBytes) return std::nullopt;
    const std::span<const std::uint8_t> bytes(file);
    return readHeader(bytes.first(kHeaderBytes), bytes.last(kTrailerBytes));
}

std::optional<Size> flatCopyPixelSize(const FileEnds& ends) {
    // `size` is the length of the whole file, and each buffer must hold its part. Longer buffers
    // are trimmed to exactly the bytes needed.
    if (ends.size < kHeaderBytes + kTrailerBytes || ends.head.size() < kHeaderBytes ||
        ends.tail.size() < kTrailerBytes)
        return std::nullopt;
    return readHeader(std::span<const std::uint8_t>(ends.head).first(kHeaderBytes),
                      std::span<const std::uint8_t>(ends.tail).last(kTrailerBytes));
}

std::optional<Size> flatCopyPixelSizeOfFile(const std::filesystem::path& path) {
    const auto ends =
        readFileEndsInFolder(path.parent_path(), path.filename().string(), kHeaderBytes, kTrailerBytes);
    // A file that is missing or not a regular file gives no size.
    return ends ? flatCopyPixelSize(*ends) : std::nullopt;
}

} // namespace plakio::storage
