// Every QML file the application ships, and the Qt dialog implementations it relies on, load on this
// machine: a module the set-up forgot to install shows here as a failure, not as a crash in a user's
// hands. Then the photo import through the real window: the import button, "Photo Library", the library
// on the user's pictures, a folder opened and a photo picked, and the photo on the canvas.
#include "application.h"
#include "gallery/gallery_model.h"
#include "catalogue/catalogue_bridge.h"
#include "editor/editor_bridge.h"
#include "qml_alert_service.h"
#include "qml_image_picker.h"

#include "app/settings_keys.h"
#include "editor/project_editor.h"
#include "platform/settings.h"
#include "storage/drawing_layer.h"

#include "app_start.h"
#include "quick_items.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using testsupport::findItem;

// Collects Qt's messages while alive, and passes them on as before.
class MessageLog {
  public:
    MessageLog() {
        current() = this;
        previous_ = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    // Messages that say a QML module or a dialog implementation could not be loaded.
    QStringList missingModules() const {
        QMutexLocker lock(&mutex_);
        QStringList out;
        for (const QString& m : messages_)
            if (m.contains(QLatin1String("is not installed")) ||
                m.contains(QLatin1String("Failed to load")) || m.contains(QLatin1String("module \"")))
                out << m;
        return out;
    }

  private:
    static MessageLog*& current() {
        static MessageLog* log = nullptr;
        return log;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (MessageLog* log = current()) {
            {
                QMutexLocker lock(&log->mutex_);
                log->messages_ << message;
            }
            if (log->previous_) log->previous_(type, context, message);
        }
    }
    mutable QMutex mutex_;
    QStringList messages_;
    QtMessageHandler previous_ = nullptr;
};

QStringList qmlFilesUnder(const QString& root, QDirIterator::IteratorFlags flags) {
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.qml")}, QDir::Files, flags);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Compiling a component resolves every import it names, so a missing module is an error here.
void expectCompiles(QQmlEngine& engine, const QUrl& url) {
    QQmlComponent component(&engine, url, QQmlComponent::PreferSynchronous);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !component.isLoading(); }, 10000))
        << url.toString().toStdString();
    EXPECT_TRUE(component.isReady()) << url.toString().toStdString() << ": "
                                     << component.errorString().toStdString();
}

TEST(QmlModules, EveryScreenOfTheApplicationCompiles) {
    MessageLog log;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    const QStringList files = qmlFilesUnder(QStringLiteral(":/Plakio/qml"), QDirIterator::Subdirectories);
    ASSERT_GE(files.size(), 10) << "the screens were not found in the application's resources";
    for (const QString& file : files)
        expectCompiles(engine, QUrl(QStringLiteral("qrc") + file));
    EXPECT_TRUE(log.missingModules().isEmpty()) << log.missingModules().join('\n').toStdString();
}

TEST(QmlModules, QtsOwnDialogImplementationsLoad) {
    // Without a native dialog on the desktop, Qt draws its dialogs with these files; their imports are
    // modules of their own that the set-up must install (the file dialog lists folders with one).
    MessageLog log;
    QQmlEngine engine;
    const QString root =
        QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + QStringLiteral("/QtQuick/Dialogs/quickimpl/qml");
    const QStringList files = qmlFilesUnder(root, QDirIterator::NoIteratorFlags);
    ASSERT_FALSE(files.isEmpty()) << "Qt Quick Dialogs are not installed in " << root.toStdString();
    for (const QString& file : files)
        expectCompiles(engine, QUrl::fromLocalFile(file));
    EXPECT_TRUE(log.missingModules().isEmpty()) << log.missingModules().join('\n').toStdString();
}

// A photo that is easy to find on the canvas: one colour, no transparency.
constexpr QRgb kPhotoColor = 0xFF2E86C1;

