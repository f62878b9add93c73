/*
 * Checks how a resource bundle resolves names to paths under its root directory, and how the
 * bundle's root is chosen at start-up. A fixture builds a small bundle folder inside a temporary
 * directory, with a plain file placed beside it. The lookup tests then request names that should
 * resolve, and names that must not: wrong type, wrong case, directories posing as files, and names
 * that climb out of the root. The locate tests feed explicit search inputs and check which
 * candidate wins, in the order environment directory, then the executable's location, then the
 * build tree.
 */
#include "platform/resources.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace plakio;
namespace fs = std::filesystem;

namespace {

using plakio::testsupport::TempDir;

// Creates any missing parent folders and then writes a single byte, so the file exists and is not
// empty.
void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

class ResourceBundleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        touch(dir.path / "bundle" / "wp1200x628_7.jpg");
        touch(dir.path / "bundle" / "brandDesign12.png");
        touch(dir.path / "bundle" / "README");
        fs::create_directories(dir.path / "bundle" / "Premade Templates");
        // A directory with a file-like name, so that a lookup for base "folder" with type "png"
        // finds something on disk that is not a regular file and must refuse it.
        fs::create_directories(dir.path / "bundle" / "folder.png");
        touch(dir.path / "secret.png"); // beside the bundle: must stay out of reach
    }
    TempDir dir;
    // Members are built in declaration order, so dir exists before the bundle takes its path.
    // SetUp runs after construction, so these tests expect lookups to see files created after the
    // bundle was built.
    ResourceBundle bundle{dir.path / "bundle"};
};

} // namespace

TEST_F(ResourceBundleTest, FindsFilesByBaseNameAndType) {
    struct Case {
        const char* base;
        const char* type;
        const char* expected; // nullptr: nothing
    };
    // The type may be given with or without a leading dot. An empty type means the base name alone
    // is the file name, as the "README" case shows.
    const Case cases[] = {
        {"wp1200x628_7", "jpg", "wp1200x628_7.jpg"},
        {"wp1200x628_7", ".jpg", "wp1200x628_7.jpg"},
        {"brandDesign12", "png", "brandDesign12.png"},
        {"README", "", "README"},
        {"wp1200x628_7", "png", nullptr}, // other type
        {"wp1200x628_8", "jpg", nullptr}, // missing
        {"WP1200X628_7", "jpg", nullptr}, // names are case-sensitive
        {"folder", "png", nullptr},       // a directory is not a resource file
        {"../secret", "png", nullptr},    // leaves the bundle
        {"..", "", nullptr},
        {"", "png", nullptr},
        {"", "", nullptr},
        {"a/b", "png", nullptr},
        {"wp1200x628_7", "jpg/..", nullptr}, // a separator hidden in the type
        {"brandDesign12", "png\\x", nullptr},
    };
    for (const Case& c : cases) {
        // Labels any failure with the base and type of the case that produced it.
        SCOPED_TRACE(std::string(c.base) + " / " + c.type);
        const auto found = bundle.pathForResource(c.base, c.type);
        if (c.expected) {
            // ASSERT_TRUE returns from the whole test on failure, which keeps the dereference on
            // the next line from touching an empty optional.
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, dir.path / "bundle" / c.expected);
        } else {
            EXPECT_FALSE(found);
        }
    }
}

// With a single argument, pathForResource takes the full file name and matches only files.
// pathForDirectory matches only directories and refuses "." and "..", even though both exist.
TEST_F(ResourceBundleTest, FindsFilesByFullNameAndFoldersByName) {
    EXPECT_EQ(bundle.pathForResource("brandDesign12.png"), dir.path / "bundle" / "brandDesign12.png");
    EXPECT_FALSE(bundle.pathForResource("brandDesign13.png"));
    EXPECT_FALSE(bundle.pathForResource("../secret.png"));
    EXPECT_FALSE(bundle.pathForResource("Premade Templates"));

    EXPECT_EQ(bundle.pathForDirectory("Premade Templates"), dir.path / "bundle" / "Premade Templates");
    EXPECT_FALSE(bundle.pathForDirectory("README"));
    EXPECT_FALSE(bundle.pathForDirectory(".."));
    EXPECT_FALSE(bundle.pathForDirectory("."));
    EXPECT_FALSE(bundle.pathForDirectory("Missing"));
}

