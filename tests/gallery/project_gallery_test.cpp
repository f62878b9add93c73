// The gallery in virtual time against a documents folder of its own: the list and its order, the items,
// selection and the new-project entry points, the return paths from the editor, swipes, orphan cleanup and
// the premade templates installed at load.
#include "gallery/project_gallery.h"
#include "gallery_test_support.h"

#include "app/settings_keys.h"
#include "editor/project_editor.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "platform/view/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace plakio::gallery {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::TempDir;
using testsupport::writeProject;

// Project folder names for the tests. The list orders them by the time set on each layers.txt, not
// by name.
const std::string kA = "0B5F3C1E-7A2D-4C39-9E61-2F8A44D0C1A7";
const std::string kB = "5D2C9E1F-3A60-4E8F-A0B7-F3A9D2B41C6E";
const std::string kC = "F3A9D2B4-1C6E-4E8F-A0B7-5D2C9E1F3A60";

// Dereferences the lookup, so each test must name a device that deviceNamed knows.
DeviceInfo device(const char* name) {
    return *deviceNamed(name);
}

// What the screen was asked to do, in order.
struct ScreenLog {
    // Each hook appends a short word here, so a test can compare the exact sequence of screen
    // requests.
    std::vector<std::string> calls;
    // One entry per editor opening, holding the project size the gallery had when the hook fired.
    struct Opened {
        std::string segue;
        std::optional<std::string> drawingID;
        unsigned long width;
        unsigned long height;
    };
    std::vector<Opened> opened;
    // The answer of the visibleItemCount hook. The save test shows that a save scrolls to the top
    // when this is 2 but not when it is 1.
    int visibleItems = 2;
};

// Builds the gallery on a temporary folder with a manual clock, a manual background queue and
// recording fakes. The gallery is made on first use, so a test can write project folders before it
// loads.
class Gallery : public ::testing::Test {
  protected:
    explicit Gallery(DeviceInfo info = device("phone")) : device_(info) {
        // Log lines are collected in `log` for checking. The destructor puts the previous sink
        // back.
        previousSink_ = setLogSink([this](const std::string& line) { log.push_back(line); });
        // The platform's documents folder always exists; the drawings folder in it may not.
        fs::create_directories(documents());
        // The recording trash moves projects into this folder, where a test can find them after a
        // delete.
        trash.trashDirectory = dir_.path / "Trash";
    }
    ~Gallery() override { setLogSink(previousSink_); }

    fs::path documents() const { return dir_.path / "Documents"; }
    fs::path drawings() const { return documents() / "drawings"; }
    fs::path resources() const { return dir_.path / "resources"; }

    // Lazily constructed, so whatever a test wrote to disk before this first call is what the
    // first load sees.
    ProjectGallery& gallery() {
        if (!gallery_) {
            gallery_ = std::make_unique<ProjectGallery>(GalleryServices{
                clock, background, settings, alerts, overlay, trash, device_, documents(), resources()});
            attach(*gallery_);
        }
        return *gallery_;
    }

    void attach(ProjectGallery& g) {
        auto& h = g.hooks();
        h.reloadCarousel = [this] { screen.calls.push_back("reload"); };
        h.showProjectSizePicker = [this] { screen.calls.push_back("showPicker"); };
        h.closeProjectSizePicker = [this] { screen.calls.push_back("closePicker"); };
        // Captures the gallery so it can read the width and height at the moment the editor opens.
        // These change with each new-project choice.
        h.openEditor = [this, &g](const std::string& segue, const std::optional<std::string>& id) {
            screen.calls.push_back("open");
            screen.opened.push_back({segue, id, g.projectWidthValue(), g.projectHeightValue()});
        };
        h.dismissDrawing = [this] { screen.calls.push_back("dismiss"); };
        // std::to_string gives "0.600000", and the first three characters make "top 0.6".
        h.scrollCarouselToTop = [this](double d) {
            screen.calls.push_back("top " + std::to_string(d).substr(0, 3));
        };
        h.visibleItemCount = [this] { return screen.visibleItems; };
        h.placeProgressOverlay = [this] { screen.calls.push_back("place"); };
        h.removeCarouselItem = [this](std::size_t i) {
            screen.calls.push_back("remove " + std::to_string(i));
        };
        h.shareTapped = [this] { screen.calls.push_back("share"); };
        h.scrollToItem = [this](std::size_t i, double d) {
            screen.calls.push_back("scroll " + std::to_string(i) + " " + std::to_string(d).substr(0, 3));
        };
        // A missing index is recorded as "no delete button", followed by the duration.
        h.deleteButtonChanged = [this](std::optional<std::size_t> i, double d) {
            screen.calls.push_back((i ? "delete button " + std::to_string(*i) : std::string("no delete button")) +
                                   " " + std::to_string(d).substr(0, 3));
        };
    }

    // The gallery loaded and in view.
    ProjectGallery& shown() {
        // Load, then appear. Each call on an existing gallery runs both steps again.
        gallery().viewDidLoad();
        gallery().viewDidAppear();
        return gallery();
    }

    // Starts at 1 because item 0 is the new-project entry, which has an empty identifier.
    std::vector<std::string> listedIdentifiers() {
        std::vector<std::string> ids;
        for (std::size_t i = 1; i < gallery().numberOfItemsInCarousel(); ++i)
            ids.push_back(gallery().itemAtIndex(i).identifier);
        return ids;
    }

    // An event with text reads as its kind and text, for example "success Brand saved".
    std::vector<std::string> overlayKinds() const {
        std::vector<std::string> kinds;
        for (const auto& e : overlay.events)
            kinds.push_back(e.kind + (e.text.empty() ? "" : " " + e.text));
        return kinds;
    }

