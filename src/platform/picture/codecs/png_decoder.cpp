#include "platform/picture/codecs/png_decoder.h"

#include "platform/picture/codecs/png_bands.h"

#include "platform/large_memory.h"
#include "platform/picture/codecs/png_encoder.h"
#include "platform/picture/codecs/work_pool.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace plakio::codecs {

namespace {

// Bytes of one filtered row: the filter byte, then the row's samples.
std::size_t filteredRowBytes(const BandedPng& png) {
    return static_cast<std::size_t>(png.width) * (png.withAlpha ? 4 : 3) + 1;
}

struct Chunk {
    const std::uint8_t* data;
    std::uint32_t size;
    char type[5];
    // Whether the chunk's checksum matches (checked where the chunk is decoded, on that thread).
    bool intact() const { return pngChunkIntact(data, size); }
};

PngDecoding damaged(std::string why) {
    PngDecoding d;
    d.handled = true;
    d.error = std::move(why);
    return d;
}

std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes a row's filter in place; `above` is the row before it, unfiltered (zeros for the first).
bool unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t size, std::size_t bpp) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (std::size_t i = bpp; i < size; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (std::size_t i = 0; i < size; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < bpp; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + (above[i] >> 1));
        for (std::size_t i = bpp; i < size; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - bpp] + above[i]) >> 1));
        return true;
    case 4:
        for (std::size_t i = 0; i < bpp; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        for (std::size_t i = bpp; i < size; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + paeth(row[i - bpp], above[i], above[i - bpp]));
        return true;
    default:
        return false;
    }
}

// Straight RGB or RGBA bytes to premultiplied 0xAARRGGBB, rounding as the platform's drawing does.
void premultiplyRow(const std::uint8_t* in, int width, bool withAlpha, std::uint32_t* out) {
    if (!withAlpha) {
        // Four bytes read at once hold R, G, B and the next pixel's R: reversed and shifted, they are
        // 0x00RRGGBB. The last pixel is read a byte at a time, so nothing past the row is touched.
        int x = 0;
        for (; x + 1 < width; ++x, in += 3) {
            std::uint32_t word;
            std::memcpy(&word, in, 4);
            if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
            out[x] = 0xFF000000u | __builtin_bswap32(word) >> 8;
        }
        if (x < width) out[x] = 0xFF000000u | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
        return;
    }
    for (int x = 0; x < width; ++x, in += 4) {
        const std::uint32_t a = in[3];
        if (a == 255) {
            out[x] = 0xFF000000u | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
            continue;
        }
        auto times = [a](std::uint32_t c) {
            const std::uint32_t t = c * a;
            return (t + (t >> 8) + 0x80) >> 8;
        };
        out[x] = a << 24 | times(in[0]) << 16 | times(in[1]) << 8 | times(in[2]);
    }
}

// Turns filtered rows into the picture's rows: the row above is kept for the filters that look at it.
class RowWriter {
  public:
    RowWriter(std::uint32_t* pixels, int width, bool withAlpha)
        : pixels_(pixels), width_(width), withAlpha_(withAlpha), channels_(withAlpha ? 4 : 3),
          rowBytes_(static_cast<std::size_t>(width) * channels_), rows_(2 * (rowBytes_ + 1), 0) {}

    std::size_t filteredRowBytes() const { return rowBytes_ + 1; }
    // Where the next filtered row is to be put.
    std::uint8_t* next() { return current(); }
    // Takes the row put at next() as row `y`; false for an unknown filter.
    bool take(int y) {
        std::uint8_t* row = current();
        if (!unfilter(row[0], row + 1, previous() + 1, rowBytes_, channels_)) return false;
        premultiplyRow(row + 1, width_, withAlpha_, pixels_ + static_cast<std::size_t>(y) * width_);
        flip_ = !flip_;
        return true;
    }

  private:
    std::uint8_t* current() { return rows_.data() + (flip_ ? rowBytes_ + 1 : 0); }
    std::uint8_t* previous() { return rows_.data() + (flip_ ? 0 : rowBytes_ + 1); }
    std::uint32_t* pixels_;
    int width_;
    bool withAlpha_;
    std::size_t channels_;
    std::size_t rowBytes_;
    std::vector<std::uint8_t> rows_;
    bool flip_ = false;
};

struct Header : BandedPng {
    std::vector<Chunk> idat;
    std::size_t compressed = 0;
};

