// The layers panel in the real window, on a phone and a tablet: a project with a wallpaper, a brand
// design and a text label; the panel opened from the toolbar, a layer added, one hidden, one dragged with
// the mouse to the front, the text layer deleted with its button and another with the Delete key, then
// saved, and the folder on disk holds exactly that.
#include "application.h"
#include "window/device_profile.h"
#include "editor/editor_bridge.h"
#include "editor/layers_bridge.h"
#include "text/text_bridge.h"

#include "editor/project_editor.h"
#include "editor/undo_manager.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_renderer.h"
#include "platform/virtual_time_queue.h"
#include "storage/drawing_folder.h"

#include "app_start.h"
#include "quick_items.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using testsupport::findItem;
using testsupport::waitUntilAtRest;

class LayersInTheWindow : public ::testing::TestWithParam<const char*>, protected testsupport::WindowDriver {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        app_ = testsupport::startApplication(dataDir(), GetParam());
        ASSERT_NE(app_, nullptr);
        window_ = app_->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
    }

    fs::path dataDir() const { return fs::path(dataDir_.path().toStdString()); }
    fs::path drawings() const { return dataDir() / "Documents" / "drawings"; }


    LayersBridge* layers() const {
        QQuickItem* panel = item("layersPanel");
        return panel ? panel->property("bridge").value<LayersBridge*>() : nullptr;
    }
    TextBridge* texts() const {
        QQuickItem* panel = item("textPanel");
        return panel ? panel->property("bridge").value<TextBridge*>() : nullptr;
    }
    editor::ProjectEditor& controller() const { return *editor()->controller(); }
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& layer : controller().layers())
            out.push_back(layer->layerName);
        return out;
    }

    void screenshot(const QString& name) {
        const QDir shots(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        shots.mkpath(QStringLiteral("."));
        EXPECT_TRUE(app_->grab().save(shots.filePath(QStringLiteral("%1-%2.png").arg(GetParam(), name))));
    }

    // A new 1200 x 628 project with a wallpaper, a brand design and a label, front to back: text, brand,
    // wallpaper.
    void makeProject() {
        clickNamed("newProjectItem");
        clickNamed("format_1200 x 628");
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller().state().disableTapGestures; }, 5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !item("navigationStack")->property("busy").toBool(); }, 5000));
        pickThumbnail("thumbnail_21", 1);
        clickNamed("tab_1");
        pickThumbnail("thumbnail_11", 2);
        clickNamed("tab_2");
        ASSERT_TRUE(QTest::qWaitFor([&] { return texts() && texts()->tabOpen(); }, 3000));
        clickNamed("addLabelButton");
        QQuickItem* field = visibleItem(QStringLiteral("labelTextArea"));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 3000));
        for (const QChar c : QStringLiteral("SALE"))
            QTest::sendKeyEvent(QTest::Click, window_, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
        QTest::keyClick(window_, Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !texts()->typing(); }, 3000));
        ASSERT_EQ(kinds(), (std::vector<std::string>{"Text", "Brand", "Wallpaper"}));
    }
    void pickThumbnail(const char* name, std::size_t steps) {
        QQuickItem* thumbnail = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                thumbnail = item(name);
                return thumbnail && thumbnail->property("ready").toBool();
            },
            15000))
            << name;
        click(thumbnail);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller().undoManager()->undoCount() == steps; }, 3000));
    }
    QQuickItem* row(const char* what, int index) {
        return visibleItem(QStringLiteral("%1_%2").arg(QLatin1String(what)).arg(index));
    }
    void waitForSheet() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return layers() && layers()->open(); }, 3000));
        ASSERT_TRUE(waitUntilAtRest(item("layersSheet")));
    }

    QTemporaryDir dataDir_;
    std::unique_ptr<Application> app_;
};

