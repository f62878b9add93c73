// The premade templates the build wrote: every set holds every template, each loads with the
// application's own loader into the layers it was made of, and its flat copy is the picture the project
// shows, at the pixel size of its ad format.
#include "template_builder.h"
#include "template_catalog.h"

#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_renderer.h"
#include "platform/settings.h"
#include "platform/testing/manual_clock.h"
#include "storage/drawing_folder.h"
#include "storage/premade_templates.h"
#include "storage/project_store.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

using namespace plakio;
using namespace plakio::templategen;
namespace fs = std::filesystem;

namespace {

// The templates sit under the resources folder, and its parent is handed to the installer as the
// resources root. The membership test also looks in that parent for a leftover work folder.
const fs::path kTemplates = fs::path(PLAKIO_RESOURCES_DIR) / "Premade Templates";

// A set with an empty folder name lives in kTemplates itself, beside the other sets' folders. That
// is why the membership test adds "iPhone 6" and "iPhone 6+" to that set's expected entries.
fs::path setFolder(const TemplateSet& set) {
    return set.folder.empty() ? kTemplates : kTemplates / set.folder;
}

// Gives file names only, one level deep. A missing folder, or an error while iterating, ends the
// loop with what was gathered so far, so the comparisons fail instead of throwing.
std::set<std::string> entriesOf(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.insert(it->path().filename().string());
    return out;
}

// Used in trace and failure messages, where an empty folder name would print nothing.
std::string setName(const TemplateSet& set) {
    return set.folder.empty() ? "the folder itself" : set.folder;
}

// Mean difference per channel, 0..255, of two images of one size.
double meanDifference(const QImage& a, const QImage& b) {
    // Both images are converted to ARGB32 so their scan lines can be read as QRgb whatever their
    // source format. Callers must pass images of one size, since the loop uses the first image's
    // dimensions for both.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col])) + std::abs(qAlpha(p[col]) - qAlpha(q[col]));
    }
    // Divides by four channels times the pixel count. For example, a 2 x 2 pair differing only by
    // 255 in one pixel's alpha gives 255 / 16, about 15.9.
    return sum / (4.0 * x.width() * x.height());
}

// Whether the picture's outermost rows and columns each hold a pixel that is not fully transparent.
bool trimmed(const QImage& image) {
    // True only when the opaque bounds equal the whole rectangle, so one fully transparent outer
    // row or column makes it false.
    return opaqueArea(image) == image.rect();
}

// The codec and renderer are the Qt implementations, so loading and flattening run through real
// image code. The clock is manual, so nothing advances unless a test moves it.
class PremadeTemplatesGenerated : public ::testing::Test {
  protected:
    qt::QtImageCodec codec;
    qt::QtRenderer renderer;
    plakio::testing::ManualClock clock;
};

} // namespace

// Template ids are gathered once; each set's folder must hold exactly these ids.
TEST_F(PremadeTemplatesGenerated, EverySetHoldsEveryTemplateAndNothingElse) {
    std::set<std::string> ids;
    for (const TemplateDesign& d : premadeTemplateDesigns())
        ids.insert(d.id);
    // At least eight templates, so the checks below cannot pass vacuously on an empty catalogue.
    ASSERT_GE(ids.size(), 8u);
    std::set<int> formats;
    for (const TemplateDesign& d : premadeTemplateDesigns())
        formats.insert(d.formatDigit);
    // The formats 1 to 4 must each appear among the designs.
    EXPECT_EQ(formats, (std::set<int>{1, 2, 3, 4})) << "every ad format has templates";

    for (const TemplateSet& set : premadeTemplateSets()) {
        std::set<std::string> expected = ids;
        // Only the root set shares its folder with the other sets' subfolders.
        if (set.folder.empty()) expected.insert({"iPhone 6", "iPhone 6+"});
        EXPECT_EQ(entriesOf(setFolder(set)), expected) << setName(set);
    }
    // The build's work folder must not be left beside the templates.
    EXPECT_EQ(entriesOf(kTemplates.parent_path()).count(".templategen-work"), 0u);
}

