#pragma once
// PNG and JPEG through Qt's image readers and writers.
#include "platform/image.h"

namespace plakio::qt {

class QtImageCodec final : public ImageCodec {
  public:
    std::optional<Image> decode(const Bytes& data, std::int64_t maxPixels = kDefaultMaxDecodePixels,
                                CodecError* error = nullptr) const override;
    std::optional<Size> pixelSize(const Bytes& data) const override;
    std::optional<Bytes> encodePng(const Image& image) const override;
    // JPEG has no alpha: transparent pixels are flattened onto white.
    std::optional<Bytes> encodeJpeg(const Image& image, double quality) const override;
};

} // namespace plakio::qt
