// The gallery's own actions in the real window: a project swiped right (a mouse drag) opens the export
// chooser and leaves as a PNG of its flat copy; swiped left (a touchpad's sideways scroll) it shows the
// delete button, whose press puts the project's folder in the desktop's trash.
#include "application.h"
#include "gallery/gallery_model.h"
#include "editor/editor_bridge.h"
#include "export/export_bridge.h"
#include "export/qml_save_dialog.h"
#include "qml_progress_overlay.h"

#include "app_start.h"
#include "quick_items.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using testsupport::findItem;
using testsupport::waitUntilAtRest;

class GallerySwipes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid() && home_.isValid() && out_.isValid());
        // The desktop's trash lives in the data home: the test's own.
        previousDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        const fs::path drawings = fs::path(dataDir_.path().toStdString()) / "Documents" / "drawings";
        addProject(drawings, "OLDER", Qt::darkRed, std::chrono::hours(2));
        addProject(drawings, "NEWER", Qt::darkBlue, std::chrono::hours(1));
        app_ = testsupport::startApplication(fs::path(dataDir_.path().toStdString()), "phone");
        ASSERT_NE(app_, nullptr);
        window_ = app_->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
    }
    void TearDown() override {
        app_.reset();
        qputenv("XDG_DATA_HOME", previousDataHome_);
    }

    static void addProject(const fs::path& drawings, const std::string& id, Qt::GlobalColor color,
                           std::chrono::hours age) {
        fs::create_directories(drawings / id);
        std::ofstream(drawings / id / "layers.txt") << "";
        fs::last_write_time(drawings / id / "layers.txt", fs::file_time_type::clock::now() - age);
        QImage flat(600, 314, QImage::Format_ARGB32);
        flat.fill(color);
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < 157; ++y) flat.setPixelColor(x, y, Qt::yellow);
        ASSERT_TRUE(flat.save(QString::fromStdString((drawings / id / "flat.png").string())));
    }

    QQuickItem* item(const QString& name) const { return findItem(window_->contentItem(), name); }
    QQuickItem* item(const char* name) const { return item(QString::fromLatin1(name)); }
    QPointF centreOf(QQuickItem* target) const {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    }
    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, centreOf(target).toPoint());
    }
    // A quick mouse drag, as a flick, through the platform's input path (which keeps the press position
    // that the list compares against).
    void drag(QPointF from, QPointF by) {
        QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, from.toPoint());
        for (int i = 1; i <= 6; ++i) QTest::mouseMove(window_, (from + by * i / 6).toPoint());
        QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, (from + by).toPoint());
    }
    // Two fingers on a touchpad moving sideways: a burst of pixel deltas.
    void touchpadScroll(QPointF at, double dx) {
        for (int i = 0; i < 4; ++i) {
            QWheelEvent wheel(at, window_->mapToGlobal(at), QPoint(static_cast<int>(dx / 4), 0),
                              QPoint(static_cast<int>(dx / 4 * 8 / 10), 0), Qt::NoButton, Qt::NoModifier,
                              i == 0 ? Qt::ScrollBegin : Qt::ScrollUpdate, false);
            QCoreApplication::sendEvent(window_, &wheel);
        }
    }
    ExportBridge* exports() const {
        QQuickItem* chooser = item("galleryExportChooser");
        return chooser ? chooser->property("bridge").value<ExportBridge*>() : nullptr;
    }

    QTemporaryDir dataDir_;
    QTemporaryDir home_;
    QTemporaryDir out_;
    QByteArray previousDataHome_;
    std::unique_ptr<Application> app_;
    QQuickWindow* window_ = nullptr;
};

TEST_F(GallerySwipes, ARightSwipeExportsTheFlatCopyAndALeftSwipeTrashesAProject) {
    // Right: the chooser for the newest project, and its PNG is its flat copy, pixel for pixel.
    QQuickItem* newer = item("projectItem_NEWER");
    ASSERT_TRUE(waitUntilAtRest(newer));
    drag(centreOf(newer) - QPointF(80, 0), QPointF(170, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return exports() && exports()->chooserOpen(); }, 3000))
        << "a right swipe opens the export chooser";
    QQuickItem* png = item("galleryBubble_203");
    ASSERT_TRUE(waitUntilAtRest(png));
    const QDir shots(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
    shots.mkpath(QStringLiteral("."));
    EXPECT_TRUE(app_->grab().save(shots.filePath(QStringLiteral("phone-gallery-share.png"))));
    click(png);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->saveDialog().presented(); }, 3000));
    const QString file = out_.filePath(QStringLiteral("newer.png"));
    app_->saveDialog().accept(QUrl::fromLocalFile(file));
    if (QObject* dialog = window_->findChild<QObject*>(QStringLiteral("exportDialog")))
        QMetaObject::invokeMethod(dialog, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(file) && !exports()->busy(); }, 10000));
    const QImage exported(file);
    ASSERT_EQ(exported.size(), QSize(600, 314));
    EXPECT_EQ(exported.pixelColor(10, 10), QColor(Qt::yellow));
    EXPECT_EQ(exported.pixelColor(500, 300), QColor(Qt::darkBlue));

    // Left, on the same project: the delete button, and its press trashes the folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exports()->chooserOpen() && !app_->saveDialog().presented(); }, 3000));
    ASSERT_TRUE(waitUntilAtRest(newer));
    touchpadScroll(centreOf(newer), -160);
    QQuickItem* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            button = item("galleryDeleteButton");
            return button && button->isVisible();
        },
        3000))
        << "a left swipe shows the delete button";
    ASSERT_TRUE(waitUntilAtRest(button));
    EXPECT_TRUE(app_->grab().save(shots.filePath(QStringLiteral("phone-gallery-delete.png"))));
    click(button);
    const fs::path folder = fs::path(dataDir_.path().toStdString()) / "Documents" / "drawings" / "NEWER";
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->gallery().projectCount() == 1; }, 3000));
    EXPECT_EQ(app_->gallery().identifierAt(1), QStringLiteral("OLDER"));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(fs::path(home_.path().toStdString()) / "Trash" / "files" / "NEWER" / "flat.png"))
        << "the project can be restored from the trash";
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("projectItem_NEWER") == nullptr; }, 3000));
}

// A quick mouse flick, as a hand makes it: a tenth of a second, a few large steps, a little off the
// horizontal. It swipes as a slow drag does.
TEST_F(GallerySwipes, AQuickFlickSwipesAsASlowDragDoes) {
    QQuickItem* newer = item("projectItem_NEWER");
    ASSERT_TRUE(waitUntilAtRest(newer));
    const QPoint from = (centreOf(newer) - QPointF(60, 0)).toPoint();
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, from);
    const QPoint steps[] = {{25, 6}, {70, 14}, {120, 20}};
    for (const QPoint& step : steps) QTest::mouseMove(window_, from + step, 30);
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, from + steps[2], 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return exports() && exports()->chooserOpen(); }, 3000))
        << "the flick was taken as nothing";
}

} // namespace
} // namespace plakio::ui
