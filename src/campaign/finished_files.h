#pragma once
// Whether a banner already on disk is whole, so that a resumed campaign can skip its row: each of our
// file types ends in a fixed mark (JPEG's end-of-image, PNG's IEND chunk, PDF's "%%EOF"), which a file
// cut short by a crash or a full disk lacks.
#include <filesystem>
#include <string_view>

namespace plakio::campaign {

// `extension` is "jpg", "png" or "pdf"; any other type is never taken as finished. Only regular files
// count.
bool looksFinished(const std::filesystem::path& file, std::string_view extension);

} // namespace plakio::campaign
