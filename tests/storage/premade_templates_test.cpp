/*
 * Tests the one-time copy of premade template projects from a resources folder into the documents'
 * "drawings" folder. A Fixture builds a resource tree with two screen-class sets and projects at
 * its top, each project's files holding a marker that names where it came from, so a copied
 * "layers.txt" shows which set was chosen. installPremadeTemplatesIfNeeded is checked against a
 * settings flag that must be stored and written through before any copy, which WatchingSettings
 * records at the moment of its flush. Existing destinations, dangling links and missing folders
 * are left untouched and reported in the result or the log.
 */
#include "storage/premade_templates.h"

#include "platform/log.h"
#include "storage/project_store.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

// The settings key marking the copy as done; once true, later starts copy nothing.
constexpr const char* kFlag = "CopyPremadeDesignsOneTime";

// A phone 375 points wide at scale 2 with the given screen height; tablet is the same at 768 wide.
DeviceInfo phone(double height) {
    return {Idiom::Phone, {375, height}, 2, 0, false};
}
DeviceInfo tablet(double height) {
    return {Idiom::Pad, {768, height}, 2, 0, false};
}

// A missing file reads as an empty string.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A premade project whose files say which set it came from.
void makeProject(const fs::path& folder, const std::string& marker) {
    writeText(folder / "layers.txt", marker);
    writeText(folder / "flat.png", marker);
    writeText(folder / "title.txt", marker);
    writeText(folder / "LAYER1" / "nested", marker); // copies must be deep
}

// A missing directory or an iteration error ends the listing with what was gathered, so a missing
// folder gives an empty set.
std::set<std::string> entriesOf(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.insert(it->path().filename().string());
    return out;
}

