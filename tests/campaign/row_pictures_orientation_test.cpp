// A row's photo as a camera stores it: the pixels in the sensor's order and an EXIF tag saying how to
// turn them. Every one of the eight orientations must come out upright and then cover its layer.
#include "campaign/cover_fit.h"
#include "campaign/row_pictures.h"

#include "platform/qt/qt_codec.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace plakio::campaign {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 160, kH = 80;
// Stored quadrants: top left red, top right green, bottom left blue, bottom right white.
constexpr std::uint32_t kQuadrants[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFFFFu}};

std::uint32_t storedColorAt(int x, int y) {
    return kQuadrants[y < kH / 2 ? 0 : 1][x < kW / 2 ? 0 : 1];
}

// Where a pixel shown at (dx, dy) is stored, for each EXIF orientation.
std::pair<int, int> storedPixelOf(int orientation, int dx, int dy) {
    switch (orientation) {
    case 2:
        return {kW - 1 - dx, dy};
    case 3:
        return {kW - 1 - dx, kH - 1 - dy};
    case 4:
        return {dx, kH - 1 - dy};
    case 5:
        return {dy, dx};
    case 6:
        return {dy, kH - 1 - dx};
    case 7:
        return {kW - 1 - dy, kH - 1 - dx};
    case 8:
        return {kW - 1 - dy, dx};
    default:
        return {dx, dy};
    }
}

// An APP1 segment with one IFD entry, Orientation (0x0112), put right after the JPEG's start marker.
Bytes withOrientation(Bytes jpeg, int orientation) {
    const std::uint8_t o = static_cast<std::uint8_t>(orientation);
    const Bytes app1 = {0xFF, 0xE1, 0x00, 34,   'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 0x2A, 0, 0, 0, 8,
                        0,    1,    0x01, 0x12, 0,   3,   0,   0,   0, 1, 0,   o,   0, 0,    0, 0, 0, 0};
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 48)
            return false;
    return true;
}

TEST(RowPictureOrientation, EveryExifOrientationComesOutUprightAndCovers) {
    testsupport::TempDir dir;
    qt::QtImageCodec codec;
    Image stored = Image::filled(kW, kH, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            stored.pixels[static_cast<size_t>(y) * kW + x] = storedColorAt(x, y);
    const auto jpeg = codec.encodeJpeg(stored, 1.0);
    ASSERT_TRUE(jpeg);
    const RowPictures pictures(dir.path, codec);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        const std::string name = "o" + std::to_string(orientation) + ".jpg";
        const Bytes bytes = withOrientation(*jpeg, orientation);
        std::ofstream(dir.path / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto loaded = pictures.load(name);
        ASSERT_TRUE(std::holds_alternative<Image>(loaded)) << std::get<PictureProblem>(loaded).message;
        const Image& shown = std::get<Image>(loaded);
        const bool turned = orientation >= 5;
        ASSERT_EQ(shown.width, turned ? kH : kW);
        ASSERT_EQ(shown.height, turned ? kW : kH);
        // The middle of each quadrant of the upright picture.
        for (int qy : {1, 3}) {
            for (int qx : {1, 3}) {
                const int dx = shown.width * qx / 4, dy = shown.height * qy / 4;
                const auto [sx, sy] = storedPixelOf(orientation, dx, dy);
                EXPECT_TRUE(near(shown.pixel(dx, dy), storedColorAt(sx, sy)))
                    << "at " << dx << "," << dy << ": " << std::hex << shown.pixel(dx, dy);
            }
        }
        // Over a square layer: the middle square of the upright picture, whichever way it was stored.
        const Image covered = coveringPicture(shown, {300, 300});
        const int side = std::min(shown.width, shown.height);
        ASSERT_EQ(covered.width, side);
        ASSERT_EQ(covered.height, side);
        const int offsetX = (shown.width - side) / 2, offsetY = (shown.height - side) / 2;
        for (auto [x, y] : {std::pair{side / 4, side / 4}, std::pair{side * 3 / 4, side * 3 / 4}})
            EXPECT_EQ(covered.pixel(x, y), shown.pixel(x + offsetX, y + offsetY));
    }
}

} // namespace
} // namespace plakio::campaign
