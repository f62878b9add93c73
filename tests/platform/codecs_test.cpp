// Our PNG and JPEG encoders and PNG reader, without any drawing library: exact round trips through the
// PNG reader, the file structure other readers rely on, damaged and foreign files, and JPEG files read
// back with libjpeg's own decoder.
#include "platform/picture/codecs/jpeg_encoder.h"
#include "platform/picture/codecs/png_decoder.h"
#include "platform/picture/codecs/png_encoder.h"
#include "platform/picture/codecs/png_lazy.h"
#include "platform/picture/codecs/work_pool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <string>

#include <jpeglib.h>

using namespace plakio;
using namespace plakio::codecs;

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// How the platform premultiplies a straight component (rounded to nearest).
std::uint32_t premultiply(std::uint32_t c, std::uint32_t a) {
    const std::uint32_t t = c * a;
    return (t + (t >> 8) + 0x80) >> 8;
}

// Deterministic pictures with every kind of pixel: opaque, clear, and half-transparent at many alphas.
Image picture(int w, int h, bool opaque, std::uint32_t seed = 1) {
    Image img = Image::filled(w, h, 0);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& p : img.pixels) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const std::uint32_t a = opaque ? 255 : (x >> 24) % 4 == 0 ? 0 : (x >> 24) % 4 == 1 ? 255 : (x >> 16) & 0xFF;
        auto c = [&](int shift) { return premultiply((x >> shift) & 0xFF, a); };
        p = a << 24 | c(0) << 16 | c(8) << 8 | c(3);
    }
    return img;
}

struct Chunk {
    std::string type;
    Bytes data;
    bool intact;
};

std::vector<Chunk> chunksOf(const Bytes& png) {
    std::vector<Chunk> out;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t size = be32(png.data() + at);
        Chunk c{std::string(reinterpret_cast<const char*>(png.data() + at + 4), 4),
                Bytes(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                      png.begin() + static_cast<std::ptrdiff_t>(at + 8 + size)),
                false};
        c.intact = crc32(0L, png.data() + at + 4, size + 4) == be32(png.data() + at + 8 + size);
        out.push_back(std::move(c));
        at += 12 + size;
    }
    return out;
}

std::string typesOf(const Bytes& png) {
    std::string out;
    for (const Chunk& c : chunksOf(png)) out += (out.empty() ? "" : " ") + c.type;
    return out;
}

// Makes a PNG file from chunks, with their checksums.
Bytes pngOf(const std::vector<Chunk>& chunks) {
    Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const Chunk& c : chunks) {
        const auto n = static_cast<std::uint32_t>(c.data.size());
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(n >> s));
        Bytes body(c.type.begin(), c.type.end());
        body.insert(body.end(), c.data.begin(), c.data.end());
        png.insert(png.end(), body.begin(), body.end());
        const auto crc = static_cast<std::uint32_t>(crc32(0L, body.data(), static_cast<uInt>(body.size())));
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(crc >> s));
    }
    return png;
}

// A PNG of raw RGBA rows (filter None) of the given depth and colour type, for kinds our writer never makes.
Bytes foreignPng(int w, int h, std::uint8_t depth, std::uint8_t color, std::uint8_t interlace = 0) {
    Bytes header(13, 0);
    for (int s = 0; s < 4; ++s) {
        header[static_cast<size_t>(s)] = static_cast<std::uint8_t>(w >> (24 - 8 * s));
        header[static_cast<size_t>(4 + s)] = static_cast<std::uint8_t>(h >> (24 - 8 * s));
    }
    header[8] = depth;
    header[9] = color;
    header[12] = interlace;
    const int channels = color == 6 ? 4 : color == 2 ? 3 : color == 4 ? 2 : 1;
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), static_cast<size_t>(w * channels * depth / 8), static_cast<std::uint8_t>(y));
    }
    Bytes compressed(compressBound(static_cast<uLong>(raw.size())));
    uLongf size = compressed.size();
    compress(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    compressed.resize(size);
    return pngOf({{"IHDR", header, true}, {"IDAT", compressed, true}, {"IEND", {}, true}});
}

} // namespace

