#include "platform/qt/qt_renderer.h"

#include "platform/content_limits.h"
#include "platform/large_memory.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_paint_support.h"
#include "platform/qt/qt_renderer_caches.h"
#include "platform/qt/qt_tree_painter.h"
#include "platform/view/view.h"

#include <QBuffer>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace plakio::qt {

QtRenderer::QtRenderer() : caches_(std::make_unique<RendererCaches>()) {}
QtRenderer::~QtRenderer() = default;

void QtRenderer::clearCaches() const {
    caches_->clear();
}

void QtRenderer::paint(QPainter& painter, const View& root) const {
    // Should memory run out (every size that reaches an allocation is bounded), the frame stays
    // unfinished rather than the program going down.
    paintWhole(painter, root);
}

bool QtRenderer::paintWhole(QPainter& painter, const View& root) const {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const Rect& b = root.bounds();
    painter.translate(-b.origin.x, -b.origin.y);
    bool whole = true;
    try {
        paintTree(painter, root, *caches_);
    } catch (const std::bad_alloc&) {
        whole = false;
    } catch (const PictureUnavailable&) {
        whole = false;
    }
    painter.restore();
    return whole;
}

Image QtRenderer::render(const View& root, const RenderOptions& options) const {
    double scaleX = options.scale > 0 && std::isfinite(options.scale) ? options.scale : 1.0;
    double scaleY = scaleX;
    const Size size = root.bounds().standardized().size;
    Image result;
    result.scale = scaleX;
    // A picture larger than any canvas is refused (a null image) before it can cost gigabytes.
    const double side = limits::kMaxCanvasPixels;
    int w = 0, h = 0;
    if (options.pixelWidth > 0 && options.pixelHeight > 0) {
        w = options.pixelWidth;
        h = options.pixelHeight;
        if (!(size.width > 0 && size.height > 0)) return result;
        scaleX = w / size.width;
        scaleY = h / size.height;
    } else {
        if (!(size.width * scaleX <= side + 1 && size.height * scaleY <= side + 1)) return result;
        const PixelExtent extent = renderedPixelSize(size, options);
        w = extent.width;
        h = extent.height;
    }
    if (w <= 0 || h <= 0 || w > limits::kMaxCanvasPixels || h > limits::kMaxCanvasPixels) return result;
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY)) return result;
    result.scale = scaleX;
    if (options.rowCount > 0) return renderBand(root, options, w, h, scaleX, scaleY);
    result.width = w;
    result.height = h;
    try {
        resizeLarge(result.pixels, static_cast<size_t>(w) * static_cast<size_t>(h));
        std::fill(result.pixels.begin(), result.pixels.end(), options.opaque ? 0xFF000000u : 0u);
    } catch (const std::bad_alloc&) {
        return Image{};
    }
    // Drawn straight into the result's pixels: a picture of the largest canvas is 92 MB, never twice.
    QImage target(reinterpret_cast<uchar*>(result.pixels.data()), w, h, static_cast<qsizetype>(w) * 4,
                  QImage::Format_ARGB32_Premultiplied);
    if (target.isNull()) return Image{};
    {
        QPainter painter(&target);
        if (options.background) painter.fillRect(target.rect(), toQColor(*options.background));
        painter.scale(scaleX, scaleY);
        if (!paintWhole(painter, root)) return Image{};
    }
    return result;
}

Image QtRenderer::renderBand(const View& root, const RenderOptions& options, int w, int h, double scaleX,
                             double scaleY) const {
    const int firstRow = std::clamp(options.firstRow, 0, h);
    const int rows = std::min(options.rowCount, h - firstRow);
    if (rows <= 0) return Image{};
    // The band is drawn into the whole picture, with everything outside its rows clipped away by the
    // engine: every coordinate, sample and decision is the whole picture's, so the band's pixels are
    // exactly those of a picture drawn whole. Only the band's pages of the picture's address space are
    // ever touched, so it costs the band's memory, not the picture's.
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    const std::size_t bytes = stride * static_cast<std::size_t>(h);
    std::unique_ptr<PictureSpace> own;
    PictureSpace* space = options.bandSpace;
    if (!space || space->size() != bytes) {
        own = PictureSpace::reserve(bytes);
        space = own.get();
    }
    if (!space) return Image{};
    const std::size_t begin = stride * static_cast<std::size_t>(firstRow);
    const std::size_t end = begin + stride * static_cast<std::size_t>(rows);
    space->use(begin, end);
    struct GiveBack {
        PictureSpace* space;
        std::size_t begin, end;
        ~GiveBack() { space->giveBack(begin, end); }
    } giveBack{space, begin, end};
    auto* picture = reinterpret_cast<std::uint32_t*>(space->data());
    std::uint32_t* band = picture + static_cast<std::size_t>(firstRow) * w;
    // The band's memory may be the band's before: it starts as a fresh picture would.
    std::fill(band, band + static_cast<std::size_t>(rows) * w, options.opaque ? 0xFF000000u : 0u);
    QImage target(reinterpret_cast<uchar*>(picture), w, h, static_cast<qsizetype>(stride),
                  QImage::Format_ARGB32_Premultiplied);
    if (target.isNull()) return Image{};
    QPaintEngine* engine = target.paintEngine();
    if (!engine) return Image{};
    engine->setSystemClip(QRegion(0, firstRow, w, rows));
    {
        const paint::BandScope scope(&target, QRect(0, firstRow, w, rows));
        QPainter painter(&target);
        if (options.background) painter.fillRect(target.rect(), toQColor(*options.background));
        painter.scale(scaleX, scaleY);
        const bool whole = paintWhole(painter, root);
        painter.end();
        if (!whole) return Image{};
    }
    Image result;
    result.scale = scaleX;
    result.width = w;
    result.height = rows;
    try {
        result.pixels.assign(band, band + static_cast<std::size_t>(rows) * w);
    } catch (const std::bad_alloc&) {
        return Image{};
    }
    return result;
}

std::optional<Bytes> QtRenderer::onePagePdf(const Image& image, Size pageSize) const {
    if (image.isNull() || !(pageSize.width > 0) || !(pageSize.height > 0)) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Plakio"));
        writer.setPageSize(QPageSize(QSizeF(pageSize.width, pageSize.height), QPageSize::Point, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        constexpr int kDpi = 1200; // fine enough that a fractional page size still fills exactly
        writer.setResolution(kDpi);
        QPainter painter;
        if (!painter.begin(&writer)) return std::nullopt;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF page(0, 0, pageSize.width * kDpi / 72.0, pageSize.height * kDpi / 72.0);
        painter.drawImage(page, wrapImage(image));
        painter.end();
    }
    if (bytes.isEmpty()) return std::nullopt;
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace plakio::qt