    TempDir dir_;
    DeviceInfo device_;
    testing::ManualClock clock;
    testing::ManualBackgroundQueue background;
    MemorySettingsStore settings;
    testing::RecordingAlerts alerts;
    testing::RecordingOverlay overlay;
    testing::RecordingTrash trash;
    ScreenLog screen;
    std::vector<std::string> log;
    std::unique_ptr<ProjectGallery> gallery_;
    LogSink previousSink_;
};

// --- The list
// ------------------------------------------------------------------------------------------------

TEST_F(Gallery, WithNoProjectsHoldsOnlyTheNewProjectItem) {
    // With an empty documents folder and no drawings folder, only the new-project item exists, and
    // the screen is asked to reload once.
    shown();
    ASSERT_EQ(gallery().numberOfItemsInCarousel(), 1u);
    const CarouselItem first = gallery().itemAtIndex(0);
    EXPECT_TRUE(first.isNewProject);
    EXPECT_TRUE(first.identifier.empty());
    EXPECT_EQ(screen.calls, std::vector<std::string>{"reload"});
}

TEST_F(Gallery, ListsNewestFirstAndASavedProjectMovesToTheTopWhenTheGalleryReturns) {
    // Three projects an hour apart, with kC the latest save and kA the earliest.
    const auto ten = fs::file_time_type::clock::now() - 3h;
    writeProject(drawings(), kA, 1200, 628, ten);
    writeProject(drawings(), kB, 1080, 1080, ten + 1h);
    writeProject(drawings(), kC, 1200, 444, ten + 2h);
    shown();
    EXPECT_EQ(listedIdentifiers(), (std::vector<std::string>{kC, kB, kA}));

    // The ten o'clock project is saved again: the list changes only when the gallery comes into view.
    fs::last_write_time(drawings() / kA / "layers.txt", ten + 3h);
    // Touching kA's layers.txt does not reorder the loaded list. Only viewDidAppear rebuilds it,
    // with kA first.
    EXPECT_EQ(listedIdentifiers(), (std::vector<std::string>{kC, kB, kA}));
    gallery().viewDidAppear();
    EXPECT_EQ(listedIdentifiers(), (std::vector<std::string>{kA, kC, kB}));
}

TEST_F(Gallery, ItemsShowTheFlatCopyOnBandsThatCycleEveryTwelveItems) {
    const auto now = fs::file_time_type::clock::now();
    // Thirteen projects, each a minute older than the one before, plus the new-project entry make
    // fourteen items.
    for (int i = 0; i < 13; ++i) {
        // 36 identifier characters plus the terminator. The 24-character prefix is followed by 12
        // digits.
        char id[37];
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
        writeProject(drawings(), id, 1200, 900, now - std::chrono::minutes(i));
    }
    shown();
    ASSERT_EQ(gallery().numberOfItemsInCarousel(), 14u);
    // Bands follow the item index over twelve colours, so item 12 repeats item 0 and item 13
    // repeats item 1.
    EXPECT_EQ(gallery().itemAtIndex(0).band, colorFromHex("#3498dc", 1));
    EXPECT_EQ(gallery().itemAtIndex(6).band, colorFromHex("#b6daf2", 1));
    EXPECT_EQ(gallery().itemAtIndex(11).band, colorFromHex("#4aa3df", 1));
    EXPECT_EQ(gallery().itemAtIndex(12).band, gallery().itemAtIndex(0).band);
    EXPECT_EQ(gallery().itemAtIndex(13).band, gallery().itemAtIndex(1).band);

    // Item 1 is the newest project. It gives its flat copy's path and the pixel size from that
    // copy's header.
    const CarouselItem item = gallery().itemAtIndex(1);
    ASSERT_TRUE(item.flatCopy);
    EXPECT_EQ(*item.flatCopy, drawings() / item.identifier / "flat.png");
    ASSERT_TRUE(item.pixelSize);
    EXPECT_EQ(item.pixelSize->width, 1200);
    EXPECT_EQ(item.pixelSize->height, 900);
    // The band colours are filled on the main queue after loading.
    clock.runPending();
    EXPECT_EQ(gallery().colorArray(), bandColors());
}

