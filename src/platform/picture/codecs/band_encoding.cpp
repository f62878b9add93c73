/*
 * RawBuffer holds bytes that start uninitialised and double when full; bandRowsFor picks the band
 * height used for band-by-band encoding.
 */
#include "platform/picture/codecs/band_encoding.h"

#include "platform/large_memory.h"

#include <algorithm>

namespace plakio::codecs {

RawBuffer::RawBuffer(std::size_t capacity)
    : data_(new std::uint8_t[std::max<std::size_t>(capacity, 64)]), capacity_(std::max<std::size_t>(capacity, 64)) {
    preferLargePages(data_.get(), capacity_);
}

void RawBuffer::grow() {
    // Only the first size() bytes are copied, so a writer sets the size before growing.
    std::unique_ptr<std::uint8_t[]> larger(new std::uint8_t[capacity_ * 2]);
    std::copy(data_.get(), data_.get() + size_, larger.get());
    data_ = std::move(larger);
    capacity_ *= 2;
}

// With 4 processors, 1000 x 1000 pixels: 4000-byte rows, by size 528 rows, by spread max(128, 80)
// = 128, so bands of 128 rows.
int bandRowsFor(int width, int height) {
    constexpr int kBandBytes = 2 << 20;
    // Below this a band is not worth handing to another thread.
    constexpr int kSmallestBandBytes = 256 << 10;
    // Rounded up to a multiple of 16, never below 16.
    auto wholeBlocks = [](int rows) { return std::max(16, (rows + 15) / 16 * 16); };
    const int rowBytes = std::max(1, width) * 4;
    const int bySize = wholeBlocks(kBandBytes / rowBytes);
    const int bands = 2 * WorkPool::processors();
    const int bySpread = std::max(wholeBlocks((std::max(1, height) + bands - 1) / bands),
                                  wholeBlocks(kSmallestBandBytes / rowBytes));
    return std::min(bySize, bySpread);
}

} // namespace plakio::codecs
