// Writes a campaign for the command-line tests: a 1200 x 628 design whose labels hold {{Headline}} and
// {{Offer}} and whose photo layer is {{Photo}}, pictures drawn here, and a table naming them.
//
//   campaign_fixture DIR ROWS [PHOTO_WIDTH]
//
// DIR/design is the project folder, DIR/photos the pictures, DIR/table.csv the table (ROWS rows). The
// photos are small unless PHOTO_WIDTH asks for larger ones (4:3, as a camera takes them), as benchmarks do.
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"
#include "platform/virtual_time_queue.h"
#include "storage/drawing_folder.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace plakio;
using namespace plakio::storage;
namespace fs = std::filesystem;

namespace {

// A picture of its own for every row: a diagonal blend between two colours the row's number picks.
Image photo(int row, int width, int height) {
    Image image = Image::filled(width, height, 0xFF000000u);
    const std::uint32_t r = static_cast<std::uint32_t>(row * 53 % 256),
                        g = static_cast<std::uint32_t>(row * 97 % 256);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t b = static_cast<std::uint32_t>((x + y) * 255 / (width + height));
            image.pixels[static_cast<size_t>(y) * width + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return image;
}

std::shared_ptr<TextStickerView> addLabel(DrawingCanvas& canvas, const std::string& id,
                                          const std::string& text, Rect frame, double size) {
    auto layer = std::make_shared<KVDrawingLayer>();
    layer->layerID = id;
    layer->layerName = kLayerText;
    auto view = std::make_shared<ImageView>(frame);
    canvas.layersView->addSubview(view);
    layer->imageView = view;
    canvas.layers.insert(canvas.layers.begin(), layer);
    auto sticker = std::make_shared<TextStickerView>(Rect::make(0, 0, frame.size.width, frame.size.height));
    sticker->setCenter(view->center());
    layer->label = sticker;
    sticker->label().text = text;
    sticker->label().font = {"Helvetica-Bold", size};
    sticker->label().textColor = Color::rgb(1, 1, 1, 1);
    sticker->label().strokeColor = Color::rgb(0, 0, 0, 1);
    sticker->label().strokeWidth = -3;
    sticker->layerShadow().color = Color::clear();
    canvas.labels.push_back(sticker);
    canvas.layersView->addSubview(sticker);
    return sticker;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: campaign_fixture DIR ROWS [PHOTO_WIDTH]\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's notes (a missing runtime directory) are not the test's output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const fs::path dir = argv[1];
    const int rows = std::atoi(argv[2]);
    const int photoWidth = argc == 4 ? std::clamp(std::atoi(argv[3]), 16, 8000) : 0;
    qt::QtImageCodec codec;
    qt::QtRenderer renderer;
    VirtualTimeQueue clock;

    DrawingFolder format({codec, renderer, clock, 1});
    DrawingCanvas canvas = DrawingCanvas::withSize({1200, 628});
    canvas.setCanvasColor(Color::rgb(0.95, 0.6, 0.1));
    auto photoLayer = std::make_shared<KVDrawingLayer>();
    photoLayer->layerID = "PHOTO";
    photoLayer->layerName = "{{Photo}}";
    auto photoView = std::make_shared<ImageView>(Rect::make(0, 0, 600, 628));
    photoView->setImage(std::make_shared<Image>(photo(0, 60, 60)));
    canvas.layersView->addSubview(photoView);
    photoLayer->imageView = photoView;
    canvas.layers.insert(canvas.layers.begin(), photoLayer);
    addLabel(canvas, "HEADLINE", "{{Headline}}", Rect::make(620, 120, 560, 160), 56);
    addLabel(canvas, "OFFER", "Only {{Offer}} — {{Headline}}", Rect::make(620, 360, 560, 120), 36);
    canvas.drawingTitle = "Campaign";
    if (!format.saveDrawingToDirectory(dir / "design", canvas, true)) {
        std::fprintf(stderr, "campaign_fixture: the design could not be saved\n");
        return 1;
    }

    fs::create_directories(dir / "photos");
    std::ofstream table(dir / "table.csv", std::ios::binary);
    table << "\xEF\xBB\xBFHeadline,Offer,Photo\r\n";
    // Twenty pictures, which the rows take in turn: a long table costs no more to set up than a short one.
    constexpr int kPictures = 20;
    for (int n = 1; n <= std::min(rows, kPictures); ++n) {
        const auto bytes = photoWidth ? codec.encodeJpeg(photo(n, photoWidth, photoWidth * 3 / 4), 0.9)
                                      : codec.encodeJpeg(photo(n, 160 + n % 3 * 40, 120), 0.9);
        std::ofstream(dir / "photos" / ("p" + std::to_string(n) + ".jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    for (int row = 1; row <= rows; ++row) {
        const std::string name = "photos/p" + std::to_string((row - 1) % kPictures + 1) + ".jpg";
        // Quotes, commas, a line break and text beyond Latin, as a spreadsheet exports them.
        const char* headlines[] = {"Summer, at last", "\"Big\" sale", "Два дня\nтолько", "夏のセール 🎉"};
        std::string headline = headlines[row % 4];
        std::string quoted;
        for (char c : headline)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        table << '"' << quoted << "\"," << (row * 5 % 70 + 10) << "%," << name << "\r\n";
    }
    return table ? 0 : 1;
}
