#pragma once
// A bitmap the logic can hold and inspect without a drawing library, plus the interfaces of the
// codecs, the renderer and the PDF writer, which the Qt layer implements.
#include "platform/color.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/large_memory.h"
#include "platform/picture/picture_space.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio {

class View;

// Grown uninitialised: see UninitializedAllocator.
using PixelBuffer = std::vector<std::uint32_t, UninitializedAllocator<std::uint32_t>>;

// Pixels are 0xAARRGGBB, premultiplied, rows top to bottom. `scale` is pixels per point.
struct Image {
    int width = 0;
    int height = 0;
    double scale = 1.0;
    PixelBuffer pixels;

    static Image filled(int width, int height, std::uint32_t argbPremultiplied, double scale = 1.0);
    bool isNull() const { return width <= 0 || height <= 0; }
    Size pointSize() const { return {width / scale, height / scale}; }
    std::uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    std::uint8_t alphaAt(int x, int y) const { return static_cast<std::uint8_t>(pixel(x, y) >> 24); }
    // The sub-image in pixel coordinates, clipped to the image.
    Image cropped(int x, int y, int w, int h) const;
    // Composites every pixel over opaque white (what a format without transparency shows).
    void flattenOnWhite();
};

using ImageRef = std::shared_ptr<const Image>;

struct CodecError {
    std::string message;
};

// Decoders refuse images whose pixel count exceeds this unless told otherwise, so a hostile header
// cannot ask for gigabytes.
constexpr std::int64_t kDefaultMaxDecodePixels = 8192LL * 8192LL;

// A picture handed over in horizontal bands, top to bottom, so that an encoder never needs all of it
// at once: a big export is drawn a band at a time while the bands before are being compressed.
class BandSource {
public:
    virtual ~BandSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Every pixel is known to be opaque (an encoder may then leave out the alpha channel). A source that
    // cannot tell says false.
    virtual bool knownOpaque() const { return false; }
    // Rows [firstRow, firstRow + rowCount) as an image of width() x rowCount; nothing when they could not
    // be made. Called on one thread, in order.
    virtual std::optional<Image> band(int firstRow, int rowCount) = 0;
};

// The bands of an image held whole; knows whether it is opaque by looking.
class ImageBands final : public BandSource {
public:
    explicit ImageBands(const Image& image);
    int width() const override { return image_.width; }
    int height() const override { return image_.height; }
    bool knownOpaque() const override { return opaque_; }
    std::optional<Image> band(int firstRow, int rowCount) override;

private:
    const Image& image_;
    bool opaque_;
};

class Renderer;
struct RenderOptions;

// Whether every pixel of `image` is opaque.
bool isOpaque(const Image& image);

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
    // The same, band by band into a sink. These gather the bands into one image and encode that; codecs
    // that can encode as the bands come override them.
    virtual bool writePng(BandSource& source, ByteSink& sink) const;
    virtual bool writeJpeg(BandSource& source, double quality, ByteSink& sink) const;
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
    // When rowCount is set, only rows [firstRow, firstRow + rowCount) of that picture are drawn, into an
    // image of that many rows: a picture drawn band by band is the same as one drawn whole.
    int firstRow = 0;
    int rowCount = 0;
    // Where the bands of one picture are drawn one after another, when set: the address space of the
    // whole picture, kept from band to band, so that each band draws into the memory of the one before
    // instead of fresh memory. Its size must be that of the whole picture.
    PictureSpace* bandSpace = nullptr;
};

// The pixels a render of something `points` large comes out at: the options' pixel size, or the size
// times the scale rounded up (forgiving the rounding error of a division: 628 / 3 * 3 is 628, not 629).
// Zero for a size that has none.
struct PixelExtent {
    int width = 0;
    int height = 0;
};
PixelExtent renderedPixelSize(Size points, const RenderOptions& options);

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