TEST_F(Gallery, AProjectWithoutAUsableFlatCopyShowsAPlaceholder) {
    const auto now = fs::file_time_type::clock::now();
    writeProject(drawings(), kA, 1200, 628, now - 2h);
    writeProject(drawings(), kB, 1200, 628, now - 1h);
    writeProject(drawings(), kC, 1200, 628, now);
    // kB loses its flat copy and kC gets one that is not a PNG. Both must still be listed, without
    // a picture or a size, while kA keeps its own.
    fs::remove(drawings() / kB / "flat.png");
    testsupport::writeBytes(drawings() / kC / "flat.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    shown();
    ASSERT_EQ(listedIdentifiers(), (std::vector<std::string>{kC, kB, kA}));
    for (std::size_t i : {1u, 2u}) {
        EXPECT_FALSE(gallery().itemAtIndex(i).flatCopy) << i;
        EXPECT_FALSE(gallery().itemAtIndex(i).pixelSize) << i;
    }
    EXPECT_TRUE(gallery().itemAtIndex(3).flatCopy);
}

TEST_F(Gallery, ThumbnailAndBandSizesFollowTheScreen) {
    struct Case {
        const char* device;
        double side;
    };
    // Thumbnail side per device class. The band around it must be taller than the thumbnail and
    // under half the screen height.
    for (const Case c : {Case{"small-phone", 190}, Case{"phone", 223}, Case{"phone-plus", 245},
                         Case{"tall-phone", 281}, Case{"tablet", 341}, Case{"large-tablet", 455}}) {
        const CarouselMetrics m = carouselMetrics(device(c.device));
        EXPECT_EQ(m.thumbnailSide, c.side) << c.device;
        EXPECT_GT(m.bandHeight, m.thumbnailSide) << c.device;
        EXPECT_LT(m.bandHeight, device(c.device).screenSize.height / 2) << c.device;
    }
}

TEST_F(Gallery, AWideWindowShowsProjectsSideBySide) {
    struct Case {
        const char* device;
        double width;
        int columns;
    };
    // clang-format off
    for (const Case c : {Case{"small-phone", 320, 1}, Case{"phone", 375, 1},   Case{"phone", 667, 2},
                         Case{"tall-phone", 420, 1},  Case{"tablet", 768, 1},  Case{"tablet", 1024, 2},
                         Case{"tablet", 1400, 3},     Case{"tablet", 1600, 4}, Case{"large-tablet", 1366, 2},
                         Case{"large-tablet", 1920, 3}, Case{"large-tablet", 3840, 7}}) {
        // clang-format on
        const CarouselMetrics m = carouselMetrics(device(c.device));
        // The column count grows with window width. The phone fits 1 at 375 and 2 at 667, and the
        // large tablet fits 7 at 3840.
        EXPECT_EQ(carouselColumns(m, c.width), c.columns) << c.device << " " << c.width;
        // Each column keeps room around its picture, and the picture fills more than half of its column
        // once there are several.
        EXPECT_GE(c.width / c.columns, m.thumbnailSide * kCarouselColumnRoom) << c.device << " " << c.width;
        if (c.columns > 1) {
            EXPECT_GT(m.thumbnailSide / (c.width / c.columns), 0.55) << c.device << " " << c.width;
        }
    }
    const CarouselMetrics phone = carouselMetrics(device("phone"));
    // Widths that are zero, negative, too small, not a number or infinite all give a single
    // column.
    for (const double nonsense : {0.0, -5.0, 100.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(carouselColumns(phone, nonsense), 1) << nonsense;
}

TEST_F(Gallery, TheCarouselShowsOneOrTwoBandsAtOnce) {
    const CarouselMetrics m = carouselMetrics(device("phone"));
    struct Case {
        double height;
        int bands;
    };
    // Two bands need at least twice the band height. 1.99 times gives 1, exactly 2 gives 2, and 7
    // times still gives 2. Zero, a negative height and NaN give 1.
    for (const Case c : {Case{m.bandHeight * 0.5, 1}, Case{m.bandHeight * 1.99, 1}, Case{m.bandHeight * 2, 2},
                         Case{m.bandHeight * 7, 2}, Case{0, 1}, Case{-3, 1}, Case{std::nan(""), 1}})
        EXPECT_EQ(carouselVisibleBands(m, c.height), c.bands) << c.height;
}

TEST_F(Gallery, TheCustomSizePreviewFollowsTheDeviceClassInForce) {
    // The gallery is built by hand on `live`. The test expects that reassigning it to a tablet and
    // calling deviceDidChange moves the preview from 100 to 200 and the thumbnail side to the
    // tablet's 341.
    DeviceInfo live = device("phone");
    ProjectGallery g(
        GalleryServices{clock, background, settings, alerts, overlay, trash, live, documents(), resources()});
    g.viewDidLoad();
    EXPECT_EQ(g.customPreviewSize(), 100);
    live = device("tablet");
    g.deviceDidChange();
    EXPECT_EQ(g.customPreviewSize(), 200);
    EXPECT_EQ(g.metrics().thumbnailSide, 341);
}

TEST_F(Gallery, CustomSizeValuesAreSetAtLoad) {
    struct Case {
        const char* device;
        std::int64_t preview;
    };
    // Custom-size preview per device class: 50 on the small phone, 100 on the phones, 200 on the
    // tablets.
    for (const Case c : {Case{"small-phone", 50}, Case{"phone", 100}, Case{"tall-phone", 100},
                         Case{"tablet", 200}, Case{"large-tablet", 200}}) {
        EXPECT_EQ(customPreviewSizeFor(device(c.device)), c.preview) << c.device;
    }
    shown();
    // After load the default project side is 600. The custom-size dialog uses it for an empty
    // field.
    EXPECT_EQ(gallery().defaultProjectSize(), 600);
    EXPECT_EQ(gallery().customPreviewSize(), 100);
}

// --- Timing of the first items ---------------------------------------------------------------------------

TEST_F(Gallery, ItemsAreBuiltLateDuringTheFirstTwoSecondsAndTheOpeningAnimationRunsOnce) {
    shown();
    clock.advance(10); // the time since loading does not count, only since the first item was asked for
    // The 0.5 s delay holds for two seconds from the first ask. 1.9 s later it is still 0.5, and
    // at 2.0 s it drops to 0.
    EXPECT_EQ(gallery().initializeCarouselViewDelay(), 0.5);
    clock.advance(1.9);
    EXPECT_EQ(gallery().initializeCarouselViewDelay(), 0.5);
    clock.advance(0.1);
    EXPECT_EQ(gallery().initializeCarouselViewDelay(), 0.0);
    // From that moment the gradient delay is reported as over.
    EXPECT_TRUE(gallery().stopCarouselGradientDelay());

    // The opening animation is handed out once: a 0.5 s delay, a 1.8 start factor and steps to
    // -150, 20 and 0. After that it returns nothing.
    const auto opening = gallery().takeOpeningAnimation();
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->delay, 0.5);
    EXPECT_EQ(opening->startFactor, 1.8);
    EXPECT_EQ(opening->steps[0].offset, -150);
    EXPECT_EQ(opening->steps[0].duration, 1.3);
    EXPECT_EQ(opening->steps[1].offset, 20);
    EXPECT_EQ(opening->steps[2].offset, 0);
    EXPECT_FALSE(gallery().takeOpeningAnimation());
}

// --- Selection ---------------------------------------------------------------------------------------------

TEST_F(Gallery, SelectingAProjectOpensTheEditorOnItAtTheSizeOfItsFlatCopy) {
    const auto now = fs::file_time_type::clock::now();
    // Saved in the order kA, kB, kC, so the list reads kC, kB, kA and item 2 is kB.
    writeProject(drawings(), kA, 1200, 444, now - 2h);
    writeProject(drawings(), kB, 1200, 900, now - 1h);
    writeProject(drawings(), kC, 1080, 1080, now);
    shown();
    // Selecting kB opens the modal segue with its id and takes the flat copy's 1200 x 900 as the
    // project size.
    gallery().didSelectItemAtIndex(2);
    ASSERT_EQ(screen.opened.size(), 1u);
    EXPECT_EQ(screen.opened[0].drawingID, kB);
    EXPECT_EQ(screen.opened[0].width, 1200u);
    EXPECT_EQ(screen.opened[0].height, 900u);
    EXPECT_EQ(screen.opened[0].segue, kShowDrawingModalSegue);
    // The overlay spins while the editor loads.
    EXPECT_EQ(overlayKinds(), std::vector<std::string>{"progress"});

    // With NAVIGATE_TO_DRAW set, the editor opens through the navigation segue. Item 3 is kA at
    // 1200 x 444, which stays as the gallery's size afterwards.
    settings.setBool(keys::NAVIGATE_TO_DRAW, true);
    gallery().didSelectItemAtIndex(3);
    ASSERT_EQ(screen.opened.size(), 2u);
    EXPECT_EQ(screen.opened[1].segue, kShowDrawingInNavSegue);
    EXPECT_EQ(screen.opened[1].drawingID, kA);
    EXPECT_EQ(gallery().projectWidthValue(), 1200u);
    EXPECT_EQ(gallery().projectHeightValue(), 444u);
}

TEST_F(Gallery, AProjectWithoutAUsableFlatCopyDoesNotOpenAndSaysWhy) {
    writeProject(drawings(), kA, 1200, 628, fs::file_time_type::clock::now());
    // A PNG outline with its last six bytes cut off.
    auto cut = testsupport::pngOutline(1200, 628);
    ASSERT_GT(cut.size(), 6u);
    cut.erase(cut.end() - 6, cut.end());
    testsupport::writeBytes(drawings() / kA / "flat.png", cut);
    shown();
    gallery().setProjectWidthValue(1080);
    gallery().setProjectHeightValue(1080);
    // The alert names flat.png, no editor opens, and the overlay never starts its spinner.
    gallery().didSelectItemAtIndex(1);
    EXPECT_TRUE(screen.opened.empty());
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, kUnopenableTitle);
    EXPECT_NE(alerts.shown[0].message.find("flat.png"), std::string::npos);
    EXPECT_TRUE(alerts.press(kUnopenableButton));
    // The last size chosen stays.
    EXPECT_EQ(gallery().projectWidthValue(), 1080u);
    EXPECT_TRUE(overlay.events.empty());
}

TEST_F(Gallery, HostileFoldersAreListedWithoutASizeAndNeverStopTheOthers) {
    // Each hostile folder lies between good ones; none blocks the list, and none gives a size or a picture.
    const auto now = fs::file_time_type::clock::now();
    // kC is the newest and kA the oldest. Each hostile folder is saved between them, five seconds
    // ago.
    writeProject(drawings(), kA, 1200, 628, now - 10s);
    writeProject(drawings(), kC, 1080, 1080, now - 1s);
    std::ofstream(dir_.path / "outside.png") << "a picture outside the data directory";
    struct Hostile {
        const char* id;
        std::function<void(const fs::path& flat)> make;
        const char* message;
    };
    // Each entry makes flat.png one way: a FIFO, a link to a file outside the data directory, or a
    // PNG header claiming 60000 pixels a side. The last one gets its own message with the 4800
    // limit.
    const Hostile hostile[] = {
        {"FIFO", [](const fs::path& flat) { ASSERT_EQ(::mkfifo(flat.c_str(), 0600), 0); },
         kUnopenableMessage},
        {"LINK", [this](const fs::path& flat) { fs::create_symlink(dir_.path / "outside.png", flat); },
         kUnopenableMessage},
        {"GIANT",
         [](const fs::path& flat) { testsupport::writeBytes(flat, testsupport::pngOutline(60000, 60000)); },
         "\"flat.png\" gives 60000 x 60000 pixels; a canvas is at most 4800 pixels a side."},
    };
    // Each one starts as a normal project and then has its flat copy replaced.
    for (const Hostile& h : hostile) {
        writeProject(drawings(), h.id, 1200, 628, now - 5s);
        fs::remove(drawings() / h.id / "flat.png");
        h.make(drawings() / h.id / "flat.png");
    }
    shown();
    // All five folders are listed in save order. Only the two real projects carry a size and a
    // picture.
    ASSERT_EQ(gallery().drawings().size(), 5u);
    EXPECT_EQ(gallery().drawings().front().filename(), kC);
    EXPECT_EQ(gallery().drawings().back().filename(), kA);
    for (std::size_t i = 1; i <= 5; ++i) {
        const CarouselItem item = gallery().itemAtIndex(i);
        const bool good = item.identifier == kA || item.identifier == kC;
        EXPECT_EQ(item.pixelSize.has_value(), good) << item.identifier;
        EXPECT_EQ(item.flatCopy.has_value(), good) << item.identifier;
        if (good) continue;
        // Finds the hostile entry for the item. Every identifier that is not kA or kC here is one
        // of the three.
        const auto& spec = *std::find_if(std::begin(hostile), std::end(hostile),
                                         [&](const Hostile& h) { return item.identifier == h.id; });
        alerts.shown.clear();
        // Selecting a hostile item must raise exactly one alert with that entry's message and open
        // no editor.
        gallery().didSelectItemAtIndex(i);
        ASSERT_EQ(alerts.shown.size(), 1u) << item.identifier;
        EXPECT_EQ(alerts.shown[0].message, spec.message);
        alerts.press(kUnopenableButton);
    }
    EXPECT_TRUE(screen.opened.empty());
}

TEST_F(Gallery, SelectingTheFirstItemShowsThePickerAndIgnoresItemsBeyondTheList) {
    shown();
    // Item 0 dismisses the overlay and shows the size picker. Index 5 lies beyond the single item
    // and is ignored.
    gallery().didSelectItemAtIndex(0);
    EXPECT_EQ(overlayKinds(), std::vector<std::string>{"dismiss"});
    EXPECT_EQ(screen.calls.back(), "showPicker");
    gallery().didSelectItemAtIndex(5);
    EXPECT_TRUE(screen.opened.empty());
}

struct NewProjectCase {
    const char* operation;
    bool fromPicker;
    unsigned long width;
    unsigned long height;
};

// Runs each new-project operation on its own fresh gallery fixture.
class NewProjects : public Gallery, public ::testing::WithParamInterface<NewProjectCase> {};

TEST_P(NewProjects, OpenAnEmptyEditorOfTheirSize) {
    const NewProjectCase c = GetParam();
    writeProject(drawings(), kA, 500, 500, fs::file_time_type::clock::now());
    shown();
    // Cleared after loading, so the first call left is the one the operation makes.
    screen.calls.clear();
    ASSERT_TRUE(gallery().createNewProjectNamed(c.operation));
    ASSERT_EQ(screen.opened.size(), 1u);
    EXPECT_FALSE(screen.opened[0].drawingID);
    EXPECT_EQ(screen.opened[0].width, c.width);
    EXPECT_EQ(screen.opened[0].height, c.height);
    // The picker operations close the picker before opening, and the quick-action names open
    // directly.
    const bool closedPicker = !screen.calls.empty() && screen.calls.front() == "closePicker";
    EXPECT_EQ(closedPicker, c.fromPicker);
    EXPECT_EQ(screen.calls.back(), "open");
}

// Four picker operations and four quick actions, one of each per format: 1080 x 1080, 1200 x 900,
// 1200 x 628 and 1200 x 444.
INSTANTIATE_TEST_SUITE_P(PickerAndQuickActions, NewProjects,
                         ::testing::Values(NewProjectCase{"createNewCarouselProject", true, 1080, 1080},
                                           NewProjectCase{"createNewImageProject", true, 1200, 900},
                                           NewProjectCase{"createNewLinkProject", true, 1200, 628},
                                           NewProjectCase{"createNewEventProject", true, 1200, 444},
                                           NewProjectCase{"carouselProject3DTouch", false, 1080, 1080},
                                           NewProjectCase{"imageProject3DTouch", false, 1200, 900},
                                           NewProjectCase{"linkProject3DTouch", false, 1200, 628},
                                           NewProjectCase{"eventProject3DTouch", false, 1200, 444}),
                         [](const auto& param) { return std::string(param.param.operation); });

TEST_F(Gallery, ACustomSizeProjectOpensAtTheTypedSizeOrIsRefused) {
    struct Case {
        const char* what;
        std::string width, height;
        std::optional<std::pair<unsigned long, unsigned long>> opened;
    };
    // An empty field takes the default 600. A width of 5000 is capped to 4800 while typing. 150
    // wide is under the 200 minimum, so creation is refused with an error alert.
    const Case cases[] = {
        {"both empty", "", "", std::pair{600ul, 600ul}},
        {"width only", "1500", "", std::pair{1500ul, 600ul}},
        {"capped while typing", "5000", "200", std::pair{4800ul, 200ul}},
        {"too narrow", "150", "4800", std::nullopt},
    };
    for (const Case& c : cases) {
        // shown() runs again on the same gallery for each case, and the dialog is then opened
        // fresh.
        shown();
        screen.opened.clear();
        alerts.shown.clear();
        gallery().customProjectSizePicker();
        ASSERT_EQ(alerts.shown.size(), 1u) << c.what;
        const AlertRequest& dialog = alerts.shown[0];
        EXPECT_EQ(dialog.message, "Create your Project in specific size.");
        ASSERT_EQ(dialog.textFields.size(), 2u);
        EXPECT_EQ(dialog.textFields[0].placeholder, "Width: 600 pixels");
        ASSERT_TRUE(gallery().customPreview()) << "the preview shows with the dialog";
        EXPECT_EQ(*gallery().customPreview(), (Size{100, 100}));
        // Typing runs the field rule: the edited field is capped, the other left alone.
        const auto width = dialog.fieldEdited(0, {c.width, c.height});
        // The height edit receives the width as the first edit already capped it.
        const auto texts = dialog.fieldEdited(1, {width[0], c.height});
        // Pressing the button with the edited texts removes the preview, whether or not a project
        // opens.
        ASSERT_TRUE(alerts.press("Create in this Size", texts)) << c.what;
        EXPECT_FALSE(gallery().customPreview()) << c.what;
        if (c.opened) {
            ASSERT_EQ(screen.opened.size(), 1u) << c.what;
            EXPECT_FALSE(screen.opened[0].drawingID);
            EXPECT_EQ(screen.opened[0].width, c.opened->first) << c.what;
            EXPECT_EQ(screen.opened[0].height, c.opened->second) << c.what;
        } else {
            EXPECT_TRUE(screen.opened.empty()) << c.what;
            ASSERT_EQ(alerts.shown.size(), 2u);
            EXPECT_EQ(alerts.shown[1].title, "Creating Project Error");
            EXPECT_EQ(alerts.shown[1].message, "Please input size greater than 200 pixels");
            EXPECT_EQ(alerts.shown[1].soundName, "right_answer.wav");
        }
    }
    // The preview follows the typed proportions and goes with "Cancel".
    gallery().customProjectSizePicker();
    // 4800 wide with an empty height, which counts as 600. The 100-point preview becomes 100 x
    // 12.5, since 600 / 4800 of 100 is 12.5.
    alerts.shown.back().fieldEdited(0, {"4800", ""});
    EXPECT_EQ(*gallery().customPreview(), (Size{100, 12.5}));
    ASSERT_TRUE(alerts.press("Cancel"));
    EXPECT_FALSE(gallery().customPreview());
}

TEST_F(Gallery, NamedEntryPointsAreTheSameAsTheOperations) {
    shown();
    gallery().linkProject3DTouch();
    gallery().createNewEventProject();
    ASSERT_EQ(screen.opened.size(), 2u);
    EXPECT_EQ(screen.opened[0].height, 628u);
    EXPECT_EQ(screen.opened[1].height, 444u);
    // A name that is not one of the four formats returns false and opens nothing.
    EXPECT_FALSE(gallery().createNewProjectNamed("createNewCustomProject"));
    EXPECT_EQ(screen.opened.size(), 2u);
    // The picker lists the four formats in its order.
    EXPECT_EQ(std::string(newProjectFormats()[0].operation), "createNewCarouselProject");
    EXPECT_EQ(std::string(newProjectFormats()[3].quickAction), "eventProject3DTouch");
}

TEST_F(Gallery, PrepareForSegueNamesTheProjectOnlyForListedItems) {
    writeProject(drawings(), kA, 1200, 628, fs::file_time_type::clock::now());
    shown();
    // Only listed projects name a segue target. Item 1 gives kA, while the new-project item, a
    // negative index and one past the end give nothing.
    EXPECT_EQ(gallery().prepareForSegue(1), kA);
    EXPECT_FALSE(gallery().prepareForSegue(0));
    EXPECT_FALSE(gallery().prepareForSegue(-3));
    EXPECT_FALSE(gallery().prepareForSegue(2));
}

// --- Returning from the editor -----------------------------------------------------------------------------

TEST_F(Gallery, SavingShowsBrandSavedUnlessTheKeyboardInfoWasShown) {
    shown();
    // Advancing a second lets the overlay placement due 0.7 s after load run before the log is
    // cleared. The later "place" therefore comes from the save.
    clock.advance(1);
    screen.calls.clear();
    gallery().didSaveDrawing();
    // A save dismisses the editor, scrolls to the top in 0.6 s and places the overlay, and the
    // overlay shows the success message.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"dismiss", "top 0.6", "place"}));
    EXPECT_EQ(overlayKinds(), std::vector<std::string>{"success Brand saved"});

    // Once the keyboard info has been shown, a save gives only a plain dismiss instead of the
    // success message.
    settings.setBool(keys::ShowKeyboardInfoOnce, true);
    screen.visibleItems = 1;
    screen.calls.clear();
    overlay.events.clear();
    gallery().didSaveDrawing();
    // A carousel showing exactly one item stays where it is.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"dismiss", "place"}));
    EXPECT_EQ(overlayKinds(), std::vector<std::string>{"dismiss"});
}

TEST_F(Gallery, CancelAndDeleteCloseTheEditorAndDismissTheOverlay) {
    shown();
    clock.advance(1);
    // Cancel on the first pass and delete on the second. Both only dismiss and place, with no
    // scroll and no message.
    for (int i = 0; i < 2; ++i) {
        screen.calls.clear();
        overlay.events.clear();
        if (i == 0)
            gallery().didCancelDrawing();
        else
            gallery().didDeleteDrawing();
        EXPECT_EQ(screen.calls, (std::vector<std::string>{"dismiss", "place"}));
        EXPECT_EQ(overlayKinds(), std::vector<std::string>{"dismiss"});
    }
}

TEST_F(Gallery, TheListIsRebuiltWhenTheGalleryComesBackAfterASave) {
    shown();
    writeProject(drawings(), kA, 1200, 628, fs::file_time_type::clock::now());
    // A save alone leaves the loaded list as it was. The new kA appears only after viewDidAppear.
    gallery().didSaveDrawing();
    EXPECT_EQ(gallery().numberOfItemsInCarousel(), 1u);
    gallery().viewDidAppear();
    EXPECT_EQ(listedIdentifiers(), std::vector<std::string>{kA});
}

// --- Swipes ------------------------------------------------------------------------------------------------

TEST_F(Gallery, ASwipeDeletionRemovesTheFolderAndTheItem) {
    const auto now = fs::file_time_type::clock::now();
    writeProject(drawings(), kA, 1200, 628, now - 1h);
    writeProject(drawings(), kB, 1200, 628, now);
    shown();
    screen.calls.clear();
    // Item 0 is the new-project entry and 3 is past the two projects, so neither call touches the
    // screen.
    gallery().deleteItemAtIndex(0);
    gallery().deleteItemAtIndex(3);
    EXPECT_TRUE(screen.calls.empty());

    // Item 1 is kB, the newer project. Its folder goes, the screen removes row 1, and the log
    // records the index.
    gallery().deleteItemAtIndex(1);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"remove 1"});
    EXPECT_FALSE(fs::exists(drawings() / kB));
    EXPECT_TRUE(fs::exists(drawings() / kA));
    EXPECT_EQ(listedIdentifiers(), std::vector<std::string>{kA});
    EXPECT_NE(std::find(log.begin(), log.end(), "Delete 1"), log.end());
}

