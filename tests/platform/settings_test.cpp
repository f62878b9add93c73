/*
 * Exercises the settings stores: an in-memory store and a file-backed store that writes a JSON
 * document with a format tag and a values object. Both share typed getters that convert between
 * kinds. The file store writes only when synchronize is called. When it opens a file it cannot
 * read, it moves that file aside and starts from defaults. Data values pass through the base64
 * helpers tested here. RememberedFolder keeps a last-used folder under its own key in a store and
 * falls back to a default folder.
 */
#include "platform/settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace plakio;
namespace fs = std::filesystem;

namespace {
using plakio::testsupport::TempDir;
} // namespace

// Unset keys read as false or zero for scalar kinds, and as an empty optional for strings and
// data.
TEST(SettingsStoreTest, UnsetKeysReadAsNothing) {
    MemorySettingsStore s;
    EXPECT_FALSE(s.boolForKey("x"));
    EXPECT_EQ(s.integerForKey("x"), 0);
    EXPECT_EQ(s.floatForKey("x"), 0.0f);
    EXPECT_FALSE(s.stringForKey("x"));
    EXPECT_FALSE(s.dataForKey("x"));
}

// Traced: integer 3 reads as true, and the string "YES" reads as true. "12.5" parses to the float
// 12.5 and to the integer 12 with the fraction dropped, and the float 2.75 gives the integer 2. An
// integer has no data form.
TEST(SettingsStoreTest, ConvertsBetweenKindsLikeThePlatform) {
    MemorySettingsStore s;
    s.setInteger("i", 3);
    s.setString("yes", "YES");
    s.setString("num", "12.5");
    s.setFloat("f", 2.75f);
    EXPECT_TRUE(s.boolForKey("i"));
    EXPECT_TRUE(s.boolForKey("yes"));
    EXPECT_EQ(s.integerForKey("num"), 12);
    EXPECT_FLOAT_EQ(s.floatForKey("num"), 12.5f);
    EXPECT_EQ(s.integerForKey("f"), 2);
    EXPECT_FALSE(s.dataForKey("i"));
}

