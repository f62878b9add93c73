/*
 * Turns a table cell into a decoded picture. It refuses a path that is empty, absolute or climbs
 * with "..", one that resolves outside the table's folder, and a file whose type, byte count or
 * pixel count breaks the limits. The constructor resolves the folder once, so load() can compare
 * resolved paths part by part. Every refusal is a message quoting the cell.
 */
#include "campaign/row_pictures.h"

#include <system_error>

namespace plakio::campaign {

namespace fs = std::filesystem;

RowPictures::RowPictures(fs::path tableFolder, const ImageCodec& codec)
    : folder_(std::move(tableFolder)), codec_(codec) {
    std::error_code ec;
    // An empty folder, as for a table named without a directory part, means the current one.
    if (folder_.empty()) folder_ = ".";
    const fs::path canonical = fs::weakly_canonical(folder_, ec);
    // If resolving fails, the folder stays as given, and load()'s prefix check compares against
    // that.
    if (!ec) folder_ = canonical;
}

std::variant<Image, PictureProblem> RowPictures::load(std::string_view cell) const {
    const std::string quoted = "picture \"" + std::string(cell) + "\"";
    const fs::path relative(cell);
    if (cell.empty() || relative.is_absolute() || cell.find('\0') != std::string_view::npos)
        return PictureProblem{quoted + " is not a path inside the table's folder"};
    for (const auto& part : relative)
        if (part == "..") return PictureProblem{quoted + " is not a path inside the table's folder"};
    std::error_code ec;
    const fs::path path = fs::weakly_canonical(folder_ / relative, ec);
    // A link may lead anywhere: what it resolves to must still be inside the folder.
    const auto [folderEnd, pathAt] = std::mismatch(folder_.begin(), folder_.end(), path.begin(), path.end());
    if (ec || folderEnd != folder_.end()) return PictureProblem{quoted + " leads out of the table's folder"};
    const fs::file_status status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) return PictureProblem{quoted + " not found"};
    if (status.type() != fs::file_type::regular) return PictureProblem{quoted + " is not a file"};
    const auto size = fs::file_size(path, ec);
    if (ec) return PictureProblem{quoted + " could not be read"};
    // The size is checked before any byte is read, and readFile is given the same bound.
    if (size > kMaxPictureFileBytes)
        return PictureProblem{quoted + " is too large (over " + std::to_string(kMaxPictureFileBytes >> 20) +
                              " MB)"};
    auto bytes = readFile(path, kMaxPictureFileBytes);
    if (!bytes) return PictureProblem{quoted + " could not be read"};
    const auto pixels = codec_.pixelSize(*bytes);
    if (!pixels) return PictureProblem{quoted + " is not a PNG or JPEG picture"};
    // The pixel count comes from pixelSize without a full decode, so an oversized picture is
    // refused before decoding.
    if (pixels->width * pixels->height > static_cast<double>(kMaxPicturePixels))
        return PictureProblem{quoted + " is too large (" +
                              std::to_string(static_cast<long long>(pixels->width)) + " x " +
                              std::to_string(static_cast<long long>(pixels->height)) + " pixels)"};
    CodecError error;
    auto image = codec_.decode(*bytes, kMaxPicturePixels, &error);
    if (!image || image->isNull()) return PictureProblem{quoted + " could not be decoded"};
    return std::move(*image);
}

} // namespace plakio::campaign
