/*
 * Tests ProjectStore, which lists, cleans and deletes project folders under a "drawings" directory
 * inside the root it is given. Each test builds a fresh TempDir, constructs the store on it and
 * fills the drawings directory by hand with folders, files and links, so each result depends only
 * on what that test wrote. A folder counts as a project when it holds a "layers.txt". Listing
 * orders projects by that file's write time, and cleanup removes every other entry. Identifiers
 * passed to photoDirectory and deleteDrawing are refused unless they name one entry directly
 * inside the drawings directory.
 */
#include "storage/project_store.h"

#include "platform/testing/manual_clock.h"
#include "platform/uuid.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

// A folder that counts as a project, with its "layers.txt" dated `age` seconds in the past.
void makeProject(const fs::path& folder, int age) {
    // create_directories also makes the drawings directory itself on first use, so tests never
    // create it separately.
    fs::create_directories(folder);
    // The temporary stream is flushed and closed at the end of the statement, so the file exists
    // with content before its date is set.
    std::ofstream(folder / "layers.txt") << "x";
    // Dates are taken from the filesystem clock's now: age 300 is older than age 1, and age 0
    // dates a project as just saved.
    fs::last_write_time(folder / "layers.txt", fs::file_time_type::clock::now() - std::chrono::seconds(age));
}

// Keeps only the last path component, so "drawings/NEWEST" becomes "NEWEST" and expected lists can
// be plain folder names.
std::vector<std::string> names(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (auto& p : paths) out.push_back(p.filename().string());
    return out;
}

} // namespace

TEST(ProjectStoreTest, MissingOrEmptyDrawingsDirectoryListsNothing) {
    TempDir dir;
    ProjectStore store(dir.path);
    EXPECT_EQ(store.drawingsDirectory(), dir.path / "drawings");
    EXPECT_TRUE(store.populateDrawings().empty());
    EXPECT_FALSE(fs::exists(store.drawingsDirectory())) << "listing must not create the directory";
    // An existing but empty directory also lists nothing.
    fs::create_directories(store.drawingsDirectory());
    EXPECT_TRUE(store.populateDrawings().empty());
}

TEST(ProjectStoreTest, ListsOnlyProjectsNewestFirstByLayersFileDate) {
    TempDir dir;
    ProjectStore store(dir.path);
    const fs::path d = store.drawingsDirectory();
    makeProject(d / "OLD", 300);
    makeProject(d / "NEWEST", 1);
    makeProject(d / "MIDDLE", 100);
    makeProject(d / ".hidden", 50); // hidden entries count too
    // A folder with subfolders and a picture but no "layers.txt" is not a project, whatever else
    // it holds.
    fs::create_directories(d / "no-layers" / "sub");
    std::ofstream(d / "no-layers" / "flat.png") << "png";
    // "layerPreview" has no "layers.txt" here, so it is left out like any other folder.
    fs::create_directories(d / "layerPreview");
    // Plain files are never listed, even at the top level.
    std::ofstream(d / "plain-file") << "x";
    // The folder's own date does not matter, only its "layers.txt".
    fs::last_write_time(d / "OLD", fs::file_time_type::clock::now());
    // The order follows the "layers.txt" ages 1, 50, 100 and 300, and OLD sorts last even though
    // its folder was just touched.
    EXPECT_EQ(names(store.populateDrawings()), (std::vector<std::string>{"NEWEST", ".hidden", "MIDDLE", "OLD"}));

    // Saving a project (rewriting its "layers.txt") moves it to the front.
    makeProject(d / "OLD", 0);
    EXPECT_EQ(names(store.populateDrawings()).front(), "OLD");
}

