// The "All Formats…" sheet: which sizes it offers, the custom-size dialog's rules, and what "Create"
// makes, shows and says.
#include "relayout/formats_sheet.h"

#include "platform/files.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "storage/project_reader.h"
#include "storage/project_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace plakio;
using namespace plakio::relayout;
using namespace plakio::storage;
using plakio::testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Holds every service a sheet needs. The manual clock lets a test decide when deferred work runs,
// and the store reads the same temporary folder the sheet writes projects into.
struct Fixture {
    TempDir dir;
    plakio::testing::ManualClock clock;
    plakio::testing::RecordingAlerts alerts;
    plakio::testing::RecordingOverlay overlay;
    plakio::testing::FakeCodec codec;
    plakio::testing::FakeRenderer renderer;
    plakio::testing::FakeTextMeasurer measurer;
    ProjectStore store{dir.path};

    std::unique_ptr<FormatsSheet> sheet(PixelSize pixels = {1200, 628}) {
        // The design is built in points at half the pixel size, matching the scale 2 passed to the
        // sheet below.
        DrawingCanvas design = DrawingCanvas::withSize({pixels.width / 2.0, pixels.height / 2.0});
        design.drawingTitle = "Launch";
        auto layer = std::make_shared<KVDrawingLayer>();
        layer->layerID = "LOGO";
        layer->layerName = kLayerBrand;
        auto view = std::make_shared<ImageView>(Rect::make(10, 10, 50, 50));
        view->setImage(std::make_shared<const Image>(Image::filled(4, 4, 0xFF00FF00u)));
        design.layersView->addSubview(view);
        layer->imageView = view;
        design.layers.push_back(layer);
        return std::make_unique<FormatsSheet>(
            FormatsSheetServices{clock, alerts, overlay, {codec, renderer, measurer, nullptr}, dir.path},
            std::move(design), 2, pixels);
    }
};

std::vector<std::string> sizesOf(const FormatsSheet& sheet) {
    std::vector<std::string> out;
    for (const SheetEntry& e : sheet.entries())
        out.push_back(e.sizeText + (e.checked ? " [x]" : " [ ]"));
    return out;
}

} // namespace

TEST(FormatsSheetTest, OffersEveryOtherFormatCheckedAndAddsCustomSizesByTheDialogsRules) {
    Fixture f;
    auto sheet = f.sheet();
    int changes = 0;
    sheet->changed = [&] { ++changes; };
    // The three formats other than the design's own 1200 x 628, all checked at first.
    EXPECT_EQ(sizesOf(*sheet),
              (std::vector<std::string>{"1080 x 1080 [x]", "1200 x 900 [x]", "1200 x 444 [x]"}));
    EXPECT_EQ(sheet->entries()[0].name, "Carousel ad");
    sheet->toggle(1);
    EXPECT_EQ(sheet->checkedCount(), 2u);

    struct Case {
        const char* width;
        const char* height;
        bool accepted;
    };
    // Accepted sides run from 200 to 4800 inclusive. 199 and 4801 are refused, and so are an empty
    // field and 1e3, which is not taken as a plain number.
    const Case cases[] = {
        {"1500", "500", true}, {"199", "500", false},  {"500", "4801", false},
        {"", "500", false},    {"1e3", "1000", false}, {"200", "4800", true},
    };
    for (const Case& c : cases) {
        sheet->showCustomSizeDialog();
        ASSERT_EQ(f.alerts.shown.back().title, kCustomSizeTitle);
        const std::size_t before = sheet->entries().size();
        ASSERT_TRUE(f.alerts.press(kCustomSizeAddButton, {c.width, c.height}));
        // An accepted size adds one entry. A refused one adds none and leaves the error alert as
        // the last one shown.
        EXPECT_EQ(sheet->entries().size(), before + (c.accepted ? 1 : 0)) << c.width << " x " << c.height;
        if (!c.accepted) {
            EXPECT_EQ(f.alerts.shown.back().title, kCustomSizeErrorTitle);
            EXPECT_EQ(f.alerts.shown.back().message, kCustomSizeErrorMessage);
        }
    }
    // The first accepted custom size, 1500 x 500, lands at index 3 and carries the dialog's title
    // as its name.
    EXPECT_EQ(sheet->entries()[3].name, kCustomSizeTitle);
    // A listed size is checked again rather than listed twice.
    sheet->showCustomSizeDialog();
    // 1200 x 900 was unchecked by toggle(1), so entering it again rechecks that entry instead of
    // adding a sixth.
    ASSERT_TRUE(f.alerts.press(kCustomSizeAddButton, {"1200", "900"}));
    EXPECT_EQ(sizesOf(*sheet),
              (std::vector<std::string>{"1080 x 1080 [x]", "1200 x 900 [x]", "1200 x 444 [x]",
                                        "1500 x 500 [x]", "200 x 4800 [x]"}));
    // Four notifications: the toggle, the two accepted sizes and the recheck. The four refused
    // sizes send none.
    EXPECT_EQ(changes, 4);
}

