#pragma once
// Our own banded PNG files, decoded a band at a time as a drawing needs their rows (see lazy_picture.h).
#include "platform/files.h"
#include "platform/picture/lazy_picture.h"

#include <cstdint>

namespace plakio::codecs {

// The picture in `file` when it is one of our own banded PNG files of at most `maxPixels` pixels, its
// structure whole; nothing otherwise (another kind of file, or one to be read through and judged whole).
// Each band's checksum is checked when the band is decoded. Rows are prepared for one drawing at a time.
LazyPictureRef openLazyPng(FileReader file, std::int64_t maxPixels);

} // namespace plakio::codecs
