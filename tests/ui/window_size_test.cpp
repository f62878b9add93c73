// The real window at the sizes people give it on a desktop, from a phone-sized window to a full HD one and
// a tall narrow one: every screen (gallery, new-project picker, editor with each tab, the tool button and
// title, the background panel, the layers panel and the menu, an alert) keeps its key controls inside the window, shown and apart from each other, the
// canvas keeps the project's proportions, and the device class follows the window. Screenshots of each
// land beside the other UI tests' as "window-<size>-<screen>.png".
//
// Also: a resize across class boundaries in the middle of an edit (a layer moved, a label being typed), then
// a save; and the window's geometry
// across a restart, with damaged or unreachable stored geometry falling back.
#include "application.h"
#include "window/device_profile.h"
#include "gallery/gallery_model.h"
#include "catalogue/catalogue_bridge.h"
#include "desktop_window.h"
#include "editor/editor_bridge.h"
#include "qml_alert_service.h"
#include "text/text_bridge.h"

#include "app/settings_keys.h"
#include "app/window_placement.h"
#include "editor/project_editor.h"
#include "editor/undo_manager.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"
#include "platform/settings.h"
#include "platform/virtual_time_queue.h"
#include "storage/drawing_folder.h"

#include "app_start.h"
#include "quick_items.h"
#include "window_driver.h"
#include "sample_projects.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <vector>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::findItem;
using testsupport::waitUntilAtRest;

// --- What a user sees -------------------------------------------------------------------------------------

QRectF sceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// On the screen: visible, not see-through, of some size.
bool shown(const QQuickItem* item) {
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0) return false;
    for (const QQuickItem* i = item; i; i = i->parentItem())
        if (i->opacity() <= 0.01) return false;
    return true;
}

