// Projects made on screens of another scale, in the real window at scale 1 (most desktop monitors) and 2
// (HiDPI laptops): the premade templates open in the editor as their "flat.png" shows them, and a project
// from another scale, edited and saved here, keeps its picture.
#include "application.h"
#include "window/device_profile.h"
#include "gallery/gallery_model.h"
#include "editor/editor_bridge.h"
#include "qml_alert_service.h"
#include "qml_progress_overlay.h"

#include "app/settings_keys.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "export/qml_save_dialog.h"
#include "storage/premade_templates.h"
#include "storage/project_reader.h"
#include "storage/saved_scale.h"

#include "quick_items.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using testsupport::waitUntilAtRest;

// The picture as a small thumbnail on white: what is where and how large, without the fine lines and
// edges that drawing at another size resamples differently.
QImage thumbnail(const QImage& image, QSize size) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    while (out.width() >= 2 * size.width() && out.height() >= 2 * size.height())
        out = out.scaled(out.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out = out.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage flat(size, QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, out);
    return flat;
}

// Root-mean-square difference of two pictures' colours (0 to 1), compared as thumbnails of one size;
// `covered` (in the first picture's pixels) is left out of both.
double rmse(const QImage& shown, const QImage& expected, const std::vector<QRect>& covered = {}) {
    QImage first = shown.convertToFormat(QImage::Format_RGB32);
    QImage second = expected.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
    for (QImage* image : {&first, &second}) {
        QPainter p(image);
        for (const QRect& r : covered) p.fillRect(r, Qt::white);
    }
    const QSize size(96, std::max(1, qRound(96.0 * shown.height() / shown.width())));
    const QImage a = thumbnail(first, size), b = thumbnail(second, size);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) sum += d * d;
        }
    return std::sqrt(sum / (3.0 * a.width() * a.height())) / 255.0;
}

// A design drawn at half or double its size, or off its place, differs by 0.2 and more; the same picture
// drawn smaller on the screen than in its file, or with its labels laid out at another point size, by a
// few hundredths.
constexpr double kSamePicture = 0.04;

class ScreenScale : public ::testing::TestWithParam<double>, protected testsupport::WindowDriver {
  protected:
    void SetUp() override { ASSERT_TRUE(dataDir_.isValid()); }

    fs::path drawings() const { return fs::path(dataDir_.path().toStdString()) / "Documents" / "drawings"; }