// Decodes all rows through one zlib stream, from the first IDAT chunk to the last.
std::string decodeSequentially(const Header& h, Image& image) {
    RowWriter rows(image.pixels.data(), image.width, h.withAlpha);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return "The image could not be decoded.";
    std::size_t next = 0;
    std::string problem;
    int status = Z_OK;
    bool intact = true;
    auto feed = [&] {
        if (z.avail_in > 0 || next == h.idat.size()) return;
        intact = intact && h.idat[next].intact();
        z.next_in = const_cast<Bytef*>(h.idat[next].data);
        z.avail_in = h.idat[next].size;
        ++next;
    };
    for (std::uint32_t y = 0; y < h.height && problem.empty(); ++y) {
        z.next_out = rows.next();
        z.avail_out = static_cast<uInt>(rows.filteredRowBytes());
        while (z.avail_out > 0) {
            feed();
            if (z.avail_in == 0 && next == h.idat.size()) {
                problem = "The image data ends before its last row.";
                break;
            }
            status = inflate(&z, Z_NO_FLUSH);
            if (status == Z_STREAM_END && z.avail_out > 0) {
                problem = "The image data ends before its last row.";
                break;
            }
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                problem = "The image data is damaged.";
                break;
            }
        }
        if (problem.empty() && !rows.take(static_cast<int>(y))) problem = "A row of the image has an unknown filter.";
    }
    // The stream's checksum comes after the last row; data beyond the rows is passed over, as other
    // readers do.
    if (problem.empty() && status != Z_STREAM_END) {
        std::uint8_t spare[4096];
        for (;;) {
            feed();
            z.next_out = spare;
            z.avail_out = sizeof spare;
            status = inflate(&z, Z_NO_FLUSH);
            if (status == Z_STREAM_END) break;
            if (status == Z_OK) continue;
            problem = status == Z_BUF_ERROR ? "The image data ends before its checksum."
                                            : "The image data is damaged.";
            break;
        }
    }
    inflateEnd(&z);
    if (problem.empty() && !intact) problem = "The image data is damaged (a checksum does not match).";
    return problem;
}

bool decodeBands(const Header& h, Image& image) {
    WorkPool pool(std::min<int>(static_cast<int>(h.bands), std::min(4, WorkPool::processors())));
    struct Result {
        bool ok = false;
        std::uint32_t adler = 0;
        std::uint32_t trailer = 0;
    };
    std::vector<std::future<Result>> results;
    results.reserve(h.bands);
    for (std::uint32_t b = 0; b < h.bands; ++b)
        results.push_back(pool.submit([&h, &image, b] {
            Result r;
            const Chunk& chunk = h.idat[b];
            r.ok = chunk.intact() &&
                   decodePngBand(h, b, chunk.data, chunk.size, image.pixels.data(), &r.adler, &r.trailer);
            return r;
        }));
    bool ok = true;
    uLong adler = 1;
    std::uint32_t trailer = 0;
    for (std::uint32_t b = 0; b < h.bands; ++b) {
        const Result r = results[b].get();
        ok = ok && r.ok;
        const std::uint32_t rows = std::min(h.bandRows, h.height - b * h.bandRows);
        const auto length = static_cast<z_off_t>(rows * filteredRowBytes(h));
        adler = b == 0 ? r.adler : adler32_combine(adler, r.adler, length);
        if (b + 1 == h.bands) trailer = r.trailer;
    }
    return ok && adler == trailer;
}