TEST_F(Gallery, ASwipeShareRemembersTheProject) {
    const auto now = fs::file_time_type::clock::now();
    writeProject(drawings(), kA, 1200, 628, now - 1h);
    writeProject(drawings(), kB, 1200, 628, now);
    shown();
    screen.calls.clear();
    gallery().shareItemAtIndex(0);
    EXPECT_TRUE(screen.calls.empty());
    // Item 2 is kA, the older project. The shared index is 1, its place among the projects without
    // the new-project entry.
    gallery().shareItemAtIndex(2);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"share"});
    EXPECT_EQ(gallery().sharedProjectIndex(), 1u);
}

TEST_F(Gallery, SwipesOnTheNewProjectItemOrOnNoItemAreIgnored) {
    writeProject(drawings(), kA, 1200, 628, fs::file_time_type::clock::now());
    shown();
    screen.calls.clear();
    // No item, the new-project item, and one past the single project: swipes on any of them change
    // nothing.
    for (std::optional<std::size_t> miss : {std::optional<std::size_t>{}, std::optional<std::size_t>{0},
                                            std::optional<std::size_t>{2}}) {
        gallery().swipeLeft(miss);
        gallery().swipeRight(miss);
    }
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_FALSE(gallery().deleteButtonIndex());
    EXPECT_TRUE(trash.trashed.empty());
}

