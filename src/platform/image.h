#pragma once
// A bitmap the logic can hold and inspect without a drawing library, plus the interfaces of the
// codecs, the renderer and the PDF writer, which the Qt layer implements.
#include "platform/color.h"
#include "platform/files.h"
#include "platform/geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio {

class View;

// Pixels are 0xAARRGGBB, premultiplied, rows top to bottom. `scale` is pixels per point.
struct Image {
    int width = 0;
    int height = 0;
    double scale = 1.0;
    std::vector<std::uint32_t> pixels;

    static Image filled(int width, int height, std::uint32_t argbPremultiplied, double scale = 1.0);
    bool isNull() const { return width <= 0 || height <= 0; }
    Size pointSize() const { return {width / scale, height / scale}; }
    std::uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    std::uint8_t alphaAt(int x, int y) const { return static_cast<std::uint8_t>(pixel(x, y) >> 24); }
    // The sub-image in pixel coordinates, clipped to the image.
    Image cropped(int x, int y, int w, int h) const;
};

using ImageRef = std::shared_ptr<const Image>;

struct CodecError {
    std::string message;
};

// Decoders refuse images whose pixel count exceeds this unless told otherwise, so a hostile header
// cannot ask for gigabytes.
constexpr std::int64_t kDefaultMaxDecodePixels = 8192LL * 8192LL;

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // PNG or JPEG, by content. Images larger than `maxPixels` are decoded scaled down to fit it.
    virtual std::optional<Image> decode(const Bytes& data, std::int64_t maxPixels = kDefaultMaxDecodePixels,
                                        CodecError* error = nullptr) const = 0;
    // Pixel size only, without decoding the pixels.
    virtual std::optional<Size> pixelSize(const Bytes& data) const = 0;
    virtual std::optional<Bytes> encodePng(const Image& image) const = 0;
    virtual std::optional<Bytes> encodeJpeg(const Image& image, double quality) const = 0;
};

struct RenderOptions {
    double scale = 1.0;               // pixels per point
    bool opaque = false;              // an opaque context starts black, a clear one transparent
    std::optional<Color> background;  // painted under the root view's own contents
    // When both are set, the image has exactly these pixels and the bounds fill them, each side at its
    // own scale (`scale` is then not used): an export at a custom size is drawn at that size, never
    // stretched from a smaller picture, and comes out at exactly the pixels asked for although the sides'
    // ratio is only the project's to a pixel.
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// Draws a view tree the way the screen shows it: one renderer for the canvas, "flat.png", exports,
// PDF and print.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Renders `root` (its bounds, ignoring its own centre and transform) into a new image of
    // ceil(bounds size * scale) pixels, or of the pixels the options name.
    virtual Image render(const View& root, const RenderOptions& options) const = 0;
    // A one-page PDF of the given page size in points, with `image` drawn to fill the page.
    virtual std::optional<Bytes> onePagePdf(const Image& image, Size pageSize) const = 0;
};

} // namespace plakio