// The band's rows from its compressed data; with `spareAfter`, the two bytes after the data may be
// written (to end the stream without a copy of it).
bool decodeBandData(const BandedPng& h, std::uint32_t band, const std::uint8_t* in, std::size_t size,
                    bool spareAfter, std::uint32_t* pixels, std::uint32_t* adler, std::uint32_t* trailer,
                    std::uint8_t* rows) {
    if (band == 0) {
        // The zlib header: deflate, no preset dictionary.
        if (size < 2 || (in[0] & 0x0F) != 8 || (in[0] >> 4) > 7 || ((in[0] << 8) | in[1]) % 31 != 0 ||
            (in[1] & 0x20))
            return false;
        in += 2;
        size -= 2;
    }
    const bool last = band + 1 == h.bands;
    const std::uint32_t first = band * h.bandRows;
    const std::uint32_t count = std::min(h.bandRows, h.height - first);
    const std::size_t channels = h.withAlpha ? 4 : 3;
    const std::size_t rowBytes = filteredRowBytes(h);
    const std::size_t expected = rowBytes * count;
    // libdeflate reads a whole stream: a band before the last ends on a flush, not on a final block, so
    // an empty final block (fixed codes, just the end code) is put after a copy of it.
    const std::uint8_t* stream = in;
    std::size_t streamSize = size;
    std::unique_ptr<std::uint8_t[]> copy;
    if (!last && spareAfter) {
        auto* writable = const_cast<std::uint8_t*>(in);
        writable[size] = 0x03;
        writable[size + 1] = 0x00;
        streamSize = size + 2;
    } else if (!last) {
        copy.reset(new std::uint8_t[size + 2]);
        std::memcpy(copy.get(), in, size);
        copy[size] = 0x03;
        copy[size + 1] = 0x00;
        stream = copy.get();
        streamSize = size + 2;
    }
    std::unique_ptr<std::uint8_t[]> own;
    if (!rows) {
        own.reset(new std::uint8_t[expected]);
        rows = own.get();
    }
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return false;
    std::size_t used = 0, produced = 0;
    const libdeflate_result result =
        libdeflate_deflate_decompress_ex(inflater, stream, streamSize, rows, expected, &used, &produced);
    libdeflate_free_decompressor(inflater);
    // Exactly the band's rows; a band before the last used all of its data; the last leaves the checksum.
    if (result != LIBDEFLATE_SUCCESS || produced != expected) return false;
    if (!last && used != streamSize) return false;
    if (last) {
        if (size - used < 4) return false;
        *trailer = readBe32(in + used);
    }
    if (adler) *adler = libdeflate_adler32(1, rows, expected);
    // Unfiltered where they lie: each row's filter looks at the row before it, already unfiltered.
    for (std::uint32_t r = 0; r < count; ++r) {
        std::uint8_t* row = rows + r * rowBytes;
        // The band's first row must not need the band above (and filter 1 does not look above).
        if (r == 0 && row[0] > 1) return false;
        const std::uint8_t* above = r == 0 ? row : row - rowBytes;
        if (!unfilter(row[0], row + 1, above + 1, rowBytes - 1, channels)) return false;
        premultiplyRow(row + 1, static_cast<int>(h.width), h.withAlpha,
                       pixels + static_cast<std::size_t>(first + r) * h.width);
    }
    return true;
}

} // namespace

bool decodePngBand(const BandedPng& h, std::uint32_t band, const std::uint8_t* in, std::size_t size,
                   std::uint32_t* pixels, std::uint32_t* adler, std::uint32_t* trailer) {
    return decodeBandData(h, band, in, size, false, pixels, adler, trailer, nullptr);
}

bool decodePngBandInPlace(const BandedPng& h, std::uint32_t band, std::uint8_t* in, std::size_t size,
                          std::uint32_t* pixels, std::uint8_t* rows) {
    std::uint32_t trailer = 0;
    return decodeBandData(h, band, in, size, true, pixels, nullptr, &trailer, rows);
}

std::size_t pngFilteredBandBytes(const BandedPng& png) {
    return filteredRowBytes(png) * std::min(png.bandRows, png.height);
}

std::optional<BandedPng> pngHeaderOf(const std::uint8_t* ihdr) {
    const std::uint8_t depth = ihdr[8], color = ihdr[9];
    if (depth != 8 || (color != 2 && color != 6) || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] != 0)
        return std::nullopt;
    BandedPng png;
    png.width = readBe32(ihdr);
    png.height = readBe32(ihdr + 4);
    png.withAlpha = color == 6;
    return png;
}

bool pngSizeUsable(const BandedPng& png) {
    return png.width != 0 && png.height != 0 && png.width <= 0x7FFFFFFFu && png.height <= 0x7FFFFFFFu;
}

bool pngDataCanHoldRows(const BandedPng& png, std::uint64_t compressed) {
    const double rows = static_cast<double>(filteredRowBytes(png)) * png.height;
    return rows <= 1100.0 * static_cast<double>(compressed) + 1024;
}

bool pngBandIndexHolds(const BandedPng& png, std::size_t idatChunks) {
    return png.bandRows > 0 && png.bands > 0 && png.bands == idatChunks &&
           (std::uint64_t{png.height} + png.bandRows - 1) / png.bandRows == png.bands;
}

