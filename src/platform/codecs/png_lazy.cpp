#include "platform/codecs/png_lazy.h"

#include "platform/codecs/png_bands.h"
#include "platform/codecs/png_decoder.h"
#include "platform/codecs/png_encoder.h"
#include "platform/codecs/work_pool.h"
#include "platform/large_memory.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

#include <sys/mman.h>

namespace plakio::codecs {

namespace {

struct ChunkPlace {
    std::uint64_t offset = 0; // of the chunk's length field
    std::uint32_t size = 0;   // of its data
};

// The chunk at `offset` whole (length, type, data, checksum), or nothing when it cannot be read or its
// checksum does not match. Its bytes are not cleared first: every one of them is read into.
std::unique_ptr<std::uint8_t[]> readChunk(const FileReader& file, ChunkPlace place) {
    const std::size_t bytes = std::size_t{place.size} + 12;
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[bytes]);
    if (!file.readAt(place.offset, chunk.get(), bytes) || !pngChunkIntact(chunk.get() + 8, place.size)) return nullptr;
    return chunk;
}

class LazyPng final : public LazyPicture {
  public:
    LazyPng(FileReader file, const BandedPng& png, std::vector<ChunkPlace> bands, void* pixels, std::size_t bytes)
        : file_(std::move(file)), png_(png), bands_(std::move(bands)), pixels_(static_cast<std::uint32_t*>(pixels)),
          bytes_(bytes), state_(png.bands, State::Absent) {}
    ~LazyPng() override {
        ahead_.reset(); // a band still being decoded writes into the pixels
        ::munmap(pixels_, bytes_);
    }
    LazyPng(const LazyPng&) = delete;
    LazyPng& operator=(const LazyPng&) = delete;

    int width() const override { return static_cast<int>(png_.width); }
    int height() const override { return static_cast<int>(png_.height); }
    const std::uint32_t* pixels() const override { return pixels_; }

    bool prepareRows(int first, int last) override {
        first = std::clamp(first, 0, height());
        last = std::clamp(last, first, height());
        if (first == last) return true;
        const std::uint32_t from = static_cast<std::uint32_t>(first) / png_.bandRows;
        const std::uint32_t to = static_cast<std::uint32_t>(last - 1) / png_.bandRows;
        std::unique_lock lock(mutex_);
        if (whole_) return true;
        // Bands drawn before and not needed now give their memory back first, so that the ones needed
        // now can take it.
        for (std::uint32_t b = 0; b < png_.bands; ++b)
            if (state_[b] == State::Decoded && (b < from || b > to)) release(b);
        for (std::uint32_t b = from; b <= to; ++b) {
            changed_.wait(lock, [&] { return state_[b] != State::Decoding; });
            if (state_[b] == State::Decoded) continue;
            state_[b] = State::Decoding;
            lock.unlock();
            const bool ok = decodeBand(b);
            lock.lock();
            state_[b] = ok ? State::Decoded : State::Absent;
            changed_.notify_all();
            if (!ok) return decodeWhole(lock);
        }
        // Drawings go down the picture: the bands below are decoded on another processor meanwhile.
        for (std::uint32_t next = to + 1; next <= to + kAhead && next < png_.bands; ++next)
            decodeAhead(next);
        return true;
    }

    // Starts decoding the first band before anything asks for it.
    void decodeFirstBand() {
        std::lock_guard lock(mutex_);
        decodeAhead(0);
    }

  private:
    enum class State : std::uint8_t { Absent, Decoding, Decoded };
    static constexpr std::uint32_t kAhead = 2;

    // With the lock held.
    void decodeAhead(std::uint32_t band) {
        if (state_[band] != State::Absent) return;
        state_[band] = State::Decoding;
        if (!ahead_) ahead_ = std::make_unique<WorkPool>(1);
        ahead_->submit([this, band] {
            const bool ok = decodeBand(band);
            std::lock_guard guard(mutex_);
            state_[band] = ok ? State::Decoded : State::Absent;
            changed_.notify_all();
        });
    }

    // A band that does not decode as its index says is no reason to fail where the whole reader would
    // not: the file is read through as it does, once, and kept whole.
    bool decodeWhole(std::unique_lock<std::mutex>& lock) {
        changed_.wait(lock, [&] { return std::find(state_.begin(), state_.end(), State::Decoding) == state_.end(); });
        Bytes file(static_cast<std::size_t>(file_.size()));
        if (!file_.readAt(0, file.data(), file.size())) return false;
        const PngDecoding decoded = decodePng(file, 0);
        if (!decoded.image || decoded.image->width != width() || decoded.image->height != height()) return false;
        std::copy(decoded.image->pixels.begin(), decoded.image->pixels.end(), pixels_);
        whole_ = true;
        return true;
    }