bool inside(const QRectF& inner, const QRectF& outer) {
    constexpr double slack = 0.5;
    return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack &&
           inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

// Overlapping by more than a hairline: items that only touch are apart.
bool overlap(const QRectF& a, const QRectF& b) {
    const QRectF common = a.intersected(b);
    return common.width() > 1 && common.height() > 1;
}

std::string describe(const QRectF& r) {
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

struct WindowCase {
    const char* name;
    QSize size;
    const char* deviceClass;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name << " (" << c.size.width() << " x " << c.size.height() << ")";
}

// clang-format off
const WindowCase kWindows[] = {
    {"smallest",    {320, 480},   "small-phone"},
    {"phone",       {375, 667},   "phone"},
    {"tablet",      {768, 1024},  "tablet"},
    {"1400x900",    {1400, 900},  "tablet"},
    {"1920x1080",   {1920, 1080}, "large-tablet"},
    {"tall-narrow", {420, 1300},  "tall-phone"},
};
// clang-format on

class DesktopWindowTest : public ::testing::Test, protected testsupport::WindowDriver {
  protected:
    void SetUp() override { ASSERT_TRUE(dataDir_.isValid()); }

    fs::path dataDir() const { return fs::path(dataDir_.path().toStdString()); }
    fs::path drawings() const { return dataDir() / "Documents" / "drawings"; }

    // The application as a desktop starts it: no device named, the window's size decides the class.
    void start() {
        app_ = testsupport::startApplication(dataDir(), std::nullopt);
        ASSERT_NE(app_, nullptr);
        window_ = app_->window();
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    }

    void resizeTo(QSize size, const char* deviceClass) {
        window_->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->size() == size; }, 5000))
            << "the window stayed " << window_->width() << " x " << window_->height();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->contentItem()->size() == QSizeF(size); }, 5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return app_->device().name() == QLatin1String(deviceClass); }, 3000))
            << "the class stayed " << app_->device().name().toStdString();
        EXPECT_FALSE(app_->device().forced());
    }


    // At once, without waiting for the item to rest (hides the driver's click).
    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, at);
    }

    CatalogueBridge* catalogue() const {
        QQuickItem* strip = item("catalogueStrip");
        return strip ? strip->property("bridge").value<CatalogueBridge*>() : nullptr;
    }
    bool catalogueAtRest(bool wallpapers) const {
        CatalogueBridge* c = catalogue();
        // Come in all the way: a catalogue built anew for another class makes its entrance again.
        return c && c->open() && c->wallpapers() == wallpapers && !c->stripAnimating() &&
               c->loadedCount() > 2 && std::abs(c->alongOffset() - c->restingAlongOffset()) < 0.5;
    }

    // What the catalogue was doing, for a failed wait.
    std::string catalogueState() const {
        CatalogueBridge* c = catalogue();
        if (!c) return "no catalogue";
        return QStringLiteral("open %1, wallpapers %2, moving %3, loaded %4, along %5 (resting %6)")
            .arg(c->open())
            .arg(c->wallpapers())
            .arg(c->stripAnimating())
            .arg(c->loadedCount())
            .arg(c->alongOffset())
            .arg(c->restingAlongOffset())
            .toStdString();
    }

    // Each named item is shown, inside the window, and apart from the others.
    void expectLaidOut(const QStringList& names) {
        const QRectF window(QPointF(0, 0), QSizeF(window_->size()));
        std::vector<std::pair<QString, QRectF>> placed;
        for (const QString& name : names) {
            QQuickItem* it = item(name);
            ASSERT_NE(it, nullptr) << name.toStdString();
            EXPECT_TRUE(shown(it)) << name.toStdString() << " is not shown";
            const QRectF r = sceneRect(it);
            EXPECT_TRUE(inside(r, window))
                << name.toStdString() << " at " << describe(r) << " leaves the window";
            for (const auto& [other, rect] : placed)
                EXPECT_FALSE(overlap(r, rect)) << name.toStdString() << " " << describe(r) << " overlaps "
                                               << other.toStdString() << " " << describe(rect);
            placed.emplace_back(name, r);
        }
    }

    void expectWithin(const char* name, const char* container) {
        QQuickItem* a = item(name);
        QQuickItem* b = item(container);
        ASSERT_TRUE(a && b) << name << " in " << container;
        EXPECT_TRUE(shown(a)) << name;
        EXPECT_TRUE(inside(sceneRect(a), sceneRect(b)))
            << name << " " << describe(sceneRect(a)) << " not within " << container << " "
            << describe(sceneRect(b));
    }

    // The canvas on the screen (window points): where the editor's canvas view is drawn.
    void screenshot(const QString& size, const QString& what) {
        const QDir dir(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        const QString file = dir.filePath(QStringLiteral("window-%1-%2.png").arg(size, what));
        EXPECT_TRUE(app_->grab().save(file)) << file.toStdString();
    }

    QTemporaryDir dataDir_;
    std::unique_ptr<Application> app_;
};

// --- Every screen at every size ---------------------------------------------------------------------------

class EveryScreen : public DesktopWindowTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EveryScreen, KeyControlsStayInsideShownAndApart) {
    const WindowCase& w = GetParam();
    const QString size = QString::fromLatin1(w.name);
    const auto now = fs::file_time_type::clock::now();
    const char* ids[] = {"0B5F3C1E-7A2D-4C39-9E61-2F8A44D0C1A7", "F3A9D2B4-1C6E-4E8F-A0B7-5D2C9E1F3A60",
                         "5D2C9E1F-3A60-4E8F-A0B7-F3A9D2B41C6E"};
    testsupport::writeProject(drawings(), ids[0],
                              testsupport::bannerImage({1200, 628}, QColor(0xf3, 0x9c, 0x12),
                                                       QColor(0xe7, 0x4c, 0x3c),
                                                       QStringLiteral("SUMMER SALE")),
                              now - 3h);
    testsupport::writeProject(drawings(), ids[1],
                              testsupport::bannerImage({1080, 1080}, QColor(0x1a, 0xbc, 0x9c),
                                                       QColor(0x2c, 0x3e, 0x50),
                                                       QStringLiteral("Fresh\nCoffee")),
                              now - 2h);
    testsupport::writeProject(drawings(), ids[2],
                              testsupport::bannerImage({1200, 444}, QColor(0x8e, 0x44, 0xad),
                                                       QColor(0x34, 0x98, 0xdb),
                                                       QStringLiteral("Live Tonight")),
                              now - 1h);
    start();
    resizeTo(w.size, w.deviceClass);

