#pragma once
// PNG and JPEG: read through Qt's image readers; written by our own encoders (zlib and libjpeg-turbo,
// band by band on a few threads), which are several times faster than Qt's writers on large pictures.
#include "platform/picture/image.h"

namespace plakio::qt {

class QtImageCodec final : public ImageCodec {
  public:
    std::optional<Image> decode(const Bytes& data, std::int64_t maxPixels = kDefaultMaxDecodePixels,
                                CodecError* error = nullptr) const override;
    std::optional<Size> pixelSize(const Bytes& data) const override;
    std::optional<Bytes> encodePng(const Image& image) const override;
    // JPEG has no alpha: transparent pixels are flattened onto white.
    std::optional<Bytes> encodeJpeg(const Image& image, double quality) const override;
    bool writePng(BandSource& source, ByteSink& sink) const override;
    bool writeJpeg(BandSource& source, double quality, ByteSink& sink) const override;
};

} // namespace plakio::qt
