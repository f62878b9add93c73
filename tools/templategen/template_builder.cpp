/*
 * Builds each premade template as an editor project and saves it through the storage layer's
 * DrawingFolder. writeAll sends every template set into a scratch folder, writeSet builds each
 * design at that set's scale with buildCanvas and saves it, and the real folder is replaced only
 * after all of them succeed. buildCanvas places the wallpaper, brand designs and text stickers
 * from fractional positions and uses Qt's text layout to hold each text to its line count.
 * Pictures are drawn once and kept in the builder's mutable maps for every scale, and layer IDs
 * are hashed from the template id, so repeated runs give the same identifiers.
 */
#include "template_builder.h"

#include "formats/ad_format_table.h"
#include "platform/color.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_queue.h"
#include "platform/qt/qt_renderer.h"
#include "storage/drawing_layer.h"
#include "storage/save_transaction.h"

#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace plakio::templategen {

namespace fs = std::filesystem;
using storage::DrawingCanvas;
using storage::KVDrawingLayer;

namespace {

// The sticker keeps a margin around its text view for its handles.
constexpr double kStickerInset = 10;

// FNV-1a over the bytes, with the seed XORed into the start value so that different seeds give
// unrelated hashes of the same key.
std::uint64_t fnv1a(const std::string& text, std::uint64_t seed) {
    std::uint64_t h = 0xCBF29CE484222325ull ^ seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    // Mix once more so that neighbouring inputs differ in every digit.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

struct TextBlock {
    int lines = 0;
    double height = 0;
};

// The text laid out the way the renderer lays out a label: wrapped at words within the width, on a
// device where one point of font size is one unit.
TextBlock measureText(const std::string& text, const Font& font, double width) {
    // Built once and reused for every measurement; the const_cast only satisfies QTextLayout's
    // non-const paint-device parameter.
    static const QImage pointDevice = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        img.setDotsPerMeterX(2835);
        img.setDotsPerMeterY(2835);
        return img;
    }();
    QString qtext = QString::fromStdString(text);
    // QTextLayout does not break at '\n', so newlines become line separators that force a break
    // inside the single paragraph.
    qtext.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(qtext, qt::qtFont(font), const_cast<QImage*>(&pointDevice));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    TextBlock block;
    layout.beginLayout();
    // Each line gets the full width and sits below the previous one, so height is the sum of line
    // heights and lines is their count.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, block.height));
        block.height += line.height();
        ++block.lines;
    }
    layout.endLayout();
    return block;
}

Color color(const std::string& hex, double alpha = 1) {
    return colorFromHex(hex, alpha);
}

} // namespace

