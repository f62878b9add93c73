// Export from the editor in the real window: the menu's "Export" opens the chooser, a bubble asks for a
// file in the save dialog, and the file on disk holds exactly the canvas (PNG), the project's size (JPG)
// or one page of the project's size in points (PDF, checked with poppler's pdfinfo).
#include "application.h"
#include "editor/editor_bridge.h"
#include "export/export_bridge.h"
#include "export/qml_save_dialog.h"
#include "qml_alert_service.h"
#include "qml_progress_overlay.h"

#include "app/settings_keys.h"
#include "editor/project_editor.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_renderer.h"
#include "platform/settings.h"

#include "app_start.h"
#include "quick_items.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using testsupport::findItem;
using testsupport::waitUntilAtRest;

class Export : public ::testing::Test {
  protected:
    // Each wait guards the next step against clicking an item that is not built, still moving or
    // not yet taking input: the gallery must be settled, the 1200 x 628 format item visible and at
    // rest, the editor loaded with tap gestures enabled, the navigation stack idle and the menu
    // button at rest. A fatal assertion here makes gtest skip the test body, and the layer is
    // painted only once the editor is ready.
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        app_ = testsupport::startApplication(fs::path(dataDir_.path().toStdString()), "phone");
        ASSERT_NE(app_, nullptr);
        window_ = app_->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
        click(item("newProjectItem"));
        // The format item is looked up inside the predicate because it may not exist until the
        // picker is built; the pointer is captured by reference so it can be used after the wait.
        QQuickItem* format = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                format = item("format_1200 x 628");
                return format && format->isVisible();
            },
            5000));
        ASSERT_TRUE(waitUntilAtRest(format));
        click(format);
        // editor() is null until the editor page exists, so the predicate checks it before asking
        // for loaded().
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 10000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !editor()->controller()->state().disableTapGestures; }, 5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !item("navigationStack")->property("busy").toBool(); }, 5000));
        ASSERT_TRUE(waitUntilAtRest(item("menuButton")));
        paintLayer();
    }

    // Finds an item by object name anywhere under the window's content item, or null; callers
    // either wait for it or assert on it.
    QQuickItem* item(const char* name) const {
        return findItem(window_->contentItem(), QString::fromLatin1(name));
    }
    // Clicks the centre of the item, mapped to scene coordinates. A fatal assertion here returns
    // only from this helper, so a caller that must stop wraps it in ASSERT_NO_FATAL_FAILURE, as is
    // done with openTheChooserFromTheMenu.
    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Reads the bridge from the editor page's "editor" property; null while that page is absent.
    EditorBridge* editor() const {
        QQuickItem* page = item("editorPage");
        return page ? page->property("editor").value<EditorBridge*>() : nullptr;
    }
    // Reads the bridge from the chooser's "bridge" property; null while no item named
    // exportChooser exists.
    ExportBridge* exports() const {
        QQuickItem* chooser = item("exportChooser");
        return chooser ? chooser->property("bridge").value<ExportBridge*>() : nullptr;
    }

    // A half-transparent picture with hard edges in the active layer, so that any misplaced or rescaled
    // pixel shows.
    void paintLayer() {
        // The picture is 400 x 300; its top-left quarter is opaque and its bottom-right quarter
        // has alpha 128, and the rest stays fully transparent.
        QImage picture(400, 300, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.fillRect(0, 0, 200, 150, QColor(200, 40, 40));
        p.fillRect(200, 150, 200, 150, QColor(40, 40, 200, 128));
        p.end();
        // The image and frame are set through the controller's active image view rather than
        // through the UI, and afterCoreWork follows that change.
        editor::ProjectEditor& c = *editor()->controller();
        ImageView& view = *c.activeImageView();
        view.setImage(std::make_shared<const Image>(qt::fromQImage(picture, 2)));
        // The frame is 200 x 150, half the picture's pixel size in each direction.
        view.setFrame(Rect::make(50, 40, 200, 150));
        editor()->afterCoreWork();
    }

    // What the canvas draws, at the project's pixels.
    QImage canvasPixels() const {
        // The layers view is given the canvas view's background colour before rendering, so the
        // rendered image carries the same background the canvas shows; this changes the layers
        // view even though the method is const.
        storage::DrawingCanvas& canvas = editor()->controller()->state().canvas;
        canvas.layersView->setBackgroundColor(canvas.canvasView->backgroundColor());
        RenderOptions options;
        // With scale 2 the tests expect the render to come out at the project's 1200 x 628 pixels.
        options.scale = 2;
        return qt::toQImage(qt::QtRenderer().render(*canvas.layersView, options));
    }

    // Menu -> Export: the chooser is open.
    void openTheChooserFromTheMenu() {
        click(item("menuButton"));
        QQuickItem* menuItem = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                menuItem = item("menuItem_export");
                return menuItem && menuItem->isVisible();
            },
            3000));
        ASSERT_TRUE(waitUntilAtRest(item("dropDownMenu")));
        click(menuItem);
        ASSERT_TRUE(QTest::qWaitFor([&] { return exports() && exports()->chooserOpen(); }, 3000));
    }

    // Menu -> Export -> the bubble; answers the save dialog with `file` (with none, leaves it open).
    void exportThroughTheChooser(int bubble, const QString& file) {
        ASSERT_NO_FATAL_FAILURE(openTheChooserFromTheMenu());
        // The object name is built with arg and converted to Latin-1, because item() takes a C
        // string.
        QQuickItem* target = item(QStringLiteral("exportBubble_%1").arg(bubble).toLatin1().constData());
        ASSERT_TRUE(waitUntilAtRest(target));
        // The ring stands on the middle of the working area, and the title bar stays uncovered.
        const editor::EditorState& s = editor()->controller()->state();
        // `unit` converts the editor state's frame coordinates into scene pixels. For example,
        // with unit 2 and a touch view whose midX is 180, the ring's centre must sit 360 pixels
        // right of the page's origin, within 1.5.
        const double unit = item("editorPage")->property("unit").toDouble();
        QQuickItem* close = item("exportChooserClose");
        const QPointF ring = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
        const QPointF page = item("editorPage")->mapToScene(QPointF(0, 0));
        EXPECT_NEAR(ring.x(), page.x() + s.touchView->frame().midX() * unit, 1.5);
        EXPECT_NEAR(ring.y(), page.y() + s.touchView->frame().midY() * unit, 1.5);
        // veilTop must equal the title bar's bottom edge in pixels, so the veil starts just below
        // the title bar.
        EXPECT_NEAR(item("exportChooser")->property("veilTop").toDouble(), s.titleBar->frame().maxY() * unit, 0.5);
        const QDir shots(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        shots.mkpath(QStringLiteral("."));
        EXPECT_TRUE(app_->grab().save(shots.filePath(QStringLiteral("phone-export-chooser.png"))));
        click(target);
        // Choosing a bubble closes the chooser at once, before any dialog shows.
        EXPECT_FALSE(exports()->chooserOpen());
        // With an empty file the caller is left to drive whatever comes next: the save dialog, or
        // the custom-size alert for bubble 205.
        if (file.isEmpty()) return;
        QObject* dialog = window_->findChild<QObject*>(QStringLiteral("exportDialog"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 5000))
            << "the save dialog did not open";
        // The proposed file's extension follows the bubble id: 202 gives .jpg, 204 gives .pdf and
        // any other id gives .png.
        const QString extension = bubble == 202   ? QStringLiteral(".jpg")
                                  : bubble == 204 ? QStringLiteral(".pdf")
                                                  : QStringLiteral(".png");
        EXPECT_TRUE(dialog->property("selectedFile").toUrl().toLocalFile().endsWith(extension));
        // The answer goes through the application's save dialog service rather than through
        // clicks; the QML dialog is then closed through its close method.
        app_->saveDialog().accept(QUrl::fromLocalFile(file));
        QMetaObject::invokeMethod(dialog, "close");
    }

    // The save dialog, once it shows.
    QObject* shownSaveDialog() {
        // Returns null when no child is named exportDialog or when it does not become visible
        // within five seconds.
        QObject* dialog = window_->findChild<QObject*>(QStringLiteral("exportDialog"));
        if (!dialog || !QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 5000))
            return nullptr;
        return dialog;
    }
    // A visible button of the save dialog that reads `text`.
    QQuickItem* dialogButton(QQuickItem* root, const QString& text) const {
        // Depth-first search in childItems order that returns the first match. Only visible items
        // inheriting QQuickAbstractButton whose text equals `text` match, so a hidden button with
        // the same label is passed over.
        if (!root) return nullptr;
        if (root->isVisible() && root->inherits("QQuickAbstractButton") &&
            root->property("text").toString() == text)
            return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = dialogButton(child, text)) return found;
        return nullptr;
    }
    // What a user does in the save dialog: clicks into its name field, replaces the name with `typed`
    // and presses the accept button, which must read `button`.
    void typeNameAndAccept(const QString& typed, const QString& button) {
        // The field must have a nonzero width before it is clicked, so that its centre is a point
        // inside it.
        QQuickItem* field = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                field = item("fileNameTextField");
                return field && field->isVisible() && field->width() > 0;
            },
            5000));
        ASSERT_TRUE(waitUntilAtRest(field));
        click(field);
        // Keys go to the window, so the field must hold active focus first. Ctrl+A then selects
        // the proposed name, so typing replaces it instead of appending.
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 3000));
        QTest::keyClick(window_, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(window_, typed);
        // The exact text is checked before accepting, so a lost or doubled key fails here and not
        // later as a missing file.
        ASSERT_EQ(field->property("text").toString(), typed);
        const QDir shots(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        EXPECT_TRUE(
            app_->grab().save(shots.filePath(QStringLiteral("phone-export-save-dialog-%1.png").arg(button))));
        QQuickItem* accept = dialogButton(window_->contentItem(), button);
        ASSERT_NE(accept, nullptr) << "no \"" << button.toStdString() << "\" button in the save dialog";
        // A disabled accept button would swallow the click without saving, so its state is
        // asserted first.
        ASSERT_TRUE(accept->isEnabled());
        click(accept);
    }

    // Members are destroyed in reverse order of declaration, so app_ goes before out_ and dataDir_
    // remove the directories it writes into.
    QTemporaryDir dataDir_;
    QTemporaryDir out_;
    std::unique_ptr<Application> app_;
    QQuickWindow* window_ = nullptr;
};

