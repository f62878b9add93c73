// A whole project folder from the input, through every reader a folder from anywhere meets: the listing,
// the load into a canvas with its title, and plakio-cli's list, info and render (with the stand-in codec
// and renderer; the core cannot reach Qt). Whatever the folder holds, nothing may crash, hang (a FIFO in
// place of a file), follow a link out of the folder, allocate without bound, or write invalid JSON.
//
// The input is a sequence of entries, each
//   kind (1 byte: 0 file, 1 FIFO, 2 directory, 3 symbolic link), name length (1 byte), name,
//   data length (4 bytes, little-endian), data (a file's bytes, or a link's target).
// fuzz/pack_project_folder.py packs a real folder into this form for the corpus.
#include "cli/cli.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "storage/project_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace plakio;

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool take(std::size_t n, std::string& out) {
        if (size - at < n) return false;
        out.assign(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return true;
    }
    bool byte(std::uint8_t& out) {
        if (at >= size) return false;
        out = data[at++];
        return true;
    }
    bool u32(std::uint32_t& out) {
        std::string b;
        if (!take(4, b)) return false;
        out = 0;
        for (int i = 3; i >= 0; --i)
            out = out << 8 | static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
        return true;
    }
};

// One directory per fuzzing process, holding the data directory and a file outside the project that a
// link may point at.
const fs::path& root() {
    static const fs::path path = [] {
        fs::path p = fs::temp_directory_path() / ("plakio-folder-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(p);
        fs::create_directories(p);
        std::ofstream(p / "outside.txt") << "outside the project folder";
        return p;
    }();
    return path;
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

void build(const fs::path& folder, Reader in) {
    for (;;) {
        std::uint8_t kind = 0, nameLength = 0;
        std::string name, contents;
        std::uint32_t length = 0;
        if (!in.byte(kind) || !in.byte(nameLength) || !in.take(nameLength, name) || !in.u32(length)) return;
        if (!in.take(std::min<std::size_t>(length, in.size - in.at), contents)) return;
        if (!isSafePathComponent(name)) continue;
        const fs::path path = folder / name;
        std::error_code ec;
        if (fs::exists(fs::symlink_status(path, ec))) continue;
        switch (kind % 4) {
        case 0:
            std::ofstream(path, std::ios::binary)
                .write(contents.data(), static_cast<std::streamsize>(contents.size()));
            break;
        case 1:
            ::mkfifo(path.c_str(), 0600);
            break;
        case 2:
            fs::create_directory(path, ec);
            break;
        default:
            // A link to a name of the folder, or (an absolute target) out of it.
            fs::create_symlink(!contents.empty() && contents[0] == '/' ? root() / "outside.txt"
                                                                       : fs::path(contents),
                               path, ec);
        }
    }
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
    build(folder, Reader{data, size});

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
    }
    runCli({"--data-dir", dataDir.string(), "render", "P", "-o", (root() / "out.png").string()}, &out,
           services);
    return 0;
}