TEST_F(Gallery, ALeftSwipeShowsOneDeleteButtonWhoseTapTrashesTheProject) {
    const auto now = fs::file_time_type::clock::now();
    writeProject(drawings(), kA, 1200, 628, now - 1h);
    writeProject(drawings(), kB, 1200, 628, now);
    shown();
    screen.calls.clear();
    // Item 2 first scrolls into view in 0.6 s and then shows its delete button in 0.5 s.
    gallery().swipeLeft(2);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"scroll 2 0.6", "delete button 2 0.5"}));
    // One delete button at a time: further left swipes do nothing, on any item.
    gallery().swipeLeft(1);
    gallery().swipeLeft(2);
    EXPECT_EQ(screen.calls.size(), 2u);
    EXPECT_EQ(gallery().deleteButtonIndex(), std::optional<std::size_t>{2});
    EXPECT_TRUE(trash.trashed.empty()) << "nothing goes before the button is pressed";

    screen.calls.clear();
    // The button hides before row 2 is removed, and kA ends up in the fixture's trash folder.
    gallery().deleteButtonTapped();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"no delete button 0.5", "remove 2"}));
    EXPECT_EQ(trash.trashed, std::vector<fs::path>{drawings() / kA});
    EXPECT_TRUE(fs::exists(dir_.path / "Trash" / kA));
    EXPECT_FALSE(fs::exists(drawings() / kA));
    EXPECT_EQ(listedIdentifiers(), std::vector<std::string>{kB});
    EXPECT_TRUE(alerts.shown.empty());
    // The next left swipe may show the button again.
    gallery().swipeLeft(1);
    EXPECT_EQ(gallery().deleteButtonIndex(), std::optional<std::size_t>{1});
}

