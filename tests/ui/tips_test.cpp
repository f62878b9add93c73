// The first-use tips in the real window on a first start: the editor's tour walked step by step with
// mouse clicks (the layer gestures come back after it), skipped with Escape, and the gallery's swipe hint
// that runs once back in the gallery, after which a save says "Brand saved". Screenshots of every step
// land beside the other UI tests' pictures.
#include "application.h"
#include "catalogue/catalogue_bridge.h"
#include "editor/editor_bridge.h"
#include "qml_progress_overlay.h"
#include "tips/swipe_hint_bridge.h"
#include "tips/tour_bridge.h"

#include "app/settings_keys.h"
#include "editor/project_editor.h"
#include "platform/settings.h"

#include "app_start.h"
#include "quick_items.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using testsupport::findItem;
using testsupport::waitUntilAtRest;

class Tips : public ::testing::TestWithParam<const char*>, protected testsupport::WindowDriver {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        app_ = testsupport::startApplication(fs::path(dataDir_.path().toStdString()), GetParam(), true);
        ASSERT_NE(app_, nullptr);
        window_ = app_->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
    }

    // A click in the middle of the window: on the tour's overlay, wherever the tour's pictures are.
    void clickTheScreen() {
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier,
                          QPoint(window_->width() / 2, window_->height() / 3));
    }
    TourBridge* tour() const {
        QQuickItem* page = item("editorPage");
        return page ? page->property("tour").value<TourBridge*>() : nullptr;
    }
    CatalogueBridge* catalogue() const {
        QQuickItem* strip = item("catalogueStrip");
        return strip ? strip->property("bridge").value<CatalogueBridge*>() : nullptr;
    }
    void screenshot(const QString& what) {
        const QDir dir(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        const QString file =
            dir.filePath(QStringLiteral("%1-%2.png").arg(QString::fromLatin1(GetParam()), what));
        EXPECT_TRUE(app_->grab().save(file)) << file.toStdString();
    }

    // A new 1200 x 628 project from the picker, and a wallpaper clicked onto it.
    void newProjectWithAWallpaper() {
        click(item("newProjectItem"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("sizePicker")->property("opened").toBool(); }, 3000));
        click(item("format_1200 x 628"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                CatalogueBridge* c = catalogue();
                return c && c->open() && c->wallpapers() && !c->stripAnimating() && c->loadedCount() > 4;
            },
            8000))
            << "the wallpapers never came to rest";
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !item("navigationStack")->property("busy").toBool(); }, 5000));
        QQuickItem* wallpaper = item("thumbnail_21");
        ASSERT_NE(wallpaper, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wallpaper->property("ready").toBool(); }, 5000));
        click(wallpaper);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor()->layerCount() > 0 && editor()->canUndo(); }, 3000));
    }

    // Waits until the tour shows `step` and takes a tap; a looping step may take a whole cycle.
    bool reachStep(int step, int timeoutMs) {
        return QTest::qWaitFor([&] { return tour() && tour()->step() == step && tour()->takesTouches(); },
                               timeoutMs);
    }

    QTemporaryDir dataDir_;
    std::unique_ptr<Application> app_;
};

