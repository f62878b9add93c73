/*
 * Tests the Qt image codec against PNG and JPEG corpora in a directory fixed at build time. Valid
 * files must decode at the size their header states. Corrupt files must either be refused with a
 * reason or decode within the pixel limit. Large or forged headers must never yield more pixels
 * than the limit allows. Helpers list corpus files in sorted order, forge a minimal PNG that
 * claims a size far beyond its data, and draw test images. Encoded output is also read back
 * through Qt's own readers and compared with the project's own PNG decoder.
 */
#include "platform/picture/codecs/png_decoder.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_image.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>

using namespace plakio;
namespace fs = std::filesystem;

namespace {

const fs::path kCorpora = PLAKIO_CORPORA_DIR;

// A missing file fails the test but still returns empty bytes, so the caller carries on and its
// own decode checks report the failure too.
Bytes load(const fs::path& path) {
    auto bytes = readFile(path);
    EXPECT_TRUE(bytes) << path;
    return bytes.value_or(Bytes{});
}

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == extension) out.push_back(e.path());
    // Sorted because directory_iterator gives entries in no fixed order; this keeps failures
    // reported in a stable order.
    std::sort(out.begin(), out.end());
    return out;
}

// --- A PNG writer small enough to forge headers with ---------------------------------------------

std::uint32_t crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0) {
    // The table is built once, on the first call, through a static local initialised by a lambda.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on the way in and on the way out lets a caller pass an earlier result as crc and
    // continue it over more bytes.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Writes the most significant byte first: the adler value 16 << 16 | 1 = 0x00100001 is written as
// 00 10 00 01.
void be32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The checksum covers the type and the data but not the length, which is why body is assembled
// separately before it is appended.
void chunk(Bytes& png, const char* type, const Bytes& data) {
    be32(png, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    be32(png, crc32(body.data(), body.size()));
}

// A well-formed PNG whose header claims `w` x `h` RGBA pixels but whose data holds only a few bytes.
Bytes forgedPng(std::uint32_t w, std::uint32_t h) {
    Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    // zlib stream with one stored block of 16 zero bytes.
    Bytes raw(16, 0);
    Bytes idat{0x78, 0x01, 0x01, 16, 0, static_cast<std::uint8_t>(~16), 0xFF};
    idat.insert(idat.end(), raw.begin(), raw.end());
    be32(idat, 16u << 16 | 1u); // adler32 of sixteen zeros: a = 1, b = 16
    chunk(png, "IDAT", idat);
    chunk(png, "IEND", {});
    return png;
}

// Every pixel is either fully opaque or all zero, so premultiplied and straight alpha agree and a
// PNG round trip can be compared exactly. A pixel takes the first colour when (x / 7 + y / 5) % 3
// is 0, as at (0, 0). Otherwise odd columns are opaque and even columns are zero.
Image stripes(int w, int h) {
    Image img = Image::filled(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c =
                (x / 7 + y / 5) % 3 == 0 ? 0xFFD02010u : (x % 2 ? 0xFF10A040u : 0x00000000u);
            img.pixels[static_cast<size_t>(y) * w + x] = c;
        }
    return img;
}

} // namespace

// The pHYs test images are not square (every other valid suite image is 32 x 32 or named sNN).
const std::map<std::string, Size> kPhysicalSizeImages{{"cdfn2c08.png", {8, 32}},
                                                      {"cdhn2c08.png", {32, 8}},
                                                      {"cdsn2c08.png", {8, 8}},
                                                      {"cdun2c08.png", {32, 32}}};

TEST(QtCodecPngSuite, ValidImagesDecodeAtTheirSize) {
    const qt::QtImageCodec codec;
    int decoded = 0;
    for (const auto& path : filesIn(kCorpora / "png", ".png")) {
        const std::string name = path.filename().string();
        // Names starting with x form the corrupt set, and derived_ files belong to other tests, so
        // both are skipped here.
        if (name[0] == 'x' || name.rfind("derived_", 0) == 0) continue;
        // "sNN" images are NN pixels square.
        const bool odd = name.size() > 3 && name[0] == 's' &&
                         std::isdigit(static_cast<unsigned char>(name[1])) &&
                         std::isdigit(static_cast<unsigned char>(name[2]));
        // A name like s09 followed by more text gives a side of 9. The size check on name keeps
        // name[2] within range.
        const int side = odd ? std::stoi(name.substr(1, 2)) : 32;
        Size expected{double(side), double(side)};
        if (auto it = kPhysicalSizeImages.find(name); it != kPhysicalSizeImages.end()) expected = it->second;
        const Bytes bytes = load(path);
        CodecError error;
        const auto image = codec.decode(bytes, kDefaultMaxDecodePixels, &error);
        ASSERT_TRUE(image) << name << ": " << error.message;
        EXPECT_EQ(image->width, expected.width) << name;
        EXPECT_EQ(image->height, expected.height) << name;
        EXPECT_EQ(image->pixels.size(), static_cast<size_t>(expected.width * expected.height)) << name;
        EXPECT_EQ(codec.pixelSize(bytes), expected) << name;
        ++decoded;
    }
    // Guards against a missing or empty corpus passing with nothing checked.
    EXPECT_GT(decoded, 100);
}

TEST(QtCodecPngSuite, CorruptImagesAreRefusedWithAReason) {
    const qt::QtImageCodec codec;
    std::vector<fs::path> corrupt;
    for (const auto& path : filesIn(kCorpora / "png", ".png")) {
        const std::string name = path.filename().string();
        if (name[0] == 'x' || name == "derived_basn2c08_truncated_half.png" ||
            name == "derived_signature_only.png")
            corrupt.push_back(path);
    }
    // The x files plus the two derived ones named above; any other count means the corpus has
    // changed.
    ASSERT_EQ(corrupt.size(), 16u);
    for (const auto& path : corrupt) {
        CodecError error;
        EXPECT_FALSE(codec.decode(load(path), kDefaultMaxDecodePixels, &error)) << path.filename();
        EXPECT_FALSE(error.message.empty()) << path.filename();
    }
}

TEST(QtCodecPngSuite, KnownPixelsComeOutPremultiplied) {
    const qt::QtImageCodec codec;
    // tbrn2c08: a red-tinted picture whose tRNS colour (the border) is fully transparent.
    const auto img = codec.decode(load(kCorpora / "png" / "tbrn2c08.png"));
    ASSERT_TRUE(img);
    // A fully transparent pixel premultiplies to zero in every channel, so the whole word is 0.
    EXPECT_EQ(img->pixel(0, 0), 0u);
    // basn0g08: a grey ramp, opaque, grey levels rising along each row.
    const auto grey = codec.decode(load(kCorpora / "png" / "basn0g08.png"));
    ASSERT_TRUE(grey);
    const std::uint32_t p = grey->pixel(5, 0);
    EXPECT_EQ(p >> 24, 0xFFu);
    // Alpha is in the top byte. Equal values in bits 16 to 23 and bits 0 to 7 show the pixel is
    // grey, and a smaller value at column 1 than at column 20 shows the ramp rising.
    EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
    EXPECT_LT(grey->pixel(1, 0) & 0xFF, grey->pixel(20, 0) & 0xFF);
}

TEST(QtCodecJpeg, ValidImagesDecodeAtTheirSize) {
    const qt::QtImageCodec codec;
    const std::map<std::string, Size> known{
        {"jpg-size-1x1.jpg", {1, 1}}, {"jpg-size-8x8.jpg", {8, 8}}, {"jpg-size-33x33.jpg", {33, 33}}};
    for (const auto& path : filesIn(kCorpora / "jpeg" / "valid", ".jpg")) {
        const Bytes bytes = load(path);
        CodecError error;
        const auto image = codec.decode(bytes, kDefaultMaxDecodePixels, &error);
        ASSERT_TRUE(image) << path.filename() << ": " << error.message;
        const auto size = codec.pixelSize(bytes);
        ASSERT_TRUE(size) << path.filename();
        EXPECT_EQ(image->width, size->width) << path.filename();
        EXPECT_EQ(image->height, size->height) << path.filename();
        if (auto it = known.find(path.filename().string()); it != known.end()) {
            EXPECT_EQ(*size, it->second);
        }
        // JPEG carries no alpha, so each decoded pixel must be opaque.
        for (std::uint32_t px : image->pixels)
            ASSERT_EQ(px >> 24, 0xFFu) << path.filename();
    }
}

TEST(QtCodecJpeg, CorruptImagesAreRefusedOrDecodeWithinTheirHeader) {
    const qt::QtImageCodec codec;
    std::vector<fs::path> files = filesIn(kCorpora / "jpeg" / "corrupt", ".jpg");
    const auto more = filesIn(kCorpora / "jpeg" / "corrupt" / "imagetestsuite", ".jpg");
    files.insert(files.end(), more.begin(), more.end());
    ASSERT_GT(files.size(), 30u);
    for (const auto& path : files) {
        const Bytes bytes = load(path);
        CodecError error;
        const auto image = codec.decode(bytes, kDefaultMaxDecodePixels, &error);
        // A damaged file may still decode what its header allows. In that case the image must be
        // non-null and within the limit; otherwise a reason must be given.
        if (!image) {
            EXPECT_FALSE(error.message.empty()) << path.filename();
            continue;
        }
        EXPECT_FALSE(image->isNull()) << path.filename();
        EXPECT_LE(std::int64_t{image->width} * image->height, kDefaultMaxDecodePixels) << path.filename();
    }
    // Nothing to decode at all: these must be refused.
    for (const char* name : {"empty.jpg", "derived_33x33_soi_only.jpg", "derived_33x33_cut_before_sos.jpg",
                             "missing-sof.jpg", "missing-frame-image-1410.jpg"})
        EXPECT_FALSE(codec.decode(load(kCorpora / "jpeg" / "corrupt" / name))) << name;
}

TEST(QtCodecLimits, LargeImagesDecodeScaledDownToTheLimit) {
    const qt::QtImageCodec codec;
    const Image big = stripes(3000, 2000);
    for (const auto& [kind, bytes] :
         {std::pair{"png", codec.encodePng(big)}, std::pair{"jpeg", codec.encodeJpeg(big, 0.8)}}) {
        ASSERT_TRUE(bytes) << kind;
        EXPECT_EQ(codec.pixelSize(*bytes), (Size{3000, 2000})) << kind;
        // 3000 x 2000 is 6,000,000 pixels. With a limit of 1,000,000, the result must lie between
        // 900,000 and 1,000,000 and keep the 1.5 aspect ratio. Halving (1500 x 1000 = 1,500,000)
        // would fail, and so would quartering (750 x 500 = 375,000).
        const auto small = codec.decode(*bytes, 1'000'000);
        ASSERT_TRUE(small) << kind;
        EXPECT_LE(std::int64_t{small->width} * small->height, 1'000'000) << kind;
        EXPECT_GT(std::int64_t{small->width} * small->height, 900'000) << kind;
        EXPECT_NEAR(double(small->width) / small->height, 1.5, 0.01) << kind;
    }
}

TEST(QtCodecLimits, AHostileHeaderNeverAllocatesWhatItClaims) {
    const qt::QtImageCodec codec;
    const Bytes png = forgedPng(65535, 65535);
    // pixelSize reads only the header, so it reports the claimed 65535 x 65535, about 4.3 billion
    // pixels.
    EXPECT_EQ(codec.pixelSize(png), (Size{65535, 65535}));
    CodecError error;
    const auto image = codec.decode(png, kDefaultMaxDecodePixels, &error);
    if (image) {
        EXPECT_LE(std::int64_t{image->width} * image->height, kDefaultMaxDecodePixels);
    } else {
        EXPECT_FALSE(error.message.empty());
    }
    // A small forged image with too little data is refused, not padded with garbage silently.
    EXPECT_FALSE(codec.decode(forgedPng(4000, 4000)));
}

TEST(QtCodecFormats, OtherFormatsAreRefused) {
    const qt::QtImageCodec codec;
    for (const std::string& text :
         {std::string("GIF89a\x01\x00\x01\x00", 10), std::string("<svg/>"), std::string()}) {
        const Bytes bytes(text.begin(), text.end());
        CodecError error;
        EXPECT_FALSE(codec.decode(bytes, kDefaultMaxDecodePixels, &error));
        EXPECT_FALSE(error.message.empty());
        EXPECT_FALSE(codec.pixelSize(bytes));
    }
}

TEST(QtCodecEncode, PngRoundTripsExactlyAndJpegFlattensOntoWhite) {
    const qt::QtImageCodec codec;
    const Image img = stripes(41, 23);
    const auto png = codec.encodePng(img);
    ASSERT_TRUE(png);
    const auto back = codec.decode(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 41);
    EXPECT_EQ(back->height, 23);
    // Exact equality can hold only because stripes has no partly transparent pixels.
    EXPECT_EQ(back->pixels, img.pixels);

    // An all-zero, fully transparent image must come back with its low byte at 250 or more, close
    // to white.
    const auto jpeg = codec.encodeJpeg(Image::filled(16, 16, 0), 1.0);
    ASSERT_TRUE(jpeg);
    const auto flat = codec.decode(*jpeg);
    ASSERT_TRUE(flat);
    for (std::uint32_t px : flat->pixels)
        EXPECT_GE(px & 0xFF, 250u);
    EXPECT_FALSE(codec.encodePng(Image{}));
}

namespace {

// Every pixel through Qt's own PNG and JPEG readers, premultiplied as ours are.
Image readWithQt(const Bytes& bytes) {
    // The result of loadFromData is not checked here; the callers' size and pixel comparisons
    // catch a read that failed.
    QImage q;
    q.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
    return qt::fromQImage(q, 1.0);
}

Image mixedAlpha(int w, int h) {
    Image img = stripes(w, h);
    // Every alpha, premultiplied as the platform does.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y) % 3 == 0) {
                const std::uint32_t a = static_cast<std::uint32_t>((x * 7 + y * 13) % 256);
                const QRgb p = qPremultiply(qRgba(200, (x * 3) % 256, (y * 5) % 256, static_cast<int>(a)));
                img.pixels[static_cast<size_t>(y) * w + x] = p;
            }
    return img;
}

} // namespace

TEST(QtCodecEncode, OurFilesReadTheSameThroughQtsReaders) {
    const qt::QtImageCodec codec;
    struct Case {
        const char* what;
        Image image;
    };
    const Case cases[] = {
        {"every alpha", mixedAlpha(97, 61)},
        {"opaque, several bands", Image::filled(1300, 1700, 0xFF3366CCu)},
        {"every alpha, several bands", mixedAlpha(800, 2200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto png = codec.encodePng(c.image);
        ASSERT_TRUE(png);
        const Image png2 = readWithQt(*png);
        ASSERT_EQ(png2.width, c.image.width);
        ASSERT_EQ(png2.height, c.image.height);
        EXPECT_TRUE(png2.pixels == c.image.pixels) << "PNG keeps every pixel, transparency included";
        const auto jpeg = codec.encodeJpeg(c.image, 1.0);
        ASSERT_TRUE(jpeg);
        const Image jpeg2 = readWithQt(*jpeg);
        EXPECT_EQ(jpeg2.width, c.image.width);
        EXPECT_EQ(jpeg2.height, c.image.height);
        for (std::uint32_t px : jpeg2.pixels) ASSERT_EQ(px >> 24, 0xFFu);
    }
}

TEST(QtCodecPngSuite, OurReaderAgreesWithQtsOnEveryFileItReads) {
    int compared = 0;
    for (const auto& path : filesIn(kCorpora / "png", ".png")) {
        const std::string name = path.filename().string();
        const Bytes bytes = load(path);
        const codecs::PngDecoding ours = codecs::decodePng(bytes, kDefaultMaxDecodePixels);
        // decodePng sets handled to false for files it does not take on, and those files are
        // skipped.
        if (!ours.handled) continue;
        QImage q;
        const bool qtRead = q.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
        // The two readers must agree on whether the file can be read at all; our error is printed
        // to explain any mismatch.
        EXPECT_EQ(ours.image.has_value(), qtRead) << name << ": " << ours.error;
        if (!ours.image || !qtRead) continue;
        const Image theirs = qt::fromQImage(q, 1.0);
        EXPECT_TRUE(ours.image->pixels == theirs.pixels) << name;
        ++compared;
    }
    EXPECT_GT(compared, 10);
}
