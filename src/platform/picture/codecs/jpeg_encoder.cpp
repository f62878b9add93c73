#include "platform/picture/codecs/jpeg_encoder.h"

#include "platform/picture/codecs/band_encoding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace plakio::codecs {

namespace {

// libjpeg reports errors by calling a function that must not return.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr, int) {}

// The compressed bytes go straight into a buffer sized for a band at the highest quality, grown if ever
// needed: no chain of ever larger copies.
struct Destination {
    jpeg_destination_mgr base;
    RawBuffer* out;
};

void startDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<Destination*>(info->dest);
    d->base.next_output_byte = d->out->data();
    d->base.free_in_buffer = d->out->capacity();
}

boolean growDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<Destination*>(info->dest);
    // Called when the buffer is full, whatever libjpeg's count says.
    d->out->setSize(d->out->capacity());
    d->out->grow();
    d->base.next_output_byte = d->out->data() + d->out->size();
    d->base.free_in_buffer = d->out->capacity() - d->out->size();
    return TRUE;
}

void endDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<Destination*>(info->dest);
    d->out->setSize(d->out->capacity() - d->base.free_in_buffer);
}

// The whole JPEG file of one band: `restartInterval` MCUs make one interval (0 for none). No C++ object
// with a destructor lives across the long jump of an error.
bool compressBand(const Image& band, int quality, unsigned restartInterval, RawBuffer* out) {
    jpeg_compress_struct info;
    ErrorManager errors;
    Destination destination{};
    destination.out = out;
    destination.base.init_destination = startDestination;
    destination.base.empty_output_buffer = growDestination;
    destination.base.term_destination = endDestination;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.base;
    info.image_width = static_cast<JDIMENSION>(band.width);
    info.image_height = static_cast<JDIMENSION>(band.height);
    info.input_components = 4;
    // 0xAARRGGBB words: B, G, R, A in memory on a little-endian machine.
    info.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    info.dct_method = JDCT_ISLOW;
    info.restart_interval = restartInterval;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(
            band.pixels.data() + static_cast<std::size_t>(info.next_scanline) * band.width));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Where a file made by compressBand has its parts.
struct Layout {
    std::size_t entropyBegin = 0; // after the start-of-scan segment
    std::size_t entropyEnd = 0;   // before the end-of-image marker
    std::size_t frameHeight = 0;  // offset of the frame's 16-bit height
};

std::optional<Layout> layoutOf(const RawBuffer& file) {
    Layout layout;
    std::size_t at = 2; // after the start-of-image marker
    if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return std::nullopt;
    while (at + 4 <= file.size()) {
        if (file[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = file[at + 1];
        const std::size_t length = static_cast<std::size_t>(file[at + 2]) << 8 | file[at + 3];
        if (length < 2 || at + 2 + length > file.size()) return std::nullopt;
        if (marker == 0xC0 || marker == 0xC1) layout.frameHeight = at + 5;
        at += 2 + length;
        if (marker == 0xDA) {
            layout.entropyBegin = at;
            break;
        }
    }
    if (layout.entropyBegin == 0 || layout.frameHeight == 0 || file.size() < layout.entropyBegin + 2 ||
        file[file.size() - 2] != 0xFF || file[file.size() - 1] != 0xD9)
        return std::nullopt;
    layout.entropyEnd = file.size() - 2;
    return layout;
}

} // namespace

bool writeJpeg(BandSource& source, double quality, ByteSink& sink, WorkPool* pool) {
    const int width = source.width(), height = source.height();
    if (width <= 0 || height <= 0 || height > 65535 || width > 65535) return false;
    const int q = static_cast<int>(std::lround(std::clamp(std::isfinite(quality) ? quality : 1.0, 0.0, 1.0) * 100));
    // Bands of whole rows of 8 x 8 blocks, one restart interval each (at most 65535 blocks).
    const int blocksPerRow = (width + 7) / 8;
    const int bandRows = std::max(8, std::min(bandRowsFor(width, height), 65535 / blocksPerRow * 8));
    const int bands = (height + bandRows - 1) / bandRows;
    const unsigned interval = bands > 1 ? static_cast<unsigned>(blocksPerRow * (bandRows / 8)) : 0;
    std::optional<WorkPool> own;
    if (!pool && bands > 1 && WorkPool::processors() > 1) pool = &own.emplace();

    const bool opaque = source.knownOpaque();
    const std::function<std::optional<RawBuffer>(int, Image)> encode = [&](int, Image band) {
        std::optional<RawBuffer> file;
        // A source that is not known to be opaque is flattened here; one that is (a picture already put
        // on white) is not gone over again.
        if (!opaque) band.flattenOnWhite();
        // Two bytes a pixel hold all but the noisiest pictures at the highest quality.
        RawBuffer bytes(static_cast<std::size_t>(band.width) * band.height * 2 + 4096);
        if (compressBand(band, std::max(1, q), interval, &bytes)) file = std::move(bytes);
        return file;
    };
    const std::function<bool(int, RawBuffer&)> emit = [&](int index, RawBuffer& file) {
        if (bands == 1) return sink.write(file.data(), file.size());
        const auto layout = layoutOf(file);
        if (!layout) return false;
        if (index == 0) {
            // The first band's headers, telling the whole picture's height.
            file[layout->frameHeight] = static_cast<std::uint8_t>(height >> 8);
            file[layout->frameHeight + 1] = static_cast<std::uint8_t>(height);
            if (!sink.write(file.data(), layout->entropyBegin)) return false;
        } else {
            const std::uint8_t restart[2] = {0xFF, static_cast<std::uint8_t>(0xD0 + (index - 1) % 8)};
            if (!sink.write(restart, 2)) return false;
        }
        if (!sink.write(file.data() + layout->entropyBegin, layout->entropyEnd - layout->entropyBegin))
            return false;
        if (index + 1 == bands) {
            static constexpr std::uint8_t end[2] = {0xFF, 0xD9};
            return sink.write(end, 2);
        }
        return true;
    };
    return encodeInBands<RawBuffer>(source, bandRows, pool, encode, emit);
}

std::optional<Bytes> encodeJpeg(const Image& image, double quality, WorkPool* pool) {
    if (image.isNull() || image.pixels.size() < static_cast<size_t>(image.width) * image.height)
        return std::nullopt;
    ImageBands bands(image);
    BytesSink sink;
    if (!writeJpeg(bands, quality, sink, pool)) return std::nullopt;
    return std::move(sink.bytes);
}

} // namespace plakio::codecs