    // The gallery: the title bar, the new-project item and the newest projects, several side by side when
    // the window is wide.
    QQuickItem* page = item("galleryPage");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->property("settled").toBool(); }, 10000));
    const QString newest = QStringLiteral("projectItem_") + QLatin1String(ids[2]);
    ASSERT_TRUE(waitUntilAtRest(item(newest)));
    expectLaidOut({QStringLiteral("galleryTitleBar"), QStringLiteral("newProjectItem")});
    // The list scrolls: in a short window the next row may reach below the window's edge.
    const QRectF newestAt = sceneRect(item(newest));
    EXPECT_TRUE(shown(item(newest)));
    EXPECT_FALSE(overlap(newestAt, sceneRect(item("newProjectItem"))));
    EXPECT_FALSE(overlap(newestAt, sceneRect(item("galleryTitleBar"))));
    EXPECT_TRUE(newestAt.left() >= 0 && newestAt.right() <= w.size.width() &&
                newestAt.top() < w.size.height())
        << describe(newestAt);
    const int columns = app_->gallery().columns();
    EXPECT_EQ(columns,
              gallery::carouselColumns(gallery::carouselMetrics(app_->device().info()), w.size.width()));
    if (w.size.width() >= 1400) {
        EXPECT_GE(columns, 2);
        EXPECT_EQ(sceneRect(item(newest)).top(), sceneRect(item("newProjectItem")).top()) << "side by side";
    }
    screenshot(size, QStringLiteral("gallery"));

    // The new-project picker.
    click(item("newProjectItem"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("sizePicker")->property("opened").toBool(); }, 3000));
    ASSERT_TRUE(waitUntilAtRest(item("sizePickerClose")));
    expectLaidOut({QStringLiteral("format_1080 x 1080"), QStringLiteral("format_1200 x 900"),
                   QStringLiteral("format_1200 x 628"), QStringLiteral("format_1200 x 444"),
                   QStringLiteral("format_custom"), QStringLiteral("sizePickerClose")});
    screenshot(size, QStringLiteral("picker"));

    // The editor on a new 1200 x 628 project, with its wallpapers.
    click(item("format_1200 x 628"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item("navigationStack")->property("busy").toBool(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogueAtRest(true); }, 15000)) << catalogueState();
    ASSERT_TRUE(waitUntilAtRest(item("zoomPlusButton")));
    ASSERT_TRUE(waitUntilAtRest(item("catalogueSidePanel")));
    // A raised toolbar (large tablets) stands in front of the catalogue's empty foot: what the catalogue
    // shows stays clear of it.
    const QStringList bars{QStringLiteral("editorTitleBar"), QStringLiteral("catalogueStrip")};
    const QStringList zoom{QStringLiteral("zoomMinusButton"), QStringLiteral("zoomPlusButton")};
    expectLaidOut(bars + zoom);
    expectLaidOut({QStringLiteral("editorTitleBar"), QStringLiteral("catalogueBar"),
                   QStringLiteral("thumbnail_20"), QStringLiteral("editorToolbar")});
    expectLaidOut({QStringLiteral("sideImportButton"), QStringLiteral("editorToolbar")});
    expectWithin("menuButton", "editorTitleBar");
    // The tool button with the tool's title under it, left of the screen's title.
    for (const char* inBar : {"toolButton", "toolTitle", "editorTitle"}) expectWithin(inBar, "editorTitleBar");
    expectLaidOut({QStringLiteral("toolButton"), QStringLiteral("editorTitle"), QStringLiteral("menuButton")});
    expectLaidOut({QStringLiteral("toolTitle"), QStringLiteral("toolButton"), QStringLiteral("editorTitle")});
    EXPECT_EQ(item("toolTitle")->property("text").toString(), QStringLiteral("Brush"));
    expectLaidOut({QStringLiteral("tab_0"), QStringLiteral("tab_1"), QStringLiteral("tab_2"),
                   QStringLiteral("tab_3"), QStringLiteral("layersButton"), QStringLiteral("nextButton")});
    for (const char* inBar : {"tab_0", "tab_1", "tab_2", "tab_3", "layersButton", "nextButton"})
        expectWithin(inBar, "editorToolbar");
    expectWithin("sideColorButton", "catalogueStrip");
    expectWithin("thumbnail_20", "catalogueStrip");
    // The bars keep their own heights, whatever the window's.
    EXPECT_EQ(item("editorTitleBar")->height(), 64);
    EXPECT_EQ(item("editorToolbar")->height(),
              app_->device().name() == QLatin1String("large-tablet") ? 64 : 49);
    // The canvas, in the project's proportions, between the title bar and the catalogue, as large as fits.
    const QRectF canvas = canvasOnScreen();
    const QRectF room(sceneRect(item("editorTitleBar")).bottomLeft(),
                      sceneRect(item("catalogueStrip")).topRight());
    EXPECT_NEAR(canvas.width() / canvas.height(), 1200.0 / 628.0, 1e-6);
    EXPECT_TRUE(inside(canvas, room)) << describe(canvas) << " not within " << describe(room);
    EXPECT_TRUE(std::abs(canvas.width() - room.width()) < 1 || std::abs(canvas.height() - room.height()) < 1)
        << describe(canvas) << " does not fill " << describe(room);
    for (const QString& bar : bars + QStringList{QStringLiteral("editorToolbar")})
        EXPECT_FALSE(overlap(canvas, sceneRect(item(bar)))) << bar.toStdString();
    screenshot(size, QStringLiteral("editor-wallpapers"));

    // A click on each zoom button zooms the canvas on the screen, and back.
    click(item("zoomPlusButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvasOnScreen().width() > canvas.width() * 1.05; }, 3000))
        << "zoom + left the canvas at " << describe(canvasOnScreen());
    click(item("zoomMinusButton"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return std::abs(canvasOnScreen().width() - canvas.width()) < 1; }, 3000))
        << "zoom - left the canvas at " << describe(canvasOnScreen());

    // The background panel over the lower part of the screen.
    editor()->openColorPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("colorPanel")->isVisible(); }, 3000));
    ASSERT_TRUE(waitUntilAtRest(item("colorPanel")));
    expectLaidOut({QStringLiteral("editorTitleBar"), QStringLiteral("colorPanel")});
    for (const char* part : {"hueBrightnessPicker", "transparentButton", "closePanelButton"})
        expectWithin(part, "colorPanel");
    screenshot(size, QStringLiteral("editor-background-panel"));
    click(item("closePanelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item("colorPanel")->isVisible(); }, 3000));

    // The layers panel, a side sheet below the title bar: a row's preview, name and eye, and the bar
    // with its buttons, all inside the sheet and apart; in edit mode a row's delete button and handle.
    click(item("layersButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("layersSheet")->isVisible(); }, 3000));
    ASSERT_TRUE(waitUntilAtRest(item("layersSheet")));
    expectLaidOut({QStringLiteral("editorTitleBar"), QStringLiteral("layersSheet")});
    click(item("layersAddButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor()->layerCount() == 2; }, 3000));
    ASSERT_TRUE(waitUntilAtRest(item("layerEye_1")));
    const QStringList row{QStringLiteral("layerPreview_0"), QStringLiteral("layerName_0"),
                          QStringLiteral("layerEye_0")};
    const QStringList sheetBar{QStringLiteral("layersEditButton"), QStringLiteral("layersAddButton")};
    const QStringList header{QStringLiteral("layersTitle"), QStringLiteral("layersCloseButton")};
    expectLaidOut(row + sheetBar);
    expectLaidOut(header + QStringList{QStringLiteral("layerPreview_0")});
    for (const QString& part : row + sheetBar + header)
        expectWithin(part.toLatin1().constData(), "layersSheet");
    screenshot(size, QStringLiteral("editor-layers"));
    click(item("layersEditButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("layerHandle_0") && item("layerHandle_0")->isVisible(); }, 3000));
    const QStringList editRow{QStringLiteral("layerDelete_0"), QStringLiteral("layerPreview_0"),
                              QStringLiteral("layerHandle_0")};
    expectLaidOut(editRow + sheetBar);
    for (const QString& part : editRow) expectWithin(part.toLatin1().constData(), "layersSheet");
    screenshot(size, QStringLiteral("editor-layers-editing"));
    click(item("layersEditButton"));
    click(item("layersCloseButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item("layersSheet")->isVisible(); }, 3000));

    // The brand designs and the save step.
    click(item("tab_1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogueAtRest(false); }, 15000)) << catalogueState();
    expectLaidOut(bars + zoom);
    expectLaidOut(
        {QStringLiteral("catalogueBar"), QStringLiteral("thumbnail_10"), QStringLiteral("editorToolbar")});
    screenshot(size, QStringLiteral("editor-brand-designs"));
    click(item("tab_3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor()->nextTitle() == QStringLiteral("Save"); }, 3000));
    expectLaidOut({QStringLiteral("editorTitleBar"), QStringLiteral("editorToolbar")});
    screenshot(size, QStringLiteral("editor-save"));

    // The menu, below the title bar's right end.
    click(item("menuButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor()->menuOpen(); }, 3000));
    ASSERT_TRUE(waitUntilAtRest(item("menuItem_viewColor")));
    QStringList menu{QStringLiteral("editorTitleBar")};
    for (const char* key : {"exit", "export", "save", "redo", "undo", "layerBack", "layerFront", "viewColor"})
        menu << QStringLiteral("menuItem_") + QLatin1String(key);
    expectLaidOut(menu);
    screenshot(size, QStringLiteral("editor-menu"));
    click(item("menuButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor()->menuOpen(); }, 3000));

    // An alert over the editor.
    AlertRequest request;
    request.title = "Your opinion matters";
    request.message = "Do you like our app? Want to send a feedback?";
    request.actions = {{"I don't like it. Send Feedback", AlertActionStyle::Default, {}},
                       {"Yes, love it!", AlertActionStyle::Default, {}},
                       {"Close", AlertActionStyle::Cancel, {}}};
    app_->alerts().show(request);
    QQuickItem* card = item("alertCard");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return card && card->opacity() == 1.0 && card->scale() == 1.0; }, 5000));
    ASSERT_TRUE(waitUntilAtRest(card));
    expectLaidOut(
        {QStringLiteral("alertButton_0"), QStringLiteral("alertButton_1"), QStringLiteral("alertButton_2")});
    for (const char* part : {"alertTitle", "alertMessage", "alertButton_0", "alertButton_1", "alertButton_2"})
        expectWithin(part, "alertCard");
    screenshot(size, QStringLiteral("alert"));
    click(item("alertButton_2"));
    EXPECT_FALSE(app_->alerts().active());
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, EveryScreen, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& param) {
                             std::string n = param.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// --- A resize in the middle of an edit --------------------------------------------------------------------

TEST_F(DesktopWindowTest, AResizeAcrossClassesMidEditKeepsTheEditAndTheSaveHoldsIt) {
    start();
    resizeTo({375, 667}, "phone");
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
    click(item("newProjectItem"));
    ASSERT_TRUE(waitUntilAtRest(item("format_1200 x 628")));
    click(item("format_1200 x 628"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogueAtRest(true); }, 15000)) << catalogueState();
    editor::ProjectEditor& project = *editor()->controller();

    // A wallpaper, then a brand design, dragged with the mouse: it stays picked, its frame shown.
    QQuickItem* wallpaper = item("thumbnail_21");
    ASSERT_TRUE(QTest::qWaitFor([&] { return wallpaper->property("ready").toBool(); }, 5000));
    click(wallpaper);
    ASSERT_TRUE(QTest::qWaitFor([&] { return project.undoManager()->undoCount() == 1; }, 3000));
    click(item("tab_1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogueAtRest(false); }, 15000)) << catalogueState();
    QQuickItem* design = item("thumbnail_11");
    ASSERT_TRUE(QTest::qWaitFor([&] { return design && design->property("ready").toBool(); }, 5000));
    click(design);
    ASSERT_TRUE(QTest::qWaitFor([&] { return project.undoManager()->undoCount() == 2; }, 3000));
    ImageView* logo = project.activeImageView();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(project.activeLayer()->layerName, "Brand");
    const QPointF from = canvasOnScreen().center();
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(window_, (from + QPointF(4 * i, 3 * i)).toPoint());
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, (from + QPointF(20, 15)).toPoint());
    ASSERT_EQ(project.undoManager()->undoCount(), 3u);
    ASSERT_EQ(project.activeImageView(), logo);
    const Point moved = logo->center();
    const auto layersBefore = project.layers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor()->resizeFrameShown(); }, 3000));

    // Into a desktop window (tablet), a wide one (large tablet) and a tall narrow one (tall phone).
    const std::pair<QSize, const char*> windows[] = {
        {{1400, 900}, "tablet"}, {{1920, 1080}, "large-tablet"}, {{420, 1300}, "tall-phone"}};
    for (const auto& [size, deviceClass] : windows) {
        SCOPED_TRACE(deviceClass);
        resizeTo(size, deviceClass);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor()->screenWidth() == size.width(); }, 3000));
        EXPECT_EQ(editor()->screenHeight(), size.height());
        EXPECT_EQ(project.layers(), layersBefore);
        EXPECT_EQ(project.activeImageView(), logo);
        EXPECT_EQ(logo->center(), moved);
        EXPECT_TRUE(editor()->resizeFrameShown());
        EXPECT_EQ(project.undoManager()->undoCount(), 3u);
        // The brand designs are offered again, for the class in force, and the frame's buttons can be
        // reached.
        ASSERT_TRUE(QTest::qWaitFor([&] { return catalogueAtRest(false); }, 15000)) << catalogueState();
        ASSERT_TRUE(waitUntilAtRest(item("resizeOkButton")));
        expectLaidOut({QStringLiteral("resizeOkButton"), QStringLiteral("resizeDeleteButton"),
                       QStringLiteral("catalogueBar"), QStringLiteral("thumbnail_10"),
                       QStringLiteral("editorToolbar")});
        expectLaidOut({QStringLiteral("toolButton"), QStringLiteral("toolTitle"), QStringLiteral("resizeOkButton"),
                       QStringLiteral("resizeDeleteButton"), QStringLiteral("menuButton")});
        EXPECT_NEAR(canvasOnScreen().width() / canvasOnScreen().height(), 1200.0 / 628.0, 1e-6);
    }
    screenshot(QStringLiteral("mid-edit"), QStringLiteral("tall-narrow"));

    // Saved with the keyboard, the editor staying open, then left through the menu's Save: the folder
    // holds the layers as the user left them.
    std::vector<std::pair<std::string, Point>> made;
    for (const auto& layer : project.layers())
        made.emplace_back(layer->layerName, layer->imageView.lock()->center());
    const std::string id = *project.drawingID();
    window_->requestActivate();
    QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(drawings() / id / "flat.png"); }, 8000));
    EXPECT_EQ(item("navigationStack")->property("depth").toInt(), 2) << "Ctrl+S stays in the editor";
    saveThroughTheMenu();
    const fs::path folder = drawings() / id;
    qt::QtImageCodec codec;
    qt::QtRenderer renderer;
    VirtualTimeQueue queue;
    storage::DrawingFolder reader({codec, renderer, queue, app_->device().scale()});
    auto canvas =
        storage::DrawingCanvas::withSize({1200 / app_->device().scale(), 628 / app_->device().scale()});
    ASSERT_TRUE(reader.loadDrawingLayers(folder, canvas));
    ASSERT_EQ(canvas.layers.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(canvas.layers[i]->layerName, made[i].first) << i;
        EXPECT_EQ(canvas.layers[i]->imageView.lock()->center(), made[i].second) << i;
    }
    EXPECT_EQ(QImageReader(QString::fromStdString((folder / "flat.png").string())).size(), QSize(1200, 628));
}

// Typing goes on where it was through every change of class: the field keeps the focus and the text, the
// keys that follow land in the same label, and the saved label is what was typed.
TEST_F(DesktopWindowTest, AResizeWhileALabelIsTypedKeepsTheTypingAndTheSaveHoldsIt) {
    start();
    resizeTo({375, 667}, "phone");
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
    click(item("newProjectItem"));
    ASSERT_TRUE(waitUntilAtRest(item("format_1200 x 628")));
    click(item("format_1200 x 628"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalogueAtRest(true); }, 15000)) << catalogueState();
    editor::ProjectEditor& project = *editor()->controller();
    auto texts = [&]() -> TextBridge* {
        QQuickItem* panel = item("textPanel");
        return panel ? panel->property("bridge").value<TextBridge*>() : nullptr;
    };
    auto field = [&] { return item("labelTextArea"); };

    click(item("tab_2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts() && texts()->tabOpen(); }, 3000));
    ASSERT_TRUE(waitUntilAtRest(item("addLabelButton")));
    click(item("addLabelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field() && field()->hasActiveFocus(); }, 3000));
    testsupport::typeKeys(window_, QStringLiteral("SALE"));
    const TextStickerView* label = project.state().currentlyEditingLabel.get();
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->label().text, "SALE");

    const std::pair<QSize, const char*> windows[] = {
        {{1400, 900}, "tablet"}, {{420, 1300}, "tall-phone"}, {{1920, 1080}, "large-tablet"}};
    const char* more[] = {" NOW", " 50%", " OFF"};
    std::string typed = "SALE";
    for (std::size_t i = 0; i < std::size(windows); ++i) {
        const auto& [size, deviceClass] = windows[i];
        SCOPED_TRACE(deviceClass);
        resizeTo(size, deviceClass);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor()->screenWidth() == size.width(); }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return field() && field()->hasActiveFocus(); }, 3000));
        EXPECT_TRUE(texts()->typing());
        EXPECT_EQ(project.state().currentlyEditingLabel.get(), label);
        ASSERT_TRUE(waitUntilAtRest(field()));
        expectLaidOut({QStringLiteral("labelTextArea"), QStringLiteral("typingDoneButton")});
        testsupport::typeKeys(window_, QString::fromLatin1(more[i]));
        typed += more[i];
        EXPECT_EQ(label->label().text, typed);
        EXPECT_EQ(project.labels().size(), 1u);
    }
    screenshot(QStringLiteral("typing"), QStringLiteral("large-tablet"));

    // Typing ends with Ctrl+Enter, the project is saved with Ctrl+S; the folder holds the one label.
    QTest::keyClick(window_, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !texts()->typing(); }, 3000));
    const std::string id = *project.drawingID();
    window_->requestActivate();
    QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(drawings() / id / "flat.png"); }, 8000));
    qt::QtImageCodec codec;
    qt::QtRenderer renderer;
    VirtualTimeQueue queue;
    storage::DrawingFolder reader({codec, renderer, queue, app_->device().scale()});
    auto canvas =
        storage::DrawingCanvas::withSize({1200 / app_->device().scale(), 628 / app_->device().scale()});
    ASSERT_TRUE(reader.loadDrawingLayers(drawings() / id, canvas));
    ASSERT_EQ(canvas.labels.size(), 1u);
    EXPECT_EQ(canvas.labels.front()->label().text, typed);
}

