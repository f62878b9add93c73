/*
 * Writes 8-bit RGB or RGBA PNG files from premultiplied pixels, band by band. writePng writes the
 * signature, IHDR and, for more than one band, an index chunk holding rows per band and band
 * count. It then hands the source to encodeInBands: encode turns each band into straight rows and
 * deflates it as an independent piece (compressBand), and emit writes each piece as its own IDAT
 * chunk. emit adds the zlib header to the first chunk and the combined Adler-32 to the last; its
 * running checksum assumes bands arrive in index order.
 */
#include "platform/picture/codecs/png_encoder.h"

#include "platform/picture/codecs/band_encoding.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace plakio::codecs {

namespace {

// unpremultiply[alpha * 256 + component], rounded so that premultiplying gives the component back.
const std::array<std::uint8_t, 65536>& unpremultiplyTable() {
    // Alpha 0 keeps its row of zeros. For alpha a, a component is first clamped to a, then scaled
    // by 255/a with rounding: a = 128, c = 64 gives (64 * 255 + 64) / 128 = 128.
    static const auto table = [] {
        std::array<std::uint8_t, 65536> t{};
        for (int a = 1; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                t[static_cast<size_t>(a * 256 + c)] =
                    static_cast<std::uint8_t>(std::min(255, (std::min(c, a) * 255 + a / 2) / a));
        return t;
    }();
    return table;
}

void be32(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v >> 24);
    out[1] = static_cast<std::uint8_t>(v >> 16);
    out[2] = static_cast<std::uint8_t>(v >> 8);
    out[3] = static_cast<std::uint8_t>(v);
}

struct Piece {
    const std::uint8_t* data;
    std::size_t size;
};

// A chunk whose data is the pieces one after the other.
bool writeChunk(ByteSink& sink, const char* type, std::initializer_list<Piece> pieces) {
    std::size_t total = 0;
    for (const Piece& p : pieces)
        total += p.size;
    // A PNG chunk length must fit in 31 bits.
    if (total > 0x7FFFFFFFu) return false;
    std::uint8_t head[8];
    be32(head, static_cast<std::uint32_t>(total));
    std::memcpy(head + 4, type, 4);
    // The CRC covers the type and the data but not the length.
    uLong crc = crc32(0L, head + 4, 4);
    for (const Piece& p : pieces)
        if (p.size) crc = crc32_z(crc, p.data, p.size);
    std::uint8_t tail[4];
    be32(tail, static_cast<std::uint32_t>(crc));
    if (!sink.write(head, 8)) return false;
    for (const Piece& p : pieces)
        if (p.size && !sink.write(p.data, p.size)) return false;
    return sink.write(tail, 4);
}

// One band's piece of the compressed stream: it refers to nothing before it and ends on a byte
// boundary (a full flush), so the pieces simply follow one another.
struct CompressedBand {
    RawBuffer bytes{0};
    // Adler-32 starts at 1, and this covers the band's filtered bytes including the filter bytes,
    // as the decoder sums them.
    uLong adler = 1;
    std::size_t length = 0; // filtered bytes it holds, for combining the checksums
};

// A row as PNG stores it: straight RGB or RGBA bytes.
void straightRow(const std::uint32_t* pixels, int width, bool withAlpha, std::uint8_t* out) {
    const auto& table = unpremultiplyTable();
    if (!withAlpha) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[x];
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
            out += 3;
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[x];
        const std::uint32_t a = p >> 24;
        if (a == 255) {
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
            out[3] = 255;
        } else {
            // The table row for this alpha, indexed by the premultiplied component.
            const std::uint8_t* row = table.data() + a * 256;
            out[0] = row[(p >> 16) & 0xFF];
            out[1] = row[(p >> 8) & 0xFF];
            out[2] = row[p & 0xFF];
            out[3] = static_cast<std::uint8_t>(a);
        }
        out += 4;
    }
}

