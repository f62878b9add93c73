// The export flow over recording services: where files go, what the user is told and when, and how a
// custom size lives for exactly one export.
#include "export/export_flow.h"

#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace plakio::exporting {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Records each save request and keeps its completion instead of calling it. A test answers later,
// as a dialog would, and can check what the flow has done before the answer.
class RecordingDestination final : public ExportDestination {
  public:
    void chooseFile(const SaveRequest& request, std::function<void(SaveAnswer)> done) override {
        requests.push_back(request);
        // Only the latest completion is kept; an unanswered earlier one is replaced.
        pending = std::move(done);
    }
    // Answers the last request as the user would: a file, or nothing for Cancel.
    void answer(std::optional<fs::path> file) {
        answerWith(file ? SaveAnswer::chosen(*file) : SaveAnswer::cancelled());
    }
    void answerWith(SaveAnswer answer) {
        // Moved out and cleared before the call, so a new completion stored while the answer runs
        // is not wiped afterwards. ASSERT_TRUE fails the test when no request is waiting.
        auto done = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(done);
        done(std::move(answer));
    }
    std::vector<SaveRequest> requests;
    std::function<void(SaveAnswer)> pending;
};

// Owns the services an ExportFlow is built on. flow is declared last, so it is built after them
// and destroyed before them.
struct World {
    TempDir dir;
    testing::ManualClock clock;
    testing::ManualBackgroundQueue background;
    testing::RecordingAlerts alerts;
    testing::RecordingOverlay overlay;
    testing::RecordingUrlOpener urls;
    RecordingDestination destination;
    std::shared_ptr<testing::FakeCodec> codec = std::make_shared<testing::FakeCodec>();
    std::shared_ptr<testing::FakeRenderer> renderer = std::make_shared<testing::FakeRenderer>();
    int sourceCalls = 0;
    std::vector<PixelSize> askedSizes;
    bool sourceFails = false;
    // A live canvas draws at the size asked for; a flat copy has only its own.
    bool drawsAtAnySize = false;
    std::unique_ptr<ExportFlow> flow;

    // The source callback counts calls and records the size asked for. It returns nothing when
    // sourceFails is set. Otherwise a live canvas draws the asked size and a flat copy returns its
    // fixed 1200 by 628 image.
    explicit World(ShareOrigin origin = ShareOrigin::Editor) {
        flow = std::make_unique<ExportFlow>(
            ExportServices{clock, background, alerts, overlay, urls, destination, codec, renderer,
                           DeviceInfo{}, dir.path / "Documents", nullptr, origin},
            [this](PixelSize size) -> std::optional<Image> {
                ++sourceCalls;
                askedSizes.push_back(size);
                if (sourceFails) return std::nullopt;
                if (drawsAtAnySize)
                    return Image::filled(static_cast<int>(size.width), static_cast<int>(size.height),
                                         0x80FF0000u);
                return Image::filled(1200, 628, 0x80FF0000u, 2);
            },
            PixelSize{1200, 628}, "Summer: Sale / 50%");
    }
    // Lets the background encode and the report back run.
    void settle() {
        // Background first, then the clock: the encode runs on the queue, and the report it posts
        // back waits on the clock.
        background.drain();
        clock.runPending();
    }
    std::optional<Size> sizeOf(const fs::path& file) {
        // A missing file gives nullopt; otherwise the fake codec reads the pixel size from the
        // bytes.
        auto bytes = readFile(file);
        return bytes ? codec->pixelSize(*bytes) : std::nullopt;
    }
};

TEST(ExportFlow, APngGoesWhereTheUserSaysAndIsReportedOnceOnDisk) {
    World w;
    w.flow->choose(BubbleId::Png);
    ASSERT_EQ(w.destination.requests.size(), 1u);
    EXPECT_EQ(w.destination.requests[0].suggestedName, "Summer  Sale   50%.png");
    EXPECT_EQ(w.destination.requests[0].acceptLabel, kExportButton);
    const fs::path file = w.dir.path / "Pictures" / "banner.png";
    w.destination.answer(file);
    // Before settle, the overlay has shown nothing or only progress, never success.
    EXPECT_TRUE(w.overlay.events.empty() || w.overlay.events.back().kind == "progress");
    EXPECT_FALSE(fs::exists(file)) << "written on the background queue, not yet";
    w.settle();
    EXPECT_EQ(w.sizeOf(file), (Size{1200, 628}));
    ASSERT_FALSE(w.overlay.events.empty());
    EXPECT_EQ(w.overlay.events.back().kind, "success");
    EXPECT_EQ(w.overlay.events.back().text, kExportedText);
    EXPECT_TRUE(w.alerts.shown.empty());
}