    // A desktop window of 1600 x 1000 at the scale under test; the premade templates installed as on a
    // first start when asked.
    void start(bool installTemplates) {
        LaunchOptions options;
        options.common.dataDir = fs::path(dataDir_.path().toStdString());
        options.common.scale = GetParam();
        FileSettingsStore settings(locationsForOptions(options).settingsFile);
        settings.setBool(keys::CopyPremadeDesignsOneTime, !installTemplates);
        settings.setBool(keys::downloaded, true);
        settings.synchronize();
        app_ = std::make_unique<Application>(options);
        ASSERT_TRUE(app_->start());
        window_ = app_->window();
        ASSERT_NE(window_, nullptr);
        window_->resize(1600, 1000);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->size() == QSize(1600, 1000); }, 5000));
        ASSERT_EQ(app_->device().scale(), GetParam());
        waitForGallery();
    }

    void waitForGallery() {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("navigationStack")->property("depth").toInt() == 1; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
    }

    // Opens the gallery's project as a tap does and waits until the editor shows it at rest.
    void open(const std::string& id) {
        GalleryModel& gallery = app_->gallery();
        int row = -1;
        for (int i = 0; i < gallery.count(); ++i)
            if (gallery.identifierAt(i).toStdString() == id) row = i;
        ASSERT_GE(row, 0) << id << " is not listed";
        gallery.activate(row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 10000)) << id;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !item("navigationStack")->property("busy").toBool(); }, 5000));
        ASSERT_TRUE(waitUntilAtRest(item("menuButton")));
    }

    // The canvas as the window shows it, cut out of a grab of the whole window; `covered` receives where
    // the zoom buttons lie over it.
    QImage canvasShown(std::vector<QRect>* covered) const {
        const QRectF rect = canvasOnScreen();
        const QImage grab = app_->grab();
        const double dpr = grab.devicePixelRatio();
        const QRect pixels(QPointF(rect.topLeft() * dpr).toPoint(), QPointF(rect.bottomRight() * dpr).toPoint());
        // A pixel in from each edge: the canvas's border is antialiased against the surround.
        const QRect inside = pixels.adjusted(1, 1, -1, -1);
        for (const char* name : {"zoomPlusButton", "zoomMinusButton"})
            if (QQuickItem* button = item(name); button && button->isVisible()) {
                const QRectF r = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
                covered->push_back(QRectF(r.topLeft() * dpr, r.size() * dpr).toAlignedRect().translated(-inside.topLeft()));
            }
        return grab.copy(inside);
    }

    // The canvas once two grabs a tenth of a second apart show the same: the editor's opening has played.
    QImage canvasAtRest(std::vector<QRect>* covered) const {
        QImage last = canvasShown(covered);
        for (int i = 0; i < 50; ++i) {
            QTest::qWait(100);
            covered->clear();
            QImage now = canvasShown(covered);
            if (now == last) return now;
            last = std::move(now);
        }
        ADD_FAILURE() << "the canvas never came to rest";
        return last;
    }

    // Menu -> Exit, and its question answered "Cancel Changes & Exit".
    void leaveWithoutSaving() {
        editor()->exitEditor();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app_->alerts().active(); }, 3000));
        app_->alerts().press(0);
        waitForGallery();
    }

    void screenshot(const std::string& what) {
        const QDir dir(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        dir.mkpath(QStringLiteral("."));
        app_->grab().save(dir.filePath(QString::fromStdString("scale" + std::to_string(int(GetParam())) + "-" + what + ".png")));
    }

    static QImage flatCopy(const fs::path& folder) {
        return QImage(QString::fromStdString((folder / "flat.png").string()));
    }

    QTemporaryDir dataDir_;
    std::unique_ptr<Application> app_;
};

TEST_P(ScreenScale, EveryPremadeTemplateOpensAsItsFlatCopyShowsIt) {
    start(/*installTemplates=*/true);
    std::vector<std::string> templates;
    for (const auto& entry : fs::directory_iterator(drawings()))
        if (fs::exists(entry.path() / "layers.txt")) templates.push_back(entry.path().filename().string());
    ASSERT_GE(templates.size(), 4u) << "the premade templates were not installed";
    bool first = true;
    for (const std::string& id : templates) {
        SCOPED_TRACE(id);
        const QImage flat = flatCopy(drawings() / id);
        ASSERT_FALSE(flat.isNull());
        open(id);
        std::vector<QRect> covered;
        const QImage shown = canvasAtRest(&covered);
        EXPECT_NEAR(double(shown.width()) / shown.height(), double(flat.width()) / flat.height(), 0.02);
        EXPECT_LT(rmse(shown, flat, covered), kSamePicture);
        if (first) screenshot("template");
        first = false;
        leaveWithoutSaving();
    }
}

