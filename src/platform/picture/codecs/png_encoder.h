#pragma once
// PNG files written fast enough to save and export large pictures: rows filtered with the better of the
// Sub and Up filters, compressed with zlib's run-length strategy (as small as its fastest level on
// photographs, and several times faster than its default), each band of rows on its own thread as an
// independent piece of the one compressed stream. Opaque pictures are written without alpha; others
// keep it, straight (not premultiplied) as PNG wants.
#include "platform/picture/codecs/work_pool.h"
#include "platform/picture/image.h"

namespace plakio::codecs {

// A chunk of our own (ancillary, private, dropped by editors that change the picture) written before the
// picture data of a file of several bands: two 32-bit numbers, the rows per band and the bands. It says
// that each IDAT chunk holds one band, compressed on its own, whose first row does not look at the row
// above, so that a reader may decode the bands side by side. Other readers pass over it.
inline constexpr const char* kBandIndexChunk = "plBI";

// `pool` compresses bands side by side; without one, a pool is made for a picture of several bands.
bool writePng(BandSource& source, ByteSink& sink, WorkPool* pool = nullptr);
std::optional<Bytes> encodePng(const Image& image, WorkPool* pool = nullptr);

// The straight colour component of a premultiplied one: the value that premultiplies back to it.
std::uint8_t unpremultiplied(std::uint8_t component, std::uint8_t alpha);

} // namespace plakio::codecs
