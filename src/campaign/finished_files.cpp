/*
 * Judges a banner whole by comparing its final bytes with its type's end mark. Only the last 32
 * bytes of a regular file of at least 8 bytes are read, and a JPEG, PNG or PDF test is chosen by
 * the extension text.
 */
#include "campaign/finished_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

namespace plakio::campaign {

namespace fs = std::filesystem;

bool looksFinished(const fs::path& file, std::string_view extension) {
    std::error_code ec;
    // symlink_status makes a symbolic link fail the check, even one that points to a regular file.
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return false;
    const auto size = fs::file_size(file, ec);
    if (ec || size < 8) return false;
    std::ifstream in(file, std::ios::binary);
    constexpr std::size_t kTail = 32;
    const std::size_t tail = static_cast<std::size_t>(std::min<std::uintmax_t>(size, kTail));
    in.seekg(static_cast<std::streamoff>(size - tail));
    std::string end(tail, '\0');
    // A failed open or a short read counts as unfinished.
    if (!in.read(end.data(), static_cast<std::streamsize>(tail))) return false;
    if (extension == "jpg") return end.substr(end.size() - 2) == "\xFF\xD9";
    if (extension == "png")
        return end.substr(end.size() - 12) == std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    if (extension == "pdf") {
        // Writers may end the mark with a line break or two.
        const auto mark = end.rfind("%%EOF");
        // Only line breaks may follow the last "%%EOF" in the tail; for example, "%%EOF\r\n"
        // passes and "%%EOF x" fails.
        return mark != std::string::npos && end.find_first_not_of("\r\n", mark + 5) == std::string::npos;
    }
    return false;
}

} // namespace plakio::campaign
