// Reading the files of a folder that came from elsewhere: only regular files directly inside it, never a
// symbolic link (which could lead anywhere), never a FIFO (which would block the reader for ever) or a
// directory, and never more than asked for.
#include "platform/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace plakio;
namespace fs = std::filesystem;
using plakio::testsupport::TempDir;

namespace {

struct Folder {
    TempDir dir;
    fs::path folder = dir.path / "project";
    fs::path outside = dir.path / "secret.txt";

    Folder() {
        fs::create_directories(folder);
        std::ofstream(outside) << "a file outside the folder";
        std::ofstream(folder / "regular") << "0123456789";
        fs::create_symlink(outside, folder / "link-out");
        fs::create_symlink("regular", folder / "link-in");
        fs::create_symlink(dir.path / "nowhere", folder / "dangling");
        EXPECT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
        fs::create_directories(folder / "directory");
    }
};

struct Case {
    const char* name;
    FileProblem problem;
    EntryKind kind;
};

// A symbolic link is refused even when it stays inside: our saves never write one, and following links
// is how a copied folder reads what it should not.
const Case kCases[] = {
    {"regular", FileProblem::None, EntryKind::RegularFile},
    {"link-out", FileProblem::NotRegularFile, EntryKind::Other},
    {"link-in", FileProblem::NotRegularFile, EntryKind::Other},
    {"dangling", FileProblem::NotRegularFile, EntryKind::Other},
    {"fifo", FileProblem::NotRegularFile, EntryKind::Other},
    {"directory", FileProblem::NotRegularFile, EntryKind::Other},
    {"missing", FileProblem::Missing, EntryKind::Missing},
    {"../secret.txt", FileProblem::Missing, EntryKind::Missing},
    {"", FileProblem::Missing, EntryKind::Missing},
};

} // namespace

TEST(FolderFilesTest, ReadsOnlyRegularFilesDirectlyInsideTheFolder) {
    Folder f;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entryKindInFolder(f.folder, c.name), c.kind);
        FileProblem problem = FileProblem::Unreadable;
        const auto whole = readFileInFolder(f.folder, c.name, 1024, &problem);
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(whole.has_value(), c.problem == FileProblem::None);
        problem = FileProblem::Unreadable;
        const auto ends = readFileEndsInFolder(f.folder, c.name, 4, 4, &problem);
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(ends.has_value(), c.problem == FileProblem::None);
    }
    EXPECT_EQ(*readFileInFolder(f.folder, "regular", 1024),
              Bytes({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
}

TEST(FolderFilesTest, RefusesFilesLargerThanAskedAndReadsOnlyTheEnds) {
    Folder f;
    FileProblem problem = FileProblem::None;
    EXPECT_FALSE(readFileInFolder(f.folder, "regular", 9, &problem));
    EXPECT_EQ(problem, FileProblem::TooLarge);
    EXPECT_TRUE(readFileInFolder(f.folder, "regular", 10));

    const auto ends = readFileEndsInFolder(f.folder, "regular", 3, 2);
    ASSERT_TRUE(ends);
    EXPECT_EQ(ends->size, 10u);
    EXPECT_EQ(ends->head, Bytes({'0', '1', '2'}));
    EXPECT_EQ(ends->tail, Bytes({'8', '9'}));
    // Ends longer than the file give the whole file at each end.
    const auto wide = readFileEndsInFolder(f.folder, "regular", 64, 64);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->head.size(), 10u);
    EXPECT_EQ(wide->tail.size(), 10u);
}

TEST(FolderFilesTest, PlainReadsOfOurOwnFilesNeverBlockOnSpecialFiles) {
    Folder f;
    // Links are followed here (resources, settings), but a FIFO or a directory is no file to read.
    EXPECT_TRUE(readFile(f.folder / "link-in"));
    EXPECT_FALSE(readFile(f.folder / "fifo"));
    EXPECT_FALSE(readFile(f.folder / "directory"));
    EXPECT_FALSE(readFile(f.folder / "regular", 9));
    EXPECT_EQ(*readTextFile(f.folder / "regular"), "0123456789");
}

// A file written piece by piece takes the target's place only when committed, whole; dropped or failed,
// it leaves the target as it was and nothing beside it.
TEST(AtomicFileWriterTest, TheTargetChangesOnlyAtACommitAndNothingIsLeftBeside) {
    struct Case {
        const char* what;
        bool restartFirst;
        bool commit;
        std::size_t megabytes; // written before the last pieces: a large file is flushed on the way
    };
    const Case cases[] = {
        {"committed", false, true, 0},
        {"dropped without a commit", false, false, 0},
        {"started again, then committed", true, true, 0},
        {"large, committed", false, true, 13},
        {"large, dropped without a commit", false, false, 13},
        {"large, started again, then committed", true, true, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path target = dir.path / "banner.png";
        std::ofstream(target) << "old contents";
        std::string written;
        {
            AtomicFileWriter writer(target);
            ASSERT_TRUE(writer.isOpen());
            auto put = [&](const std::string& piece) {
                return writer.write(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size());
            };
            if (c.restartFirst) {
                ASSERT_TRUE(put("a first try that is thrown away"));
                for (std::size_t m = 0; m < c.megabytes; ++m) ASSERT_TRUE(put(std::string(1u << 20, 'y')));
                ASSERT_TRUE(writer.restart());
            }
            for (std::size_t m = 0; m < c.megabytes; ++m) {
                written += std::string(1u << 20, static_cast<char>('a' + m));
                ASSERT_TRUE(put(written.substr(written.size() - (1u << 20))));
            }
            for (const std::string piece : {"new ", "contents"}) {
                ASSERT_TRUE(put(piece));
                written += piece;
            }
            EXPECT_EQ(*readTextFile(target), "old contents") << "nothing shows before the commit";
            if (c.commit) {
                EXPECT_TRUE(writer.commit());
            }
        }
        EXPECT_EQ(*readTextFile(target), c.commit ? written : "old contents");
        int entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++entries;
        EXPECT_EQ(entries, 1) << "no file is left beside the target";
    }
    // A folder that does not exist: nothing opens, nothing is written.
    TempDir dir;
    AtomicFileWriter nowhere(dir.path / "missing" / "banner.png");
    EXPECT_FALSE(nowhere.isOpen());
    const std::uint8_t byte = 1;
    EXPECT_FALSE(nowhere.write(&byte, 1));
    EXPECT_FALSE(nowhere.commit());
}
