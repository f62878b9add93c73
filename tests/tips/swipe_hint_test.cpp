// The gallery's swipe hint in virtual time: it runs once, on the first layout after the editor's tour was
// armed, even when layouts follow each other quickly; its timeline; stopping it; and the "Brand saved"
// notice that a save shows once the hint has run.
#include "tips/swipe_hint.h"

#include "app/settings_keys.h"
#include "editor/project_editor.h"
#include "gallery/project_gallery.h"
#include "platform/settings.h"
#include "platform/testing/fake_graphics.h"
#include "platform/testing/fakes.h"
#include "platform/testing/manual_clock.h"
#include "platform/view/animator.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plakio::tips {
namespace {

class Hint : public ::testing::Test {
  protected:
    void at(double t) { clock.advance(t - clock.now()); }
    std::string picture() const {
        const auto* e = hint.scene().element(kHintHand);
        return e ? e->picture : "(none)";
    }
    const View* view(const char* key) const { return hint.scene().view(key); }

    testing::ManualClock clock;
    Animator animator{clock};
    MemorySettingsStore settings;
    DeviceInfo device{Idiom::Phone, {375, 667}, 2, 0, false};
    HintLayout layout{{375, 667}, {187.5, 300}};
    std::vector<double> scrolls;
    int ended = 0;
    SwipeHint hint{HintServices{clock, animator, settings, device},
                   HintHooks{[this](double d) { scrolls.push_back(d); }, [this] { return layout; },
                             [this] { ++ended; }}};
};

TEST_F(Hint, WaitsForTheToursFlag) {
    hint.carouselDidLayout();
    at(20);
    EXPECT_FALSE(hint.isRunning());
    EXPECT_TRUE(scrolls.empty());
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(Hint, RunsOnceAndClearsItsFlagsAtFirstSight) {
    settings.setBool(keys::ShowKeyboardInfoOnce, true);
    settings.setBool(keys::ShowSwipeInfoOnce, true);
    hint.carouselDidLayout();
    // Cleared and written through before anything is scheduled, so a layout a moment later (the list
    // reloaded, the window resized) cannot start a second hint over the first.
    EXPECT_FALSE(settings.boolForKey(keys::ShowKeyboardInfoOnce));
    EXPECT_FALSE(settings.boolForKey(keys::ShowSwipeInfoOnce));
    EXPECT_EQ(settings.synchronizeCount(), 2);
    EXPECT_TRUE(hint.isRunning());
    for (const double t : {0.05, 0.2, 0.5, 3.0}) {
        at(t);
        hint.carouselDidLayout();
    }
    EXPECT_EQ(scrolls, std::vector<double>{0.6});
    at(30);
    EXPECT_FALSE(hint.isRunning());
    EXPECT_EQ(ended, 1);
    hint.carouselDidLayout();
    at(60);
    EXPECT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(hint.scene().empty());
}

// What the hint shows at moments of its run (seconds after the layout that started it).
struct Moment {
    double at;
    const char* picture;
    const char* label;
    // Where the hand and the label are heading, from the window's centre line; the label's place as the
    // distance of its centre from the nearer edge, negative beyond it.
    double handOffset;
    const char* labelEdge;
};

class HintTimeline : public Hint, public ::testing::WithParamInterface<Moment> {};

TEST_P(HintTimeline, ShowsTheSwipesInOrder) {
    settings.setBool(keys::ShowKeyboardInfoOnce, true);
    hint.carouselDidLayout();
    const Moment& m = GetParam();
    at(m.at);
    ASSERT_NE(view(kHintHand), nullptr);
    EXPECT_EQ(picture(), m.picture) << m.at;
    const LabelView* label = hint.scene().label(kHintLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, m.label) << m.at;
    EXPECT_DOUBLE_EQ(view(kHintHand)->center().x - 187.5, m.handOffset) << m.at;
    const double x = label->center().x;
    const std::string edge = x > 375 ? "beyond right" : x < 0 ? "beyond left" : x > 187.5 ? "right" : "left";
    EXPECT_EQ(edge, m.labelEdge) << m.at;
}

// The overlay slides in (0.4 s to 1.3 s), the hand rises (to 2.2 s) and presses; 0.7 s later it swipes right
// (2.9 s to 3.8 s) and lets go; 2.0 s later it returns and presses (6.2 s); 1.0 s later "DELETE" and the
// swipe left (7.2 s to 8.1 s); it lets go, and 2.0 s later everything leaves (10.5 s).
INSTANTIATE_TEST_SUITE_P(Moments, HintTimeline,
                         ::testing::Values(Moment{1.0, kHandPicture, kShareText, 0, "beyond right"},
                                           Moment{2.2, kHandTouchPicture, kShareText, 0, "beyond right"},
                                           Moment{2.9, kHandTouchPicture, kShareText, 100, "right"},
                                           Moment{3.8, kHandPicture, kShareText, 100, "right"},
                                           Moment{6.2, kHandTouchPicture, kShareText, 0, "right"},
                                           Moment{7.2, kHandTouchPicture, kDeleteText, -100, "left"},
                                           Moment{8.1, kHandPicture, kDeleteText, -100, "left"},
                                           Moment{10.5, kHandPicture, kDeleteText, 0, "beyond left"}));

TEST_F(Hint, TheOverlayLeavesBeforeTheHandAndTheLabel) {
    settings.setBool(keys::ShowKeyboardInfoOnce, true);
    hint.carouselDidLayout();
    at(0.4);
    ASSERT_NE(view(kHintOverlay), nullptr);
    EXPECT_DOUBLE_EQ(view(kHintOverlay)->center().x, 187.5);
    ASSERT_TRUE(view(kHintOverlay)->backgroundColor());
    EXPECT_NEAR(view(kHintOverlay)->backgroundColor()->alpha(), 0.6, 1e-9);
    // The hand and label go down from 10.9 s; the overlay slides out to the left from 11.3 s in 0.6 s, is
    // removed 1.0 s later, and the hand and label 1.2 s later.
    at(11.29);
    EXPECT_DOUBLE_EQ(view(kHintOverlay)->center().x, 187.5);
    EXPECT_GT(view(kHintHand)->center().y, 667);
    at(11.3);
    EXPECT_LT(view(kHintOverlay)->center().x, 0);
    at(12.29);
    EXPECT_NE(view(kHintOverlay), nullptr);
    at(12.3);
    EXPECT_EQ(view(kHintOverlay), nullptr);
    EXPECT_NE(view(kHintHand), nullptr);
    at(12.49);
    EXPECT_FALSE(hint.scene().empty());
    at(12.5);
    EXPECT_TRUE(hint.scene().empty());
    EXPECT_FALSE(hint.isRunning());
    EXPECT_TRUE(hint.idle());
}

TEST_F(Hint, StoppedMidWayLeavesNothingScheduled) {
    for (const double moment : {0.2, 2.5, 7.0, 11.0}) {
        settings.setBool(keys::ShowKeyboardInfoOnce, true);
        hint.carouselDidLayout();
        at(clock.now() + moment);
        hint.stop();
        EXPECT_FALSE(hint.isRunning()) << moment;
        EXPECT_TRUE(hint.scene().empty()) << moment;
        EXPECT_EQ(clock.pendingCount(), 0u) << moment;
    }
}

TEST_F(Hint, TakesTheSizesOfTheClassInForceWhenItStarts) {
    device = DeviceInfo{Idiom::Pad, {1024, 1366}, 2, 0, false};
    settings.setBool(keys::ShowKeyboardInfoOnce, true);
    hint.carouselDidLayout();
    at(0.4);
    ASSERT_NE(view(kHintHand), nullptr);
    EXPECT_DOUBLE_EQ(view(kHintHand)->bounds().size.width, 300);
    EXPECT_DOUBLE_EQ(hint.scene().label(kHintLabel)->font.pointSize, 62);
}

// The whole road: the editor's first start arms the tour, which marks the gallery's hints as due; a save
// then ends without "Brand saved"; back in the gallery the hint runs and clears the flag; the next save
// says "Brand saved".
TEST(BrandSaved, ShowsAfterASaveOnceTheHintHasRun) {
    ::plakio::testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path / "Documents");
    testing::ManualClock clock;
    testing::ManualBackgroundQueue background;
    Animator animator{clock};
    MemorySettingsStore settings;
    testing::RecordingAlerts alerts;
    testing::RecordingOverlay overlay;
    testing::RecordingTrash trash;
    testing::FakeCodec codec;
    testing::FakeRenderer renderer;
    const DeviceInfo device{Idiom::Phone, {375, 667}, 2, 0, false};
    gallery::ProjectGallery gallery(
        gallery::GalleryServices{clock, background, settings, alerts, overlay, trash, device,
                                 dir.path / "Documents", dir.path / "resources"});
    SwipeHint hint{HintServices{clock, animator, settings, device}, HintHooks{}};

    auto saveInANewEditor = [&] {
        gallery.createNewLinkProject();
        editor::ProjectEditor editor(editor::EditorServices{
            clock, animator, settings, alerts, overlay, device, codec, renderer, dir.path / "Documents"});
        editor.setDelegate(&gallery);
        editor.viewDidLoad();
        editor.viewWillAppear();
        editor.viewDidAppear();
        clock.advance(1);
        overlay.events.clear();
        gallery.editorDidSave(editor);
    };
    auto said = [&](const std::string& kind, const std::string& text) {
        for (const auto& e : overlay.events)
            if (e.kind == kind && e.text == text) return true;
        return false;
    };

    saveInANewEditor();
    EXPECT_TRUE(settings.boolForKey(keys::downloaded));
    EXPECT_FALSE(said("success", "Brand saved")) << "the gallery's hints are still due";
    hint.carouselDidLayout();
    EXPECT_TRUE(hint.isRunning());
    clock.advance(15);
    saveInANewEditor();
    EXPECT_TRUE(said("success", "Brand saved"));
}

} // namespace
} // namespace plakio::tips
