// Every premade template the build wrote, re-laid into every other ad format with the real fonts and the
// catalogue's artwork: nothing that was inside the canvas ends outside it, no two labels come to cover
// each other, and the wallpaper is the template's own drawn for the new format.
#include "template_catalog.h"

#include "content/resource_lookup.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"
#include "platform/qt/qt_text_measurer.h"
#include "relayout/anchor.h"
#include "relayout/project_resizer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace plakio;
using namespace plakio::relayout;
namespace fs = std::filesystem;

namespace {

// Root of the bundled resources, fixed when the test is built; the premade template folders are
// looked up beneath it.
const fs::path kResources = fs::path(PLAKIO_RESOURCES_DIR);

// Builds the label's box in canvas coordinates: a rectangle of the label's size centred on the
// origin is put through the sticker's transform, so rotation and scale count, then moved to the
// sticker's centre. For a 100 x 40 label with no transform, centred at (300, 200), the box is
// (250, 180) with size 100 x 40.
Rect labelBox(const TextStickerView& sticker) {
    const Size size = sticker.label().bounds().size;
    Rect r = sticker.transform().apply(Rect{{-size.width / 2, -size.height / 2}, size});
    r.origin.translate_by(sticker.center().x, sticker.center().y);
    return r;
}

// Each box keeps its layer ID for the failure messages; the entries stay in layer order, so the
// lists taken before and after a relayout pair up by index.
struct Boxes {
    std::vector<std::pair<std::string, Rect>> labels;
    std::vector<std::pair<std::string, Rect>> pictures;
};

// A layer whose label is still alive counts as a label, even if it also has an image view.
// Otherwise any living image view counts as a picture, except the wallpaper layer. Layers with
// neither are left out.
Boxes boxesOf(const storage::DrawingCanvas& canvas) {
    Boxes out;
    for (const auto& layer : canvas.layers) {
        if (auto sticker = layer->label.lock())
            out.labels.emplace_back(layer->layerID, labelBox(*sticker));
        else if (auto view = layer->imageView.lock(); view && layer->layerName != storage::kLayerWallpaper)
            out.pictures.emplace_back(layer->layerID, view->frame());
    }
    return out;
}

} // namespace

TEST(PremadeTemplatesRelaid, EveryTemplateFitsEveryOtherFormat) {
    const qt::QtImageCodec codec;
    const qt::QtRenderer renderer;
    const qt::QtTextMeasurer measurer;
    const content::BundleResources resources(kResources);
    const DesignServices services{codec, renderer, measurer, &resources};
    // Only the first premade set's folder is read.
    const fs::path set = kResources / "Premade Templates" / templategen::premadeTemplateSets().at(0).folder;
    int designs = 0;
    for (const templategen::TemplateDesign& design : templategen::premadeTemplateDesigns()) {
        std::string why;
        const auto loaded = loadDesign(set / design.id, services, false, &why);
        ASSERT_TRUE(loaded) << design.id << ": " << why;
        ++designs;
        // The canvas size before relayout, used below to pick out the pictures that started inside
        // the canvas.
        const Size from = loaded->canvas.layersView->bounds().size;
        const Boxes before = boxesOf(loaded->canvas);
        for (const PixelSize target : otherFormats(loaded->pixels)) {
            const std::string what = design.title + " into " + sizeText(target);
            const RelaidCanvas relaid =
                relayCanvas(loaded->canvas, loaded->scale, target, services.relayout());
            // The message, and so `notes.front()`, is only evaluated when the expectation fails,
            // that is when there is at least one note.
            EXPECT_TRUE(relaid.notes.empty()) << what << ": " << relaid.notes.front();
            const Size to = relaid.canvas.layersView->bounds().size;
            const Boxes after = boxesOf(relaid.canvas);
            // Both label loops index `before` and `after` alike, so the counts must match first; a
            // failed ASSERT ends the whole test.
            ASSERT_EQ(after.labels.size(), before.labels.size());
            for (std::size_t i = 0; i < after.labels.size(); ++i) {
                EXPECT_TRUE(isInside(after.labels[i].second, to))
                    << what << ": label " << after.labels[i].first;
                // Only pairs that were apart in the template are checked; labels that already
                // overlapped there may go on overlapping.
                for (std::size_t j = i + 1; j < after.labels.size(); ++j)
                    if (!overlap(before.labels[i].second, before.labels[j].second)) {
                        EXPECT_FALSE(overlap(after.labels[i].second, after.labels[j].second))
                            << what << ": labels " << after.labels[i].first << " and "
                            << after.labels[j].first;
                    }
            }
            for (std::size_t i = 0; i < after.pictures.size(); ++i)
                if (isInside(before.pictures[i].second, from)) {
                    EXPECT_TRUE(isInside(after.pictures[i].second, to))
                        << what << ": " << after.pictures[i].first;
                }
            // The template's wallpaper, drawn for the new format, covering the canvas.
            const auto wallpaper = relaid.canvas.layers.back();
            // The wallpaper's name in the template's own format is its format's wallpaper prefix,
            // an underscore and the design's wallpaper number. `wallpaperForSize` turns that name
            // into the one for the target size.
            const std::string expected =
                *wallpaperForSize(std::string(formats::formatForDigit(design.formatDigit)->wallpaperPrefix) +
                                      "_" + std::to_string(design.wallpaper),
                                  target);
            // The wallpaper is taken as the last layer of the relaid canvas.
            EXPECT_EQ(wallpaper->artworkName, expected) << what;
            const Rect frame = wallpaper->imageView.lock()->frame();
            // The 1e-6 slack lets floating-point rounding pass; the frame must reach from (0, 0)
            // to the far corner of the new canvas.
            EXPECT_TRUE(frame.minX() <= 1e-6 && frame.minY() <= 1e-6 && frame.maxX() >= to.width - 1e-6 &&
                        frame.maxY() >= to.height - 1e-6)
                << what;
        }
    }
    // Without this check, an empty catalogue would pass with nothing tested.
    EXPECT_GT(designs, 0);
}