// Bubble 203 proposes .png. The wait needs both the file and an idle bridge, because the file can
// exist before its writing has finished.
TEST_F(Export, APngHoldsExactlyTheCanvas) {
    const QString file = out_.filePath(QStringLiteral("banner.png"));
    exportThroughTheChooser(203, file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(file) && !exports()->busy(); }, 10000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return app_->overlay().text() == QStringLiteral("Image Exported"); }, 5000));
    // Both images are converted to the same premultiplied format, so equal colours compare equal
    // pixel by pixel; a single differing pixel fails the count.
    const QImage exported = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage expected = canvasPixels().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(exported.size(), QSize(1200, 628));
    ASSERT_EQ(expected.size(), QSize(1200, 628));
    int differing = 0;
    for (int y = 0; y < exported.height(); ++y)
        for (int x = 0; x < exported.width(); ++x)
            if (exported.pixel(x, y) != expected.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    // The half-transparent corner stays half transparent.
    EXPECT_EQ(qAlpha(exported.pixel(1200 / 2 - 110, 628 / 2 - 110)), qAlpha(expected.pixel(490, 204)));
}

TEST_F(Export, AJpgAtACustomSizeAndAPdfOfTheProjectsPage) {
    // The custom size through its dialog: 600 typed in the width shows 314 in the height.
    exportThroughTheChooser(205, QString());
    // Bubble 205 asks for a size through an alert before any save dialog opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->alerts().active(); }, 3000));
    EXPECT_EQ(app_->alerts().title(), QStringLiteral("Custom Size"));
    // editField returns the fields after editing field 0. The height follows the width at the
    // project's ratio: 600 × 628 / 1200 = 314.
    EXPECT_EQ(app_->alerts().editField(0, {QStringLiteral("600"), QString()}),
              (QStringList{QStringLiteral("600"), QStringLiteral("314")}));
    // Pressing button 0 with both values leads to a second alert, Export Options, whose button 0
    // picks JPG.
    app_->alerts().press(0, {QStringLiteral("600"), QStringLiteral("314")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app_->alerts().title() == QStringLiteral("Export Options"); }, 3000));
    app_->alerts().press(0); // JPG
    const QString jpg = out_.filePath(QStringLiteral("small.jpg"));
    // Here the save is answered through the service as soon as it is presented, without waiting
    // for the QML dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->saveDialog().presented(); }, 3000));
    app_->saveDialog().accept(QUrl::fromLocalFile(jpg));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(jpg) && !exports()->busy(); }, 10000));
    EXPECT_EQ(QImage(jpg).size(), QSize(600, 314));

    // The PDF is made as the documents' "name.pdf" and saved where the user says: one page of the
    // project's pixels in points.
    const QString pdf = out_.filePath(QStringLiteral("banner.pdf"));
    // The wait is for the "PDF Exported" alert, not for the file alone. The same PDF must exist
    // both at the chosen path and as name.pdf in the documents location.
    exportThroughTheChooser(204, pdf);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app_->alerts().title() == QStringLiteral("PDF Exported"); }, 10000));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(fs::exists(app_->locations().documents / "name.pdf"));
    QProcess info;
    // pdfinfo must be on the PATH; if it cannot start, waitForFinished returns false and the
    // assertion fails.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page size:\\s+1200 x 628 pts"))))
        << text.toStdString();
    // The page shows the banner: drawn at one pixel per point it matches the canvas where it is flat.
    QProcess raster;
    const QString page = out_.filePath(QStringLiteral("page"));
    // At 72 dpi one point becomes one pixel, so a 1200 x 628 pt page rasterises to 1200 x 628
    // pixels. -singlefile writes `page` plus ".png" with no page-number suffix.
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, page});
    ASSERT_TRUE(raster.waitForFinished(20000));
    const QImage shown(page + QStringLiteral(".png"));
    ASSERT_EQ(shown.size(), QSize(1200, 628));
    const QImage canvas = canvasPixels();
    // Only three sample points are compared, each channel within 12, to allow for the rasteriser's
    // rendering differences.
    for (const QPoint at : {QPoint(200, 120), QPoint(600, 500), QPoint(1100, 50)}) {
        const QColor a = shown.pixelColor(at), b = canvas.pixelColor(at);
        EXPECT_NEAR(a.red(), b.red(), 12) << at.x() << "," << at.y();
        EXPECT_NEAR(a.green(), b.green(), 12) << at.x() << "," << at.y();
        EXPECT_NEAR(a.blue(), b.blue(), 12) << at.x() << "," << at.y();
    }
}