TEST_F(PremadeTemplatesGenerated, EachLoadsIntoItsLayersWithAFlatCopyOfTheFormatsSize) {
    for (const TemplateSet& set : premadeTemplateSets()) {
        // One DrawingFolder per set, made with that set's scale, so its layers load at that scale.
        storage::DrawingFolder folder({codec, renderer, clock, set.scale});
        for (const TemplateDesign& design : premadeTemplateDesigns()) {
            SCOPED_TRACE(setName(set) + " / " + design.title);
            const fs::path project = setFolder(set) / design.id;
            ASSERT_TRUE(storage::ProjectStore::isProject(project));
            const auto format = canvasFormat(design.formatDigit);
            ASSERT_TRUE(format);

            // The canvas is sized in points, pixels divided by the set's scale: a 1200-pixel-wide
            // format at scale 3 gives a canvas 400 points wide.
            auto canvas =
                storage::DrawingCanvas::withSize({format->width / set.scale, format->height / set.scale});
            const auto status = folder.loadDrawingLayers(project, canvas);
            ASSERT_TRUE(status) << status.message;
            storage::DrawingFolder::loadDrawingTitle(project, canvas);
            EXPECT_EQ(canvas.drawingTitle, design.title);

            // Front-most first: the labels' text layers, the brand designs, the wallpaper at the back.
            std::vector<std::string> kinds;
            for (const auto& layer : canvas.layers)
                kinds.push_back(layer->layerName);
            // The expected order is front-most first: one text layer per designed text, then one
            // brand layer per brand design, then the wallpaper last.
            std::vector<std::string> expected(design.texts.size(), storage::kLayerText);
            expected.insert(expected.end(), design.brands.size(), storage::kLayerBrand);
            expected.push_back(storage::kLayerWallpaper);
            EXPECT_EQ(kinds, expected);
            for (const auto& layer : canvas.layers) {
                EXPECT_TRUE(layer->visible);
                EXPECT_EQ(layer->transparency, 0);
            }

            // Every text layer brought its label back, styled as designed.
            ASSERT_EQ(canvas.labels.size(), design.texts.size());
            // Labels come front-most first while design.texts lists them back to front, so label i
            // matches texts[size - 1 - i]. With three texts, label 0 is texts[2].
            for (size_t i = 0; i < design.texts.size(); ++i) {
                const TextPlacement& t = design.texts[design.texts.size() - 1 - i];
                const LabelView& label = canvas.labels[i]->label();
                EXPECT_EQ(label.text, t.text);
                EXPECT_EQ(label.font.name, t.fontName);
                // Designed sizes are in pixels, so the loaded point size is the designed size
                // divided by the scale.
                EXPECT_NEAR(label.font.pointSize, t.fontSize / set.scale, 1e-4);
                EXPECT_EQ(label.alignment, t.alignment);
                EXPECT_EQ(label.underlineStyle, t.underline);
                const auto view = canvas.layers[i]->imageView.lock();
                ASSERT_TRUE(view);
                EXPECT_EQ(view->center(), canvas.labels[i]->center())
                    << "a label is linked to its layer by its centre";
            }

            // The wallpaper fills the canvas at the format's pixel size; brand designs lost their margins.
            const auto wallpaper = canvas.layers.back()->imageView.lock();
            ASSERT_TRUE(wallpaper && wallpaper->image());
            EXPECT_EQ(wallpaper->image()->width, format->width);
            EXPECT_EQ(wallpaper->image()->height, format->height);
            EXPECT_EQ(wallpaper->frame(), canvas.layersView->bounds());
            // Brand layers sit between the texts and the wallpaper; "i + 1 < size" stops before
            // the last layer. With 2 texts, 1 brand and 4 layers, only i = 2 is checked.
            for (size_t i = design.texts.size(); i + 1 < canvas.layers.size(); ++i) {
                const auto brand = canvas.layers[i]->imageView.lock();
                ASSERT_TRUE(brand && brand->image());
                EXPECT_TRUE(trimmed(qt::toQImage(*brand->image())));
            }

            // "flat.png" has the format's pixel size and shows what the loaded project shows.
            const QImage flat(QString::fromStdString((project / "flat.png").string()));
            ASSERT_FALSE(flat.isNull());
            EXPECT_EQ(flat.width(), format->width);
            EXPECT_EQ(flat.height(), format->height);
            // Flattening the loaded canvas again must match the stored flat copy to within half a
            // level per channel on average.
            const QImage again = qt::toQImage(folder.renderFlatImage(canvas));
            ASSERT_EQ(again.size(), flat.size());
            EXPECT_LT(meanDifference(flat, again), 0.5);
        }
    }
}

