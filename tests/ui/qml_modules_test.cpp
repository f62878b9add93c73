// Every QML file the application ships, and the Qt dialog implementations it relies on, load on this
// machine: a module the set-up forgot to install shows here as a failure, not as a crash in a user's
// hands. Then the photo import through the real window: the import button, "Photo Library", the file
// dialog on a folder with one photo, and the photo on the canvas.
#include "application.h"
#include "bridges/gallery_model.h"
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

#include <QDirIterator>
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
constexpr QRgb kPhotoColour = 0xFF2E86C1;

class PhotoImport : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        ASSERT_TRUE(photos_.isValid());
        QImage photo(800, 600, QImage::Format_RGB32);
        photo.fill(kPhotoColour);
        ASSERT_TRUE(photo.save(photos_.filePath(QStringLiteral("beach.png"))));

        app_ = testsupport::startApplication(fs::path(dataDir_.path().toStdString()), "tablet");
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
        click(item(QStringLiteral("newProjectItem")));
        QQuickItem* format = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                format = item(QStringLiteral("format_1200 x 628"));
                return format && format->isVisible();
            },
            5000));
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
    }

    EditorBridge* bridge() const {
        QQuickItem* page = item(QStringLiteral("editorPage"));
        return page ? page->property("editor").value<EditorBridge*>() : nullptr;
    }
    CatalogueBridge* catalogue() const {
        QQuickItem* strip = item(QStringLiteral("catalogueStrip"));
        return strip ? strip->property("bridge").value<CatalogueBridge*>() : nullptr;
    }
    QObject* dialog() const { return window_->findChild<QObject*>(QStringLiteral("photoDialog")); }

    QTemporaryDir dataDir_;
    QTemporaryDir photos_;
    std::unique_ptr<Application> app_;
    QQuickWindow* window_ = nullptr;
};

TEST_F(PhotoImport, APhotoChosenInTheDialogLandsOnTheCanvas) {
    MessageLog log;
    openEditor();
    askForTheLibrary();
    QObject* photoDialog = dialog();
    ASSERT_NE(photoDialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return photoDialog->property("visible").toBool(); }, 5000))
        << "the file dialog did not open: " << log.missingModules().join('\n').toStdString();
    EXPECT_TRUE(app_->picker().presented());

    // The user goes to the folder with the photo and double-clicks it.
    photoDialog->setProperty("currentFolder", QUrl::fromLocalFile(photos_.path()));
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            entry = item(QStringLiteral("fileDialogDelegate0"));
            return entry && entry->isVisible() && entry->width() > 0 &&
                   entry->property("file").toUrl().fileName() == QStringLiteral("beach.png");
        },
        5000))
        << "the photo is not listed in the dialog";
    const QPoint at = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint();
    QTest::mouseDClick(window_, Qt::LeftButton, Qt::NoModifier, at);

    editor::ProjectEditor& editor = *bridge()->controller();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            ImageView* view = editor.activeImageView();
            return view && view->image() && !app_->picker().presented();
        },
        5000))
        << "no photo layer appeared";
    const ImageRef& image = editor.activeImageView()->image();
    EXPECT_EQ(image->pixel(image->width / 2, image->height / 2), kPhotoColour);
    EXPECT_FALSE(photoDialog->property("visible").toBool());
    EXPECT_FALSE(app_->alerts().active());
    EXPECT_TRUE(log.missingModules().isEmpty()) << log.missingModules().join('\n').toStdString();
}

TEST_F(PhotoImport, ADialogThatCannotBeDrawnIsReportedAndChangesNothing) {
    // As on a machine where a module of Qt's dialog is missing: the dialog is never opened (Qt would
    // crash), the request ends and the user is told.
    app_->picker().setDialogCheck([] { return false; });
    openEditor();
    editor::ProjectEditor& editor = *bridge()->controller();
    const size_t layers = editor.layers().size();
    askForTheLibrary();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return app_->alerts().active() && app_->alerts().title() == QStringLiteral("Photo Not Imported");
        },
        5000));
    EXPECT_FALSE(app_->picker().presented());
    EXPECT_FALSE(dialog()->property("visible").toBool());
    EXPECT_EQ(editor.layers().size(), layers);
    EXPECT_EQ(editor.activeImageView()->image(), nullptr);
    // A late answer reaches nobody.
    app_->picker().choose(QUrl::fromLocalFile(photos_.filePath(QStringLiteral("beach.png"))));
    EXPECT_EQ(editor.activeImageView()->image(), nullptr);
}

TEST_F(PhotoImport, TheCheckFindsQtsDialogOnThisMachine) {
    // The check the application runs is the real one: with the set-up's packages the dialog loads.
    openEditor();
    askForTheLibrary();
    QObject* photoDialog = dialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return photoDialog->property("visible").toBool(); }, 5000));
    QMetaObject::invokeMethod(photoDialog, "close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app_->picker().presented(); }, 5000));
    EXPECT_FALSE(app_->alerts().active());
}

} // namespace
} // namespace plakio::ui