// --- Geometry across a restart ----------------------------------------------------------------------------

TEST_F(DesktopWindowTest, GeometrySurvivesARestartAndUnusableGeometryFallsBack) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    const Rect a{{static_cast<double>(available.x()), static_cast<double>(available.y())},
                 {static_cast<double>(available.width()), static_cast<double>(available.height())}};
    const Rect firstStart = firstStartWindowFrame(a);
    const auto frameOf = [this] {
        const QRect g = window_->geometry();
        return Rect::make(g.x(), g.y(), g.width(), g.height());
    };
    const auto restart = [this] {
        app_.reset(); // keeps the geometry and flushes the settings
        window_ = nullptr;
        start();
    };

    // The first start fits the screen, at the screen's pixels per point.
    start();
    EXPECT_EQ(frameOf(), firstStart);
    EXPECT_EQ(app_->device().scale(), screen->devicePixelRatio());

    // Moved and resized by the user, then the application ends and starts again.
    const QRect moved(available.x() + 40, available.y() + 30, 420, std::min(540, available.height() - 40));
    window_->setGeometry(moved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->geometry() == moved; }, 3000));
    restart();
    EXPECT_EQ(window_->geometry(), moved);
    EXPECT_FALSE(window_->windowStates().testFlag(Qt::WindowMaximized));

    // F11: full screen and back.
    window_->requestActivate();
    QTest::keyClick(window_, Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->desktopWindow().fullScreen(); }, 3000));
    EXPECT_EQ(window_->size(), screen->size());
    QTest::keyClick(window_, Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->geometry() == moved; }, 3000));
    EXPECT_FALSE(app_->desktopWindow().fullScreen());

    // Maximised: it comes back maximised, with the frame from before kept for un-maximising.
    window_->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->windowStates().testFlag(Qt::WindowMaximized); }, 3000));
    for (int again = 0; again < 2; ++again) {
        restart();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window_->windowStates().testFlag(Qt::WindowMaximized); }, 3000));
        EXPECT_EQ(app_->desktopWindow().normalFrame(),
                  Rect::make(moved.x(), moved.y(), moved.width(), moved.height()));
    }

    // Full screen from there goes back to maximised, and is not what is kept.
    app_->desktopWindow().toggleFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->desktopWindow().fullScreen(); }, 3000));
    app_->desktopWindow().toggleFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->windowStates() == Qt::WindowMaximized; }, 3000));
    app_->desktopWindow().toggleFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->desktopWindow().fullScreen(); }, 3000));
    restart();
    EXPECT_FALSE(app_->desktopWindow().fullScreen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->windowStates().testFlag(Qt::WindowMaximized); }, 3000));
    EXPECT_EQ(app_->desktopWindow().normalFrame(),
              Rect::make(moved.x(), moved.y(), moved.width(), moved.height()));

    // Damaged or off every screen: the first start's frame.
    for (const std::string& stored :
         {std::string("{{40, 30}, {garbage"), std::string("{{99999, 99999}, {700, 500}}"),
          std::string("{{40, 30}, {100, 80}}")}) {
        SCOPED_TRACE(stored);
        app_.reset();
        window_ = nullptr;
        {
            LaunchOptions options;
            options.common.dataDir = dataDir();
            FileSettingsStore settings(locationsForOptions(options).settingsFile);
            settings.setString(keys::WindowGeometry, stored);
            settings.setBool(keys::WindowMaximized, true);
            ASSERT_TRUE(settings.synchronize());
        }
        start();
        EXPECT_EQ(frameOf(), firstStart);
        EXPECT_FALSE(window_->windowStates().testFlag(Qt::WindowMaximized));
    }
}

