#pragma once
// Encoding a picture band by band: the calling thread takes each band from its source (drawing it, for
// an export) while the bands before it are compressed on the pool's threads, and the compressed bands
// are written out in order as they are done.
#include "platform/picture/codecs/work_pool.h"
#include "platform/picture/image.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <functional>
#include <optional>

namespace plakio::codecs {

// Bytes an encoder writes into that are not set to anything first (a buffer for a band's compressed data
// is megabytes, and clearing it would cost as much as a part of the compression).
class RawBuffer {
public:
    explicit RawBuffer(std::size_t capacity);
    std::uint8_t* data() { return data_.get(); }
    const std::uint8_t* data() const { return data_.get(); }
    std::size_t capacity() const { return capacity_; }
    std::size_t size() const { return size_; }
    void setSize(std::size_t size) { size_ = std::min(size, capacity_); }
    std::uint8_t& operator[](std::size_t i) { return data_[i]; }
    std::uint8_t operator[](std::size_t i) const { return data_[i]; }
    // Twice the room, keeping what was written.
    void grow();

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

// Rows per band for a picture of `width` x `height` pixels: at most about 2 MB of pixels, and two bands
// for each processor where the picture is large enough for bands of a quarter of a megabyte, so that a
// small picture keeps every processor busy too; a multiple of 16 rows (whole JPEG blocks at any sampling).
int bandRowsFor(int width, int height);

// `encode` turns band `index` into a result (on a pool thread when there is a pool and more than one
// band); `emit` takes the results in order on the calling thread. At most the pool's size plus one bands
// are held at once. False as soon as a band cannot be made, encoded or emitted.
template <class Result>
bool encodeInBands(BandSource& source, int bandRows, WorkPool* pool,
                   const std::function<std::optional<Result>(int index, Image band)>& encode,
                   const std::function<bool(int index, Result& result)>& emit) {
    const int height = source.height();
    if (source.width() <= 0 || height <= 0 || bandRows <= 0) return false;
    const int bands = (height + bandRows - 1) / bandRows;
    auto take = [&](int index) -> std::optional<Image> {
        const int first = index * bandRows;
        const int rows = std::min(bandRows, height - first);
        auto band = source.band(first, rows);
        if (!band || band->width != source.width() || band->height != rows) return std::nullopt;
        return band;
    };
    if (!pool || bands == 1) {
        for (int i = 0; i < bands; ++i) {
            auto band = take(i);
            if (!band) return false;
            auto result = encode(i, std::move(*band));
            if (!result || !emit(i, *result)) return false;
        }
        return true;
    }
    std::deque<std::future<std::optional<Result>>> pending;
    int emitted = 0;
    bool ok = true;
    auto emitFront = [&] {
        std::optional<Result> result = pending.front().get();
        pending.pop_front();
        if (ok && (!result || !emit(emitted, *result))) ok = false;
        ++emitted;
    };
    for (int i = 0; i < bands && ok; ++i) {
        auto band = take(i);
        if (!band) {
            ok = false;
            break;
        }
        pending.push_back(pool->submit([&encode, i, b = std::move(*band)]() mutable {
            return encode(i, std::move(b));
        }));
        while (ok && static_cast<int>(pending.size()) > pool->size()) emitFront();
    }
    // Whatever is still running uses the callers' objects: it is waited for even after a failure.
    while (!pending.empty()) emitFront();
    return ok;
}

} // namespace plakio::codecs