    // Reads, checks and decodes one band into its rows; needs no lock (each band has rows of its own).
    // Never throws: a band whose memory cannot be had is a band that could not be decoded, and whoever
    // waits for it must hear so.
    bool decodeBand(std::uint32_t band) const noexcept {
        try {
            const auto chunk = readChunk(file_, bands_[band]);
            // The checksum after the data, checked, may be overwritten.
            return chunk && decodePngBandInPlace(png_, band, chunk.get() + 8, bands_[band].size, pixels_);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    // The band's memory goes back to the system: every large page that now holds only rows of bands not
    // decoded (it may span this band's neighbours), so that the pages stay large, one fault for 2 MB.
    void release(std::uint32_t band) {
        state_[band] = State::Absent;
        std::uint32_t from = band, to = band + 1;
        while (from > 0 && state_[from - 1] == State::Absent) --from;
        while (to < png_.bands && state_[to] == State::Absent) ++to;
        const std::size_t row = std::size_t{png_.width} * 4;
        const auto base = reinterpret_cast<std::uintptr_t>(pixels_);
        const std::uintptr_t begin = base + std::size_t{from} * png_.bandRows * row;
        const std::uintptr_t end = base + std::min<std::size_t>(std::size_t{to} * png_.bandRows, png_.height) * row;
        const std::uintptr_t inner = (begin + kPage - 1) / kPage * kPage, outer = end / kPage * kPage;
        if (outer > inner) ::madvise(reinterpret_cast<void*>(inner), outer - inner, MADV_DONTNEED);
    }

    static constexpr std::uintptr_t kPage = 2u << 20;

    FileReader file_;
    BandedPng png_;
    std::vector<ChunkPlace> bands_;
    std::uint32_t* pixels_;
    std::size_t bytes_;
    std::vector<State> state_;
    bool whole_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<WorkPool> ahead_;
};

} // namespace

LazyPictureRef openLazyPng(FileReader file, std::int64_t maxPixels) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::uint8_t head[8];
    if (!file.readAt(0, head, 8) || std::memcmp(head, signature, 8) != 0) return nullptr;
    BandedPng png;
    std::vector<ChunkPlace> idat;
    std::uint64_t compressed = 0;
    bool header = false, indexed = false, ended = false;
    // Only what our own saves write is taken: the header, our index, the bands, ancillary chunks, the end.
    for (std::uint64_t at = 8; !ended;) {
        std::uint8_t lengthAndType[8];
        if (!file.readAt(at, lengthAndType, 8)) return nullptr;
        const ChunkPlace place{at, readBe32(lengthAndType)};
        const std::string_view type(reinterpret_cast<const char*>(lengthAndType + 4), 4);
        if (place.size > 0x7FFFFFFFu || at + 12 + place.size > file.size()) return nullptr;
        if (!header) {
            if (type != "IHDR" || place.size != 13) return nullptr;
            const auto chunk = readChunk(file, place);
            if (!chunk) return nullptr;
            const auto described = pngHeaderOf(chunk.get() + 8);
            if (!described) return nullptr;
            png = *described;
            header = true;
        } else if (type == kBandIndexChunk && place.size == 8 && idat.empty() && !indexed) {
            const auto chunk = readChunk(file, place);
            if (!chunk) return nullptr;
            png.bandRows = readBe32(chunk.get() + 8);
            png.bands = readBe32(chunk.get() + 12);
            indexed = true;
        } else if (type == "IDAT") {
            idat.push_back(place);
            compressed += place.size;
        } else if (type == "IEND") {
            ended = true;
        } else if ((type[0] & 0x20) == 0 || type == "tRNS") {
            return nullptr; // a chunk the picture depends on that our saves never write
        }
        at += 12 + std::uint64_t{place.size};
    }
    if (!indexed || !pngSizeUsable(png) || !pngBandIndexHolds(png, idat.size())) return nullptr;
    const std::int64_t pixels = std::int64_t{png.width} * png.height;
    if (maxPixels > 0 && pixels > maxPixels) return nullptr;
    if (!pngDataCanHoldRows(png, compressed)) return nullptr;
    // Address space for the whole picture; only the rows decoded into it take memory.
    const std::size_t bytes = static_cast<std::size_t>(pixels) * 4;
    void* space = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (space == MAP_FAILED) return nullptr;
    preferLargePages(space, bytes);
    std::shared_ptr<LazyPng> picture;
    try {
        picture = std::make_shared<LazyPng>(std::move(file), png, std::move(idat), space, bytes);
    } catch (...) {
        ::munmap(space, bytes);
        throw;
    }
    picture->decodeFirstBand();
    return picture;
}

} // namespace plakio::codecs
