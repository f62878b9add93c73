/*
 * Decodes PNG and JPEG bytes into the logic's premultiplied Image and hands every encode to the
 * shared codecs. decode checks the leading magic bytes, lets the in-house PNG decoder take the
 * kinds it knows, and otherwise reads through a Qt image reader laid over the caller's bytes
 * without a copy. When the header declares more pixels than maxPixels, that reader is asked for a
 * proportionally smaller picture. pixelSize reads only the header through the same reader. Each
 * failure returns nothing and leaves its message in the optional CodecError.
 */
#include "platform/qt/qt_codec.h"

#include "platform/picture/codecs/jpeg_encoder.h"
#include "platform/picture/codecs/png_decoder.h"
#include "platform/picture/codecs/png_encoder.h"
#include "platform/qt/qt_image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plakio::qt {

namespace {

// Qt refuses to allocate a decoded image larger than this. PNG decodes at full size before it is
// scaled down, so the limit is what bounds the memory a hostile header can claim.
constexpr int kAllocationLimitMiB = 1024;

enum class Format { Unknown, Png, Jpeg };

// PNG's eight-byte signature, or JPEG's start-of-image marker followed by 0xFF; data shorter than
// either signature is Unknown.
Format sniff(const Bytes& data) {
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data.size() >= sizeof png && std::memcmp(data.data(), png, sizeof png) == 0) return Format::Png;
    if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

const char* formatName(Format f) {
    // Only reached with Png or Jpeg, because callers return before building a Reader for Unknown.
    return f == Format::Png ? "png" : "jpeg";
}

// A reader over bytes we do not own; the buffer and array must outlive it.
struct Reader {
    QByteArray array;
    QBuffer buffer;
    QImageReader reader;

    // Members are initialised in declaration order, so the array exists before the buffer points
    // at it, and the buffer before the reader reads it.
    Reader(const Bytes& data, Format format)
        : array(QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                        static_cast<qsizetype>(data.size()))),
          buffer(&array) {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(formatName(format));
        // Keeps the reader on the sniffed format's handler instead of letting it guess again.
        reader.setDecideFormatFromContent(false);
        // Applies the stored orientation while reading, so decoded pixels come out upright.
        reader.setAutoTransform(true);
        reader.setAllocationLimit(kAllocationLimitMiB);
    }
};

// Returns nullopt, so a call site can return fail(...) directly; a null error pointer just drops
// the message.
std::optional<Image> fail(CodecError* error, std::string message) {
    if (error) error->message = std::move(message);
    return std::nullopt;
}

} // namespace

std::optional<Image> QtImageCodec::decode(const Bytes& data, std::int64_t maxPixels,
                                          CodecError* error) const {
    if (data.empty()) return fail(error, "The image data is empty.");
    const Format format = sniff(data);
    if (format == Format::Unknown) return fail(error, "The data is neither a PNG nor a JPEG image.");

    if (format == Format::Png) {
        // The common kinds, as our saves write them, straight into premultiplied pixels.
        codecs::PngDecoding png = codecs::decodePng(data, maxPixels);
        // Once the PNG decoder has handled the data, its image or its error is final; only the
        // kinds it declines go on to Qt.
        if (png.handled) return png.image ? std::move(png.image) : fail(error, std::move(png.error));
    }
    Reader r(data, format);
    const QSize declared = r.reader.size();
    // An invalid or zero-area header size means the reader could not parse the header.
    if (!declared.isValid() || declared.isEmpty())
        return fail(error,
                    std::string("The image header is unreadable: ") + r.reader.errorString().toStdString());

    // The product is taken in 64 bits so that two large int sides cannot overflow.
    const std::int64_t pixels = static_cast<std::int64_t>(declared.width()) * declared.height();
    if (maxPixels > 0 && pixels > maxPixels) {
        // The square root scales both sides so the area lands at the limit: 4000x3000 (12,000,000)
        // with maxPixels 3,000,000 gives 0.5 and 2000x1500. Flooring keeps the area at or under
        // the limit, and max(1) stops a very thin image reaching zero. A maxPixels of zero or less
        // means no limit.
        const double factor = std::sqrt(static_cast<double>(maxPixels) / static_cast<double>(pixels));
        const int w = std::max(1, static_cast<int>(std::floor(declared.width() * factor)));
        const int h = std::max(1, static_cast<int>(std::floor(declared.height() * factor)));
        r.reader.setScaledSize(QSize(w, h));
    }

    QImage image;
    if (!r.reader.read(&image) || image.isNull())
        return fail(error,
                    std::string("The image cannot be decoded: ") + r.reader.errorString().toStdString());
    // Decoded pictures are taken at one pixel per point.
    Image out = fromQImage(image, 1.0);
    if (out.isNull()) return fail(error, "The decoded image could not be converted.");
    return out;
}

std::optional<Size> QtImageCodec::pixelSize(const Bytes& data) const {
    const Format format = sniff(data);
    if (format == Format::Unknown) return std::nullopt;
    Reader r(data, format);
    QSize size = r.reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    // The size as the image is shown, after its stored orientation.
    if (r.reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
    return Size{static_cast<double>(size.width()), static_cast<double>(size.height())};
}

std::optional<Bytes> QtImageCodec::encodePng(const Image& image) const {
    return codecs::encodePng(image);
}

std::optional<Bytes> QtImageCodec::encodeJpeg(const Image& image, double quality) const {
    return codecs::encodeJpeg(image, quality);
}

bool QtImageCodec::writePng(BandSource& source, ByteSink& sink) const {
    return codecs::writePng(source, sink);
}

bool QtImageCodec::writeJpeg(BandSource& source, double quality, ByteSink& sink) const {
    return codecs::writeJpeg(source, quality, sink);
}

} // namespace plakio::qt
