// A picture opened with Plakio: which project it becomes, and which files are refused before anything
// changes, each with the photo import's message.
#include "gallery/picture_opening.h"
#include "gallery_test_support.h"

#include "content/content_placement.h"
#include "platform/content_limits.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace plakio::gallery {
namespace {

namespace fs = std::filesystem;
using exporting::PixelSize;
using testsupport::TempDir;
using testsupport::writeBytes;

// The cases trace the proportion test. 1220 x 900 is 1.356 against 4:3's 1.333, a 1.7 % gap, so it
// takes 1200 x 900. 1236 x 900 is 3 % off and keeps its size. A size outside the custom limits,
// such as 150 wide or 6000 long, takes the format with the nearest proportions. A zero side gives
// no project.
TEST(ProjectSizeForPicture, TheFormatOfItsProportionsElseItsOwnSizeElseTheNearestFormat) {
    struct Case {
        const char* name;
        PixelSize picture;
        std::optional<PixelSize> project;
    };
    const Case cases[] = {
        {"a square picture is a carousel ad", {1080, 1080}, PixelSize{1080, 1080}},
        {"a large square one too", {4800, 4800}, PixelSize{1080, 1080}},
        {"a phone's 4:3 photo is an image ad", {4032, 3024}, PixelSize{1200, 900}},
        {"a tiny 4:3 picture too", {120, 90}, PixelSize{1200, 900}},
        {"within 2 % of the proportions", {1220, 900}, PixelSize{1200, 900}},
        {"a link ad's proportions", {2400, 1256}, PixelSize{1200, 628}},
        {"an event ad's proportions", {600, 222}, PixelSize{1200, 444}},
        {"just beyond 2 % keeps its size", {1236, 900}, PixelSize{1236, 900}},
        {"a full-HD screenshot keeps its size", {1920, 1080}, PixelSize{1920, 1080}},
        {"a portrait keeps its size", {300, 500}, PixelSize{300, 500}},
        {"the smallest custom size", {200, 4800}, PixelSize{200, 4800}},
        {"too narrow: the nearest format", {150, 300}, PixelSize{1080, 1080}},
        {"too long: the nearest format", {6000, 1000}, PixelSize{1200, 444}},
        {"a strip beyond every limit", {4801, 200}, PixelSize{1200, 444}},
        {"no width", {0, 100}, std::nullopt},
        {"no height", {100, 0}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(projectSizeForPicture(c.picture), c.project) << c.name;
}

// Writes pictures into its own temporary folder and reads them back through the fake codec,
// recording every alert for the checks.
class PictureFiles : public ::testing::Test {
  protected:
    fs::path write(const std::string& name, const Bytes& bytes) {
        const fs::path file = dir_.path / name;
        writeBytes(file, bytes);
        return file;
    }
    // Encodes a solid-colour image of the given size. The dereference assumes the fake codec's
    // encode succeeds.
    Bytes picture(int width, int height) const { return *codec.encodePng(Image::filled(width, height, 0xFF3366CCu)); }

    TempDir dir_;
    testing::FakeCodec codec;
    testing::RecordingAlerts alerts;
};

// A 120 x 90 picture is 4:3, so its project is 1200 x 900. The bytes come back unchanged and no
// alert is shown.
TEST_F(PictureFiles, APictureIsReadWithTheSizeOfItsProject) {
    const Bytes bytes = picture(120, 90);
    const auto opened = readPictureToOpen(write("photo.jpg", bytes), codec, alerts);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->bytes, bytes);
    EXPECT_EQ(opened->projectSize, (PixelSize{1200, 900}));
    EXPECT_TRUE(alerts.shown.empty());
}

// Every case must fail with exactly one alert carrying the photo import's title and its
// unreadable-file message.
TEST_F(PictureFiles, WhatIsNoPictureIsRefusedWithThePhotoImportsMessage) {
    Bytes truncated = picture(40, 30);
    truncated.resize(truncated.size() / 2);
    const fs::path fifo = dir_.path / "fifo.png";
    // The FIFO has a picture's name. Opening it for reading would block until a writer appears, so
    // the reader must refuse it without waiting.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = dir_.path / "huge.png";
    {
        // The header of a picture in front of more bytes than a photo may have (a sparse file).
        writeBytes(huge, picture(10, 10));
        // Growing the file past the photo limit leaves a valid picture header at the front, so
        // only the size check can refuse it.
        fs::resize_file(huge, limits::kMaxPhotoFileBytes + 1);
    }
    fs::create_directories(dir_.path / "folder.png");
    const fs::path good = write("good.png", picture(120, 90));
    struct Case {
        const char* name;
        fs::path file;
    };
    const Case cases[] = {
        {"a relative path", fs::path("good.png")},
        {"a missing file", dir_.path / "missing.png"},
        {"a folder", dir_.path / "folder.png"},
        {"a FIFO, never waited on", fifo},
        {"more bytes than a photo may have", huge},
        {"text", write("notes.png", Bytes{'h', 'e', 'l', 'l', 'o'})},
        {"an empty file", write("empty.jpg", Bytes{})},
        {"a picture cut short", write("short.png", truncated)},
    };
    // Reading the whole 120 x 90 picture first shows that the codec accepts it. The cut-short case
    // can then fail only for its missing half.
    ASSERT_TRUE(readPictureToOpen(good, codec, alerts)) << "the same picture whole is taken";
    for (const Case& c : cases) {
        // Cleared for each case, so the single expected alert belongs to that file alone.
        alerts.shown.clear();
        EXPECT_FALSE(readPictureToOpen(c.file, codec, alerts)) << c.name;
        ASSERT_EQ(alerts.shown.size(), 1u) << c.name;
        EXPECT_EQ(alerts.shown[0].title, content::kPhotoErrorTitle) << c.name;
        EXPECT_EQ(alerts.shown[0].message, content::kPhotoUnreadableMessage) << c.name;
    }
}

} // namespace
} // namespace plakio::gallery