TEST(ExportFlow, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    World w;
    const fs::path file = w.dir.path / "banner.jpg";
    std::ofstream(file) << "mine";
    // The same target twice. Cancel must keep the earlier bytes; then Replace overwrites them with
    // the 1200 by 628 export checked after the loop.
    for (const char* answer : {"Cancel", "Replace"}) {
        w.flow->choose(BubbleId::Jpeg);
        w.destination.answer(w.dir.path / "banner"); // the extension is added
        ASSERT_FALSE(w.alerts.shown.empty());
        EXPECT_EQ(w.alerts.shown.back().title, "Replace \"banner.jpg\"?");
        ASSERT_TRUE(w.alerts.press(answer));
        w.settle();
        if (std::string(answer) == "Cancel") {
            EXPECT_EQ(readFile(file), (Bytes{'m', 'i', 'n', 'e'}));
        }
    }
    EXPECT_EQ(w.sizeOf(file), (Size{1200, 628}));
    // A matching extension in any case is kept, so b.PNG stays as it is. A different extension is
    // kept too, and the format's extension is appended after it.
    EXPECT_EQ(withExtension("a/b.PNG", ExportFormat::Png), fs::path("a/b.PNG"));
    EXPECT_EQ(withExtension("a/b.png", ExportFormat::Jpeg), fs::path("a/b.png.jpg"));
}

TEST(ExportFlow, ACancelledSaveDialogExportsAndSaysNothing) {
    World w;
    w.flow->choose(BubbleId::Jpeg);
    w.destination.answer(std::nullopt);
    w.settle();
    EXPECT_EQ(w.sourceCalls, 0);
    EXPECT_TRUE(w.overlay.events.empty());
    EXPECT_TRUE(w.alerts.shown.empty());
    EXPECT_FALSE(w.flow->isBusy());
}

TEST(ExportFlow, FailuresAreReportedAndNeverCalledExported) {
    struct Case {
        const char* what;
        std::function<void(World&)> arrange;
        std::function<fs::path(World&)> target;
    };
    // Each case breaks one stage after the user answers: drawing, encoding or making the folder.
    // Each must end with one error alert, no success and an idle flow.
    const Case cases[] = {
        {"the picture cannot be drawn", [](World& w) { w.sourceFails = true; },
         [](World& w) { return w.dir.path / "a.png"; }},
        {"the encoder fails", [](World& w) { w.codec->failEncoding = true; },
         [](World& w) { return w.dir.path / "a.png"; }},
        {"the folder cannot be made", [](World&) {},
         [](World& w) {
             // A file where the folder should be: refused even to root.
             std::ofstream(w.dir.path / "taken") << "x";
             return w.dir.path / "taken" / "a.png";
         }},
    };
    for (const Case& c : cases) {
        World w;
        c.arrange(w);
        // Computed after arrange, because the folder case writes its blocking file while building
        // the path.
        const fs::path file = c.target(w);
        w.flow->choose(BubbleId::Png);
        w.destination.answer(file);
        w.settle();
        EXPECT_FALSE(fs::exists(file)) << c.what;
        for (const auto& e : w.overlay.events)
            EXPECT_NE(e.kind, "success") << c.what;
        ASSERT_EQ(w.alerts.shown.size(), 1u) << c.what;
        EXPECT_EQ(w.alerts.shown[0].title, kExportErrorTitle) << c.what;
        EXPECT_FALSE(w.alerts.shown[0].message.empty()) << c.what;
        EXPECT_FALSE(w.flow->isBusy()) << c.what;
    }
}