TEST_F(DesktopWindowTest, AScaleGivenOnTheCommandLineWinsOverTheScreens) {
    LaunchOptions options;
    options.common.dataDir = dataDir();
    options.common.scale = 3;
    app_ = std::make_unique<Application>(options);
    ASSERT_TRUE(app_->start());
    EXPECT_EQ(app_->device().scale(), 3);
    EXPECT_FALSE(app_->device().forced());
}

TEST_F(DesktopWindowTest, ANamedDeviceKeepsItsClassScaledToFitAndIsNotKept) {
    LaunchOptions options;
    options.common.dataDir = dataDir();
    {
        FileSettingsStore settings(locationsForOptions(options).settingsFile);
        storeWindowGeometry(settings, {Rect::make(10, 10, 700, 500), false});
        ASSERT_TRUE(settings.synchronize());
    }
    app_ = testsupport::startApplication(dataDir(), std::string("phone"));
    ASSERT_NE(app_, nullptr);
    window_ = app_->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    EXPECT_EQ(window_->size(), QSize(375, 667));
    window_->resize(1400, 900);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->size() == QSize(1400, 900); }, 3000));
    EXPECT_EQ(app_->device().name(), QStringLiteral("phone"));
    // The phone's screens, centred, as large as the window's height allows.
    QQuickItem* stage = item("stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->size(), QSizeF(375, 667));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(sceneRect(stage).height() - 900) < 0.5; }, 3000));
    const QRectF shownAt = sceneRect(stage);
    EXPECT_NEAR(shownAt.center().x(), 700, 0.5);
    EXPECT_NEAR(shownAt.center().y(), 450, 0.5);
    screenshot(QStringLiteral("forced-phone"), QStringLiteral("gallery"));
    app_.reset();
    FileSettingsStore settings(locationsForOptions(options).settingsFile);
    EXPECT_EQ(settings.stringForKey(keys::WindowGeometry), toString(Rect::make(10, 10, 700, 500)));
}

} // namespace
} // namespace plakio::ui