// Taken from the templates written for a screen of another scale (3 for a scale-2 window, 2 otherwise):
// moved with the mouse, the move undone, then saved: the picture is the one it had.
TEST_P(ScreenScale, AProjectFromAnotherScaleEditedAndSavedKeepsItsPicture) {
    const auto resources = ResourceBundle::forRunningProgram();
    ASSERT_TRUE(resources);
    const char* set = GetParam() == 2 ? storage::kPremadeSetScale3 : storage::kPremadeSetScale2;
    const fs::path source = resources->root() / storage::kPremadeTemplatesFolderName / set;
    std::string id;
    for (const auto& entry : fs::directory_iterator(source))
        if (fs::exists(entry.path() / "layers.txt") && (id.empty() || entry.path().filename().string() < id))
            id = entry.path().filename().string();
    ASSERT_FALSE(id.empty());
    fs::create_directories(drawings());
    fs::copy(source / id, drawings() / id, fs::copy_options::recursive);
    fs::permissions(drawings() / id, fs::perms::owner_all, fs::perm_options::add);
    for (const auto& entry : fs::directory_iterator(drawings() / id))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    const QImage before = flatCopy(drawings() / id);
    const double madeAt = *storage::readRecordedScale(drawings() / id);
    ASSERT_NE(madeAt, GetParam());

    start(/*installTemplates=*/false);
    open(id);
    editor::ProjectEditor& project = *editor()->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !project.state().disableTapGestures; }, 5000));
    // The wallpaper picked in the layers panel (L, its row, Escape), then dragged with the mouse.
    window_->requestActivate();
    QTest::keyClick(window_, Qt::Key_L);
    const int last = static_cast<int>(project.layers().size()) - 1;
    clickNamed(QStringLiteral("layerName_%1").arg(last));
    ASSERT_TRUE(QTest::qWaitFor([&] { return project.activeLayer() == project.layers().back(); }, 3000));
    EXPECT_EQ(project.activeLayer()->layerName, "Wallpaper");
    QTest::keyClick(window_, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item("layersSheet") || !item("layersSheet")->isVisible(); }, 3000));
    const View& canvas = project.state().layersView();
    const double unit = item("editorPage")->property("unit").toDouble();
    auto onScreen = [&](Point p) {
        const Point at = canvas.convertPoint(p, nullptr);
        return QPointF(at.x * unit, at.y * unit).toPoint();
    };
    const double bottom = canvas.bounds().size.height;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !project.state().disableResizeGestures; }, 3000));
    const View& picked = *project.activeImageView();
    const Point centre = picked.center();
    QPoint at = onScreen({bottom * 0.05, bottom * 0.9});
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 0; i < 5; ++i) QTest::mouseMove(window_, at += QPoint(4, 2));
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picked.center() != centre; }, 3000)) << "the drag moved nothing";
    window_->requestActivate();
    QTest::keyClick(window_, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picked.center() == centre; }, 3000)) << "the undo left it moved";
    // Ctrl+S saves and stays; the folder is replaced whole, so its record and its flat copy change together.
    QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage::readRecordedScale(drawings() / id) == GetParam(); }, 8000))
        << "not saved at this screen's scale";

    const QImage after = flatCopy(drawings() / id);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_LT(rmse(before, after), kSamePicture) << "made at scale " << madeAt;

    // Exported, the file is proposed under the project's own title.
    const auto title = storage::readTitle(drawings() / id);
    ASSERT_TRUE(title);
    // After "Saved" has gone, as a user reads it and goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->overlay().shown(); }, 5000));
    clickNamed("menuButton");
    ASSERT_TRUE(waitUntilAtRest(item("dropDownMenu")));
    clickNamed("menuItem_export");
    clickNamed("exportBubble_203");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->saveDialog().presented(); }, 3000));
    QObject* dialog = window_->findChild<QObject*>(QStringLiteral("exportDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(), QString::fromStdString(*title) + ".png");
    app_->saveDialog().cancel();
    QMetaObject::invokeMethod(dialog, "close");
}

// After a wallpaper is applied in a 1024 x 768 window, the catalogue's title alternates between
// "Ad Templates" and the format's two-line size title: one text goes before the other comes, never drawn
// over each other.
class CatalogueTitle : public ScreenScale {};

TEST_P(CatalogueTitle, ShowsOneTextAtATime) {
    start(/*installTemplates=*/false);
    window_->resize(1024, 768);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->size() == QSize(1024, 768); }, 5000));
    clickNamed("newProjectItem");
    clickNamed("format_1200 x 628");
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 5000));
    QQuickItem* wallpaper = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            wallpaper = item("thumbnail_21");
            return wallpaper && wallpaper->property("ready").toBool();
        },
        8000));
    click(wallpaper);
    QList<QQuickItem*> texts;
    for (QQuickItem* label : item("catalogueTitle")->parentItem()->childItems())
        if (label->property("text").isValid()) texts << label;
    ASSERT_EQ(texts.size(), 2);
    auto shownTexts = [&] {
        int n = 0;
        for (QQuickItem* t : texts) n += t->opacity() > 0 && !t->property("text").toString().isEmpty();
        return n;
    };
    // Through one whole change of text, watched every twentieth of a second.
    const QString before = item("catalogueTitle")->property("text").toString();
    bool changed = false;
    for (int i = 0; i < 160 && !(changed && shownTexts() == 1 && item("catalogueTitle")->opacity() == 1); ++i) {
        ASSERT_LE(shownTexts(), 1) << "two titles drawn at once";
        changed = changed || item("catalogueTitle")->property("text").toString() != before;
        QTest::qWait(50);
    }
    EXPECT_TRUE(changed) << "the title never changed";
    EXPECT_EQ(item("catalogueTitle")->property("text").toString(), QStringLiteral("Image Add \n1200 x 628"));
}

