// The project size read from the flat copy's header: real PNGs of the public PngSuite give their size;
// damaged or cut-short files give none, so no canvas of nothing is ever opened.
#include "storage/flat_copy.h"
#include "support/png_outline.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace plakio::storage {
namespace {

namespace fs = std::filesystem;
using testsupport::pngOutline;

fs::path corpus(const std::string& name) {
    return fs::path(PLAKIO_CORPORA_DIR) / "png" / name;
}

struct SizedCase {
    const char* file;
    double width;
    double height;
};

class FlatCopyOfCorpus : public ::testing::TestWithParam<SizedCase> {};

TEST_P(FlatCopyOfCorpus, GivesTheSizeOfTheHeader) {
    const SizedCase c = GetParam();
    const auto size = flatCopyPixelSizeOfFile(corpus(c.file));
    ASSERT_TRUE(size.has_value()) << c.file;
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
    // The same answer from the bytes as from the file.
    const auto bytes = readFile(corpus(c.file));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(flatCopyPixelSize(*bytes), size);
}

INSTANTIATE_TEST_SUITE_P(
    PngSuite, FlatCopyOfCorpus,
    ::testing::Values(SizedCase{"basn0g01.png", 32, 32}, SizedCase{"basn0g16.png", 32, 32},
                      SizedCase{"basn2c08.png", 32, 32}, SizedCase{"basn3p04.png", 32, 32},
                      SizedCase{"basn4a16.png", 32, 32}, SizedCase{"basn6a08.png", 32, 32},
                      SizedCase{"basi0g08.png", 32, 32}, SizedCase{"s01n3p01.png", 1, 1},
                      SizedCase{"s01i3p01.png", 1, 1}, SizedCase{"s09n3p02.png", 9, 9},
                      SizedCase{"s40i3p04.png", 40, 40}),
    [](const auto& param) {
        std::string name = param.param.file;
        return name.substr(0, name.find('.'));
    });

class DamagedFlatCopy : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedFlatCopy, HasNoSize) {
    EXPECT_FALSE(flatCopyPixelSizeOfFile(corpus(GetParam())).has_value()) << GetParam();
    if (const auto bytes = readFile(corpus(GetParam()))) {
        EXPECT_FALSE(flatCopyPixelSize(*bytes).has_value());
    }
}

// Broken signatures (including line-ending conversions), a header with a wrong checksum, impossible colour
// types and bit depths, and files cut short.
INSTANTIATE_TEST_SUITE_P(PngSuite, DamagedFlatCopy,
                         ::testing::Values("xs1n0g01.png", "xs2n0g01.png", "xs4n0g01.png", "xs7n0g01.png",
                                           "xcrn0g04.png", "xlfn0g04.png", "xhdn0g08.png", "xc1n0g08.png",
                                           "xc9n2c08.png", "xd0n2c08.png", "xd3n2c08.png", "xd9n2c08.png",
                                           "derived_basn2c08_truncated_half.png",
                                           "derived_basn2c08_no_iend.png", "derived_signature_only.png"),
                         [](const auto& param) {
                             std::string name = param.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(FlatCopy, DamageBeyondTheHeaderStillGivesTheSize) {
    // The size is all the editor needs; a broken picture only shows as a placeholder in the list.
    EXPECT_TRUE(flatCopyPixelSizeOfFile(corpus("xdtn0g01.png")).has_value());
    EXPECT_TRUE(flatCopyPixelSizeOfFile(corpus("xcsn0g01.png")).has_value());
}

TEST(FlatCopy, ReadsTheFormatsOfTheApplication) {
    for (const auto& [w, h] :
         {std::pair{1080u, 1080u}, {1200u, 900u}, {1200u, 628u}, {1200u, 444u}, {4800u, 200u}}) {
        const auto size = flatCopyPixelSize(pngOutline(w, h));
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, w);
        EXPECT_EQ(size->height, h);
    }
}

TEST(FlatCopy, RefusesHostileHeaders) {
    auto zeroWidth = pngOutline(0, 10);
    EXPECT_FALSE(flatCopyPixelSize(zeroWidth));
    // A size beyond what PNG allows, with a checksum that matches it.
    EXPECT_FALSE(flatCopyPixelSize(pngOutline(0x80000000u, 10)));
    auto flipped = pngOutline(100, 100);
    flipped[18] ^= 0x01; // a width byte changed after the checksum was made
    EXPECT_FALSE(flatCopyPixelSize(flipped));
    EXPECT_FALSE(flatCopyPixelSize(Bytes{}));
    EXPECT_FALSE(flatCopyPixelSizeOfFile(fs::path(PLAKIO_CORPORA_DIR) / "png" / "no-such-file.png"));
    EXPECT_FALSE(flatCopyPixelSizeOfFile(fs::path(PLAKIO_CORPORA_DIR) / "png"));
}

} // namespace
} // namespace plakio::storage
