/*
 * Turns a project's picture into the bytes of a JPG, PNG or PDF file. exportPicture checks the
 * picture and the target size, resamples only when the target differs from the picture, and wraps
 * the result in ImageBands; exportBands checks that band source again and hands it to the codec or
 * renderer, which write into a ByteSink. The in-memory overload collects a BytesSink and moves its
 * bytes into the result only when the export succeeded. Every failure returns an ExportedFile with
 * only its error text set.
 */
#include "export/export_image.h"

#include "platform/view/view.h"

#include <algorithm>

namespace plakio::exporting {

Image resampled(const Image& image, PixelSize size, const Renderer& renderer) {
    // A picture already at the target size is returned as it is, without rendering.
    if (image.width == static_cast<int>(size.width) && image.height == static_cast<int>(size.height))
        return image;
    const Rect box = Rect::make(0, 0, static_cast<double>(size.width), static_cast<double>(size.height));
    // The picture is drawn by placing it in an image view that fills a box of the target size and
    // rendering that at scale 1, so one point becomes one pixel.
    View root(box);
    auto picture = std::make_shared<ImageView>(box);
    picture->setImage(std::make_shared<const Image>(image));
    root.addSubview(picture);
    RenderOptions options;
    options.scale = 1;
    Image out = renderer.render(root, options);
    // Marks the result as one pixel per point, whatever scale the renderer left on it.
    out.scale = 1;
    return out;
}

PixelSize exportSize(PixelSize nativeSize, std::optional<PixelSize> customSize) {
    return customSize ? customExportSize(nativeSize, *customSize) : nativeSize;
}

ExportedFile exportPicture(const Image& native, ExportFormat format, std::optional<PixelSize> customSize,
                           const ImageCodec& codec, const Renderer& renderer) {
    // Negative dimensions are clamped to zero so that they reach the "no picture" check instead of
    // wrapping round to huge unsigned values.
    const PixelSize nativeSize{static_cast<std::uint64_t>(std::max(0, native.width)),
                               static_cast<std::uint64_t>(std::max(0, native.height))};
    return exportPicture(native, nativeSize, format, customSize, codec, renderer);
}

ExportedFile exportPicture(const Image& native, PixelSize nativeSize, ExportFormat format,
                           std::optional<PixelSize> customSize, const ImageCodec& codec,
                           const Renderer& renderer) {
    BytesSink sink;
    ExportedFile file = exportPicture(native, nativeSize, format, customSize, codec, renderer, sink);
    // The collected bytes are moved in only when the result converts to true; a failed export
    // carries its error and no data.
    if (file) file.data = std::move(sink.bytes);
    return file;
}

namespace {

ExportedFile failure(std::string why) {
    ExportedFile file;
    file.error = std::move(why);
    return file;
}

std::string sizeText(PixelSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// A source that does not vouch for its opacity, for writing again with alpha.
class WithAlpha final : public BandSource {
  public:
    // Passes every call through except knownOpaque, which it leaves to BandSource's own default.
    // It holds a reference, so the inner source must outlive it.
    explicit WithAlpha(BandSource& inner) : inner_(inner) {}
    int width() const override { return inner_.width(); }
    int height() const override { return inner_.height(); }
    std::optional<Image> band(int firstRow, int rowCount) override { return inner_.band(firstRow, rowCount); }

  private:
    BandSource& inner_;
};

// Every band composited over opaque white, for JPEG, which cannot leave anything transparent.
class OnWhite final : public BandSource {
  public:
    // Holds a reference to its inner source and reports itself opaque; a band the inner source
    // cannot give passes through as nothing.
    explicit OnWhite(BandSource& inner) : inner_(inner) {}
    int width() const override { return inner_.width(); }
    int height() const override { return inner_.height(); }
    bool knownOpaque() const override { return true; }
    std::optional<Image> band(int firstRow, int rowCount) override {
        auto band = inner_.band(firstRow, rowCount);
        if (band) band->flattenOnWhite();
        return band;
    }

  private:
    BandSource& inner_;
};

} // namespace

ExportedFile exportPicture(const Image& native, PixelSize nativeSize, ExportFormat format,
                           std::optional<PixelSize> customSize, const ImageCodec& codec,
                           const Renderer& renderer, ByteSink& sink) {
    // Both the image and nativeSize are checked, because this overload takes nativeSize separately
    // from the image's own dimensions.
    if (native.isNull() || nativeSize.width == 0 || nativeSize.height == 0)
        return failure("The project has no picture to export.");
    const PixelSize target = exportSize(nativeSize, customSize);
    // An oversized custom size fails here, before anything is drawn.
    if (target.width == 0 || target.height == 0 || target.width > kLargestSide || target.height > kLargestSide)
        return failure("The export size " + sizeText(target) + " is outside what can be exported.");
    // Only a picture of another size is drawn again; one of the right size is encoded as it is.
    std::optional<Image> resampledPicture;
    if (native.width != static_cast<int>(target.width) || native.height != static_cast<int>(target.height)) {
        resampledPicture = resampled(native, target, renderer);
        if (resampledPicture->isNull())
            return failure("The picture could not be drawn at " + sizeText(target) + ".");
    }
    // The bands are read from whichever image already has the target size.
    ImageBands bands(resampledPicture ? *resampledPicture : native);
    return exportBands(bands, nativeSize, format, codec, renderer, sink);
}

ExportedFile exportBands(BandSource& picture, PixelSize nativeSize, ExportFormat format, const ImageCodec& codec,
                         const Renderer& renderer, ByteSink& sink) {
    const PixelSize size{static_cast<std::uint64_t>(std::max(0, picture.width())),
                         static_cast<std::uint64_t>(std::max(0, picture.height()))};
    // Checked again because exportBands may be given any band source directly, not only one built
    // by exportPicture.
    if (size.width == 0 || size.height == 0 || nativeSize.width == 0 || nativeSize.height == 0)
        return failure("The project has no picture to export.");
    if (size.width > kLargestSide || size.height > kLargestSide)
        return failure("The export size " + sizeText(size) + " is outside what can be exported.");
    bool written = false;
    switch (format) {
    case ExportFormat::Jpeg:
        // Flattened onto white a band at a time (an opaque picture is as it is).
        if (picture.knownOpaque()) {
            written = codec.writeJpeg(picture, 1.0, sink);
        } else {
            OnWhite onWhite(picture);
            written = codec.writeJpeg(onWhite, 1.0, sink);
        }
        break;
    case ExportFormat::Png:
        written = codec.writePng(picture, sink);
        // The second attempt happens only when the first write failed, the source had claimed to
        // be opaque, and the sink could restart; in every other case the first failure stands.
        if (!written && picture.knownOpaque() && sink.restart()) {
            // A picture thought opaque that was not after all is written again with its alpha.
            WithAlpha withAlpha(picture);
            written = codec.writePng(withAlpha, sink);
        }
        break;
    case ExportFormat::Pdf: {
        // The page takes the picture whole. One point of the page per native pixel, whatever the
        // picture's resolution.
        const std::optional<Image> whole = picture.band(0, picture.height());
        if (!whole || whole->isNull()) return failure("The picture could not be drawn at " + sizeText(size) + ".");
        const auto bytes = renderer.onePagePdf(
            *whole, Size{static_cast<double>(nativeSize.width), static_cast<double>(nativeSize.height)});
        // A missing or empty PDF, or a sink that refuses the bytes, all count as not written.
        written = bytes && !bytes->empty() && sink.write(bytes->data(), bytes->size());
        break;
    }
    }
    if (!written) return failure(std::string("The picture could not be encoded as ") + extensionFor(format) + ".");
    ExportedFile file;
    // On success the result carries only the size of the picture as written; its data is filled by
    // the in-memory overload.
    file.pictureSize = size;
    return file;
}

} // namespace plakio::exporting