// The cost PNG encoders have long used to pick a filter: the sum of the bytes read as signed.
std::uint32_t cost(const std::uint8_t* row, std::size_t size) {
    // A byte of 0xFF counts as 1 and 0x80 as 128, so residues near zero in either direction score
    // low.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += static_cast<std::uint32_t>(std::abs(static_cast<int>(static_cast<std::int8_t>(row[i]))));
    return sum;
}

std::optional<CompressedBand> compressBand(const Image& band, bool withAlpha, bool last) {
    const int channels = withAlpha ? 4 : 3;
    const std::size_t rowBytes = static_cast<std::size_t>(band.width) * channels;
    // [previous straight row][current straight row][Sub filtered][Up filtered], each with its filter byte
    std::vector<std::uint8_t> buffer(4 * (rowBytes + 1));
    std::uint8_t* previous = buffer.data();
    std::uint8_t* current = previous + rowBytes + 1;
    std::uint8_t* sub = current + rowBytes + 1;
    std::uint8_t* up = sub + rowBytes + 1;
    // Filter bytes are set once. The straight rows carry 0 (None), and so does the swapped-in
    // previous buffer, because the vector starts zeroed.
    sub[0] = 1;
    up[0] = 2;
    current[0] = 0;

    z_stream z{};
    // Level 1 with run-length matching, and raw deflate (window bits -15) with no zlib header or
    // trailer. emit writes those once for the whole file.
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 9, Z_RLE) != Z_OK) return std::nullopt;
    CompressedBand out;
    out.length = (rowBytes + 1) * static_cast<std::size_t>(band.height);
    // deflateBound plus slack lets the whole band fit in one output buffer, so deflate is never
    // given fresh room.
    out.bytes = RawBuffer(deflateBound(&z, static_cast<uLong>(out.length)) + 64);
    z.next_out = out.bytes.data();
    z.avail_out = static_cast<uInt>(out.bytes.capacity());
    bool ok = true;
    for (int y = 0; y < band.height && ok; ++y) {
        straightRow(band.pixels.data() + static_cast<std::size_t>(y) * band.width, band.width, withAlpha,
                    current + 1);
        const std::uint8_t* cur = current + 1;
        // Sub leaves the first pixel's bytes as they are, because there is nothing to their left.
        for (int i = 0; i < channels; ++i)
            sub[1 + i] = cur[i];
        for (std::size_t i = static_cast<std::size_t>(channels); i < rowBytes; ++i)
            sub[1 + i] = static_cast<std::uint8_t>(cur[i] - cur[i - static_cast<std::size_t>(channels)]);
        // A band's first row never looks at the band before: the bands stay independent.
        const std::uint8_t* chosen = sub;
        // Later rows choose between Up and Sub, and a tie keeps Sub. The first row chooses between
        // None and Sub, and a tie keeps None.
        if (y > 0) {
            const std::uint8_t* above = previous + 1;
            for (std::size_t i = 0; i < rowBytes; ++i)
                up[1 + i] = static_cast<std::uint8_t>(cur[i] - above[i]);
            if (cost(up + 1, rowBytes) < cost(sub + 1, rowBytes)) chosen = up;
        } else if (cost(cur, rowBytes) <= cost(sub + 1, rowBytes)) {
            chosen = current;
        }
        // The checksum is of the bytes actually compressed, so it must follow the choice of
        // filter.
        out.adler = adler32_z(out.adler, chosen, rowBytes + 1);
        z.next_in = const_cast<Bytef*>(chosen);
        z.avail_in = static_cast<uInt>(rowBytes + 1);
        const bool end = y + 1 == band.height;
        // Only the last band's last row finishes the stream. Other bands end on a full flush, so
        // the next piece starts byte-aligned with no references back.
        const int flush = end ? (last ? Z_FINISH : Z_FULL_FLUSH) : Z_NO_FLUSH;
        const int status = deflate(&z, flush);
        // Each row's input must be consumed entirely; a row left partly in z would be lost when
        // the next row replaces next_in.
        ok = (status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR) && z.avail_in == 0;
        if (end && last) ok = ok && status == Z_STREAM_END;
        std::swap(previous, current);
    }
    // Bytes written are the buffer's capacity less the room deflate left.
    const std::size_t written = out.bytes.capacity() - z.avail_out;
    deflateEnd(&z);
    if (!ok) return std::nullopt;
    out.bytes.setSize(written);
    return out;
}

} // namespace