// Log lines written while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogSink previous;
    LogCapture() {
        previous = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { setLogSink(previous); }
    bool contains(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// A settings store that checks, at the moment it is written through, that the flag is already set and
// that nothing has been copied yet.
class WatchingSettings final : public SettingsStore {
  public:
    explicit WatchingSettings(fs::path drawings) : drawings_(std::move(drawings)) {}
    std::optional<SettingValue> value(const std::string& key) const override { return inner_.value(key); }
    void setValue(const std::string& key, SettingValue v) override { inner_.setValue(key, std::move(v)); }
    void removeValue(const std::string& key) override { inner_.removeValue(key); }
    // Counts each flush and records whether the flag was true and whether "drawings" had any entry
    // at that moment; a missing "drawings" counts as empty.
    bool synchronize() override {
        ++flushes;
        flagSetWhenFlushed = inner_.boolForKey(kFlag);
        projectsPresentWhenFlushed = !entriesOf(drawings_).empty();
        return inner_.synchronize();
    }
    int flushes = 0;
    bool flagSetWhenFlushed = false;
    bool projectsPresentWhenFlushed = false;

  private:
    fs::path drawings_;
    MemorySettingsStore inner_;
};

// Resources with both screen-class sets and two projects of its own, and an empty documents directory.
struct Fixture {
    TempDir dir;
    fs::path resources = dir.path / "resources";
    fs::path documents = dir.path / "documents";
    fs::path templates = resources / "Premade Templates";
    fs::path drawings = documents / "drawings";

    Fixture() {
        makeProject(templates / "iPhone 6" / "AAAA", "six-a");
        makeProject(templates / "iPhone 6" / "BBBB", "six-b");
        makeProject(templates / "iPhone 6+" / "AAAA", "plus-a");
        makeProject(templates / "iPhone 6+" / "CCCC", "plus-c");
        makeProject(templates / "AAAA", "other-a");
        makeProject(templates / "DDDD", "other-d");
        fs::create_directories(documents);
    }

    // Runs the copy alone, without reading or setting the flag.
    PremadeCopyResult copy(const DeviceInfo& device) const {
        return PremadeTemplates(resources, documents, device)
            .copyPremadeTemplatesDirectory("Premade Templates");
    }
    std::string marker(const std::string& id) const { return readAll(drawings / id / "layers.txt"); }
};

} // namespace

// Phones 736, 812, 844 and 932 high get "iPhone 6+", 667, 568 and 480 get "iPhone 6", and 640, 780
// and 843 get none; tablets take "iPhone 6" and an unspecified idiom none. The landscape 736 x 414
// counts as 736 high.
TEST(PremadeTemplatesTest, ChoosesTheSetByDeviceKindAndScreenHeight) {
    struct Case {
        DeviceInfo device;
        std::optional<std::string> subfolder;
    };
    const std::vector<Case> cases{
        {phone(736), "iPhone 6+"},
        {phone(812), "iPhone 6+"},
        {phone(844), "iPhone 6+"},
        {phone(932), "iPhone 6+"},
        {phone(667), "iPhone 6"},
        {phone(568), "iPhone 6"},
        {phone(480), "iPhone 6"},
        {phone(640), std::nullopt},
        {phone(780), std::nullopt},
        {phone(843), std::nullopt},
        {tablet(1024), "iPhone 6"},
        {tablet(1366), "iPhone 6"},
        {{Idiom::Unspecified, {1080, 1920}, 1, 0, false}, std::nullopt},
        // A size given landscape still counts by its portrait height.
        {{Idiom::Phone, {736, 414}, 3, 0, false}, "iPhone 6+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(premadeTemplatesSubfolder(c.device), c.subfolder)
            << "idiom " << static_cast<int>(c.device.idiom) << ", " << c.device.screenSize.width << " x "
            << c.device.screenSize.height;
    }
}

// A phone 700 high selects no set, so the top folder's own projects are copied and the two set
// folders inside it are not.
TEST(PremadeTemplatesTest, FirstStartCopiesTheSetOfTheScreenClassOnce) {
    struct Case {
        DeviceInfo device;
        std::set<std::string> projects;
        std::string markerOfA;
    };
    const std::vector<Case> cases{
        {phone(667), {"AAAA", "BBBB"}, "six-a"},
        {phone(736), {"AAAA", "CCCC"}, "plus-a"},
        {tablet(1024), {"AAAA", "BBBB"}, "six-a"},
        // The folder itself, without the two sets it also holds.
        {phone(700), {"AAAA", "DDDD"}, "other-a"},
    };
    for (const Case& c : cases) {
        Fixture f;
        WatchingSettings settings(f.drawings);
        PremadeCopyResult result;
        ASSERT_TRUE(installPremadeTemplatesIfNeeded(settings, c.device, f.resources, f.documents, &result));
        // The message is streamed only when the expectation fails, so front() is never read from
        // an empty list.
        EXPECT_TRUE(result.errors.empty()) << result.errors.front();
        EXPECT_EQ(entriesOf(f.drawings), c.projects);
        EXPECT_EQ(f.marker("AAAA"), c.markerOfA);
        EXPECT_EQ(readAll(f.drawings / "AAAA" / "LAYER1" / "nested"), c.markerOfA);
        // Copied folders are ordinary projects; nothing is left beside them.
        EXPECT_EQ(ProjectStore(f.documents).populateDrawings().size(), c.projects.size());
        EXPECT_EQ(entriesOf(f.documents), (std::set<std::string>{"drawings"}));
        // The flag was set and written through before anything was copied.
        EXPECT_TRUE(settings.boolForKey(kFlag));
        // One flush, made while the flag was already true and "drawings" was still empty: the flag
        // is stored before any project lands.
        EXPECT_EQ(settings.flushes, 1);
        EXPECT_TRUE(settings.flagSetWhenFlushed);
        EXPECT_FALSE(settings.projectsPresentWhenFlushed);
    }
}

// The flag alone decides: with both copies deleted, a second call returns false and neither copies
// nor flushes.
TEST(PremadeTemplatesTest, SecondStartCopiesNothingEvenAfterEveryPremadeProjectWasDeleted) {
    Fixture f;
    MemorySettingsStore settings;
    ASSERT_TRUE(installPremadeTemplatesIfNeeded(settings, phone(667), f.resources, f.documents));
    ProjectStore store(f.documents);
    ASSERT_TRUE(store.deleteDrawing("AAAA"));
    ASSERT_TRUE(store.deleteDrawing("BBBB"));

    EXPECT_FALSE(installPremadeTemplatesIfNeeded(settings, phone(667), f.resources, f.documents));
    EXPECT_TRUE(entriesOf(f.drawings).empty());
    EXPECT_EQ(settings.synchronizeCount(), 1);
}

// Existing names are skipped, not merged: the user's "AAAA" keeps its two files without gaining
// the template's, and the plain file "BBBB" keeps its text; each skip is logged and listed in
// order.
TEST(PremadeTemplatesTest, UserFolderOfTheSameNameKeepsItsContents) {
    Fixture f;
    writeText(f.drawings / "AAAA" / "layers.txt", "mine");
    writeText(f.drawings / "AAAA" / "notes", "mine too");
    writeText(f.drawings / "BBBB", "a plain file is left alone as well");
    LogCapture log;
    const PremadeCopyResult result = f.copy(phone(667));

    EXPECT_EQ(f.marker("AAAA"), "mine");
    EXPECT_EQ(entriesOf(f.drawings / "AAAA"), (std::set<std::string>{"layers.txt", "notes"}));
    EXPECT_EQ(readAll(f.drawings / "BBBB"), "a plain file is left alone as well");
    EXPECT_TRUE(log.contains("File exists: " + (f.drawings / "AAAA").string()));
    EXPECT_TRUE(log.contains("File exists: " + (f.drawings / "BBBB").string()));
    EXPECT_TRUE(log.contains("Directory exists! " + f.drawings.string()));
    EXPECT_EQ(result.skipped, (std::vector<std::string>{"AAAA", "BBBB"}));
    EXPECT_TRUE(result.copied.empty());
}

// The link points at nothing yet counts as present, so it stays a link and only "BBBB" is copied.
TEST(PremadeTemplatesTest, DanglingLinkAtTheDestinationCountsAsExisting) {
    Fixture f;
    fs::create_directories(f.drawings);
    fs::create_symlink(f.dir.path / "gone", f.drawings / "AAAA");
    const PremadeCopyResult result = f.copy(phone(667));
    EXPECT_TRUE(fs::is_symlink(f.drawings / "AAAA"));
    EXPECT_EQ(result.copied, (std::vector<std::string>{"BBBB"}));
}

// The chosen set is gone: the flag is still stored, "drawings" is still created, the failed
// listing is the one error, and no "Directory exists!" line appears since "drawings" did not exist
// before.
TEST(PremadeTemplatesTest, MissingSourceCopiesNothingAndKeepsTheFlag) {
    Fixture f;
    fs::remove_all(f.templates / "iPhone 6+");
    MemorySettingsStore settings;
    PremadeCopyResult result;
    LogCapture log;
    ASSERT_TRUE(installPremadeTemplatesIfNeeded(settings, phone(736), f.resources, f.documents, &result));
    EXPECT_TRUE(settings.boolForKey(kFlag));
    EXPECT_TRUE(fs::is_directory(f.drawings)) << "the drawings directory is created before the listing";
    EXPECT_TRUE(entriesOf(f.drawings).empty());
    EXPECT_EQ(result.errors.size(), 1u) << "the failed listing is collected";
    EXPECT_FALSE(log.contains("Directory exists! " + f.drawings.string()));
}

TEST(PremadeTemplatesTest, MissingDocumentsDirectoryIsNotCreated) {
    Fixture f;
    fs::remove_all(f.documents);
    const PremadeCopyResult result = f.copy(phone(667));
    EXPECT_FALSE(fs::exists(f.documents)) << "missing parents are not created";
    EXPECT_TRUE(result.copied.empty());
    EXPECT_FALSE(result.errors.empty());
}