class PhotoImport : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        // The data directory's own Pictures folder, where the library opens: a folder of photos, and a
        // file that is no photo.
        holiday_ = QDir(dataDir_.filePath(QStringLiteral("Pictures/Holiday")));
        ASSERT_TRUE(holiday_.mkpath(QStringLiteral(".")));
        QImage photo(800, 600, QImage::Format_RGB32);
        photo.fill(kPhotoColor);
        ASSERT_TRUE(photo.save(holiday_.filePath(QStringLiteral("beach.png"))));
        QImage other(600, 800, QImage::Format_RGB32);
        other.fill(Qt::darkGreen);
        ASSERT_TRUE(other.save(holiday_.filePath(QStringLiteral("SUNSET AT THE HARBOUR, LAST DAY.JPG")), "JPG"));
        QFile notes(holiday_.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not a photo");
    }

    void start(const std::optional<std::string>& device = "tablet") {
        app_ = testsupport::startApplication(fs::path(dataDir_.path().toStdString()), device);
        ASSERT_NE(app_, nullptr);
        window_ = app_->window();
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    }

    QQuickItem* item(const QString& name) const { return findItem(window_->contentItem(), name); }

    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Opens a new 1200 x 628 project and waits for the wallpapers with their side panel.
    void openEditor() {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return item(QStringLiteral("galleryPage"))->property("settled").toBool(); }, 10000));
        QQuickItem* format = nullptr;
        auto formatShown = [&] {
            format = item(QStringLiteral("format_1200 x 628"));
            return format && format->isVisible();
        };
        // A click that lands while the gallery is still laying itself out is given again.
        for (int attempt = 0; attempt < 3 && !formatShown(); ++attempt) {
            click(item(QStringLiteral("newProjectItem")));
            if (QTest::qWaitFor(formatShown, 3000)) break;
        }
        ASSERT_TRUE(formatShown());
        ASSERT_TRUE(testsupport::waitUntilAtRest(format));
        click(format);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bridge() && bridge()->loaded(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QQuickItem* button = item(QStringLiteral("sideImportButton"));
                CatalogueBridge* c = catalogue();
                return button && button->isVisible() && c && !c->stripAnimating();
            },
            10000))
            << "the wallpapers' side panel never came to rest";
    }

    // Clicks "Photo Library" on the import prompt.
    void askForTheLibrary() {
        click(item(QStringLiteral("sideImportButton")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app_->alerts().active(); }, 5000));
        const QVariantList buttons = app_->alerts().buttons();
        int library = -1;
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i].toMap().value(QStringLiteral("title")).toString() ==
                QStringLiteral("Photo Library"))
                library = i;
        ASSERT_GE(library, 0);
        QQuickItem* card = item(QStringLiteral("alertCard"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return card && card->opacity() == 1.0 && card->scale() == 1.0; }, 5000));
        click(item(QStringLiteral("alertButton_%1").arg(library)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return libraryShown(); }, 5000)) << "the photo library did not open";
    }

    bool libraryShown() const {
        QQuickItem* card = item(QStringLiteral("photoLibrary"));
        return card && card->isVisible();
    }
    QString shownFolder() const { return item(QStringLiteral("photoLibraryFolder"))->property("text").toString(); }

    // The entry of the shown folder with that name, once listed (or nothing after `milliseconds`).
    QQuickItem* entry(const QString& fileName, int milliseconds = 5000) const {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                QQuickItem* grid = item(QStringLiteral("photoLibraryGrid"));
                if (!grid) return false;
                for (QQuickItem* child : grid->property("contentItem").value<QQuickItem*>()->childItems())
                    if (child->property("fileName").toString() == fileName && child->isVisible() &&
                        child->width() > 0)
                        found = child;
                return found != nullptr;
            },
            milliseconds);
        return found;
    }

    EditorBridge* bridge() const {
        QQuickItem* page = item(QStringLiteral("editorPage"));
        return page ? page->property("editor").value<EditorBridge*>() : nullptr;
    }
    CatalogueBridge* catalogue() const {
        QQuickItem* strip = item(QStringLiteral("catalogueStrip"));
        return strip ? strip->property("bridge").value<CatalogueBridge*>() : nullptr;
    }
    void waitForThePhoto(QRgb color) {
        editor::ProjectEditor& editor = *bridge()->controller();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                ImageView* view = editor.activeImageView();
                return view && view->image() && !app_->picker().presented();
            },
            5000))
            << "no photo layer appeared";
        const ImageRef& image = editor.activeImageView()->image();
        const QRgb shown = image->pixel(image->width / 2, image->height / 2);
        // A JPEG keeps a colour within a step or two.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((shown >> shift) & 0xFF), int((color >> shift) & 0xFF), 3) << std::hex << shown;
        EXPECT_FALSE(libraryShown());
        EXPECT_FALSE(app_->alerts().active());
    }
    void screenshot(const QString& what) {
        const QDir dir(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        dir.mkpath(QStringLiteral("."));
        app_->grab().save(dir.filePath(QStringLiteral("photo-library-%1.png").arg(what)));
    }

    QTemporaryDir dataDir_;
    QDir holiday_;
    std::unique_ptr<Application> app_;
    QQuickWindow* window_ = nullptr;
};

