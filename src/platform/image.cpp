#include "platform/image.h"

#include <algorithm>
#include <cstdio>

namespace plakio {

Image Image::filled(int width, int height, std::uint32_t argb, double scale) {
    Image img;
    img.width = std::max(0, width);
    img.height = std::max(0, height);
    img.scale = scale;
    img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), argb);
    return img;
}

Image Image::cropped(int x, int y, int w, int h) const {
    const int x0 = std::clamp(x, 0, width), y0 = std::clamp(y, 0, height);
    const int x1 = std::clamp(x + std::max(0, w), 0, width), y1 = std::clamp(y + std::max(0, h), 0, height);
    Image out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.scale = scale;
    out.pixels.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int row = y0; row < y1; ++row) {
        const auto* begin = pixels.data() + static_cast<size_t>(row) * width;
        out.pixels.insert(out.pixels.end(), begin + x0, begin + x1);
    }
    return out;
}

} // namespace plakio

namespace plakio {

std::optional<Size> pngPixelSize(const Bytes& b) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24 || !std::equal(signature, signature + 8, b.begin())) return std::nullopt;
    if (!(b[12] == 'I' && b[13] == 'H' && b[14] == 'D' && b[15] == 'R')) return std::nullopt;
    auto be32 = [&](size_t at) {
        return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
               std::uint32_t{b[at + 3]};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
    return Size{static_cast<double>(w), static_cast<double>(h)};
}

std::optional<Size> pngPixelSizeOfFile(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    Bytes header(24);
    const size_t got = std::fread(header.data(), 1, header.size(), f);
    std::fclose(f);
    if (got != header.size()) return std::nullopt;
    return pngPixelSize(header);
}

} // namespace plakio