// The "nested" folder does not exist yet, so the first synchronize has to create it. The values
// cover a negative integer, quotes, a newline and non-ASCII text in a string, the byte values 254
// and 255, and empty data.
TEST(FileSettingsStoreTest, PersistsEveryKindAcrossInstances) {
    TempDir dir;
    const fs::path file = dir.path / "nested" / "settings.json";
    {
        FileSettingsStore s(file);
        s.setBool("HasLaunchedOnce", true);
        s.setInteger("rateValueCounter", -4);
        s.setFloat("DRAWING_COLOR1_RED", 0.1f);
        s.setString("DRAWING_TOOL", "Brush \"quoted\"\n\u00e9");
        s.setData("projectBackgroundColor", {0, 1, 2, 254, 255});
        s.setData("empty", {});
        ASSERT_TRUE(s.synchronize());
    }
    FileSettingsStore s(file);
    EXPECT_TRUE(s.boolForKey("HasLaunchedOnce"));
    EXPECT_EQ(s.integerForKey("rateValueCounter"), -4);
    // Compared exactly rather than with FLOAT_EQ, so 0.1f must come back bit for bit.
    EXPECT_EQ(s.floatForKey("DRAWING_COLOR1_RED"), 0.1f);
    EXPECT_EQ(s.stringForKey("DRAWING_TOOL"), "Brush \"quoted\"\n\u00e9");
    EXPECT_EQ(s.dataForKey("projectBackgroundColor"), (SettingsData{0, 1, 2, 254, 255}));
    EXPECT_EQ(s.dataForKey("empty"), SettingsData{});
    // An empty optional here means the file was read cleanly and nothing was set aside.
    EXPECT_FALSE(s.setAsideFile());
    // No temporary files are left beside it.
    int entries = 0;
    // Exactly one entry must remain, so any scratch file used while writing has to be gone after
    // synchronize.
    for ([[maybe_unused]] auto& e : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

// The store is destroyed with "b" set but not synchronized. Reopening shows that destruction alone
// writes nothing.
TEST(FileSettingsStoreTest, UnsynchronizedChangesAreNotWritten) {
    TempDir dir;
    const fs::path file = dir.path / "settings.json";
    {
        FileSettingsStore s(file);
        s.setBool("a", true);
        s.synchronize();
        s.setBool("b", true);
    }
    FileSettingsStore s(file);
    EXPECT_TRUE(s.boolForKey("a"));
    EXPECT_FALSE(s.contains("b"));
}

TEST(FileSettingsStoreTest, DamagedFileReadsAsDefaultsAndIsKeptAside) {
    // Covers empty text, truncated JSON, non-JSON, a foreign format tag, data that is not valid
    // base64, a value of the wrong shape, and bytes that are not UTF-8.
    const char* damaged[] = {"", "{", "not json", "{\"format\":\"other\",\"values\":{}}",
                             "{\"format\":\"plakio-settings\",\"values\":{\"k\":{\"data\":\"!!\"}}}",
                             "{\"format\":\"plakio-settings\",\"values\":{\"k\":[1]}}", "\xff\xfe\x00garbage"};
    for (const char* text : damaged) {
        TempDir dir;
        const fs::path file = dir.path / "settings.json";
        std::ofstream(file, std::ios::binary) << text;
        FileSettingsStore s(file);
        EXPECT_FALSE(s.boolForKey("HasLaunchedOnce")) << text;
        ASSERT_TRUE(s.setAsideFile()) << text;
        EXPECT_TRUE(fs::exists(*s.setAsideFile()));
        std::ifstream in(*s.setAsideFile(), std::ios::binary);
        // The set-aside copy must hold exactly the bytes that were on disk.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        // The store works on: the next flush writes a good file.
        s.setBool("HasLaunchedOnce", true);
        // After a damaged file is set aside, synchronize must still write a readable file at the
        // original path.
        ASSERT_TRUE(s.synchronize());
        EXPECT_TRUE(FileSettingsStore(file).boolForKey("HasLaunchedOnce"));
    }
}

TEST(Base64Test, RoundTripsAndRefusesJunk) {
    // Lengths 0 to 6 cover each remainder of length modulo 3 twice, so each padding form appears.
    // The cast wraps i*97+3 into a byte; for i = 3, 294 becomes 38.
    for (size_t n = 0; n < 7; ++n) {
        std::vector<std::uint8_t> bytes;
        for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 97 + 3));
        EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
    }
    EXPECT_EQ(base64Encode({'M', 'a'}), "TWE=");
    // Padding in the middle and a character outside the alphabet must both make decoding fail.
    EXPECT_FALSE(base64Decode("TW=E"));
    EXPECT_FALSE(base64Decode("T*E="));
}

TEST(RememberedFolderTest, AListOfFilesOpensInTheNearestFolderThatExists) {
    // A new account has no Pictures folder yet: the photo library shows the folder above it, not nothing.
    TempDir dir;
    MemorySettingsStore settings;
    const fs::path pictures = dir.path / "Pictures";
    RememberedFolder photos(settings, "PhotoFolder", pictures);
    EXPECT_EQ(photos.startFolder(), pictures);
    // startFolder returns the configured folder even though it is missing, while
    // existingStartFolder walks up to the nearest folder that exists.
    EXPECT_EQ(photos.existingStartFolder(), dir.path);
    fs::create_directories(pictures);
    EXPECT_EQ(photos.existingStartFolder(), pictures);

    // Each dialog remembers under its own key.
    const fs::path holiday = dir.path / "Holiday";
    fs::create_directories(holiday);
    // remember is given a file path, and the folder stored is its parent: beach.jpg gives Holiday.
    photos.remember(holiday / "beach.jpg");
    EXPECT_EQ(photos.existingStartFolder(), holiday);
    // A second RememberedFolder on the same store under another key still sees its default.
    EXPECT_EQ(RememberedFolder(settings, "ExportFolder", pictures).startFolder(), pictures);
}