TEST_F(Gallery, TheDeleteButtonGoesAwayWithoutDeletingAndARightSwipeOnlyPutsItAway) {
    writeProject(drawings(), kA, 1200, 628, fs::file_time_type::clock::now());
    shown();
    gallery().swipeLeft(1);
    screen.calls.clear();
    // While the button shows, a right swipe only hides it and no share starts.
    gallery().swipeRight(1);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"no delete button 0.5"});
    gallery().swipeLeft(1);
    // Hiding twice is harmless, and a tap after the button is gone deletes nothing.
    gallery().hideDeleteButton();
    gallery().hideDeleteButton();
    gallery().deleteButtonTapped();
    EXPECT_FALSE(gallery().deleteButtonIndex());
    EXPECT_TRUE(trash.trashed.empty());
    EXPECT_TRUE(fs::exists(drawings() / kA));
}

TEST_F(Gallery, ARightSwipeScrollsToTheProjectAndSharesIt) {
    const auto now = fs::file_time_type::clock::now();
    writeProject(drawings(), kA, 1200, 628, now - 1h);
    writeProject(drawings(), kB, 1200, 628, now);
    shown();
    screen.calls.clear();
    // With no delete button showing, a right swipe scrolls to item 2 and starts a share,
    // remembering project index 1.
    gallery().swipeRight(2);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"scroll 2 0.6", "share"}));
    EXPECT_EQ(gallery().sharedProjectIndex(), 1u);
    EXPECT_NE(std::find(log.begin(), log.end(), "Share"), log.end());
}

