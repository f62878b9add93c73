// A whole project folder from the input, through every reader a folder from anywhere meets: the listing,
// the load into a canvas with its title, and plakio-cli's list, info and render (with the stand-in codec
// and renderer; the core cannot reach Qt). Whatever the folder holds, nothing may crash, hang (a FIFO in
// place of a file), follow a link out of the folder, allocate without bound, or write invalid JSON.
//
// The input is a packed folder (tests/support/packed_folder.h); fuzz/pack_project_folder.py packs a real
// folder into that form for the corpus.
#include "cli/cli.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "storage/project_store.h"
#include "support/packed_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace plakio;

namespace {

constexpr const char* kOutsideText = "outside the project folder";

// One directory per fuzzing process, holding the data directory and a file outside the project that a
// link may point at; removed when the fuzzer exits.
struct Root {
    fs::path path = fs::temp_directory_path() / ("plakio-folder-fuzz-" + std::to_string(::getpid()));
    Root() {
        fs::remove_all(path);
        fs::create_directories(path);
        std::ofstream(path / "outside.txt") << kOutsideText;
    }
    ~Root() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& root() {
    static const Root instance;
    return instance.path;
}

bool isUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80           ? 1
                              : (b >> 5) == 0x6  ? 2
                              : (b >> 4) == 0xE  ? 3
                              : (b >> 3) == 0x1E ? 4
                                                 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

int runCli(const std::vector<std::string>& args, std::string* out, const cli::CliServices& services) {
    std::ostringstream o, e;
    const int status = cli::run(args, o, e, services);
    *out = o.str();
    return status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        setLogSink({});
        return true;
    }();
    (void)quiet;
    const fs::path dataDir = root() / "data";
    const fs::path drawings = dataDir / "Documents" / storage::kDrawingsFolderName;
    const fs::path folder = drawings / "P";
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(folder);
    testsupport::unpackFolder(data, size, folder, root() / "outside.txt");

    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    plakio::testing::ManualClock clock;

    storage::ProjectStore store(dataDir / "Documents");
    (void)store.populateDrawings();
    storage::DrawingFolder format({codec, renderer, clock, 2});
    storage::DrawingCanvas canvas = storage::DrawingCanvas::withSize({600, 314});
    if (format.loadDrawingLayers(folder, canvas)) storage::DrawingFolder::loadDrawingTitle(folder, canvas);
    clock.advance(3);

    const cli::CliServices services{codec, renderer};
    std::string out;
    runCli({"--data-dir", dataDir.string(), "list"}, &out, services);
    if (runCli({"--data-dir", dataDir.string(), "info", "P"}, &out, services) == 0) {
        if (!isUtf8(out) || !json::parse(out)) std::abort();
        // Nothing of a file that a link points at may show.
        if (out.find(kOutsideText) != std::string::npos) std::abort();
    }
    runCli({"--data-dir", dataDir.string(), "render", "P", "-o", (root() / "out.png").string()}, &out,
           services);
    return 0;
}