// Converting to ARGB32 first lets every row be read as QRgb whatever the source format was.
// Example: opaque pixels only at (1,1) and (2,3) give left 1, right 2, top 1, bottom 3, so
// QRect(1,1,2,3).
QRect opaqueArea(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right is still -1 only when no pixel had alpha, including a 0×0 image.
    if (right < 0) return image.rect();
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

std::string layerIdentifier(const std::string& templateID, int n) {
    const std::string key = templateID + "/layer/" + std::to_string(n);
    // Two seeds give two independent 64-bit halves, 128 bits in all, taken byte by byte from the
    // low end.
    const std::uint64_t a = fnv1a(key, 0x5EED0001), b = fnv1a(key, 0x5EED0002);
    unsigned char bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(a >> (8 * i));
        bytes[8 + i] = static_cast<unsigned char>(b >> (8 * i));
    }
    // Sets the UUID version nibble to 4 and, next line, the variant bits to 10, so the result is
    // shaped like a random UUID while staying the same for the same template and index.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 dashes and the terminating NUL.
    char out[37];
    std::snprintf(out, sizeof out, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return out;
}

ImageRef TemplateBuilder::wallpaperImage(int number, int formatDigit) const {
    // operator[] inserts an empty ImageRef on first use, which is then filled; later calls at any
    // scale return the same shared image.
    auto& slot = wallpapers_[{number, formatDigit}];
    if (!slot) slot = std::make_shared<const Image>(qt::fromQImage(artwork_.wallpaper(number, formatDigit)));
    return slot;
}

ImageRef TemplateBuilder::brandImage(int number) const {
    auto& slot = brands_[number];
    if (!slot) {
        // Applied brand designs lose their transparent margin, as in the editor.
        const QImage design = artwork_.brandDesign(number);
        slot = std::make_shared<const Image>(qt::fromQImage(design.copy(opaqueArea(design))));
    }
    return slot;
}

DrawingCanvas TemplateBuilder::buildCanvas(const TemplateDesign& design, double scale,
                                           std::string* error) const {
    // On failure a default canvas with no layers is returned, which writeSet takes as the failure
    // signal.
    const auto format = canvasFormat(design.formatDigit);
    if (!format) {
        if (error) *error = design.id + ": no ad format " + std::to_string(design.formatDigit);
        return {};
    }
    // The canvas is the format's pixel size divided by the scale: 1080×1920 at scale 3 gives
    // 360×640.
    const Size canvasSize{format->width / scale, format->height / scale};
    DrawingCanvas canvas = DrawingCanvas::withSize(canvasSize);
    canvas.drawingTitle = design.title;
    View& container = *canvas.layersView;
    int n = 0;
    // New layers go in front, as the editor adds them.
    auto addLayer = [&](const char* kind, const std::shared_ptr<ImageView>& view) {
        auto layer = std::make_shared<KVDrawingLayer>();
        // n counts in the order layers are added (wallpaper 0, brands next, texts last), so the
        // IDs follow the design's order. Inserting at the front leaves the newest layer first in
        // canvas.layers, while the view goes on top in the container.
        layer->layerID = layerIdentifier(design.id, n++);
        layer->layerName = kind;
        layer->imageView = view;
        container.addSubview(view);
        canvas.layers.insert(canvas.layers.begin(), layer);
        return layer;
    };

    // The wallpaper covers the canvas.
    auto wallpaper = std::make_shared<ImageView>(Rect{{0, 0}, canvasSize});
    wallpaper->setImage(wallpaperImage(design.wallpaper, design.formatDigit));
    // Named as the catalogue names it, so that the template re-laid into another format takes the same
    // wallpaper drawn for that format.
    addLayer(storage::kLayerWallpaper, wallpaper)->artworkName =
        std::string(formats::formatForDigit(design.formatDigit)->wallpaperPrefix) + "_" +
        std::to_string(design.wallpaper);

    for (const BrandPlacement& b : design.brands) {
        const ImageRef image = brandImage(b.number);
        // Height is a fraction of the canvas height and width keeps the trimmed image's aspect
        // ratio: 0.25 of 640 gives h = 160, and a 300×150 design then gets w = 320.
        const double h = b.height * canvasSize.height;
        const double w = h * image->width / image->height;
        auto view = std::make_shared<ImageView>(Rect::make(0, 0, w, h));
        view->setCenter({b.centerX * canvasSize.width, b.centerY * canvasSize.height});
        if (b.rotationDegrees != 0)
            view->setTransform(AffineTransform::makeRotation(radians(b.rotationDegrees)));
        view->setImage(image);
        addLayer(storage::kLayerBrand, view);
    }

    for (const TextPlacement& t : design.texts) {
        // Font size, like the canvas, is divided by the scale, so the text covers the same share
        // of the ad at every scale.
        const Font font{t.fontName, t.fontSize / scale};
        const double width = t.width * canvasSize.width;
        const TextBlock block = measureText(t.text, font, width);
        // Fewer lines than planned pass; only wrapping to more lines fails the template.
        if (block.lines > t.lines) {
            if (error)
                *error = design.id + ": \"" + t.text + "\" takes " + std::to_string(block.lines) +
                         " lines, not " + std::to_string(t.lines);
            return {};
        }
        // A little air above and below the text, as the text view keeps.
        const Rect labelBounds = Rect::make(0, 0, width, std::ceil(block.height + font.pointSize * 0.2));
        const Point center{t.centerX * canvasSize.width, t.centerY * canvasSize.height};
        const AffineTransform transform = t.rotationDegrees == 0
                                              ? AffineTransform::identity()
                                              : AffineTransform::makeRotation(radians(t.rotationDegrees));

        auto sticker = std::make_shared<TextStickerView>();
        // The sticker is the label grown by kStickerInset on each side, e.g. 200×42 becomes
        // 220×62, with the label centred inside it.
        sticker->setBounds(
            Rect::make(0, 0, width + 2 * kStickerInset, labelBounds.size.height + 2 * kStickerInset));
        sticker->setCenter(center);
        sticker->setTransform(transform);
        sticker->setUserInteractionEnabled(false);
        LabelView& label = sticker->label();
        label.setBounds(labelBounds);
        label.setCenter(sticker->bounds().center());
        label.text = t.text;
        label.font = font;
        label.textColor = color(t.color);
        label.setAlpha(t.opacity);
        // Without a stroke colour the stroke is opaque white but of width 0, so it draws nothing.
        label.strokeColor = color(t.strokeColor.value_or("#FFFFFF"), t.strokeColor ? t.strokeOpacity : 1);
        label.strokeWidth = t.strokeColor ? t.strokeWidth : 0;
        label.underlineStyle = t.underline;
        label.alignment = t.alignment;
        Shadow& shadow = sticker->layerShadow();
        if (t.shadowColor) {
            shadow.color = color(*t.shadowColor);
            shadow.opacity = t.shadowOpacity;
            // Blur and offset are divided by the scale like the font, keeping the shadow in
            // proportion.
            shadow.blurRadius = t.shadowRadius / scale;
            shadow.offset = {t.shadowOffsetX / scale, t.shadowOffsetY / scale};
        } else {
            // A new label's shadow: clear, at full opacity.
            shadow.color = Color::clear();
            shadow.opacity = 1;
        }

        // The text layer's image view follows the label: its text view's bounds, the label's centre and
        // transform. It holds no picture.
        auto view = std::make_shared<ImageView>();
        // The layer's view takes the label's bounds, not the sticker's larger ones, with the
        // sticker's centre and transform.
        view->setBounds(labelBounds);
        view->setCenter(center);
        view->setTransform(transform);
        addLayer(storage::kLayerText, view)->label = sticker;
        container.addSubview(sticker);
        // Labels go in front like layers, so both lists run front to back.
        canvas.labels.insert(canvas.labels.begin(), sticker);
    }

    // A label is saved with every layer that has exactly its centre: one that shares the centre of
    // another layer (the wallpaper's is the middle of the canvas) would come back twice.
    for (const auto& label : canvas.labels) {
        // A label's own text layer always matches its centre, so any count other than exactly 1
        // means a clash. The comparison is exact, so a text placed at 0.5, 0.5 clashes with the
        // wallpaper.
        int sharing = 0;
        for (const auto& layer : canvas.layers)
            if (auto view = layer->imageView.lock(); view && view->center() == label->center()) ++sharing;
        if (sharing != 1) {
            if (error)
                *error = design.id + ": \"" + label->label().text + "\" shares its centre with another layer";
            return {};
        }
    }
    return canvas;
}

bool TemplateBuilder::writeSet(const fs::path& setFolder, double scale, std::string* error) const {
    const qt::QtImageCodec codec;
    const qt::QtRenderer renderer;
    qt::QtMainQueue queue;
    // The codec, renderer and main queue are handed to the save code, which draws at this scale.
    storage::DrawingFolder folder({codec, renderer, queue, scale});
    std::error_code ec;
    fs::create_directories(setFolder, ec);
    for (const TemplateDesign& design : premadeTemplateDesigns()) {
        DrawingCanvas canvas = buildCanvas(design, scale, error);
        // buildCanvas has already written its message into error.
        if (canvas.layers.empty()) return false;
        if (auto status = folder.saveDrawingToDirectory(setFolder / design.id, canvas, true); !status) {
            if (error) *error = design.id + ": " + status.message;
            return false;
        }
    }
    // The save stages its files beside the folder it writes into; nothing of that belongs to the set.
    fs::remove_all(setFolder.parent_path() / storage::kStagingFolderName, ec);
    return true;
}

bool TemplateBuilder::writeAll(const fs::path& templatesFolder, std::string* error) const {
    std::error_code ec;
    // The scratch folder sits beside the target, so the final rename stays within one parent
    // directory.
    const fs::path work = templatesFolder.parent_path() / ".templategen-work";
    const fs::path fresh = work / templatesFolder.filename();
    // Clears anything left by an earlier run that stopped partway.
    fs::remove_all(work, ec);
    for (const TemplateSet& set : premadeTemplateSets()) {
        // A set with an empty folder name is written straight into the top level of the new
        // folder.
        const fs::path setFolder = set.folder.empty() ? fresh : fresh / set.folder;
        if (!writeSet(setFolder, set.scale, error)) {
            // On failure only the scratch folder goes; the existing templates stay as they were.
            fs::remove_all(work, ec);
            return false;
        }
    }
    fs::remove_all(templatesFolder, ec);
    // The old folder is removed first because the rename needs the target name to be free; only
    // the rename's result in ec decides success.
    fs::rename(fresh, templatesFolder, ec);
    if (ec) {
        if (error) *error = "Could not move the templates into place: " + ec.message();
        return false;
    }
    // Removes the scratch folder, now empty apart from any staging leftovers.
    fs::remove_all(work, ec);
    return true;
}

} // namespace plakio::templategen
