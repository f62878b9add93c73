#pragma once
// Project folders on disk for the gallery's tests: a "layers.txt" whose date orders the list and a flat
// copy whose header gives the project's size.
#include "support/png_outline.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace plakio::gallery::testsupport {

using ::plakio::testsupport::pngOutline;
using ::plakio::testsupport::TempDir;
using ::plakio::testsupport::writeBytes;

// A project as a save leaves it, saved at `savedAt`.
inline void writeProject(const std::filesystem::path& drawings, const std::string& id, std::uint32_t width,
                         std::uint32_t height, std::filesystem::file_time_type savedAt) {
    const auto folder = drawings / id;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "layers.txt") << "layer\n";
    writeBytes(folder / "flat.png", pngOutline(width, height));
    std::filesystem::last_write_time(folder / "layers.txt", savedAt);
}

} // namespace plakio::gallery::testsupport
