// Encoding an export: what reaches the file when a picture said to be opaque is not.
#include "export/export_image.h"

#include "platform/testing/fake_graphics.h"

#include <gtest/gtest.h>

namespace plakio::exporting {

namespace {

// Encodes PNGs as the real encoder decides: without alpha when the source says it is opaque, and failing
// when a band then turns out not to be.
class OpacityTrustingCodec final : public ImageCodec {
  public:
    std::optional<Image> decode(const Bytes& data, std::int64_t maxPixels, CodecError* error) const override {
        return inner.decode(data, maxPixels, error);
    }
    std::optional<Size> pixelSize(const Bytes& data) const override { return inner.pixelSize(data); }
    std::optional<Bytes> encodePng(const Image& image) const override { return inner.encodePng(image); }
    std::optional<Bytes> encodeJpeg(const Image& image, double q) const override { return inner.encodeJpeg(image, q); }
    bool writePng(BandSource& source, ByteSink& sink) const override {
        withoutAlpha.push_back(source.knownOpaque());
        const auto whole = source.band(0, source.height());
        if (!whole || (source.knownOpaque() && !isOpaque(*whole))) return false;
        const auto bytes = inner.encodePng(*whole);
        return bytes && sink.write(bytes->data(), bytes->size());
    }
    testing::FakeCodec inner;
    mutable std::vector<bool> withoutAlpha;
};

// A picture that claims to be opaque and is not.
class OverconfidentSource final : public BandSource {
  public:
    Image picture = Image::filled(30, 20, 0x80402010u);
    int width() const override { return picture.width; }
    int height() const override { return picture.height; }
    bool knownOpaque() const override { return true; }
    std::optional<Image> band(int first, int rows) override { return picture.cropped(0, first, picture.width, rows); }
};

} // namespace

TEST(ExportBands, APictureWronglyThoughtOpaqueIsWrittenAgainWithItsAlpha) {
    OpacityTrustingCodec codec;
    testing::FakeRenderer renderer;
    OverconfidentSource source;
    BytesSink sink;
    const std::uint8_t stale[] = {1, 2, 3};
    sink.write(stale, sizeof stale);
    const ExportedFile file = exportBands(source, {30, 20}, ExportFormat::Png, codec, renderer, sink);
    ASSERT_TRUE(file) << file.error;
    EXPECT_EQ(codec.withoutAlpha, (std::vector<bool>{true, false}));
    EXPECT_EQ(sink.bytes, *codec.inner.encodePng(source.picture)) << "only the second writing is in the file";
    EXPECT_EQ(file.pictureSize, (PixelSize{30, 20}));
}

TEST(ExportBands, AJpegIsFlattenedOntoWhiteWhateverTheCodec) {
    testing::FakeCodec codec; // stores what it is given, transparency and all
    testing::FakeRenderer renderer;
    struct Case {
        const char* what;
        std::uint32_t pixel, expected;
    };
    const Case cases[] = {{"clear", 0x00000000u, 0xFFFFFFFFu},
                          {"half-transparent red", 0x80800000u, 0xFFFF7F7Fu},
                          {"opaque blue", 0xFF0000FFu, 0xFF0000FFu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image picture = Image::filled(20, 10, c.pixel);
        BytesSink sink;
        ASSERT_TRUE(exportPicture(picture, {20, 10}, ExportFormat::Jpeg, std::nullopt, codec, renderer, sink));
        const auto stored = codec.decode(sink.bytes);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->pixel(3, 4), c.expected);
    }
}

} // namespace plakio::exporting