std::uint8_t unpremultiplied(std::uint8_t component, std::uint8_t alpha) {
    // Fully transparent gives 0 whatever the component is.
    return alpha == 0 ? 0 : unpremultiplyTable()[static_cast<size_t>(alpha) * 256 + component];
}

bool writePng(BandSource& source, ByteSink& sink, WorkPool* pool) {
    const int width = source.width(), height = source.height();
    if (width <= 0 || height <= 0) return false;
    // Alpha is written unless the source declares itself opaque.
    const bool withAlpha = !source.knownOpaque();
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::uint8_t header[13];
    be32(header, static_cast<std::uint32_t>(width));
    be32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;                     // bits per sample
    header[9] = withAlpha ? 6 : 2;     // RGBA or RGB
    header[10] = header[11] = header[12] = 0;
    if (!sink.write(signature, sizeof signature) || !writeChunk(sink, "IHDR", {{header, sizeof header}}))
        return false;

    const int bandRows = bandRowsFor(width, height);
    // Rounded up: for example, 1000 rows at 256 per band make 4 bands, the last holding 232.
    const int bands = (height + bandRows - 1) / bandRows;
    if (bands > 1) {
        std::uint8_t index[8];
        be32(index, static_cast<std::uint32_t>(bandRows));
        be32(index + 4, static_cast<std::uint32_t>(bands));
        if (!writeChunk(sink, kBandIndexChunk, {{index, sizeof index}})) return false;
    }
    std::optional<WorkPool> own;
    // A pool is made here only when there are several bands and more than one processor.
    if (!pool && bands > 1 && WorkPool::processors() > 1) pool = &own.emplace();

    uLong adler = 1;
    const std::function<std::optional<CompressedBand>(int, Image)> encode = [&](int index, Image band) {
        std::optional<CompressedBand> compressed;
        // An opaque source that turns out not to be is not written without its alpha.
        if (!withAlpha && !isOpaque(band)) return compressed;
        compressed = compressBand(band, withAlpha, index + 1 == bands);
        return compressed;
    };
    const std::function<bool(int, CompressedBand&)> emit = [&](int index, CompressedBand& band) {
        // The band's length is its filtered byte count, which lets the pieces' checksums combine
        // into the checksum of the whole stream.
        adler = index == 0 ? band.adler : adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
        // 0x78 0x01 is deflate with a 32K window, and 0x7801 = 30721 = 31 * 991 passes the header
        // check.
        std::uint8_t zlibHeader[2] = {0x78, 0x01};
        std::uint8_t trailer[4];
        be32(trailer, static_cast<std::uint32_t>(adler));
        const bool first = index == 0, last = index + 1 == bands;
        // Zero-sized pieces are skipped by writeChunk, so only the first chunk gets the header and
        // only the last gets the trailer.
        return writeChunk(sink, "IDAT",
                          {{zlibHeader, first ? 2u : 0u}, {band.bytes.data(), band.bytes.size()},
                           {trailer, last ? 4u : 0u}});
    };
    if (!encodeInBands<CompressedBand>(source, bandRows, pool, encode, emit)) return false;
    return writeChunk(sink, "IEND", {});
}

std::optional<Bytes> encodePng(const Image& image, WorkPool* pool) {
    // A null image, or one with fewer pixels than width times height, is refused before any byte
    // is written.
    if (image.isNull() || image.pixels.size() < static_cast<size_t>(image.width) * image.height)
        return std::nullopt;
    ImageBands bands(image);
    BytesSink sink;
    if (!writePng(bands, sink, pool)) return std::nullopt;
    return std::move(sink.bytes);
}

} // namespace plakio::codecs
