// A whole session through the real window in every device class, driven with fingers and the mouse, with
// the results checked in the logic: a new 1200 x 628 project from the picker, a tap on a wallpaper makes a
// "Wallpaper" layer, a drag moves it as one undo step, "Next" walks through the steps and saves, and the
// gallery lists the saved project first. Also measures how long the application takes to show the
// gallery's first frame.
#include "application.h"
#include "gallery/gallery_model.h"
#include "catalogue/catalogue_bridge.h"
#include "editor/editor_bridge.h"

#include "app/settings_keys.h"
#include "editor/project_editor.h"
#include "editor/undo_manager.h"
#include "platform/settings.h"
#include "storage/drawing_layer.h"

#include "quick_items.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;

using testsupport::findItem;
using testsupport::waitUntilAtRest;

class ContentSession : public ::testing::TestWithParam<std::string>, protected testsupport::WindowDriver {
  protected:
    void start() {
        LaunchOptions options;
        options.common.device = GetParam();
        options.common.dataDir = fs::path(dataDir_.path().toStdString());
        FileSettingsStore settings(locationsForOptions(options).settingsFile);
        settings.setBool(keys::CopyPremadeDesignsOneTime, true);
        // Past the first start: no first-use tour over the screens these tests drive.
        settings.setBool(keys::downloaded, true);
        settings.synchronize();

        QElapsedTimer clock;
        clock.start();
        app_ = std::make_unique<Application>(options);
        ASSERT_TRUE(app_->start());
        window_ = app_->window();
        ASSERT_NE(window_, nullptr);
        bool framed = false;
        // Disconnected before `framed` goes out of scope: later frames must not write into a dead stack slot.
        const QMetaObject::Connection frames =
            QObject::connect(window_, &QQuickWindow::frameSwapped, window_, [&] { framed = true; });
        const bool drawn = QTest::qWaitFor([&] { return framed; }, 10000);
        QObject::disconnect(frames);
        ASSERT_TRUE(drawn);
        const qint64 firstFrame = clock.elapsed();
        RecordProperty("first_gallery_frame_ms", static_cast<int>(firstFrame));
        std::printf("[ startup  ] %s: first gallery frame after %lld ms\n", GetParam().c_str(),
                    static_cast<long long>(firstFrame));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
    }



    void tap(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        static QPointingDevice* touchscreen = QTest::createTouchDevice();
        const QPoint at = centreOf(target);
        QTest::touchEvent(window_, touchscreen).press(0, at, window_);
        QTest::touchEvent(window_, touchscreen).release(0, at, window_);
    }

    // At once, without waiting for the item to rest (hides the driver's click).
    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, centreOf(target));
    }


    CatalogueBridge* catalogue() const {
        QQuickItem* strip = item("catalogueStrip");
        return strip ? strip->property("bridge").value<CatalogueBridge*>() : nullptr;
    }

    bool catalogueAtRest(bool wallpapers) const {
        CatalogueBridge* c = catalogue();
        return c && c->open() && c->wallpapers() == wallpapers && !c->stripAnimating() &&
               c->loadedCount() > 4;
    }

    void screenshot(const QString& what) {
        const QDir dir(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        const QString file =
            dir.filePath(QStringLiteral("%1-%2.png").arg(QString::fromStdString(GetParam()), what));
        EXPECT_TRUE(app_->grab().save(file)) << file.toStdString();
    }

    QTemporaryDir dataDir_;
    std::unique_ptr<Application> app_;
};

