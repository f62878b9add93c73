#pragma once
// PNG files reduced to what a header reader looks at, for tests of the flat copy's size and of the
// readers that refuse hostile headers.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace plakio::testsupport {

inline std::uint32_t crc32(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < from + count; ++i) {
        c ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The outline of an RGBA PNG of the given size: signature, header, an empty data chunk and the end.
// Enough for anything that reads the size; no decoder would show a picture.
inline std::vector<std::uint8_t> pngOutline(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put32(out, 13);
    const std::size_t typeAt = out.size();
    for (char c : std::string("IHDR"))
        out.push_back(static_cast<std::uint8_t>(c));
    put32(out, width);
    put32(out, height);
    for (std::uint8_t b : {8, 6, 0, 0, 0})
        out.push_back(b);
    put32(out, crc32(out, typeAt, 17));
    for (const char* type : {"IDAT", "IEND"}) {
        put32(out, 0);
        const std::size_t at = out.size();
        for (const char* c = type; *c; ++c)
            out.push_back(static_cast<std::uint8_t>(*c));
        put32(out, crc32(out, at, 4));
    }
    return out;
}

inline void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace plakio::testsupport