TEST(Premultiplying, EveryStraightComponentComesBackExactly) {
    // What the writer stores premultiplies back to the pixel it was given, at every alpha.
    int wrong = 0;
    for (std::uint32_t a = 1; a < 256; ++a)
        for (std::uint32_t c = 0; c <= a; ++c)
            if (premultiply(unpremultiplied(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(a)), a) != c)
                ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST(PngCodec, PicturesComeBackExactly) {
    WorkPool pool(2);
    struct Case {
        const char* what;
        int w, h;
        bool opaque;
        WorkPool* pool;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, false, nullptr},
        {"odd width, transparency", 37, 23, false, nullptr},
        {"opaque", 64, 48, true, nullptr},
        {"several bands, transparency, on a pool", 700, 1601, false, &pool},
        {"several bands, opaque, without a pool", 900, 1300, true, nullptr},
        {"a band of a single row over", 1200, 449, false, &pool},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image img = picture(c.w, c.h, c.opaque);
        const auto png = encodePng(img, c.pool);
        ASSERT_TRUE(png);
        const auto chunks = chunksOf(*png);
        ASSERT_GE(chunks.size(), 3u);
        for (const Chunk& chunk : chunks) EXPECT_TRUE(chunk.intact) << chunk.type;
        EXPECT_EQ(chunks.front().type, "IHDR");
        EXPECT_EQ(chunks.back().type, "IEND");
        EXPECT_EQ(chunks.front().data[9], isOpaque(img) ? 2 : 6) << "RGB when opaque, RGBA otherwise";
        const PngDecoding back = decodePng(*png, kDefaultMaxDecodePixels);
        ASSERT_TRUE(back.handled);
        ASSERT_TRUE(back.image) << back.error;
        EXPECT_EQ(back.image->width, c.w);
        EXPECT_EQ(back.image->height, c.h);
        EXPECT_TRUE(back.image->pixels == img.pixels);
    }
}

TEST(PngCodec, AFileOfSeveralBandsSaysSoAndReadsWithoutSayingIt) {
    const Image img = picture(600, 2000, false);
    const auto png = encodePng(img);
    ASSERT_TRUE(png);
    // The index comes before the data and tells its IDAT chunks: rows a band, and bands.
    const auto chunks = chunksOf(*png);
    ASSERT_GE(chunks.size(), 5u);
    ASSERT_EQ(chunks[1].type, "plBI");
    const std::uint32_t rows = be32(chunks[1].data.data()), bands = be32(chunks[1].data.data() + 4);
    EXPECT_GE(bands, 2u);
    EXPECT_EQ(bands, (2000 + rows - 1) / rows);
    EXPECT_EQ(typesOf(*png), "IHDR plBI" + [&] {
        std::string idats;
        for (std::uint32_t b = 0; b < bands; ++b) idats += " IDAT";
        return idats;
    }() + " IEND");
    // The index is only a help: without it, or with one that does not hold, the file reads the same.
    std::vector<Chunk> withoutIndex, wrongIndex;
    for (const Chunk& c : chunksOf(*png)) {
        if (c.type != "plBI") withoutIndex.push_back(c);
        Chunk w = c;
        if (c.type == "plBI") w.data[3] = 7; // 7 rows a band: not what the data holds
        wrongIndex.push_back(w);
    }
    for (const Bytes& file : {pngOf(withoutIndex), pngOf(wrongIndex)}) {
        const PngDecoding back = decodePng(file, kDefaultMaxDecodePixels);
        ASSERT_TRUE(back.image) << back.error;
        EXPECT_TRUE(back.image->pixels == img.pixels);
    }
    // A small picture is one band, without an index.
    EXPECT_EQ(typesOf(*encodePng(picture(30, 20, true))), "IHDR IDAT IEND");
}

