#pragma once
// Project folders packed into one file (fuzz/pack_project_folder.py; the corpus in
// tests/corpora/project-folders and the project-folder fuzzer's input): entries of
//   kind (1 byte: 0 file, 1 FIFO, 2 directory, 3 symbolic link), name length (1 byte), name,
//   data length (4 bytes, little-endian), data (a file's bytes, or a link's target).
// A link with an absolute target is made to point at `outside` instead, a file that stands for the rest
// of the machine. Entries whose names could leave the folder are skipped; unpacking stops at the first
// incomplete entry.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace plakio::testsupport {

inline void unpackFolder(const std::uint8_t* data, std::size_t size, const std::filesystem::path& folder,
                         const std::filesystem::path& outside) {
    namespace fs = std::filesystem;
    std::size_t at = 0;
    auto take = [&](std::size_t n, std::string& out) {
        if (size - at < n) return false;
        out.assign(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return true;
    };
    for (;;) {
        std::string header, name, lengthBytes, contents;
        if (!take(2, header) || !take(static_cast<std::uint8_t>(header[1]), name) || !take(4, lengthBytes))
            return;
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = length << 8 | static_cast<std::uint8_t>(lengthBytes[static_cast<std::size_t>(i)]);
        if (!take(std::min<std::size_t>(length, size - at), contents)) return;
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of(std::string("/\0", 2)) != std::string::npos)
            continue;
        const fs::path path = folder / name;
        std::error_code ec;
        if (fs::exists(fs::symlink_status(path, ec))) continue;
        switch (static_cast<std::uint8_t>(header[0]) % 4) {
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
            fs::create_symlink(!contents.empty() && contents[0] == '/' ? outside : fs::path(contents), path,
                               ec);
        }
    }
}

} // namespace plakio::testsupport