// Traced for "beside the executable": the executable is install/bin/plakio, and the bundle found
// is install/resources, a sibling of the executable's folder. The "elsewhere" executable has no
// resources beside it, so the build tree is the only candidate left.
TEST(ResourceBundleLocateTest, TakesTheFirstPlaceThatExists) {
    TempDir dir;
    const fs::path env = dir.path / "env";
    const fs::path installed = dir.path / "install" / "resources";
    const fs::path executable = dir.path / "install" / "bin" / "plakio";
    const fs::path buildTree = dir.path / "build" / "resources";
    const fs::path missing = dir.path / "missing";
    fs::create_directories(env);
    fs::create_directories(installed);
    fs::create_directories(buildTree);
    touch(executable);

    struct Case {
        const char* name;
        ResourceSearch search;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"variable first", {env, executable, buildTree}, env},
        {"beside the executable", {std::nullopt, executable, buildTree}, installed},
        {"a variable naming nothing is passed over", {missing, executable, buildTree}, installed},
        {"build tree last", {std::nullopt, dir.path / "elsewhere" / "plakio", buildTree}, buildTree},
        {"nothing exists", {missing, missing / "bin" / "plakio", missing}, std::nullopt},
        {"nothing given", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bundle = ResourceBundle::locate(c.search);
        ASSERT_EQ(bundle.has_value(), c.expected.has_value());
        if (bundle) {
            // weakly_canonical normalises both sides, so paths that name the same place but are
            // spelled differently, for example through "..", still compare equal.
            EXPECT_EQ(fs::weakly_canonical(bundle->root()), fs::weakly_canonical(*c.expected));
        }
    }
}

// Both prefix/share/plakio/resources and prefix/resources exist here. The test expects the share
// folder to win.
TEST(ResourceBundleLocateTest, AnInstalledProgramFindsItsShareFolderFirst) {
    TempDir dir;
    const fs::path prefix = dir.path / "prefix";
    const fs::path shared = prefix / "share" / "plakio" / "resources";
    fs::create_directories(shared);
    fs::create_directories(prefix / "resources");
    touch(prefix / "bin" / "plakio");
    const auto bundle = ResourceBundle::locate({std::nullopt, prefix / "bin" / "plakio", std::nullopt});
    ASSERT_TRUE(bundle);
    EXPECT_EQ(fs::weakly_canonical(bundle->root()), fs::weakly_canonical(shared));
}

// searchFor only builds the search inputs and is given paths that do not exist, so it works from
// the path text alone. "/src/plakio/build2/bin" starts with the text "/src/plakio/build" but is
// not inside that folder, so containment has to be judged by whole path components.
TEST(ResourceBundleLocateTest, OnlyProgramsInsideTheBuildTreeLookIntoIt) {
    const fs::path tree = "/src/plakio/build/resources";
    struct Case {
        const char* name;
        fs::path executable;
        bool looksIntoTheTree;
    };
    const Case cases[] = {
        {"the application in the build tree", "/src/plakio/build/bin/plakio", true},
        {"a test in the build tree", "/src/plakio/build/tests/ui/ui_tests", true},
        {"an installed copy", "/usr/local/bin/plakio", false},
        {"a copy beside the build tree", "/src/plakio/build2/bin/plakio", false},
        {"the source tree", "/src/plakio/plakio", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResourceSearch search = ResourceBundle::searchFor(fs::path("/env"), c.executable, tree);
        EXPECT_EQ(search.environmentDirectory, fs::path("/env"));
        EXPECT_EQ(search.executablePath, c.executable);
        EXPECT_EQ(search.buildTreeDirectory.has_value(), c.looksIntoTheTree);
    }
    // Without an executable path there is nothing to test for containment, so no build tree is
    // offered.
    EXPECT_FALSE(ResourceBundle::searchFor(std::nullopt, std::nullopt, tree).buildTreeDirectory)
        << "a program that cannot tell where it is";
}

TEST(ResourceBundleLocateTest, RunningProgramHonoursTheVariable) {
    TempDir dir;
    const char* old = std::getenv("PLAKIO_RESOURCES_DIR");
    // The string returned by getenv can be invalidated by the next setenv, so it is copied before
    // the variable is overwritten.
    const std::string saved = old ? old : "";
    ::setenv("PLAKIO_RESOURCES_DIR", dir.path.c_str(), 1);
    const auto bundle = ResourceBundle::forRunningProgram();
    // The variable is restored before any assertion runs, because a failing ASSERT would return
    // early and leave it changed for later tests in the same process.
    old ? ::setenv("PLAKIO_RESOURCES_DIR", saved.c_str(), 1) : ::unsetenv("PLAKIO_RESOURCES_DIR");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->root(), dir.path);
}

TEST(ResourceBundleLocateTest, KnowsTheRunningExecutable) {
    const auto exe = currentExecutablePath();
    ASSERT_TRUE(exe);
    // The test binary itself is the running executable, so its file name must be the test target's
    // name.
    EXPECT_EQ(exe->filename(), "platform_tests");
}
