// Our archives read by Python's plistlib, and archives written with plistlib in the platform's layout
// read by us (tests/platform/keyed_archive_interop.py does the Python side).
#include "platform/archive/keyed_archive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace plakio;
using namespace plakio::archive;
namespace fs = std::filesystem;

namespace {

// Fixture that gives each test a fresh scratch directory and runs the Python side of the check
// against it; tests are skipped when no interpreter was found at configure time.
class KeyedArchiveInterop : public ::testing::Test {
  protected:
    void SetUp() override {
        python_ = PLAKIO_PYTHON3_EXECUTABLE;
        // When SetUp skips, dir_ stays empty, so TearDown removes nothing.
        if (python_.empty()) GTEST_SKIP() << "no Python 3 interpreter was found at configure time";
        // The static counter together with the process id keeps directory names distinct across
        // tests in one run and across test processes running at once.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("plakio-archive-interop-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports failure through ec instead of throwing, so cleanup
        // cannot throw out of TearDown.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // Runs the script; returns its exit status and fills `output` with what it printed.
    int runScript(const std::string& mode, const fs::path& target, std::string& output) {
        const fs::path script =
            fs::path(PLAKIO_SOURCE_DIR) / "tests" / "platform" / "keyed_archive_interop.py";
        const fs::path log = dir_ / "script.log";
        // The script path, the interpreter and the target are single-quoted for the shell, and
        // both output streams go to a log that is read back so a failing assertion can print it.
        const std::string command = quote(python_) + " " + quote(script.string()) + " " + mode + " " +
                                    quote(target.string()) + " > " + quote(log.string()) + " 2>&1";
        // std::system returns the shell's wait status, so callers compare it with 0 to require a
        // clean exit.
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        return status;
    }

    // Wraps s in single quotes for a POSIX shell; each embedded quote becomes '\'' (close, escaped
    // quote, reopen), so it's becomes 'it'\''s'.
    static std::string quote(const std::string& s) {
        std::string out = "'";
        for (char c : s)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }

    // Reads the file and unarchives its root; on either failure it records a non-fatal failure and
    // returns a default Value, so the test continues to its own assertions.
    Value decodeFile(const fs::path& path) {
        auto bytes = readFile(path);
        EXPECT_TRUE(bytes) << path;
        if (!bytes) return {};
        auto r = unarchiveObjectWithData(*bytes);
        if (auto e = errorOf(r)) {
            ADD_FAILURE() << path.filename() << ": " << e->message;
            return {};
        }
        return *get(r);
    }

    std::string python_;
    fs::path dir_;
};

// A null id is stored as an explicit Null, so the archived layerID field becomes the null
// reference.
Object layer(const char* id, const char* name, bool visible, int transparency) {
    Object o;
    o.className = "KVDrawingLayer";
    o.set("layerID", id ? Value(id) : Value(Null{}));
    o.set("layerName", Value(name));
    o.set("visible", visible);
    o.set("transparency", transparency);
    return o;
}

} // namespace

// Archives one value of each kind the editor stores and has the script's check mode verify them.
// The kinds are layers with and without an id, a font, a shadow with a half-transparent colour, a
// grey and a real, non-ASCII text with a character outside the basic plane, a negative integer,
// raw bytes, a date and nil.
TEST_F(KeyedArchiveInterop, PlistlibReadsOurArchive) {
    const Value root(Dictionary{
        {"layers", Value(Array{Value(layer("2E3B1C9A-8D44-4F7E-9C1B-0A5D6E7F8A9B", "Wallpaper", true, 40)),
                               Value(layer(nullptr, "Text", false, 0))})},
        {"labelTextFont", Value(Font{"Helvetica-Bold", 36})},
        {"labelTextShadow",
         Value(Shadow{.offset = Size{2, 3}, .blurRadius = 4, .color = Color::rgb(1, 0, 0, 0.5)})},
        {"projectBackgroundColor", Value(Color::darkGrey())},
        {"labelTextAlignment", Value(1.0)},
        {"labelText", Value("Caf\u00e9 \u2603 \U0001F600")},
        {"count", Value(-3)},
        {"flag", Value(true)},
        {"blob", Value(Bytes{0, 1, 255})},
        {"when", Value(Date{1.5})},
        {"none", Value(Null{})},
    });
    const fs::path file = dir_ / "ours.archive";
    ASSERT_TRUE(writeFileAtomically(file, archivedDataWithRootObject(root)));
    std::string output;
    // The script's combined output is shown only when it exits nonzero.
    EXPECT_EQ(runScript("check", file, output), 0) << output;
}

TEST_F(KeyedArchiveInterop, WeReadArchivesWrittenByPlistlib) {
    std::string output;
    // Write mode fills dir_ with archives built in the platform's layout; each one is then decoded
    // here and compared field by field.
    ASSERT_EQ(runScript("write", dir_, output), 0) << output;

    // layers.txt must hold three layer records; the second has every field set and the third has a
    // nil layerID.
    const Value layers = decodeFile(dir_ / "layers.txt");
    ASSERT_TRUE(layers.asArray());
    ASSERT_EQ(layers.asArray()->size(), 3u);
    const Object* second = layers.asArray()->at(1).asObject();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->className, "KVDrawingLayer");
    EXPECT_EQ(*second->find("layerID"), Value("A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF"));
    EXPECT_EQ(*second->find("layerName"), Value("Wallpaper"));
    EXPECT_EQ(*second->find("visible"), Value(false));
    EXPECT_EQ(*second->find("transparency"), Value(25));
    // An archived nil field decodes as Null.
    EXPECT_TRUE(layers.asArray()->at(2).find("layerID")->isNull());

    // label_state is a dictionary holding text with a non-ASCII dash, a font, an alignment and a
    // shadow.
    const Value label = decodeFile(dir_ / "label_state");
    EXPECT_EQ(*label.find("labelText"), Value("Sale \u2013 50%"));
    EXPECT_EQ(*label.find("labelTextFont"), Value(Font{"Avenir-Heavy", 42}));
    EXPECT_EQ(*label.find("labelTextAlignment"), Value(1.0));
    const Shadow* shadow = label.find("labelTextShadow")->asTextShadow();
    ASSERT_TRUE(shadow);
    // Size is wrapped in parentheses because the comma inside its braces would otherwise split the
    // macro arguments.
    EXPECT_EQ(shadow->offset, (Size{1.5, -2}));
    EXPECT_EQ(shadow->blurRadius, 3);
    ASSERT_TRUE(shadow->color);
    // The colour is optional, so its presence is asserted before it is compared through sameValue.
    EXPECT_TRUE(shadow->color->sameValue(Color::rgb(0, 0, 0, 0.5)));

    const Value background = decodeFile(dir_ / "background_color");
    ASSERT_TRUE(background.asColor());
    // The background must come back as a grey equal in value to darkGrey, not as an RGB colour.
    EXPECT_TRUE(background.asColor()->isGrey());
    EXPECT_TRUE(background.asColor()->sameValue(Color::darkGrey()));
}