TEST(PngCodec, DamagedFilesAreRefusedWithAReason) {
    const auto png = *encodePng(picture(300, 900, false));
    struct Case {
        const char* what;
        Bytes file;
    };
    std::vector<Case> cases;
    cases.push_back({"cut in half", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2))});
    Bytes flipped = png;
    flipped[png.size() / 2] ^= 0x40;
    cases.push_back({"a byte of the data changed", flipped});
    // A header claiming a vast picture over the data of a small one: refused before anything is allocated.
    auto chunks = chunksOf(*encodePng(Image::filled(300, 900, 0xFF112233u)));
    for (int i : {0, 4}) {
        chunks[0].data[static_cast<size_t>(i) + 2] = 0x1F; // 8000 a side
        chunks[0].data[static_cast<size_t>(i) + 3] = 0x40;
    }
    cases.push_back({"a header far larger than its data", pngOf(chunks)});
    // Every IDAT dropped.
    std::vector<Chunk> noData;
    for (const Chunk& c : chunksOf(png))
        if (c.type != "IDAT") noData.push_back(c);
    cases.push_back({"no picture data", pngOf(noData)});
    // A row whose filter is not one PNG has.
    Bytes raw(1 + 3 * 4, 0);
    raw[0] = 9;
    Bytes compressed(64);
    uLongf size = compressed.size();
    compress(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    compressed.resize(size);
    Bytes header{0, 0, 0, 4, 0, 0, 0, 1, 8, 2, 0, 0, 0};
    cases.push_back({"an unknown filter", pngOf({{"IHDR", header, true}, {"IDAT", compressed, true}, {"IEND", {}, true}})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PngDecoding d = decodePng(c.file, kDefaultMaxDecodePixels);
        EXPECT_TRUE(d.handled);
        EXPECT_FALSE(d.image);
        EXPECT_FALSE(d.error.empty());
    }
}

TEST(PngCodec, OtherKindsAreLeftToTheGeneralReader) {
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes withKey = foreignPng(4, 4, 8, 2);
    auto chunks = chunksOf(withKey);
    chunks.insert(chunks.begin() + 1, Chunk{"tRNS", {0, 1, 0, 2, 0, 3}, true});
    const Case cases[] = {
        {"16 bits a sample", foreignPng(4, 4, 16, 6)},
        {"grey", foreignPng(4, 4, 8, 0)},
        {"grey with alpha", foreignPng(4, 4, 8, 4)},
        {"a palette", foreignPng(4, 4, 8, 3)},
        {"interlaced", foreignPng(4, 4, 8, 6, 1)},
        {"a colour key", pngOf(chunks)},
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(decodePng(c.file, kDefaultMaxDecodePixels).handled);
    }
    // Larger than the caller allows: left to a reader that scales down.
    EXPECT_FALSE(decodePng(*encodePng(picture(100, 100, true)), 99 * 100).handled);
    // Plain 8-bit RGB and RGBA from another writer read here: every byte of the last row is 2.
    for (const auto& [color, pixel] : {std::pair{std::uint8_t{2}, 0xFF020202u}, std::pair{std::uint8_t{6}, 0x02000000u}}) {
        const PngDecoding d = decodePng(foreignPng(5, 3, 8, color), kDefaultMaxDecodePixels);
        ASSERT_TRUE(d.image) << d.error;
        EXPECT_EQ(d.image->pixel(4, 2), pixel);
    }
}

// A picture of our own files drawn once is decoded a band at a time as rows are asked for. The rows asked
// for are those of a picture decoded whole, whichever were asked before (bands given back are decoded
// again); only our own banded files are taken, anything else is left to the whole reader; a band
// damaged after opening fails only the rows that need it.
TEST(LazyPng, RowsAskedForAreThoseOfThePictureDecodedWhole) {
    testsupport::TempDir dir;
    auto fileOf = [&](const std::string& name, const Bytes& bytes) {
        EXPECT_TRUE(writeFileAtomically(dir.path / name, bytes.data(), bytes.size()));
        auto file = FileReader::openInFolder(dir.path, name);
        EXPECT_TRUE(file);
        return std::move(*file);
    };
    for (const bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "RGB" : "RGBA");
        const Image img = picture(64, 4000, opaque, 7);
        const Bytes png = *encodePng(img);
        ASSERT_GE(chunksOf(png).size(), 6u) << "several bands";
        const auto lazy = openLazyPng(fileOf("p.png", png), kDefaultMaxDecodePixels);
        ASSERT_TRUE(lazy);
        ASSERT_EQ(lazy->width(), 64);
        ASSERT_EQ(lazy->height(), 4000);
        const std::pair<int, int> asked[] = {{0, 10}, {1500, 2600}, {0, 5}, {3990, 4000}, {2047, 2049}, {0, 4000}};
        for (const auto& [first, last] : asked) {
            SCOPED_TRACE("rows " + std::to_string(first) + " to " + std::to_string(last));
            ASSERT_TRUE(lazy->prepareRows(first, last));
            const std::size_t from = static_cast<std::size_t>(first) * 64, to = static_cast<std::size_t>(last) * 64;
            EXPECT_TRUE(std::equal(lazy->pixels() + from, lazy->pixels() + to, img.pixels.begin() + from));
        }
    }
    const Bytes png = *encodePng(picture(64, 4000, false));
    struct Case {
        const char* what;
        Bytes file;
        std::int64_t maxPixels;
    };
    std::vector<Chunk> wrongIndex = chunksOf(png);
    wrongIndex[1].data = {0, 0, 0, 7, 0, 0, 0, 4}; // 7 rows a band: the counts no longer agree
    const Bytes cut(png.begin(), png.end() - 12);
    const Case others[] = {
        {"one band, no index", *encodePng(picture(30, 20, true)), kDefaultMaxDecodePixels},
        {"another writer's file", foreignPng(64, 64, 8, 6), kDefaultMaxDecodePixels},
        {"an index that does not hold", pngOf(wrongIndex), kDefaultMaxDecodePixels},
        {"no end", cut, kDefaultMaxDecodePixels},
        {"more pixels than allowed", png, 64 * 4000 - 1},
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a'}, kDefaultMaxDecodePixels},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(openLazyPng(fileOf("other.png", c.file), c.maxPixels));
    }
    // An index whose counts agree but whose bands are not what it says: read through, as the whole
    // reader does.
    std::vector<Chunk> misleading = chunksOf(png);
    misleading[1].data[3] ^= 1; // 1025 rows a band: still four bands
    const auto misled = openLazyPng(fileOf("misleading.png", pngOf(misleading)), kDefaultMaxDecodePixels);
    ASSERT_TRUE(misled);
    ASSERT_TRUE(misled->prepareRows(2000, 2100));
    EXPECT_TRUE(std::equal(misled->pixels(), misled->pixels() + 64 * 4000, picture(64, 4000, false).pixels.begin()));
    // The second band's data damaged: the first band still reads, rows of the second do not.
    Bytes damaged = png;
    std::size_t at = 8;
    for (int idats = 0; at < damaged.size(); at += 12 + be32(damaged.data() + at))
        if (std::memcmp(damaged.data() + at + 4, "IDAT", 4) == 0 && ++idats == 2) break;
    damaged[at + 8 + 10] ^= 0x40;
    const auto lazy = openLazyPng(fileOf("damaged.png", damaged), kDefaultMaxDecodePixels);
    ASSERT_TRUE(lazy) << "the structure is whole";
    EXPECT_TRUE(lazy->prepareRows(0, 10));
    EXPECT_FALSE(lazy->prepareRows(0, 4000));
}