TEST_F(Gallery, WithoutATrashTheProjectIsDeletedForGoodOnlyWhenTheUserSaysSo) {
    writeProject(drawings(), kA, 1200, 628, fs::file_time_type::clock::now());
    // The fake trash refuses with this reason, and the alert repeats it before asking to delete
    // for good.
    trash.refusal = "This computer has no trash for that disk.";
    shown();
    screen.calls.clear();
    gallery().deleteItemAtIndex(1);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].title, "Can't Move to Trash");
    EXPECT_EQ(alerts.shown[0].message,
              "This computer has no trash for that disk. Delete it permanently? This cannot be undone.");
    EXPECT_TRUE(fs::exists(drawings() / kA));
    EXPECT_TRUE(alerts.press("Cancel"));
    EXPECT_TRUE(fs::exists(drawings() / kA));
    EXPECT_TRUE(screen.calls.empty());

    // A second attempt, confirmed this time, removes the folder and row 1.
    gallery().deleteItemAtIndex(1);
    EXPECT_TRUE(alerts.press("Delete Permanently"));
    EXPECT_FALSE(fs::exists(drawings() / kA));
    EXPECT_EQ(screen.calls, std::vector<std::string>{"remove 1"});
    EXPECT_TRUE(listedIdentifiers().empty());
}

TEST_F(Gallery, AProjectThatCannotBeDeletedStaysListedAndTheErrorIsShown) {
    writeProject(drawings(), kA, 1200, 628, fs::file_time_type::clock::now());
    trash.refusal = "No trash here.";
    // Both the trash and the permanent delete fail. The second alert shows the delete's own
    // message, and the project stays listed.
    trash.deleteRefusal = "\"" + kA + "\" could not be deleted: Permission denied.";
    shown();
    gallery().deleteItemAtIndex(1);
    EXPECT_TRUE(alerts.press("Delete Permanently"));
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[1].title, "Project Not Deleted");
    EXPECT_EQ(alerts.shown[1].message, trash.deleteRefusal);
    EXPECT_EQ(listedIdentifiers(), std::vector<std::string>{kA});
    EXPECT_TRUE(fs::exists(drawings() / kA));
}