TEST(FormatsSheetTest, CreateMakesAProjectPerCheckedSizeUnderTheOverlay) {
    Fixture f;
    auto sheet = f.sheet();
    // Unchecks 1080 x 1080, leaving two sizes to create.
    sheet->toggle(0); // not the square
    std::optional<std::vector<fs::path>> made;
    sheet->create([&](std::vector<fs::path> folders) { made = std::move(folders); });
    EXPECT_TRUE(sheet->isCreating());
    ASSERT_EQ(f.overlay.events.size(), 1u);
    EXPECT_EQ(f.overlay.events[0].kind, "progress");
    EXPECT_FALSE(made) << "the work waits for the overlay to be drawn";
    // advance(0) runs the work already scheduled for now; until then only the progress overlay has
    // been posted.
    f.clock.advance(0);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), 2u);
    // Projects come back in list order, each titled with the design's title joined to its size
    // text.
    EXPECT_EQ(readTitle((*made)[0]), "Launch \xC2\xB7 1200 x 900");
    EXPECT_EQ(readTitle((*made)[1]), "Launch \xC2\xB7 1200 x 444");
    EXPECT_EQ(f.overlay.events.back().kind, "success");
    EXPECT_EQ(f.overlay.events.back().text, kCreatedText);
    EXPECT_TRUE(f.alerts.shown.empty());
    EXPECT_FALSE(sheet->isCreating());
    // The store lists exactly the two new projects.
    EXPECT_EQ(f.store.populateDrawings().size(), 2u);
}

TEST(FormatsSheetTest, AFailedSizeIsNamedWithItsCauseInAnAlert) {
    Fixture f;
    auto sheet = f.sheet();
    std::optional<std::vector<fs::path>> made;
    // create only schedules the work, so the file-size limit set below is in force when advance(0)
    // later runs it.
    sheet->create([&](std::vector<fs::path> folders) { made = std::move(folders); });
    // A disk that takes no file larger than 64 KiB: every flat copy fails to be written.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes an oversized write fail with EFBIG instead of ending the test
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    f.clock.advance(0);
    // The limit and the handler are put back straight after the work, before any assertion can
    // return early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_TRUE(made);
    // None of the three sizes was made, yet the callback still runs, with an empty list.
    EXPECT_TRUE(made->empty());
    ASSERT_EQ(f.alerts.shown.size(), 1u);
    EXPECT_EQ(f.alerts.shown[0].title, kCreateErrorTitle);
    const std::string& message = f.alerts.shown[0].message;
    // The message names the failing size, the first checked one among them, together with the
    // system's text for EFBIG.
    EXPECT_NE(message.find("1080 x 1080: Could not write"), std::string::npos) << message;
    EXPECT_NE(message.find(systemReason(EFBIG)), std::string::npos) << message;
    // On failure the overlay is dismissed rather than showing success.
    EXPECT_EQ(f.overlay.events.back().kind, "dismiss");
    EXPECT_TRUE(f.store.populateDrawings().empty()) << "no half-written project";
}