TEST_F(PremadeTemplatesGenerated, SetsOfBothScalesShowTheSamePicture) {
    // at() throws if fewer than two sets exist; the two sets must differ in scale for the
    // comparison to mean anything.
    const TemplateSet& two = premadeTemplateSets().at(0);
    const TemplateSet& three = premadeTemplateSets().at(1);
    ASSERT_NE(two.scale, three.scale);
    for (const TemplateDesign& design : premadeTemplateDesigns()) {
        SCOPED_TRACE(design.title);
        const QImage a(QString::fromStdString((setFolder(two) / design.id / "flat.png").string()));
        const QImage b(QString::fromStdString((setFolder(three) / design.id / "flat.png").string()));
        ASSERT_EQ(a.size(), b.size());
        // Text is laid out at another point size, so glyph edges land a pixel or two apart; seen from
        // afar the pictures agree, and a label or picture out of place would not.
        const QSize afar = a.size() / 12;
        // Shrinking both to a twelfth of each side averages away glyph edges. A misplaced label or
        // picture would still move the mean difference above 3.
        EXPECT_LT(meanDifference(a.scaled(afar, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                 b.scaled(afar, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                  3.0);
    }
}

TEST_F(PremadeTemplatesGenerated, FirstStartInstallsTheSetOfTheDeviceAsProjects) {
    struct Case {
        DeviceInfo device;
        std::string set;
    };
    // Each device must receive the set named beside it; the 360 x 640 phone gets the root folder's
    // set.
    const std::vector<Case> cases{
        {{Idiom::Phone, {375, 667}, 2, 0, false}, "iPhone 6"},
        {{Idiom::Phone, {414, 736}, 3, 0, false}, "iPhone 6+"},
        {{Idiom::Phone, {360, 640}, 2, 0, false}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // The process id keeps runs in separate processes apart. Removing the folder first clears
        // what an earlier failed ASSERT left behind.
        const fs::path documents =
            fs::temp_directory_path() / ("plakio-templates-install-" + std::to_string(::getpid()));
        fs::remove_all(documents);
        fs::create_directories(documents);
        MemorySettingsStore settings;
        storage::PremadeCopyResult result;
        // The resources root is the templates folder's parent, and the installer returns true when
        // it succeeded.
        ASSERT_TRUE(storage::installPremadeTemplatesIfNeeded(settings, c.device, kTemplates.parent_path(),
                                                             documents, &result));
        EXPECT_TRUE(result.errors.empty());
        const auto listed = storage::ProjectStore(documents).populateDrawings();
        std::set<std::string> names;
        for (const auto& folder : listed)
            names.insert(folder.filename().string());
        std::set<std::string> ids;
        for (const TemplateDesign& d : premadeTemplateDesigns())
            ids.insert(d.id);
        EXPECT_EQ(names, ids);
        // Only the template projects may appear in the drawings folder.
        EXPECT_EQ(entriesOf(documents / "drawings"), ids) << "nothing but the projects is copied";
        // The copy is the set of that screen class, file for file.
        const fs::path source = c.set.empty() ? kTemplates : kTemplates / c.set;
        // Compares top-level file names only, since entriesOf does not recurse.
        for (const std::string& id : ids)
            EXPECT_EQ(entriesOf(documents / "drawings" / id), entriesOf(source / id));
        fs::remove_all(documents);
    }
}

// Not a check: a sheet of every template of the first set, for people to look at.
TEST_F(PremadeTemplatesGenerated, WritesAContactSheet) {
    // Four cells of 420 with 16 gaps. For example, 10 templates give 3 rows, and a sheet 4 * 436 +
    // 16 = 1760 wide.
    const TemplateSet& set = premadeTemplateSets().at(0);
    const int cell = 420, gap = 16, columns = 4;
    const int count = static_cast<int>(premadeTemplateDesigns().size());
    const int rows = (count + columns - 1) / columns;
    QImage sheet(columns * (cell + gap) + gap, rows * (cell + gap) + gap, QImage::Format_RGB32);
    sheet.fill(QColor(0xEC, 0xF0, 0xF1));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < count; ++i) {
        const auto& design = premadeTemplateDesigns()[static_cast<size_t>(i)];
        const QImage flat(QString::fromStdString((setFolder(set) / design.id / "flat.png").string()));
        ASSERT_FALSE(flat.isNull());
        // Each flat copy is fitted inside the square cell with its proportions kept, and centred
        // by half the leftover space.
        const QSize fitted = flat.size().scaled(cell, cell, Qt::KeepAspectRatio);
        const QPoint origin(gap + (i % columns) * (cell + gap) + (cell - fitted.width()) / 2,
                            gap + (i / columns) * (cell + gap) + (cell - fitted.height()) / 2);
        p.drawImage(QRect(origin, fitted), flat);
    }
    p.end();
    // The sheet goes to the tools' test output folder, and the test fails only if saving fails.
    const QString out =
        QStringLiteral(PLAKIO_TOOLS_TEST_OUTPUT_DIR) + QStringLiteral("/premade-templates.png");
    EXPECT_TRUE(sheet.save(out));
}