TEST_P(LayersInTheWindow, HideReorderDeleteSaveAndFindItOnDisk) {
    makeProject();
    const std::string id = *controller().drawingID();
    const auto text = controller().layers()[0];
    const auto brand = controller().layers()[1];
    const auto wallpaper = controller().layers()[2];
    const auto label = text->label.lock();
    ASSERT_NE(label, nullptr);

    // Opened from the toolbar: one row per layer, front-most first, each with its preview.
    clickNamed("layersButton");
    waitForSheet();
    ASSERT_EQ(layers()->rows().size(), 3);
    for (int i = 0; i < 3; ++i) {
        QQuickItem* picture = row("layerPreviewImage", i);
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return picture->property("status").toInt() == 1; }, 3000)) << i;
        EXPECT_GT(picture->property("sourceSize").toSizeF().width(), 0) << i;
    }
    EXPECT_EQ(item("layerName_1")->property("text").toString(), QStringLiteral("Brand"));
    screenshot(QStringLiteral("editor-layers"));

    // A new layer at the front; the brand design hidden with its eye.
    clickNamed("layersAddButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().layers().size() == 4; }, 3000));
    const auto added = controller().layers()[0];
    EXPECT_EQ(added->layerID.size(), 36u);
    EXPECT_EQ(layers()->activeRow(), 0);
    click(row("layerEye", 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !brand->visible; }, 3000));
    EXPECT_TRUE(brand->imageView.lock()->isHidden());

    // Edit mode: the wallpaper dragged by its handle with the mouse from the last row to the first.
    clickNamed("layersEditButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return layers()->editing(); }, 3000));
    QQuickItem* handle = row("layerHandle", 3);
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(waitUntilAtRest(handle));
    const QPoint from = centreOf(handle);
    const QPoint to = centreOf(row("layerHandle", 0));
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(window_, from + (to - from) * step / 8);
    screenshot(QStringLiteral("editor-layers-dragging"));
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().layers()[0] == wallpaper; }, 3000));
    EXPECT_EQ(controller().layers(), (std::vector<storage::LayerRef>{wallpaper, added, text, brand}));
    EXPECT_EQ(controller().activeLayer(), added) << "the active layer is still the one added";
    screenshot(QStringLiteral("editor-layers-editing"));

    // The text layer deleted with its button takes its words along; the selected row goes with Delete.
    click(row("layerDelete", 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().layers().size() == 3; }, 3000));
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_TRUE(controller().labels().empty());
    EXPECT_EQ(controller().activeLayer(), added);
    window_->requestActivate();
    QTest::keyClick(window_, Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().layers().size() == 2; }, 3000));
    EXPECT_EQ(controller().layers(), (std::vector<storage::LayerRef>{wallpaper, brand}));
    EXPECT_TRUE(layers()->editing()) << "two layers left: still editing";
    // Escape leaves edit mode, then closes the sheet; L opens it again and closes it.
    QTest::keyClick(window_, Qt::Key_Escape);
    EXPECT_FALSE(layers()->editing());
    QTest::keyClick(window_, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !layers()->open(); }, 3000));
    QTest::keyClick(window_, Qt::Key_L);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layers()->open(); }, 3000));
    QTest::keyClick(window_, Qt::Key_L);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !layers()->open(); }, 3000));

    // Saved: the two layers in their new order, the brand design hidden, no text, no previews on disk.
    saveThroughTheMenu();
    const fs::path folder = drawings() / id;
    qt::QtImageCodec codec;
    qt::QtRenderer renderer;
    VirtualTimeQueue queue;
    storage::DrawingFolder reader({codec, renderer, queue, app_->device().scale()});
    auto canvas =
        storage::DrawingCanvas::withSize({1200 / app_->device().scale(), 628 / app_->device().scale()});
    ASSERT_TRUE(reader.loadDrawingLayers(folder, canvas));
    ASSERT_EQ(canvas.layers.size(), 2u);
    EXPECT_EQ(canvas.layers[0]->layerID, wallpaper->layerID);
    EXPECT_EQ(canvas.layers[0]->layerName, "Wallpaper");
    EXPECT_TRUE(canvas.layers[0]->visible);
    EXPECT_EQ(canvas.layers[1]->layerID, brand->layerID);
    EXPECT_FALSE(canvas.layers[1]->visible);
    EXPECT_TRUE(canvas.labels.empty());
    EXPECT_FALSE(fs::exists(folder / (text->layerID + "Label")));
    EXPECT_FALSE(fs::exists(drawings() / "layerPreview"));
    const QImage flat(QString::fromStdString((folder / "flat.png").string()));
    EXPECT_EQ(flat.size(), QSize(1200, 628));
}

INSTANTIATE_TEST_SUITE_P(Devices, LayersInTheWindow, ::testing::Values("phone", "tablet"));

} // namespace
} // namespace plakio::ui