bool pngChunkIntact(const std::uint8_t* data, std::uint32_t size) {
    return libdeflate_crc32(libdeflate_crc32(0, data - 4, 4), data, size) == readBe32(data + size);
}

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool depthAllowed(std::uint8_t colorType, std::uint8_t depth) {
    switch (colorType) {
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

} // namespace

std::optional<PngHeader> readPngHeader(std::span<const std::uint8_t> head) {
    if (head.size() < kPngHeadBytes || std::memcmp(head.data(), kSignature, 8) != 0) return std::nullopt;
    const std::uint8_t* chunk = head.data() + 8;
    if (readBe32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return std::nullopt;
    const std::uint8_t* data = chunk + 8;
    if (!pngChunkIntact(data, 13)) return std::nullopt;
    PngHeader header;
    header.width = readBe32(data);
    header.height = readBe32(data + 4);
    header.bitDepth = data[8];
    header.colorType = data[9];
    if (header.width == 0 || header.height == 0 || header.width > 0x7FFFFFFFu || header.height > 0x7FFFFFFFu)
        return std::nullopt;
    if (!depthAllowed(header.colorType, header.bitDepth)) return std::nullopt;
    // Compression, filter and interlace methods.
    if (data[10] != 0 || data[11] != 0 || data[12] > 1) return std::nullopt;
    header.interlaced = data[12] == 1;
    return header;
}

bool isPngEnd(std::span<const std::uint8_t> tail) {
    if (tail.size() < kPngEndBytes) return false;
    const std::uint8_t* end = tail.data() + tail.size() - kPngEndBytes;
    return readBe32(end) == 0 && std::memcmp(end + 4, "IEND", 4) == 0;
}

PngDecoding decodePng(const Bytes& data, std::int64_t maxPixels) {
    if (data.size() < 8 + 25 || std::memcmp(data.data(), kSignature, 8) != 0) return {};
    // The chunks, checked for being inside the data; the header first.
    Header h;
    std::size_t at = 8;
    bool header = false, ended = false;
    while (at + 12 <= data.size()) {
        const std::uint32_t size = readBe32(data.data() + at);
        if (size > 0x7FFFFFFFu || at + 12 + size > data.size()) return damaged("A chunk runs past the end of the file.");
        Chunk chunk{data.data() + at + 8, size, {}};
        std::memcpy(chunk.type, data.data() + at + 4, 4);
        chunk.type[4] = '\0';
        const std::string type(chunk.type);
        const bool critical = (chunk.type[0] & 0x20) == 0;
        if (!header) {
            if (type != "IHDR" || size != 13) return {};
            // The header decides everything after it.
            if (!chunk.intact()) return damaged("The image header is damaged.");
            const auto described = pngHeaderOf(chunk.data);
            if (!described) return {};
            static_cast<BandedPng&>(h) = *described;
            header = true;
        } else if (type == "IDAT") {
            h.idat.push_back(chunk);
            h.compressed += size;
        } else if (type == "IEND") {
            ended = true;
            break;
        } else if (type == kBandIndexChunk && size == 8 && h.idat.empty() && chunk.intact()) {
            h.bandRows = readBe32(chunk.data);
            h.bands = readBe32(chunk.data + 4);
        } else if (type == "tRNS" || type == "PLTE" || critical) {
            // A colour key, or a chunk this reader does not know that the picture depends on.
            return {};
        }
        at += 12 + size;
    }
    if (!header) return {};
    if (!pngSizeUsable(h)) return damaged("The image header gives no usable size.");
    const std::int64_t pixels = std::int64_t{h.width} * h.height;
    if (maxPixels > 0 && pixels > maxPixels) return {};
    if (h.idat.empty()) return damaged("The image has no picture data.");
    // As the general reader does: a file without its end may have been cut short.
    if (!ended) return damaged("The image file has no end: it may have been cut short.");
    if (!pngDataCanHoldRows(h, h.compressed)) return damaged("The image data is too short for its size.");

    Image image;
    image.width = static_cast<int>(h.width);
    image.height = static_cast<int>(h.height);
    try {
        resizeLarge(image.pixels, static_cast<std::size_t>(pixels));
    } catch (const std::bad_alloc&) {
        return damaged("The image is too large to decode.");
    }
    // A file of our own bands decodes them side by side; should the index not hold, it is read through.
    const bool indexed = h.bands > 1 && pngBandIndexHolds(h, h.idat.size()) && WorkPool::processors() > 1;
    std::string problem;
    if (!indexed || !decodeBands(h, image)) problem = decodeSequentially(h, image);
    if (!problem.empty()) return damaged(problem);
    PngDecoding d;
    d.handled = true;
    d.image = std::move(image);
    return d;
}

} // namespace plakio::codecs