TEST(ExportFlow, ACustomSizeAppliesToExactlyOneExport) {
    World w;
    w.flow->choose(BubbleId::CustomSize);
    ASSERT_EQ(w.alerts.shown.size(), 1u);
    const AlertRequest& dialog = w.alerts.shown[0];
    EXPECT_EQ(dialog.title, "Custom Size");
    EXPECT_EQ(dialog.textFields[0].placeholder, "Width: 1200 pixels");
    EXPECT_EQ(dialog.textFields[1].placeholder, "Height: 628 pixels");
    ASSERT_TRUE(dialog.fieldEdited);
    // Editing the width fills the height from the native aspect: 600 × 628 / 1200 = 314.
    EXPECT_EQ(dialog.fieldEdited(0, {"600", ""}), (std::vector<std::string>{"600", "314"}));
    ASSERT_TRUE(w.alerts.press("Export in this Size", {"600", "314"}));
    EXPECT_EQ(w.flow->customSize(), (PixelSize{600, 314}));
    ASSERT_EQ(w.alerts.shown.size(), 2u);
    EXPECT_EQ(w.alerts.shown[1].title, "Export Options");

    ASSERT_TRUE(w.alerts.press("PNG"));
    EXPECT_TRUE(w.destination.requests.empty()) << "the choice runs once the alert has gone";
    w.clock.runPending();
    w.destination.answer(w.dir.path / "small.png");
    w.settle();
    EXPECT_EQ(w.sizeOf(w.dir.path / "small.png"), (Size{600, 314}));
    // Cleared once the export finishes, as the next file, at native size, confirms.
    EXPECT_EQ(w.flow->customSize(), std::nullopt);

    // The next export is at the native size again.
    w.flow->choose(BubbleId::Png);
    w.destination.answer(w.dir.path / "full.png");
    w.settle();
    EXPECT_EQ(w.sizeOf(w.dir.path / "full.png"), (Size{1200, 628}));
}

TEST(ExportFlow, ACustomSizeIsDrawnAtThatSizeNotStretched) {
    for (const bool live : {true, false}) {
        SCOPED_TRACE(live ? "live canvas" : "flat copy");
        World w;
        w.drawsAtAnySize = live;
        // Two exports per world, so the flat copy's renderCount reaches two, one per format.
        for (const std::string format : {"PNG", "PDF"}) {
            w.flow->customSizeAction();
            // The typed height is not used: the asked size keeps the native aspect, 4800 × 628 /
            // 1200 = 2512.
            ASSERT_TRUE(w.alerts.press("Export in this Size", {"4800", "4800"}));
            ASSERT_TRUE(w.alerts.press(format));
            w.clock.runPending();
            w.destination.answer(w.dir.path / (format == "PNG" ? "large.png" : "large.pdf"));
            w.settle();
            ASSERT_FALSE(w.askedSizes.empty());
            EXPECT_EQ(w.askedSizes.back(), (PixelSize{4800, 2512}))
                << "the source is asked for the file's size";
        }
        EXPECT_EQ(w.sizeOf(w.dir.path / "large.png"), (Size{4800, 2512}));
        // Only the flat copy, which has no other size, is stretched (through the renderer).
        EXPECT_EQ(w.renderer->renderCount, live ? 0 : 2);
        // Either way the PDF's page measures the project's own pixels in points.
        ASSERT_FALSE(w.renderer->pdfPages.empty());
        EXPECT_EQ(w.renderer->pdfPages.back(), (Size{1200, 628}));
    }
}

TEST(ExportFlow, ARefusedSizeIsClearedAndExplained) {
    World w;
    w.flow->customSizeAction();
    // 383 by 199 is refused: customSize is cleared and an error alert appears instead of the
    // format choice.
    ASSERT_TRUE(w.alerts.press("Export in this Size", {"383", "199"}));
    EXPECT_EQ(w.flow->customSize(), std::nullopt);
    ASSERT_EQ(w.alerts.shown.size(), 2u);
    EXPECT_EQ(w.alerts.shown[1].title, kExportErrorTitle);
    EXPECT_EQ(w.alerts.shown[1].message, kExportSizeErrorMessage);
    EXPECT_EQ(w.alerts.shown[1].soundName, "") << "the editor's alert plays no sound";
    // The same refusal from the gallery plays a sound.
    World fromTheGallery(ShareOrigin::Gallery);
    fromTheGallery.flow->customSizeAction();
    ASSERT_TRUE(fromTheGallery.alerts.press("Export in this Size", {"383", "199"}));
    EXPECT_EQ(fromTheGallery.alerts.shown.back().title, kExportErrorTitle);
    EXPECT_EQ(fromTheGallery.alerts.shown.back().soundName, "right_answer.wav");
    // An empty width exports at the native size, whatever the height says.
    w.flow->customSizeAction();
    ASSERT_TRUE(w.alerts.press("Export in this Size", {"", "5"}));
    EXPECT_EQ(w.flow->customSize(), std::nullopt);
    EXPECT_EQ(w.alerts.shown.back().title, "Export Options");
}