TEST_P(Tips, TheTourIsWalkedByClicksAndTheSwipeHintRunsOnceBackInTheGallery) {
    newProjectWithAWallpaper();
    TourBridge* t = tour();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->running()) << "the first content of a first start brings the tour";
    editor::ProjectEditor& controller = *editor()->controller();
    EXPECT_TRUE(controller.state().disableGestures);
    EXPECT_TRUE(app_->settings().boolForKey(keys::ShowKeyboardInfoOnce));

    // Each step by a click, as soon as it takes one: a move loop and a resize loop finish their cycle.
    const std::pair<int, int> steps[] = {{1, 8000}, {2, 6000}, {3, 15000}, {4, 15000}};
    for (const auto& [step, timeout] : steps) {
        ASSERT_TRUE(reachStep(step, timeout)) << "step " << step << " never took a tap";
        // The first two steps say "Tap to continue" (the others fade it out as they begin).
        if (step <= 2) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    const QVariantMap label = t->elements().value(QStringLiteral("continueLabel")).toMap();
                    return label.value(QStringLiteral("opacity")).toDouble() > 0.75;
                },
                3000));
        }
        screenshot(QStringLiteral("tour-%1").arg(step));
        clickTheScreen();
    }
    // The last step takes a second tap; then everything slides away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->takesTouches(); }, 3000));
    clickTheScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->running(); }, 3000));
    EXPECT_FALSE(controller.state().disableGestures);
    EXPECT_FALSE(item("tourOverlay")->isVisible());

    // The layer gestures are the user's again: a drag moves the wallpaper.
    ImageView& view = *controller.activeImageView();
    const Point before = view.center();
    const double unit = mouseDragFromMiddleOf(controller, view);
    EXPECT_NEAR(view.center().x, before.x + 60 / unit, 1e-6);
    EXPECT_FALSE(t->running()) << "clicks are not the tour's any more";

    // Saved: back in the gallery the swipe hint runs once, by itself.
    saveThroughTheMenu();
    SwipeHintBridge& hint = app_->swipeHint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hint.running(); }, 5000));
    EXPECT_FALSE(app_->settings().boolForKey(keys::ShowKeyboardInfoOnce));
    auto label = [&] { return hint.elements().value(QStringLiteral("label")).toMap(); };
    // "SHARE" slides in at the right edge as the hand swipes right; later "DELETE" at the left.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QVariantMap shown = label();
            const double right =
                shown.value(QStringLiteral("x")).toDouble() + shown.value(QStringLiteral("width")).toDouble();
            return shown.value(QStringLiteral("text")).toString() == QStringLiteral("SHARE") &&
                   right <= item("stage")->width();
        },
        8000));
    screenshot(QStringLiteral("swipe-hint"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return label().value(QStringLiteral("text")).toString() == QStringLiteral("DELETE"); }, 8000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hint.running(); }, 12000));
    EXPECT_FALSE(item("swipeHintOverlay")->isVisible());

    // The next saved project says so in the gallery; no tour and no hint come again.
    newProjectWithAWallpaper();
    EXPECT_FALSE(tour()->running());
    saveThroughTheMenu();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return app_->overlay().text() == QStringLiteral("Brand saved"); }, 3000));
    EXPECT_FALSE(hint.running());
}

// On a desktop the window may be resized in the middle of the tour: it lays itself out on the new size,
// its overlay covering the whole window and its hand in the middle, and still walks on.
class TipsInAResizedWindow : public Tips {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        app_ = testsupport::startApplication(fs::path(dataDir_.path().toStdString()), std::nullopt, true);
        ASSERT_NE(app_, nullptr);
        window_ = app_->window();
        window_->resize(375, 667);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->size() == QSize(375, 667); }, 5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
    }
};

TEST_P(TipsInAResizedWindow, TheTourLaysItselfOutAnew) {
    newProjectWithAWallpaper();
    ASSERT_TRUE(reachStep(1, 8000));
    clickTheScreen();
    ASSERT_TRUE(reachStep(2, 8000));
    window_->resize(1600, 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->size() == QSize(1600, 1000); }, 5000));
    const double unit = item("editorPage")->property("unit").toDouble();
    auto element = [&](const char* key) { return tour()->elements().value(QString::fromLatin1(key)).toMap(); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return element("overlay").value(QStringLiteral("width")).toDouble() * unit >= 1600 - 1; }, 3000))
        << "the overlay kept the old window's width";
    EXPECT_GE(element("overlay").value(QStringLiteral("height")).toDouble() * unit, 1000 - 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QVariantMap hand = element("hand");
            const double middle = (hand.value(QStringLiteral("x")).toDouble() +
                                   hand.value(QStringLiteral("width")).toDouble() / 2) * unit;
            return std::abs(middle - 800) < 100;
        },
        5000))
        << "the hand stayed where the small window had its middle";
    screenshot(QStringLiteral("tour-resized-1600x1000"));
    clickTheScreen();
    EXPECT_TRUE(reachStep(3, 15000)) << "the tour walks on";
}

INSTANTIATE_TEST_SUITE_P(Desktop, TipsInAResizedWindow, ::testing::Values("desktop"));

TEST_P(Tips, EscapeSkipsTheTour) {
    newProjectWithAWallpaper();
    ASSERT_TRUE(reachStep(1, 8000));
    QTest::keyClick(window_, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tour()->running(); }, 2000));
    EXPECT_FALSE(editor()->controller()->state().disableGestures);
    EXPECT_EQ(item("navigationStack")->property("depth").toInt(), 2) << "Escape only ended the tour";
    // A later wallpaper does not bring it back.
    EXPECT_FALSE(editor()->controller()->state().showFirstTimeInfo);
}

INSTANTIATE_TEST_SUITE_P(Devices, Tips, ::testing::Values("phone", "tablet"),
                         [](const auto& test) { return std::string(test.param); });

} // namespace
} // namespace plakio::ui