namespace {

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's own decoder: the picture as RGB, restart markers counted.
struct DecodedJpeg {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    unsigned restartInterval = 0;
    int warnings = 0;
};

bool decodeJpeg(const Bytes& file, DecodedJpeg* out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1); };
    errors.base.emit_message = [](j_common_ptr c, int level) {
        if (level < 0) ++*static_cast<int*>(c->client_data);
    };
    info.client_data = &out->warnings;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->restartInterval = info.restart_interval;
    out->rgb.resize(static_cast<size_t>(out->width) * out->height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->rgb.data() + static_cast<size_t>(info.output_scanline) * out->width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

TEST(JpegCodec, BandsJoinIntoOneFileThatReadsBackClose) {
    WorkPool pool(2);
    struct Case {
        const char* what;
        int w, h;
        WorkPool* pool;
        bool banded;
    };
    const Case cases[] = {
        {"small, one band", 50, 30, nullptr, false},
        {"several bands on a pool", 640, 1900, &pool, true},
        {"several bands, the last short", 1000, 1111, nullptr, true},
        {"rows of an odd width", 333, 4000, &pool, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Smooth opaque colours, which JPEG keeps within a few levels at the highest quality.
        Image img = Image::filled(c.w, c.h, 0);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                img.pixels[static_cast<size_t>(y) * c.w + x] =
                    0xFF000000u | static_cast<std::uint32_t>(x * 255 / c.w) << 16 |
                    static_cast<std::uint32_t>(y * 255 / c.h) << 8 | 0x80u;
        const auto jpeg = encodeJpeg(img, 1.0, c.pool);
        ASSERT_TRUE(jpeg);
        DecodedJpeg d;
        ASSERT_TRUE(decodeJpeg(*jpeg, &d));
        EXPECT_EQ(d.warnings, 0) << "the joins are where a reader expects restart markers";
        EXPECT_EQ(d.width, c.w);
        EXPECT_EQ(d.height, c.h);
        EXPECT_EQ(d.restartInterval > 0, c.banded);
        int worst = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const std::uint32_t p = img.pixel(x, y);
                const std::uint8_t* q = d.rgb.data() + (static_cast<size_t>(y) * c.w + x) * 3;
                worst = std::max({worst, std::abs(static_cast<int>((p >> 16) & 0xFF) - q[0]),
                                  std::abs(static_cast<int>((p >> 8) & 0xFF) - q[1]),
                                  std::abs(static_cast<int>(p & 0xFF) - q[2])});
            }
        EXPECT_LE(worst, 4);
    }
}

TEST(JpegCodec, TransparencyIsFlattenedOntoWhite) {
    Image img = Image::filled(40, 40, 0);          // clear
    for (int x = 0; x < 40; ++x) img.pixels[static_cast<size_t>(20 * 40 + x)] = 0x80000080u; // half blue
    DecodedJpeg d;
    ASSERT_TRUE(decodeJpeg(*encodeJpeg(img, 1.0), &d));
    const std::uint8_t* corner = d.rgb.data();
    EXPECT_GE(corner[0], 250);
    EXPECT_GE(corner[1], 250);
    EXPECT_GE(corner[2], 250);
    const std::uint8_t* half = d.rgb.data() + (20 * 40 + 20) * 3;
    EXPECT_NEAR(half[0], 127, 6);
    EXPECT_NEAR(half[2], 255, 6);
}

TEST(Encoders, ASourceThatFailsOrLiesAboutOpacityFailsTheFile) {
    struct Faulty final : BandSource {
        Image whole = picture(300, 3000, false);
        int failAt = -1;
        bool claimOpaque = false;
        int width() const override { return whole.width; }
        int height() const override { return whole.height; }
        bool knownOpaque() const override { return claimOpaque; }
        std::optional<Image> band(int first, int rows) override {
            if (failAt >= 0 && first >= failAt) return std::nullopt;
            return whole.cropped(0, first, whole.width, rows);
        }
    };
    struct Case {
        const char* what;
        int failAt;
        bool claimOpaque;
    };
    for (const Case& c : {Case{"a band cannot be drawn", 1000, false}, Case{"a picture said opaque is not", -1, true}}) {
        SCOPED_TRACE(c.what);
        Faulty source;
        source.failAt = c.failAt;
        source.claimOpaque = c.claimOpaque;
        BytesSink sink;
        EXPECT_FALSE(writePng(source, sink));
        if (c.failAt >= 0) {
            BytesSink jpeg;
            EXPECT_FALSE(writeJpeg(source, 1.0, jpeg));
        }
    }
}