TEST(ExportFlow, APdfGoesWhereTheUserSaysThroughTheDocumentsNamePdf) {
    World w;
    // The PDF is first written under Documents with the name kPdfFileName, then copied to the
    // user's choice.
    const fs::path staged = w.dir.path / "Documents" / kPdfFileName;
    w.flow->choose(BubbleId::Pdf);
    ASSERT_EQ(w.destination.requests.size(), 1u);
    EXPECT_EQ(w.destination.requests[0].suggestedName, "Summer  Sale   50%.pdf");
    EXPECT_EQ(w.destination.requests[0].format, ExportFormat::Pdf);
    EXPECT_EQ(w.destination.requests[0].acceptLabel, kExportButton);
    const fs::path chosen = w.dir.path / "Out" / "summer.pdf";
    // The answer has no extension; the flow adds .pdf, which gives chosen.
    w.destination.answer(w.dir.path / "Out" / "summer");
    w.settle();
    ASSERT_TRUE(fs::exists(staged));
    ASSERT_TRUE(fs::exists(chosen));
    EXPECT_EQ(readFile(chosen), readFile(staged));
    ASSERT_EQ(w.alerts.shown.size(), 1u);
    EXPECT_EQ(w.alerts.shown[0].title, "PDF Exported");
    EXPECT_EQ(w.alerts.shown[0].message, "Saved as \"summer.pdf\" in \"Out\".");
    ASSERT_TRUE(w.alerts.press("Open"));
    ASSERT_EQ(w.urls.opened.size(), 1u);
    EXPECT_EQ(w.urls.opened[0], "file://" + chosen.string()) << "the user's file, not the staging one";

    // Another copy goes through the same dialog, whose button now saves, and asks before replacing.
    ASSERT_TRUE(w.alerts.press("Save a Copy"));
    ASSERT_EQ(w.destination.requests.size(), 2u);
    EXPECT_EQ(w.destination.requests[1].acceptLabel, kSaveButton);
    std::ofstream(w.dir.path / "copy.pdf") << "mine";
    w.destination.answer(w.dir.path / "copy.pdf");
    EXPECT_EQ(w.alerts.shown.back().title, "Replace \"copy.pdf\"?");
    ASSERT_TRUE(w.alerts.press("Replace"));
    EXPECT_EQ(readFile(w.dir.path / "copy.pdf"), readFile(chosen));
    EXPECT_EQ(w.overlay.events.back().text, kExportedText);

    // The next PDF replaces only the staging file: the one saved before stays as it is.
    std::ofstream(chosen) << "first";
    w.flow->choose(BubbleId::Pdf);
    w.destination.answer(w.dir.path / "Out" / "autumn.pdf");
    w.settle();
    // Still the bytes written by hand, so the autumn export wrote only the staging file and its
    // own target.
    EXPECT_EQ(readFile(chosen), (Bytes{'f', 'i', 'r', 's', 't'}));
    EXPECT_EQ(readFile(w.dir.path / "Out" / "autumn.pdf"), readFile(staged));

    // Cancelled, nothing is written; a failed one is reported and never offered.
    const auto stagedBefore = readFile(staged);
    w.flow->choose(BubbleId::Pdf);
    w.destination.answer(std::nullopt);
    w.settle();
    EXPECT_EQ(readFile(staged), stagedBefore);
    // From here the source fails: the export is reported and no target file appears.
    w.sourceFails = true;
    const size_t alerts = w.alerts.shown.size();
    w.flow->choose(BubbleId::Pdf);
    w.destination.answer(w.dir.path / "Out" / "broken.pdf");
    w.settle();
    ASSERT_EQ(w.alerts.shown.size(), alerts + 1);
    EXPECT_EQ(w.alerts.shown.back().title, kExportErrorTitle);
    EXPECT_FALSE(fs::exists(w.dir.path / "Out" / "broken.pdf"));
}

