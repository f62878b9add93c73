#include "platform/picture/codecs/png_lazy.h"

#include "platform/picture/codecs/png_bands.h"
#include "platform/picture/codecs/png_decoder.h"
#include "platform/picture/codecs/png_encoder.h"
#include "platform/picture/codecs/work_pool.h"
#include "platform/picture/picture_space.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

namespace plakio::codecs {

namespace {

struct ChunkPlace {
    std::uint64_t offset = 0; // of the chunk's length field
    std::uint32_t size = 0;   // of its data
};

// Reads the chunk at `offset` whole (length, type, data, checksum) into `into`; false when it cannot be
// read or its checksum does not match.
bool readChunkInto(const FileReader& file, ChunkPlace place, std::uint8_t* into) {
    return file.readAt(place.offset, into, std::size_t{place.size} + 12) && pngChunkIntact(into + 8, place.size);
}

// The chunk at `offset` whole, or nothing. Its bytes are not cleared first: every one of them is read into.
std::unique_ptr<std::uint8_t[]> readChunk(const FileReader& file, ChunkPlace place) {
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[std::size_t{place.size} + 12]);
    if (!readChunkInto(file, place, chunk.get())) return nullptr;
    return chunk;
}

class LazyPng final : public LazyPicture {
  public:
    LazyPng(FileReader file, const BandedPng& png, std::vector<ChunkPlace> bands, std::unique_ptr<PictureSpace> space)
        : file_(std::move(file)), png_(png), bands_(std::move(bands)), space_(std::move(space)),
          pixels_(reinterpret_cast<std::uint32_t*>(space_->data())), state_(png.bands, State::Absent) {
        std::size_t largest = 0;
        for (const ChunkPlace& band : bands_) largest = std::max<std::size_t>(largest, band.size);
        chunkRoom_ = (largest + 12 + 63) / 64 * 64;
    }
    ~LazyPng() override {
        ahead_.reset(); // a band still being decoded writes into the pixels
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
        // Drawings go down the picture: the bands below are decoded on another processor meanwhile.
        for (std::uint32_t next = to + 1; next <= to + kAhead && next < png_.bands; ++next)
            decodeAhead(next);
        // Bands nobody is decoding yet are decoded here, while the other thread finishes its own; then
        // those are waited for (and decoded here after all if they failed there).
        for (int pass = 0; pass < 2; ++pass) {
            for (std::uint32_t b = from; b <= to; ++b) {
                if (pass == 1) changed_.wait(lock, [&] { return state_[b] != State::Decoding; });
                if (state_[b] != State::Absent) continue;
                startDecoding(b);
                lock.unlock();
                const bool ok = decodeBand(b);
                lock.lock();
                finishDecoding(b, ok);
                if (!ok) return decodeWhole(lock);
            }
        }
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
        if (!ahead_) ahead_ = std::make_unique<WorkPool>(1);
        startDecoding(band);
        ahead_->submit([this, band] {
            const bool ok = decodeBand(band);
            std::lock_guard guard(mutex_);
            finishDecoding(band, ok);
        });
    }

    // With the lock held: the band's rows get memory (that of rows given back, where there is some).
    void startDecoding(std::uint32_t band) {
        state_[band] = State::Decoding;
        space_->use(bandBegin(band), bandBegin(band + 1));
    }

    // With the lock held.
    void finishDecoding(std::uint32_t band, bool decoded) {
        if (!decoded) space_->giveBack(bandBegin(band), bandBegin(band + 1));
        state_[band] = decoded ? State::Decoded : State::Absent;
        changed_.notify_all();
    }

    std::size_t bandBegin(std::uint32_t band) const {
        return std::min<std::size_t>(std::size_t{band} * png_.bandRows, png_.height) * png_.width * 4;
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
            std::unique_ptr<PictureSpace> scratch = takeScratch();
            if (!scratch) return false;
            std::uint8_t* chunk = scratch->data();
            // The checksum after the data, checked, may be overwritten.
            const bool ok = readChunkInto(file_, bands_[band], chunk) &&
                            decodePngBandInPlace(png_, band, chunk + 8, bands_[band].size, pixels_,
                                                 chunk + chunkRoom_);
            std::lock_guard lock(scratchMutex_);
            scratch_.push_back(std::move(scratch));
            return ok;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    // Memory to read a band's chunk and inflate its rows in, kept from band to band (one for each thread
    // decoding at once) on large pages: fresh memory is dear, and the first bands are waited for.
    std::unique_ptr<PictureSpace> takeScratch() const {
        {
            std::lock_guard lock(scratchMutex_);
            if (!scratch_.empty()) {
                auto scratch = std::move(scratch_.back());
                scratch_.pop_back();
                return scratch;
            }
        }
        return PictureSpace::reserve(chunkRoom_ + pngFilteredBandBytes(png_));
    }

    // The band's memory is given back, to be moved under the bands decoded next.
    void release(std::uint32_t band) {
        state_[band] = State::Absent;
        space_->giveBack(bandBegin(band), bandBegin(band + 1));
    }

    FileReader file_;
    BandedPng png_;
    std::vector<ChunkPlace> bands_;
    std::unique_ptr<PictureSpace> space_;
    std::uint32_t* pixels_;
    std::vector<State> state_;
    bool whole_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t chunkRoom_ = 0;
    mutable std::mutex scratchMutex_;
    mutable std::vector<std::unique_ptr<PictureSpace>> scratch_;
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
    auto space = PictureSpace::reserve(static_cast<std::size_t>(pixels) * 4);
    if (!space) return nullptr;
    auto picture = std::make_shared<LazyPng>(std::move(file), png, std::move(idat), std::move(space));
    picture->decodeFirstBand();
    return picture;
}

} // namespace plakio::codecs
