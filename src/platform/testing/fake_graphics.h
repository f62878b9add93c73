#pragma once
// Stand-ins for the codecs and the renderer where a test checks logic, not pixels.
#include "platform/picture/image.h"
#include "platform/text_measurer.h"

#include <vector>

namespace plakio::testing {

// Stores images losslessly in a trivial format ("FAKEIMG1", width, height, pixels). Anything else fails
// to decode.
class FakeCodec final : public ImageCodec {
public:
    std::optional<Image> decode(const Bytes& data, std::int64_t maxPixels = kDefaultMaxDecodePixels,
                                CodecError* error = nullptr) const override;
    std::optional<Size> pixelSize(const Bytes& data) const override;
    std::optional<Bytes> encodePng(const Image& image) const override;
    std::optional<Bytes> encodeJpeg(const Image& image, double quality) const override;
    bool failEncoding = false;
};

// Renders the size right and paints only the background: enough to check sizes and colours.
class FakeRenderer final : public Renderer {
public:
    Image render(const View& root, const RenderOptions& options) const override;
    std::optional<Bytes> onePagePdf(const Image& image, Size pageSize) const override;
    mutable int renderCount = 0;
    // The options of every render, in order.
    mutable std::vector<RenderOptions> renders;
    // The page size of every PDF made, in order.
    mutable std::vector<Size> pdfPages;
};

// Monospaced and predictable: every character is half the font size wide, a line 1.2 times the font
// size high; lines break at '\n' and wherever the width is full.
class FakeTextMeasurer final : public TextMeasurer {
public:
    Size measure(std::string_view text, const Font& font, double width) const override;
    mutable int measureCount = 0;
};

} // namespace plakio::testing