TEST(ExportFlow, AnswersThatCannotBeWrittenAreExplained) {
    struct Case {
        const char* what;
        std::function<SaveAnswer(World&)> answer;
    };
    const Case cases[] = {
        {"a folder chosen as the file",
         [](World& w) {
             fs::create_directories(w.dir.path / "pics.png");
             return SaveAnswer::chosen(w.dir.path / "pics.png");
         }},
        {"a place the dialog could not name", [](World&) { return SaveAnswer::unusable("not here"); }},
    };
    for (const Case& c : cases) {
        World w;
        w.flow->choose(BubbleId::Png);
        // answerWith lets a case return an answer that is not a plain file choice.
        w.destination.answerWith(c.answer(w));
        w.settle();
        // Neither answer leads to drawing: the flow refuses before asking the source.
        EXPECT_EQ(w.sourceCalls, 0) << c.what;
        ASSERT_EQ(w.alerts.shown.size(), 1u) << c.what;
        EXPECT_EQ(w.alerts.shown[0].title, kExportErrorTitle) << c.what;
        EXPECT_FALSE(w.alerts.shown[0].message.empty()) << c.what;
        EXPECT_FALSE(w.flow->isBusy()) << c.what;
    }
}

TEST(ExportFlow, AFileTheSystemRefusesIsReportedWithItsReason) {
    // A regular file stands where the chosen folder would be: the system says it is not a folder.
    World w;
    std::ofstream(w.dir.path / "notes") << "a file";
    w.flow->choose(BubbleId::Png);
    w.destination.answer(w.dir.path / "notes" / "banner.png");
    w.settle();
    ASSERT_EQ(w.alerts.shown.size(), 1u);
    EXPECT_EQ(w.alerts.shown[0].title, kExportErrorTitle);
    // The message names the file, the folder that could not take it, and the system's reason text
    // for ENOTDIR.
    EXPECT_EQ(w.alerts.shown[0].message, "\"banner.png\" could not be written to " + (w.dir.path / "notes").string() +
                                              ": " + systemReason(ENOTDIR) + ".");
}

TEST(ExportFlow, AClosedFlowIgnoresLateAnswers) {
    World w;
    w.flow->choose(BubbleId::Png);
    // The completion is taken out before the flow is destroyed, then called as a late dialog
    // answer would be.
    auto answer = std::move(w.destination.pending);
    w.flow.reset();
    answer(SaveAnswer::chosen(w.dir.path / "late.png"));
    w.settle();
    EXPECT_FALSE(fs::exists(w.dir.path / "late.png"));
}

TEST(ExportChooser, AProjectWithoutASizeIsRefusedBeforeTheChooserOpens) {
    World w;
    // A second flow on the same services, with a 0 by 0 size, an empty name and a source that
    // gives no image.
    ExportFlow sizeless(
        ExportServices{w.clock, w.background, w.alerts, w.overlay, w.urls, w.destination, w.codec, w.renderer,
                       DeviceInfo{}, w.dir.path},
        [](PixelSize) { return std::optional<Image>(); }, PixelSize{0, 0}, "");
    EXPECT_FALSE(sizeless.openChooser());
    EXPECT_FALSE(sizeless.isChooserOpen());
    ASSERT_EQ(w.alerts.shown.size(), 1u);
    EXPECT_EQ(w.alerts.shown[0].title, kExportErrorTitle);
    // The 1200 by 628 flow still opens. The one alert counted above came from the sizeless flow.
    EXPECT_TRUE(w.flow->openChooser());
}

TEST(ExportChooser, TheKeyboardMovesRoundTheRingAndEnterChooses) {
    World w;
    ASSERT_TRUE(w.flow->openChooser());
    const std::vector<Bubble> shown = w.flow->bubbles();
    ASSERT_EQ(shown.size(), 4u) << "files only, without the sharing services";
    EXPECT_EQ(w.flow->highlightedBubble(), 0u);
    struct Move {
        int steps;
        std::size_t highlighted;
    };
    // Moves wrap round the four bubbles. From 0: +1 gives 1; -2 wraps to 3; +1 wraps to 0; +9
    // gives 9 mod 4 = 1.
    for (const Move m : {Move{1, 1}, Move{-2, 3}, Move{1, 0}, Move{9, 1}}) {
        w.flow->moveHighlight(m.steps);
        EXPECT_EQ(w.flow->highlightedBubble(), m.highlighted) << m.steps;
    }
    ASSERT_EQ(shown[1].id, BubbleId::Png);
    // The highlight rests on bubble 1, the PNG one, so choosing closes the chooser and asks for a
    // PNG file.
    w.flow->chooseHighlighted();
    EXPECT_FALSE(w.flow->isChooserOpen());
    ASSERT_EQ(w.destination.requests.size(), 1u);
    EXPECT_EQ(w.destination.requests[0].format, ExportFormat::Png);
    // Closed, the keys do nothing; opened again, the highlight starts on the first bubble.
    w.flow->chooseHighlighted();
    EXPECT_EQ(w.destination.requests.size(), 1u);
    ASSERT_TRUE(w.flow->openChooser());
    EXPECT_EQ(w.flow->highlightedBubble(), 0u);
}