// A custom-size project's catalogue shows the four formats' rows: at rest, no row stands cut in half at
// the strip's top edge, on a tall phone-sized window and a wide desktop one.
TEST_P(CatalogueTitle, ACustomSizeProjectsRowsAreNotCutAtTheStripsTop) {
    start(/*installTemplates=*/false);
    for (const QSize size : {QSize(420, 860), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        window_->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->size() == size; }, 5000));
        waitForGallery();
        // The gallery lays itself out for the new size first.
        ASSERT_TRUE(waitUntilAtRest(item("galleryList")));
        auto pickerOpen = [&] { return item("sizePicker")->property("opened").toBool(); };
        // A click that lands while the gallery is still coming back from the editor is given again.
        for (int attempt = 0; attempt < 3 && !pickerOpen(); ++attempt) {
            clickNamed("newProjectItem");
            if (QTest::qWaitFor(pickerOpen, 2000)) break;
        }
        ASSERT_TRUE(pickerOpen());
        clickNamed("format_custom");
        ASSERT_TRUE(QTest::qWaitFor([&] { return app_->alerts().active(); }, 3000));
        app_->alerts().press(0, {QStringLiteral("500"), QStringLiteral("700")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 5000));
        QQuickItem* area = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (area = item("catalogueStripArea")) != nullptr; }, 5000));
        QQuickItem* first = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                first = item("thumbnail_21");
                return first && first->property("ready").toBool();
            },
            8000));
        ASSERT_TRUE(waitUntilAtRest(first));
        const double top = area->mapToScene(QPointF(0, 0)).y();
        int shown = 0;
        for (QQuickItem* cell : first->parentItem()->childItems()) {
            if (!cell->objectName().startsWith(QStringLiteral("thumbnail_"))) continue;
            if (!QTest::qWaitFor([&] { return cell->opacity() == 0 || cell->opacity() == 1; }, 1000)) continue;
            const double cellTop = cell->mapToScene(QPointF(0, 0)).y();
            const double cellBottom = cell->mapToScene(QPointF(0, cell->height())).y();
            if (cell->opacity() == 0 || cellBottom <= top) continue;
            ++shown;
            EXPECT_GE(cellTop, top - 1) << cell->objectName().toStdString() << " is cut at the strip's top";
        }
        EXPECT_GT(shown, 0);
        screenshot("custom-catalogue-" + std::to_string(size.width()));
        leaveWithoutSaving();
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, ScreenScale, ::testing::Values(1.0, 2.0),
                         [](const ::testing::TestParamInfo<double>& param) {
                             return "scale" + std::to_string(static_cast<int>(param.param));
                         });
INSTANTIATE_TEST_SUITE_P(Desktop, CatalogueTitle, ::testing::Values(1.0),
                         [](const ::testing::TestParamInfo<double>&) { return std::string("scale1"); });

} // namespace
} // namespace plakio::ui
