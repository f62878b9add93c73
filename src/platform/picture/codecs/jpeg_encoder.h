#pragma once
// JPEG files through libjpeg-turbo, every colour at full resolution (no chroma subsampling: at the
// highest quality people expect red text to stay red to its edge). Transparency is flattened onto
// white. A picture of several bands is encoded band by band on the pool's threads: each band is one
// restart interval of the file, and the bands' compressed data is joined with restart markers, which is
// what a decoder reading the file sequentially expects.
#include "platform/picture/codecs/work_pool.h"
#include "platform/picture/image.h"

namespace plakio::codecs {

// `quality` 0 to 1.
bool writeJpeg(BandSource& source, double quality, ByteSink& sink, WorkPool* pool = nullptr);
std::optional<Bytes> encodeJpeg(const Image& image, double quality, WorkPool* pool = nullptr);

} // namespace plakio::codecs
