// The album folder: every picture under a fresh name, nothing ever written over, and "saved" only for a
// file that was written whole; the answer comes on the main queue.
#include "platform/folder_album.h"

#include "platform/files.h"
#include "platform/testing/manual_clock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace plakio {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

const Bytes kPicture{0x89, 'P', 'N', 'G', 1, 2, 3};

TEST(FolderAlbum, EachPictureGetsAFreshNameAndNothingIsWrittenOver) {
    TempDir dir;
    const fs::path album = dir.path / "Pictures" / "Plakio";
    fs::create_directories(album);
    std::ofstream(album / "Plakio 1.png") << "someone else's";
    fs::create_symlink(dir.path / "elsewhere.png", album / "Plakio 2.png"); // dangling: still taken
    testing::ManualClock clock;
    FolderAlbum folder(album, clock);

    std::vector<AlbumResult> answers;
    folder.writeImage(kPicture, [&](const AlbumResult& r) { answers.push_back(r); });
    EXPECT_TRUE(answers.empty()) << "the answer comes later, as an album's does";
    clock.runPending();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0].file) << answers[0].error;
    EXPECT_EQ(*answers[0].file, album / "Plakio 3.png");
    EXPECT_EQ(readFile(album / "Plakio 3.png"), kPicture);
    EXPECT_EQ(readFile(album / "Plakio 1.png"), (Bytes{'s', 'o', 'm', 'e', 'o', 'n', 'e', ' ', 'e', 'l', 's', 'e', '\'',
                                                       's'}));
    EXPECT_FALSE(fs::exists(dir.path / "elsewhere.png")) << "a link is never followed";

    const AlbumResult second = folder.write(kPicture);
    ASSERT_TRUE(second.file);
    EXPECT_EQ(*second.file, album / "Plakio 4.png");
}

TEST(FolderAlbum, AFailedWriteIsReportedAndLeavesNoFile) {
    TempDir dir;
    testing::ManualClock clock;
    // A file where the album's folder should be.
    std::ofstream(dir.path / "Plakio") << "in the way";
    const AlbumResult blocked = FolderAlbum(dir.path / "Plakio", clock).write(kPicture);
    EXPECT_FALSE(blocked.file);
    EXPECT_FALSE(blocked.error.empty());

    const AlbumResult nothing = FolderAlbum(dir.path / "Album", clock).write({});
    EXPECT_FALSE(nothing.file);
    EXPECT_TRUE(!fs::exists(dir.path / "Album") || fs::is_empty(dir.path / "Album"));
}

} // namespace
} // namespace plakio