// --- Loading: cleanup and templates
// ----------------------------------------------------------------------------

TEST_F(Gallery, FoldersThatAreNotProjectsGoAboutFourSecondsAfterLoading) {
    writeProject(drawings(), kA, 1200, 628, fs::file_time_type::clock::now());
    // A folder holding only a flat copy and no layers.txt is left out of the list and removed
    // later.
    fs::create_directories(drawings() / "half-written");
    std::ofstream(drawings() / "half-written" / "flat.png") << "x";
    shown();
    EXPECT_EQ(listedIdentifiers(), std::vector<std::string>{kA});

    // At 3.9 s nothing has run. At 4.0 s the cleanup is only queued, and the folder goes when the
    // background queue drains.
    clock.advance(3.9);
    background.drain();
    EXPECT_TRUE(fs::exists(drawings() / "half-written"));
    clock.advance(0.1);
    EXPECT_TRUE(fs::exists(drawings() / "half-written")) << "the cleanup runs on the background queue";
    background.drain();
    EXPECT_FALSE(fs::exists(drawings() / "half-written"));
    EXPECT_TRUE(fs::exists(drawings() / kA));
}

TEST_F(Gallery, PlacesTheOverlayShortlyAfterLoading) {
    gallery().viewDidLoad();
    // The overlay placement is due 0.7 s after load, not before.
    clock.advance(0.69);
    EXPECT_TRUE(screen.calls.empty());
    clock.advance(0.01);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"place"});
}

TEST_F(Gallery, PendingWorkDiesWithTheGallery) {
    gallery().viewDidLoad();
    // With the gallery destroyed before its timers are due, no hook call follows.
    gallery_.reset();
    clock.advance(5);
    EXPECT_TRUE(screen.calls.empty());
}

class GalleryOnAPhone667 : public Gallery {};

TEST_F(GalleryOnAPhone667, InstallsThePremadeTemplatesOnceAtLoad) {
    // The template set folder for this fixture's phone screen class holds one project.
    const fs::path set = resources() / "Premade Templates" / "iPhone 6";
    writeProject(set, kA, 1200, 628, fs::file_time_type::clock::now());
    shown();
    // Installing sets the one-time flag, and the template is listed as a project.
    EXPECT_TRUE(settings.boolForKey(keys::CopyPremadeDesignsOneTime));
    EXPECT_EQ(listedIdentifiers(), std::vector<std::string>{kA});

    // The user deletes it; the next gallery does not bring it back.
    gallery().deleteItemAtIndex(1);
    // A fresh gallery on the same settings finds the flag set and does not copy the deleted
    // template back.
    gallery_.reset();
    shown();
    EXPECT_EQ(gallery().numberOfItemsInCarousel(), 1u);
}

class GalleryOnAPhonePlus : public Gallery {
  protected:
    // The same fixture on another device class, so a different template set is chosen.
    GalleryOnAPhonePlus() : Gallery(device("phone-plus")) {}
};

TEST_F(GalleryOnAPhonePlus, InstallsTheSetOfItsScreenClass) {
    const auto now = fs::file_time_type::clock::now();
    writeProject(resources() / "Premade Templates" / "iPhone 6", kA, 1200, 628, now);
    writeProject(resources() / "Premade Templates" / "iPhone 6+", kB, 1200, 628, now);
    shown();
    // Only the set for this screen class is copied, so kB appears and kA does not.
    EXPECT_EQ(listedIdentifiers(), std::vector<std::string>{kB});
}

// --- The gallery's own owner
// --------------------------------------------------------------------------------

TEST_F(Gallery, TheEditorsOutcomesArePassedOnToTheGallerysOwner) {
    // Records which editor outcomes reach the gallery's owner, in order.
    struct Owner final : editor::ProjectEditorDelegate {
        std::vector<std::string> told;
        void editorDidSave(editor::ProjectEditor&) override {
            told.push_back("save");
        }
        void editorDidCancel(editor::ProjectEditor&) override {
            told.push_back("cancel");
        }
        void editorDidDelete(editor::ProjectEditor&) override {
            told.push_back("delete");
        }
        void didPickTool(editor::ProjectEditor&, const std::string&) override {}
        unsigned long projectWidthValue() const override { return 0; }
        void setProjectWidthValue(unsigned long) override {}
        unsigned long projectHeightValue() const override { return 0; }
        void setProjectHeightValue(unsigned long) override {}
    } owner;
    shown();
    gallery().setDelegate(&owner);
    // Without an editor object there is nothing to pass on.
    gallery().didSaveDrawing();
    EXPECT_TRUE(owner.told.empty());

    Animator animator(clock);
    testing::FakeCodec codec;
    testing::FakeRenderer renderer;
    // A real editor on the fixture's services, with the gallery as its delegate.
    editor::ProjectEditor editor(editor::EditorServices{clock, animator, settings, alerts, overlay,
                                                                  device_, codec, renderer, documents()});
    editor.setDelegate(&gallery());
    // The gallery passes each of the three outcomes on to its owner in the order they arrive.
    gallery().editorDidSave(editor);
    gallery().editorDidCancel(editor);
    gallery().editorDidDelete(editor);
    EXPECT_EQ(owner.told, (std::vector<std::string>{"save", "cancel", "delete"}));
    // The editor asks the gallery for the size of the project it opens.
    gallery().createNewLinkProject();
    // 1200 x 628 comes from the gallery's link format, not from the owner, whose size methods
    // answer 0.
    EXPECT_EQ(editor.delegate()->projectWidthValue(), 1200u);
    EXPECT_EQ(editor.delegate()->projectHeightValue(), 628u);
}

} // namespace
} // namespace plakio::gallery
