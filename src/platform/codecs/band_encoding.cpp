/*
 * A byte buffer whose capacity doubles as it fills, and the number of rows per band for a picture
 * of a given width.
 */
#include "platform/codecs/band_encoding.h"

#include "platform/large_memory.h"

#include <algorithm>

namespace plakio::codecs {

RawBuffer::RawBuffer(std::size_t capacity)
    : data_(new std::uint8_t[std::max<std::size_t>(capacity, 64)]), capacity_(std::max<std::size_t>(capacity, 64)) {
    preferLargePages(data_.get(), capacity_);
}

void RawBuffer::grow() {
    std::unique_ptr<std::uint8_t[]> larger(new std::uint8_t[capacity_ * 2]);
    std::copy(data_.get(), data_.get() + size_, larger.get());
    data_ = std::move(larger);
    capacity_ *= 2;
}

int bandRowsFor(int width) {
    constexpr int kBandBytes = 2 << 20;
    const int rows = kBandBytes / (std::max(1, width) * 4);
    // Takes the rows that fit in 2 MiB at 4 bytes a pixel, rounds up to a multiple of 16 and keeps
    // at least 16: width 1000 gives 524 rows, so 528.
    return std::max(16, (rows + 15) / 16 * 16);
}

} // namespace plakio::codecs
