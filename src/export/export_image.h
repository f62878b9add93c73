#pragma once
// Turning the project's picture into the bytes of an export file: JPG (flattened on white, which JPEG
// cannot leave transparent), PNG (transparency kept) or a one-page PDF whose page measures the project's
// native pixels in points. A custom size resamples the picture with the aspect fit; for a PDF it changes
// the picture's resolution on the page, not the page.
#include "export/export_formats.h"
#include "export/export_size.h"
#include "platform/picture/image.h"

#include <optional>
#include <string>

namespace plakio::exporting {

struct ExportedFile {
    Bytes data;
    PixelSize pictureSize; // the pixels of the picture in the file
    std::string error;     // set when nothing could be made; says what failed
    explicit operator bool() const { return error.empty(); }
};

// `native` is the project's picture at its own pixel size (the canvas render or the flat copy).
ExportedFile exportPicture(const Image& native, ExportFormat format, std::optional<PixelSize> customSize,
                           const ImageCodec& codec, const Renderer& renderer);

// The same, for a picture that may already be drawn at the export's size (`exportSize`): text and edges
// stay sharp at any size, where stretching the native picture would blur them. A picture of another size
// is resampled; a PDF's page still measures `nativeSize` in points.
ExportedFile exportPicture(const Image& picture, PixelSize nativeSize, ExportFormat format,
                           std::optional<PixelSize> customSize, const ImageCodec& codec,
                           const Renderer& renderer);

// The same into a sink (a file being written, for instance): an export of the largest canvas never holds
// its file in memory.
ExportedFile exportPicture(const Image& picture, PixelSize nativeSize, ExportFormat format,
                           std::optional<PixelSize> customSize, const ImageCodec& codec,
                           const Renderer& renderer, ByteSink& sink);

// Encodes a picture that comes band by band at the export's own size (the canvas drawn a band at a time)
// into `sink`: only a few bands are held at once, and bands are drawn while the ones before are being
// compressed. The file's bytes go to the sink; `data` of the result stays empty.
ExportedFile exportBands(BandSource& picture, PixelSize nativeSize, ExportFormat format, const ImageCodec& codec,
                         const Renderer& renderer, ByteSink& sink);

// The pixels an export comes out at: the native size, or the custom size (`customExportSize`).
PixelSize exportSize(PixelSize nativeSize, std::optional<PixelSize> customSize);

// The picture stretched to exactly `size` pixels (smooth, through the renderer's image drawing).
Image resampled(const Image& image, PixelSize size, const Renderer& renderer);

} // namespace plakio::exporting