TEST_F(PhotoImport, APhotoPickedInTheLibraryLandsOnTheCanvasAndTheLibraryRemembersWhere) {
    MessageLog log;
    start();
    openEditor();
    askForTheLibrary();
    EXPECT_TRUE(app_->picker().presented());
    // It opens on the user's pictures; the user opens the folder, picks the photo, and taps it again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownFolder().endsWith(QStringLiteral("Pictures")); }, 3000))
        << shownFolder().toStdString();
    click(entry(QStringLiteral("Holiday")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownFolder().endsWith(QStringLiteral("Holiday")); }, 5000));
    ASSERT_NE(entry(QStringLiteral("SUNSET AT THE HARBOUR, LAST DAY.JPG")), nullptr)
        << "an upper-case extension is not taken for a photo";
    QQuickItem* beach = entry(QStringLiteral("beach.png"));
    ASSERT_NE(beach, nullptr);
    EXPECT_EQ(entry(QStringLiteral("notes.txt"), 0), nullptr) << "a file that is no photo is offered";
    click(beach);
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("photoLibraryOpen"))->isEnabled(); }, 2000));
    EXPECT_TRUE(libraryShown()) << "one tap brought the photo in before the user saw it picked";
    click(beach);
    waitForThePhoto(kPhotoColor);
    EXPECT_TRUE(log.missingModules().isEmpty()) << log.missingModules().join('\n').toStdString();

    // The next import opens where this photo came from, and takes the keyboard: arrows, then Enter.
    bridge()->undo();
    askForTheLibrary();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownFolder().endsWith(QStringLiteral("Holiday")); }, 3000))
        << shownFolder().toStdString();
    ASSERT_NE(entry(QStringLiteral("beach.png")), nullptr);
    QTest::keyClick(window_, Qt::Key_Right);
    QTest::keyClick(window_, Qt::Key_Right);
    QTest::keyClick(window_, Qt::Key_Return);
    waitForThePhoto(0xFF008000); // the second photo, dark green
}

TEST_F(PhotoImport, CancelAndEscapeEndTheRequestAndLeaveTheCanvasAlone) {
    start();
    openEditor();
    editor::ProjectEditor& editor = *bridge()->controller();
    const size_t layers = editor.layers().size();
    askForTheLibrary();
    click(item(QStringLiteral("photoLibraryCancel")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->picker().presented() && !libraryShown(); }, 5000));
    askForTheLibrary();
    // Delete goes to the library, not to the layer picked beneath it.
    QTest::keyClick(window_, Qt::Key_Delete);
    QTest::keyClick(window_, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->picker().presented() && !libraryShown(); }, 5000));
    EXPECT_EQ(editor.layers().size(), layers);
    EXPECT_FALSE(app_->alerts().active());
}