TEST_F(Export, TypedNamesAreWrittenWhereTheDialogShowsAndItsFolderIsKept) {
    // PNG: the dialog opens in the data directory's Pictures with the proposed name and an "Export"
    // button; the user goes to another folder and types a name of their own, without an extension.
    const QString pictures =
        QString::fromStdString((fs::path(dataDir_.path().toStdString()) / "Pictures").string());
    // The dialog must first propose the Pictures folder inside the data directory. Setting
    // currentFolder stands for the user moving to out_.
    exportThroughTheChooser(203, QString());
    QObject* dialog = shownSaveDialog();
    ASSERT_NE(dialog, nullptr) << "the save dialog did not open";
    EXPECT_EQ(QDir::cleanPath(dialog->property("currentFolder").toUrl().toLocalFile()),
              QDir::cleanPath(pictures));
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(out_.path()));
    // The name is typed without an extension, and the file must appear as typed.png.
    typeNameAndAccept(QStringLiteral("typed"), QStringLiteral("Export"));
    const QString png = out_.filePath(QStringLiteral("typed.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(png) && !exports()->busy(); }, 10000))
        << "the typed name was not written";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return app_->overlay().text() == QStringLiteral("Image Exported"); }, 5000));
    EXPECT_EQ(QImage(png).size(), QSize(1200, 628));
    // No alert may follow a plain save to a new name.
    EXPECT_FALSE(app_->alerts().active());

    // JPG: the dialog opens where the last export went; a name typed over an existing file is asked
    // about first.
    exportThroughTheChooser(202, QString());
    // The folder proposed now is out_, the folder used by the previous export.
    dialog = shownSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QDir::cleanPath(dialog->property("currentFolder").toUrl().toLocalFile()),
              QDir::cleanPath(out_.path()));
    const QString jpg = out_.filePath(QStringLiteral("poster.jpg"));
    // A four-byte file already named poster.jpg makes the typed name collide. It is not a
    // decodable image, so the later size check passes only once the export has replaced it.
    QFile mine(jpg);
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    typeNameAndAccept(QStringLiteral("poster.jpg"), QStringLiteral("Export"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->alerts().active(); }, 5000));
    EXPECT_EQ(app_->alerts().title(), QStringLiteral("Replace \"poster.jpg\"?"));
    // Button 0 of the replace alert confirms the overwrite.
    app_->alerts().press(0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QImage(jpg).size() == QSize(1200, 628) && !exports()->busy(); }, 10000));

    // PDF: the same dialog, proposing the project's title; its copy's dialog saves.
    exportThroughTheChooser(204, QString());
    dialog = shownSaveDialog();
    ASSERT_NE(dialog, nullptr);
    // The PDF dialog proposes a name ending in .pdf; "flyer" is typed without an extension.
    EXPECT_TRUE(dialog->property("selectedFile").toUrl().toLocalFile().endsWith(QStringLiteral(".pdf")));
    typeNameAndAccept(QStringLiteral("flyer"), QStringLiteral("Export"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app_->alerts().title() == QStringLiteral("PDF Exported"); }, 10000));
    EXPECT_TRUE(QFile::exists(out_.filePath(QStringLiteral("flyer.pdf"))));
    // The second alert button must read "Save a Copy"; it opens the dialog again, this time with a
    // "Save" button.
    QQuickItem* saveCopy = item("alertButton_1");
    ASSERT_NE(saveCopy, nullptr);
    ASSERT_EQ(saveCopy->property("text").toString(), QStringLiteral("Save a Copy"));
    ASSERT_TRUE(waitUntilAtRest(saveCopy));
    click(saveCopy);
    ASSERT_NE(shownSaveDialog(), nullptr);
    typeNameAndAccept(QStringLiteral("flyer copy"), QStringLiteral("Save"));
    const QString copy = out_.filePath(QStringLiteral("flyer copy.pdf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(copy); }, 5000));
    QFile a(copy), b(out_.filePath(QStringLiteral("flyer.pdf")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // The copy must match the exported PDF byte for byte.
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(Export, TheChooserAndTheSizeDialogsWorkFromTheKeyboard) {
    // Opened, the chooser takes the keys: the arrows and Tab go round the ring, Enter chooses.
    auto placeOf = [&](int bubble) {
        const QVariantList shown = exports()->bubbles();
        for (int i = 0; i < shown.size(); ++i)
            if (shown[i].toMap().value(QStringLiteral("id")).toInt() == bubble) return i;
        return -1;
    };
    ASSERT_NO_FATAL_FAILURE(openTheChooserFromTheMenu());
    const int png = placeOf(203);
    ASSERT_GE(png, 1);
    // png - 1 presses of Right and one Tab make png steps from a fresh chooser, so the expected
    // highlight at place png means the ring starts at place 0 and both keys advance by one place.
    for (int i = 0; i < png - 1; ++i) QTest::keyClick(window_, Qt::Key_Right);
    QTest::keyClick(window_, Qt::Key_Tab);
    EXPECT_EQ(exports()->highlighted(), png);
    ASSERT_TRUE(waitUntilAtRest(item(QStringLiteral("exportBubble_203").toLatin1().constData())));
    const QDir shots(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
    EXPECT_TRUE(app_->grab().save(shots.filePath(QStringLiteral("phone-export-chooser-keyboard.png"))));
    // Left then Down should bring the highlight back to the PNG bubble, which the .png proposal
    // then confirms.
    QTest::keyClick(window_, Qt::Key_Left);
    QTest::keyClick(window_, Qt::Key_Down);
    QTest::keyClick(window_, Qt::Key_Return);
    EXPECT_FALSE(exports()->chooserOpen());
    QObject* dialog = window_->findChild<QObject*>(QStringLiteral("exportDialog"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 5000));
    EXPECT_TRUE(dialog->property("selectedFile").toUrl().toLocalFile().endsWith(QStringLiteral(".png")));
    QMetaObject::invokeMethod(dialog, "close");
    // The service must stop presenting before the chooser is opened again, so the next export does
    // not start while the first still holds the dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->saveDialog().presented(); }, 3000));

    // The custom size from the keyboard: a size too small is refused, and Enter takes the error's "Ok".
    ASSERT_NO_FATAL_FAILURE(openTheChooserFromTheMenu());
    const int custom = placeOf(205);
    // From a fresh chooser, `custom` Tabs reach the custom-size bubble; here the keypad Enter key
    // chooses it.
    for (int i = 0; i < custom; ++i) QTest::keyClick(window_, Qt::Key_Tab);
    QTest::keyClick(window_, Qt::Key_Enter);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->alerts().title() == QStringLiteral("Custom Size"); }, 3000));
    QQuickItem* width = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            width = item("alertField_0");
            return width && width->hasActiveFocus();
        },
        3000));
    // The width field must hold focus before typing. A width of 100 is refused with "Exporting
    // Error", and Return on that alert must dismiss it.
    testsupport::typeKeys(window_, QStringLiteral("100"));
    QTest::keyClick(window_, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app_->alerts().title() == QStringLiteral("Exporting Error"); }, 3000));
    ASSERT_TRUE(waitUntilAtRest(item("alertCard")));
    QTest::keyClick(window_, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app_->alerts().active(); }, 3000)) << "Enter did not take the Ok";
}

} // namespace
} // namespace plakio::ui