TEST(ProjectStoreTest, CleanupRemovesEverythingThatIsNotAProject) {
    TempDir dir;
    ProjectStore store(dir.path);
    const fs::path d = store.drawingsDirectory();
    makeProject(d / "KEEP", 10);
    std::ofstream(d / "KEEP" / "A.png") << "x";
    fs::create_directories(d / "orphan" / "deep");
    std::ofstream(d / "orphan" / "deep" / "A.png") << "x";
    fs::create_directories(d / "layerPreview");
    std::ofstream(d / "layerPreview" / "preview.png") << "x";
    std::ofstream(d / "stray.txt") << "x";
    std::ofstream(d / ".DS_Store") << "x";
    // A link out of the drawings directory is removed as a link; its target survives.
    fs::create_directories(dir.path / "outside");
    std::ofstream(dir.path / "outside" / "precious") << "x";
    fs::create_directory_symlink(dir.path / "outside", d / "link");

    // Six entries sit at the top level and only KEEP holds a "layers.txt", so five removals are
    // counted: orphan, layerPreview, stray.txt, .DS_Store and link.
    EXPECT_EQ(store.cleanupOrphanedDrawings(), 5);
    std::vector<std::string> left;
    // directory_iterator gives no set order, but with one entry expected the order cannot matter.
    for (auto& e : fs::directory_iterator(d)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"KEEP"});
    // The contents of a kept project are left as they are.
    EXPECT_TRUE(fs::exists(d / "KEEP" / "A.png"));
    EXPECT_TRUE(fs::exists(dir.path / "outside" / "precious"));
}

TEST(ProjectStoreTest, CleanupRunsOnTheBackgroundQueueFourSecondsAfterLoad) {
    TempDir dir;
    ProjectStore store(dir.path);
    fs::create_directories(store.drawingsDirectory() / "orphan");
    // The manual clock and queue let the test step time and run queued work by hand.
    plakio::testing::ManualClock clock;
    plakio::testing::ManualBackgroundQueue background;
    store.scheduleOrphanCleanup(clock, background);
    // At 3.99 seconds nothing is queued yet, and the next 0.01 seconds, reaching 4.0, queues
    // exactly one job.
    clock.advance(3.99);
    EXPECT_EQ(background.pendingCount(), 0u);
    clock.advance(0.01);
    ASSERT_EQ(background.pendingCount(), 1u);
    // Queuing alone removes nothing: the folder goes only when the queue runs its work.
    EXPECT_TRUE(fs::exists(store.drawingsDirectory() / "orphan"));
    background.drain();
    EXPECT_FALSE(fs::exists(store.drawingsDirectory() / "orphan"));
}

TEST(ProjectStoreTest, RefusesIdentifiersThatLeaveTheDrawingsDirectory) {
    TempDir dir;
    ProjectStore store(dir.path);
    fs::create_directories(dir.path / "victim");
    std::ofstream(dir.path / "victim" / "layers.txt") << "x";
    // Each identifier is empty or a dot name, holds a separator or a NUL byte, is absolute, or is
    // 256 bytes long.
    const std::string hostile[] = {"", ".", "..", "../victim", "a/b", "/etc", "a\\b", std::string("a\0b", 3),
                                   std::string(256, 'A')};
    for (const auto& id : hostile) {
        EXPECT_FALSE(store.photoDirectory(id)) << id;
        EXPECT_FALSE(store.deleteDrawing(id)) << id;
    }
    // The sibling folder that "../victim" would reach is still intact.
    EXPECT_TRUE(fs::exists(dir.path / "victim" / "layers.txt"));
    // A plain identifier maps to a folder directly under "drawings", which need not exist yet.
    EXPECT_EQ(store.photoDirectory("ABC"), dir.path / "drawings" / "ABC");
}

TEST(ProjectStoreTest, DeletesAProjectWithEverythingInIt) {
    TempDir dir;
    ProjectStore store(dir.path);
    makeProject(store.drawingsDirectory() / "P", 1);
    std::ofstream(store.drawingsDirectory() / "P" / "X.png") << "x";
    // Deletion takes the folder with every file in it.
    EXPECT_TRUE(store.deleteDrawing("P"));
    EXPECT_FALSE(fs::exists(store.drawingsDirectory() / "P"));
    EXPECT_TRUE(store.deleteDrawing("P")) << "a missing folder is not an error";
}

TEST(ProjectStoreTest, NewIdentifiersAreUpperCaseUuids) {
    std::set<std::string> seen;
    // Two hundred calls must give 36-character UUID strings, all distinct.
    for (int i = 0; i < 200; ++i) {
        const std::string id = ProjectStore::newDrawingID();
        EXPECT_EQ(id.size(), 36u);
        EXPECT_TRUE(looksLikeUuidString(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}