TEST_F(PhotoImport, ALibraryThatCannotBeDrawnIsReportedAndChangesNothing) {
    // As on a machine where a module it lists folders with is missing: the request ends and the user is
    // told.
    start();
    app_->picker().setDialogCheck([] { return false; });
    openEditor();
    editor::ProjectEditor& editor = *bridge()->controller();
    const size_t layers = editor.layers().size();
    click(item(QStringLiteral("sideImportButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->alerts().active(); }, 5000));
    QQuickItem* card = item(QStringLiteral("alertCard"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return card && card->opacity() == 1.0 && card->scale() == 1.0; }, 5000));
    const QVariantList buttons = app_->alerts().buttons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i].toMap().value(QStringLiteral("title")).toString() == QStringLiteral("Photo Library"))
            click(item(QStringLiteral("alertButton_%1").arg(i)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return app_->alerts().active() && app_->alerts().title() == QStringLiteral("Photo Not Imported");
        },
        5000));
    EXPECT_FALSE(app_->picker().presented());
    EXPECT_FALSE(libraryShown());
    EXPECT_EQ(editor.layers().size(), layers);
    EXPECT_EQ(editor.activeImageView()->image(), nullptr);
    // A late answer reaches nobody.
    app_->picker().choose(QUrl::fromLocalFile(holiday_.filePath(QStringLiteral("beach.png"))));
    EXPECT_EQ(editor.activeImageView()->image(), nullptr);
}

// On a phone-sized window and a wide desktop one (the offscreen screen's scale is 1): the thumbnails, their names
// and the buttons stay inside the sheet and apart from one another.
TEST_F(PhotoImport, TheLibraryFitsAPhoneWindowAndADesktopOne) {
    start(std::nullopt);
    for (const QSize size : {QSize(420, 860), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        window_->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->size() == size; }, 5000));
        if (!bridge()) openEditor();
        askForTheLibrary();
        click(entry(QStringLiteral("Holiday")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownFolder().endsWith(QStringLiteral("Holiday")); }, 5000));
        QQuickItem* sunset = entry(QStringLiteral("SUNSET AT THE HARBOUR, LAST DAY.JPG"));
        QQuickItem* beach = entry(QStringLiteral("beach.png"));
        ASSERT_NE(sunset, nullptr);
        ASSERT_NE(beach, nullptr);
        click(beach);
        const QRectF sheet = item(QStringLiteral("photoLibrary"))
                                 ->mapRectToScene(QRectF(QPointF(), item(QStringLiteral("photoLibrary"))->size()));
        EXPECT_TRUE(QRectF(QPointF(), QSizeF(size)).contains(sheet));
        auto rectOf = [](QQuickItem* i) { return i->mapRectToScene(QRectF(QPointF(), i->size())); };
        EXPECT_FALSE(rectOf(sunset).intersects(rectOf(beach)));
        for (QQuickItem* cell : {sunset, beach})
            for (QQuickItem* part : cell->childItems())
                EXPECT_TRUE(rectOf(cell).adjusted(-0.5, -0.5, 0.5, 0.5).contains(rectOf(part)))
                    << "a part of " << cell->property("fileName").toString().toStdString() << " leaves its cell";
        for (const char* button : {"photoLibraryCancel", "photoLibraryOpen", "photoLibraryUp"})
            EXPECT_TRUE(sheet.contains(rectOf(item(QString::fromLatin1(button))))) << button;
        EXPECT_GE(rectOf(beach).width(), 100);
        // The picture once the import prompt has faded away.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !item(QStringLiteral("alertBox"))->isVisible(); }, 3000));
        screenshot(QString::number(size.width()));
        click(item(QStringLiteral("photoLibraryCancel")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !libraryShown(); }, 5000));
    }
}

} // namespace
} // namespace plakio::ui
