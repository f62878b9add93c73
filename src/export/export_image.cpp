#include "export/export_image.h"

#include "platform/view.h"

#include <algorithm>
#include <cctype>

namespace plakio::exporting {

const char* extensionFor(ExportFormat format) {
    switch (format) {
    case ExportFormat::Jpeg:
        return "jpg";
    case ExportFormat::Png:
        return "png";
    case ExportFormat::Pdf:
        return "pdf";
    }
    return "";
}

std::optional<ExportFormat> formatNamed(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "jpg" || lower == "jpeg") return ExportFormat::Jpeg;
    if (lower == "png") return ExportFormat::Png;
    if (lower == "pdf") return ExportFormat::Pdf;
    return std::nullopt;
}

Image flattenedOnWhite(const Image& image) {
    Image out = image;
    for (std::uint32_t& p : out.pixels) {
        // Premultiplied: over white, each channel gains (255 - alpha).
        const std::uint32_t inverse = 255 - (p >> 24);
        const std::uint32_t r = std::min<std::uint32_t>(255, ((p >> 16) & 0xFF) + inverse);
        const std::uint32_t g = std::min<std::uint32_t>(255, ((p >> 8) & 0xFF) + inverse);
        const std::uint32_t b = std::min<std::uint32_t>(255, (p & 0xFF) + inverse);
        p = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    return out;
}

Image resampled(const Image& image, PixelSize size, const Renderer& renderer) {
    if (image.width == static_cast<int>(size.width) && image.height == static_cast<int>(size.height))
        return image;
    const Rect box = Rect::make(0, 0, static_cast<double>(size.width), static_cast<double>(size.height));
    View root(box);
    auto picture = std::make_shared<ImageView>(box);
    picture->setImage(std::make_shared<const Image>(image));
    root.addSubview(picture);
    RenderOptions options;
    options.scale = 1;
    Image out = renderer.render(root, options);
    out.scale = 1;
    return out;
}

PixelSize exportSize(PixelSize nativeSize, std::optional<PixelSize> customSize) {
    return customSize ? aspectFit(nativeSize, *customSize) : nativeSize;
}

ExportedFile exportPicture(const Image& native, ExportFormat format, std::optional<PixelSize> customSize,
                           const ImageCodec& codec, const Renderer& renderer) {
    const PixelSize nativeSize{static_cast<std::uint64_t>(std::max(0, native.width)),
                               static_cast<std::uint64_t>(std::max(0, native.height))};
    return exportPicture(native, nativeSize, format, customSize, codec, renderer);
}

ExportedFile exportPicture(const Image& native, PixelSize nativeSize, ExportFormat format,
                           std::optional<PixelSize> customSize, const ImageCodec& codec,
                           const Renderer& renderer) {
    ExportedFile file;
    if (native.isNull() || nativeSize.width == 0 || nativeSize.height == 0) {
        file.error = "The project has no picture to export.";
        return file;
    }
    const PixelSize target = exportSize(nativeSize, customSize);
    if (target.width == 0 || target.height == 0 || target.width > kLargestSide ||
        target.height > kLargestSide) {
        file.error = "The export size " + std::to_string(target.width) + " x " +
                     std::to_string(target.height) + " is outside what can be exported.";
        return file;
    }
    Image picture = resampled(native, target, renderer);
    if (picture.isNull()) {
        file.error = "The picture could not be drawn at " + std::to_string(target.width) + " x " +
                     std::to_string(target.height) + ".";
        return file;
    }
    picture.scale = 1;
    file.pictureSize = target;
    std::optional<Bytes> bytes;
    switch (format) {
    case ExportFormat::Jpeg:
        bytes = codec.encodeJpeg(flattenedOnWhite(picture), 1.0);
        break;
    case ExportFormat::Png:
        bytes = codec.encodePng(picture);
        break;
    case ExportFormat::Pdf:
        // One point of the page per native pixel, whatever the picture's resolution.
        bytes = renderer.onePagePdf(
            picture, Size{static_cast<double>(nativeSize.width), static_cast<double>(nativeSize.height)});
        break;
    }
    if (!bytes || bytes->empty()) {
        file.error = std::string("The picture could not be encoded as ") + extensionFor(format) + ".";
        return file;
    }
    file.data = std::move(*bytes);
    return file;
}

} // namespace plakio::exporting
