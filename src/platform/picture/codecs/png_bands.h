#pragma once
// Our own PNG files hold their rows in bands compressed on their own (an index chunk says how many rows
// each), so that a band can be decoded without the ones before it: side by side on several threads, or
// only when it is needed.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace plakio::codecs {

// A PNG number: 32 bits, most significant byte first.
inline std::uint32_t readBe32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

struct BandedPng {
    std::uint32_t width = 0, height = 0;
    bool withAlpha = false;
    std::uint32_t bandRows = 0, bands = 0;
};

// What a PNG header (the 13 bytes of IHDR's data) describes when it is a kind our readers take: 8-bit RGB
// or RGBA, not interlaced. Nothing for any other kind. The index is not part of the header.
std::optional<BandedPng> pngHeaderOf(const std::uint8_t* ihdr);

// Whether the header's size is one a picture can have (neither side 0 nor beyond 2^31 - 1).
bool pngSizeUsable(const BandedPng& png);

// Whether `compressed` bytes of deflated data could hold the picture's rows: deflate cannot grow data more
// than about a thousandfold, so a header claiming far more rows is refused before anything is allocated.
bool pngDataCanHoldRows(const BandedPng& png, std::uint64_t compressed);

// Whether our index agrees with the picture's height and with its `idatChunks` IDAT chunks.
bool pngBandIndexHolds(const BandedPng& png, std::size_t idatChunks);

// Decodes band `band` from its IDAT chunk's data (`size` bytes, without the chunk's length, type and
// checksum) into its rows of `pixels` (premultiplied, the whole picture's addressing). `adler` receives
// the checksum of the band's filtered bytes, and for the last band `trailer` the stream's own. False when
// the data is not exactly the band's rows or a row would need the band above.
bool decodePngBand(const BandedPng& png, std::uint32_t band, const std::uint8_t* data, std::size_t size,
                   std::uint32_t* pixels, std::uint32_t* adler, std::uint32_t* trailer);

// The same for data followed by two bytes that may be overwritten (the chunk's checksum, once checked):
// no copy of the data is made, and no stream checksum is computed. The filtered rows are inflated into
// `rows` (pngFilteredBandBytes() of them) when it is given, so that a reader decoding band after band
// reuses its memory.
bool decodePngBandInPlace(const BandedPng& png, std::uint32_t band, std::uint8_t* data, std::size_t size,
                          std::uint32_t* pixels, std::uint8_t* rows = nullptr);

// Bytes of a band's filtered rows: the largest band's.
std::size_t pngFilteredBandBytes(const BandedPng& png);

// Whether a chunk's checksum matches: `data` is its data, preceded by its type and followed by the
// checksum.
bool pngChunkIntact(const std::uint8_t* data, std::uint32_t size);

} // namespace plakio::codecs
