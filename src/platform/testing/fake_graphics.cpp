#include "platform/testing/fake_graphics.h"

#include "platform/view/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plakio::testing {

namespace {
constexpr char kMagic[8] = {'F', 'A', 'K', 'E', 'I', 'M', 'G', '1'};

// Appends `v` as four bytes, least significant first; get32 reads it back the same way.
void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// The caller must make sure `at + 4` is within `in`; nothing is checked here.
std::uint32_t get32(const Bytes& in, size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[at + static_cast<size_t>(i)]) << (8 * i);
    return v;
}
} // namespace

std::optional<Size> FakeCodec::pixelSize(const Bytes& data) const {
    // The 16-byte header (magic, width, height) must be present before the size fields can be
    // read.
    if (data.size() < 16 || std::memcmp(data.data(), kMagic, 8) != 0) return std::nullopt;
    return Size{static_cast<double>(get32(data, 8)), static_cast<double>(get32(data, 12))};
}

std::optional<Image> FakeCodec::decode(const Bytes& data, std::int64_t maxPixels, CodecError* error) const {
    auto size = pixelSize(data);
    const auto fail = [&](const char* why) -> std::optional<Image> {
        if (error) error->message = why;
        return std::nullopt;
    };
    if (!size) return fail("not an image");
    const auto w = static_cast<std::int64_t>(size->width), h = static_cast<std::int64_t>(size->height);
    // The pixel limit is checked before the length, so an oversized header fails as "too large"
    // even when its data is short.
    if (w * h > maxPixels) return fail("too large");
    // The length must match exactly: a 2×3 image is 16 + 6 × 4 = 40 bytes, and one byte more or
    // less is "truncated".
    if (data.size() != 16 + static_cast<size_t>(w * h) * 4) return fail("truncated");
    Image img;
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    img.pixels.resize(static_cast<size_t>(w * h));
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = get32(data, 16 + i * 4);
    return img;
}

std::optional<Bytes> FakeCodec::encodePng(const Image& image) const {
    if (failEncoding) return std::nullopt;
    Bytes out(kMagic, kMagic + 8);
    put32(out, static_cast<std::uint32_t>(image.width));
    put32(out, static_cast<std::uint32_t>(image.height));
    for (auto p : image.pixels) put32(out, p);
    return out;
}

// Quality is ignored and the lossless fake format comes back, so `failEncoding` makes this fail
// too.
std::optional<Bytes> FakeCodec::encodeJpeg(const Image& image, double) const { return encodePng(image); }

Image FakeRenderer::render(const View& root, const RenderOptions& options) const {
    ++renderCount;
    renders.push_back(options);
    const bool exact = options.pixelWidth > 0 && options.pixelHeight > 0;
    // The small subtraction keeps rounding noise from adding a pixel: 50 points at scale 2 give
    // 100 pixels, not 101.
    const int w = exact ? options.pixelWidth
                        : static_cast<int>(std::ceil(root.bounds().size.width * options.scale - 1e-9));
    const int h = exact ? options.pixelHeight
                        : static_cast<int>(std::ceil(root.bounds().size.height * options.scale - 1e-9));
    // The fill is chosen in this order: the options' background, then the root's background, then
    // opaque black or fully transparent.
    std::uint32_t fill = options.opaque ? 0xFF000000u : 0u;
    if (options.background) fill = options.background->argb32();
    else if (root.backgroundColor()) fill = root.backgroundColor()->argb32();
    // With an exact pixel size, the scale is derived from the width: a root 100 wide rendered at
    // 300 pixels gets scale 3.
    const double scale = exact && root.bounds().size.width > 0 ? w / root.bounds().size.width : options.scale;
    if (options.rowCount > 0) {
        // A band of that picture.
        const int first = std::clamp(options.firstRow, 0, std::max(0, h));
        // Example: with h 100, firstRow 90 and rowCount 20, the band is 10 rows; a firstRow past
        // the end gives 0 rows.
        return Image::filled(w, std::max(0, std::min(options.rowCount, h - first)), fill, scale);
    }
    return Image::filled(w, h, fill, scale);
}

std::optional<Bytes> FakeRenderer::onePagePdf(const Image&, Size pageSize) const {
    pdfPages.push_back(pageSize);
    const char text[] = "%PDF-1.4 fake";
    // The byte count leaves out the string's terminating zero; the same bytes come back whatever
    // the image.
    return Bytes(text, text + sizeof text - 1);
}

Size FakeTextMeasurer::measure(std::string_view text, const Font& font, double width) const {
    ++measureCount;
    if (text.empty()) return {0, 0};
    const double advance = font.pointSize / 2;
    // At least one character fits per line, even when the width is narrower than one advance.
    const auto perLine = static_cast<long>(std::max(1.0, std::floor(width / advance)));
    long lines = 0;
    long longest = 0;
    long run = 0;
    auto endLine = [&] {
        // An empty line still counts as one line, so "a\n" measures two lines.
        const long wrapped = std::max(1L, (run + perLine - 1) / perLine);
        lines += wrapped;
        longest = std::max(longest, std::min(run, perLine));
        run = 0;
    };
    for (unsigned char c : text) {
        if (c == '\n') {
            endLine();
            continue;
        }
        if ((c & 0xC0) != 0x80) ++run; // count code points, not bytes
    }
    endLine();
    // Example: font 20 and width 95 give advance 10 and 9 per line; 12 characters make 2 lines,
    // measuring 90 × 48.
    return {static_cast<double>(longest) * advance, static_cast<double>(lines) * font.pointSize * 1.2};
}

} // namespace plakio::testing