TEST_P(ContentSession, AWallpaperTappedDraggedAndSavedIsListedFirstInTheGallery) {
    start();

    // A finger on the new-project item, then on the 1200 x 628 format.
    tap(item("newProjectItem"));
    QQuickItem* picker = item("sizePicker");
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->property("opened").toBool(); }, 3000));
    ASSERT_TRUE(waitUntilAtRest(item("format_1200 x 628"))); // the rows slide in
    tap(item("format_1200 x 628"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 5000));
    editor::ProjectEditor& project = *editor()->controller();
    EXPECT_EQ(editor()->projectWidth(), 1200);
    EXPECT_EQ(editor()->projectHeight(), 628);
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogueAtRest(true); }, 8000))
        << "the wallpapers never came to rest";
    // One row, the project's format: wallpaper 2 of the 1200 x 628 row carries the code 21.
    EXPECT_FALSE(catalogue()->showsAllFormats());
    screenshot(QStringLiteral("content-wallpapers"));

    // A finger on a wallpaper fills the empty layer.
    QQuickItem* wallpaper = item("thumbnail_21");
    ASSERT_NE(wallpaper, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wallpaper->property("ready").toBool(); }, 5000));
    const std::size_t beforeTap = project.undoManager()->undoCount();
    tap(wallpaper);
    ASSERT_FALSE(project.layers().empty());
    const storage::LayerRef layer = project.activeLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->layerName, "Wallpaper");
    ASSERT_NE(project.activeImageView(), nullptr);
    EXPECT_TRUE(project.activeImageView()->image());
    // The addition's undo step is registered on the next turn of the main loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return project.undoManager()->undoCount() > beforeTap; }, 3000));

    // The mouse drags it: it moves by the distance dragged and the drag is one undo step.
    ImageView& view = *project.activeImageView();
    const Point before = view.center();
    const std::size_t steps = project.undoManager()->undoCount();
    const double unit = mouseDragFromMiddleOf(project, view);
    EXPECT_NEAR(view.center().x, before.x + 60 / unit, 1e-6);
    EXPECT_NEAR(view.center().y, before.y + 40 / unit, 1e-6);
    EXPECT_EQ(project.undoManager()->undoCount(), steps + 1);
    screenshot(QStringLiteral("content-wallpaper-moved"));

    // "Next" opens the brand designs, then the text tab, then the save step, and saves.
    const std::string id = *project.drawingID();
    click(item("nextButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogueAtRest(false); }, 8000))
        << "the brand designs never came";
    EXPECT_EQ(catalogue()->activeTab(), QStringLiteral("Brand"));
    click(item("nextButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor()->title() == QStringLiteral("Text Options"); }, 3000));
    EXPECT_FALSE(catalogue()->open()) << "the text tab has no catalogue";
    click(item("nextButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor()->nextTitle() == QStringLiteral("Save"); }, 3000));
    // The save tab lights up half a second later.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return catalogue()->tabImages().value(3).toUrl().fileName() ==
                   QStringLiteral("save-mini-active.png");
        },
        3000));
    click(item("nextButton"));

    // Back in the gallery, which lists the saved project first.
    QQuickItem* stack = item("navigationStack");
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->property("depth").toInt() == 1; }, 8000));
    const fs::path folder = fs::path(dataDir_.path().toStdString()) / "Documents" / "drawings" / id;
    EXPECT_TRUE(fs::exists(folder / "layers.txt"));
    EXPECT_TRUE(fs::exists(folder / "flat.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->gallery().projectCount() == 1; }, 3000));
    EXPECT_EQ(app_->gallery().identifierAt(1).toStdString(), id);
    EXPECT_EQ(app_->gallery().data(app_->gallery().index(1), GalleryModel::PixelSizeRole).toSize(),
              QSize(1200, 628));
    QQuickItem* listed = item(QString::fromStdString("projectItem_" + id));
    ASSERT_NE(listed, nullptr);
    ASSERT_TRUE(waitUntilAtRest(listed));
    screenshot(QStringLiteral("content-saved"));
}

TEST_P(ContentSession, TheSidePanelOpensTheBackgroundPanelAndTheTabsSwitchCatalogues) {
    start();
    tap(item("newProjectItem"));
    QQuickItem* picker = item("sizePicker");
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->property("opened").toBool(); }, 3000));
    ASSERT_TRUE(waitUntilAtRest(item("format_1080 x 1080")));
    click(item("format_1080 x 1080"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogueAtRest(true); }, 8000));
    // The page's push and the side panel's slide have both ended before a finger aims at them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item("navigationStack")->property("busy").toBool(); }, 5000));
    ASSERT_TRUE(waitUntilAtRest(item("sideColorButton")));

    click(item("sideColorButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor()->panelOpen(); }, 3000));
    editor()->closeColorPanel();

    // The brand tab, then back to the wallpapers; the tab images follow half a second later.
    ASSERT_TRUE(waitUntilAtRest(item("tab_1")));
    tap(item("tab_1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogueAtRest(false); }, 8000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return catalogue()->tabImages().value(1).toUrl().fileName() ==
                   QStringLiteral("MemeIcon-mini-active.png");
        },
        3000));
    tap(item("tab_0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogueAtRest(true); }, 8000));
    EXPECT_EQ(catalogue()->activeTab(), QStringLiteral("Wallpaper"));
}

std::vector<std::string> deviceNames() {
    std::vector<std::string> names;
    for (const auto& d : namedDevices())
        names.push_back(d.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, ContentSession, ::testing::ValuesIn(deviceNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string n = param.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

} // namespace
} // namespace plakio::ui