TEST(ExportChooser, RingSizesByScreen) {
    struct Case {
        Idiom idiom;
        Size screen;
        RingGeometry expected;
    };
    // The phone rows differ only in screen size and get different ring radii; the pad row also has
    // bigger bubbles.
    const Case cases[] = {{Idiom::Phone, {320, 568}, {145, 30}},
                          {Idiom::Phone, {375, 667}, {150, 30}},
                          {Idiom::Phone, {414, 736}, {170, 30}},
                          {Idiom::Pad, {768, 1024}, {240, 45}}};
    for (const Case& c : cases) {
        DeviceInfo d;
        d.idiom = c.idiom;
        d.screenSize = c.screen;
        const RingGeometry g = ringGeometryFor(d);
        EXPECT_EQ(g.ringRadius, c.expected.ringRadius);
        EXPECT_EQ(g.bubbleRadius, c.expected.bubbleRadius);
    }
    ASSERT_EQ(exportBubbles().size(), 4u);
    EXPECT_EQ(static_cast<int>(exportBubbles()[0].id), 202);
}

TEST(ExportChooser, TheBubblesStandRoundTheRingFromTheTopClockwise) {
    // Four: top, right, bottom, left (the screen's y grows downwards).
    const Point expected[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int i = 0; i < 4; ++i) {
        const Point p = bubbleDirection(i, 4);
        EXPECT_NEAR(p.x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(p.y, expected[i].y, 1e-12) << i;
    }
    // Seven (with the sharing services): one step from the centre each, at equal angles.
    for (int i = 0; i < 7; ++i) {
        const Point p = bubbleDirection(i, 7);
        const Point next = bubbleDirection((i + 1) % 7, 7);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1, 1e-12);
        // Neighbours on a unit circle 2π/7 apart are 2 sin(π/7) apart, so equal chords mean equal
        // angles.
        EXPECT_NEAR(std::hypot(next.x - p.x, next.y - p.y), 2 * std::sin(std::numbers::pi / 7), 1e-12) << i;
    }
}

TEST(ExportChooser, StandsOnTheEditorsWorkingAreaAndOnTheGallerysSwipedProject) {
    const ChooserPlacement editor = editorChooserPlacement(Rect::make(0, 0, 375, 480), 64);
    // The editor's centre is the middle of the working area: 375 / 2 and 480 / 2.
    EXPECT_EQ(editor.centre, (Point{187.5, 240}));
    EXPECT_EQ(editor.veilTop, 64) << "the title bar stays uncovered";
    const RingGeometry phone{150, 30};
    struct Case {
        const char* what;
        double height;
        int bands;
        double centreY;
    };
    const Case cases[] = {
        {"one band: an eighth of it below the middle", 600, 1, 300 + 200.0 / 8},
        {"two bands: half a band, on the lower project", 900, 2, 450 + 100},
        {"no lower than the ring's last bubble allows", 500, 2, 500 - 150 - 30},
        {"a carousel too short for the ring keeps it in the middle", 300, 2, 150},
        {"no carousel", 0, 1, 0},
    };
    // With 200-high bands: one band in 600 gives 300 + 25, and two in 900 give 450 + 100. In 500
    // the two-band rule would give 350, but the ring radius 150 plus the bubble radius 30 cap it
    // at 320. In 300 the cap, 120, falls above the middle, so the centre stays at 150.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(galleryChooserCentreY(c.height, 200, c.bands, phone), c.centreY) << c.what;
}

} // namespace
} // namespace plakio::exporting
