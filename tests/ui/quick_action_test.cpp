// The quick actions of the desktop file in the real window: a second start of the real program with
// `--quick-action` hands the action to the running window and ends, the window opens the new project (or,
// with unsaved changes, asks Exit's question first), and a type that is not one of the four ends with an
// error and changes nothing. A plain second start brings the running window to the front instead of
// opening another one, and `plakio FILE` hands a picture over ("Open with Plakio"). The socket lives in
// the user's own runtime directory.
#include "application.h"
#include "editor/editor_bridge.h"
#include "qml_alert_service.h"
#include "quick_action_server.h"

#include "editor/project_editor.h"

#include "app_start.h"
#include "quick_items.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <thread>

#include <sys/stat.h>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using testsupport::findItem;

class QuickActionStarts : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        app_ = testsupport::startApplication(dataDir(), "phone");
        ASSERT_NE(app_, nullptr);
        window_ = app_->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        ASSERT_TRUE(app_->quickActionServer().isListening());
    }

    fs::path dataDir() const { return fs::path(dataDir_.path().toStdString()); }
    QQuickItem* item(const char* name) const {
        return findItem(window_->contentItem(), QString::fromLatin1(name));
    }
    EditorBridge* editor() const {
        QQuickItem* page = item("editorPage");
        return page ? page->property("editor").value<EditorBridge*>() : nullptr;
    }
    int depth() const { return item("navigationStack")->property("depth").toInt(); }

    // Starts the real program as the desktop's action would, on the same data, and waits for it to end
    // (this window keeps answering meanwhile). Its exit status, or -1 if it did not end.
    int secondStart(const QString& type, QString* errors = nullptr) {
        return secondStartWith({QStringLiteral("--quick-action"), type}, errors);
    }
    int secondStartWith(const QStringList& arguments, QString* errors = nullptr, const QString& folder = {}) {
        QProcess second;
        second.setProgram(QStringLiteral(PLAKIO_APP_BINARY));
        if (!folder.isEmpty()) second.setWorkingDirectory(folder);
        second.setArguments(QStringList{QStringLiteral("--device"), QStringLiteral("phone"),
                                        QStringLiteral("--data-dir"), QString::fromStdString(dataDir().string())} +
                            arguments);
        second.start();
        if (!second.waitForStarted(10000)) return -1;
        const bool ended = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000);
        if (!ended) {
            second.kill();
            second.waitForFinished();
            return -1;
        }
        if (errors) *errors = QString::fromLocal8Bit(second.readAllStandardError());
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    QTemporaryDir dataDir_;
    std::unique_ptr<Application> app_;
    QQuickWindow* window_ = nullptr;
};

TEST_F(QuickActionStarts, ASecondStartHandsTheActionToTheRunningWindow) {
    EXPECT_EQ(secondStart(QStringLiteral("org.plakio.Plakio.Event")), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 5000));
    EXPECT_EQ(editor()->projectWidth(), 1200);
    EXPECT_EQ(editor()->projectHeight(), 444);

    // With unsaved changes the editor asks first; keeping it keeps everything as it was.
    // Watched, not just remembered: the next editor may well be built where this one was.
    QPointer<EditorBridge> first = editor();
    first->controller()->state().markUserChanges();
    EXPECT_EQ(secondStart(QStringLiteral("org.plakio.Plakio.Link")), 0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app_->alerts().title() == QStringLiteral("Canceling Changes"); }, 3000));
    const QVariantList buttons = app_->alerts().buttons();
    int keep = -1;
    int leave = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        const QString title = buttons[i].toMap().value(QStringLiteral("title")).toString();
        if (title == QStringLiteral("Cancel")) keep = i;
        if (title == QStringLiteral("Cancel Changes & Exit")) leave = i;
    }
    ASSERT_GE(keep, 0);
    ASSERT_GE(leave, 0);
    app_->alerts().press(keep);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), first.data());
    EXPECT_EQ(editor()->projectHeight(), 444);

    // Asked again, and this time the user lets the editor go: the link project opens.
    EXPECT_EQ(secondStart(QStringLiteral("org.plakio.Plakio.Link")), 0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app_->alerts().title() == QStringLiteral("Canceling Changes"); }, 3000));
    app_->alerts().press(leave);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first && editor() && editor()->loaded(); }, 8000));
    EXPECT_EQ(editor()->projectHeight(), 628);
}

TEST_F(QuickActionStarts, AStartWithoutARunningWindowPerformsTheActionItself) {
    // What a start does when nobody took its action: performs it once its window is up.
    ASSERT_TRUE(app_->performQuickAction(QStringLiteral("org.plakio.Plakio.Carousel")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 5000));
    EXPECT_EQ(editor()->projectWidth(), 1080);
    EXPECT_EQ(editor()->projectHeight(), 1080);
    EXPECT_EQ(depth(), 2);
}

TEST_F(QuickActionStarts, AnUnknownTypeEndsWithAnErrorAndChangesNothing) {
    QString errors;
    EXPECT_EQ(secondStart(QStringLiteral("org.plakio.Plakio.Story"), &errors), 2);
    EXPECT_TRUE(errors.contains(QStringLiteral("org.plakio.Plakio.Link"))) << errors.toStdString();
    EXPECT_EQ(depth(), 1);
    EXPECT_FALSE(app_->performQuickAction(QStringLiteral("Link")));
    QCoreApplication::processEvents();
    EXPECT_EQ(depth(), 1);
}

TEST_F(QuickActionStarts, APlainSecondStartBringsTheRunningWindowForwardAndEnds) {
    window_->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->visibility() == QWindow::Minimized; }, 3000));
    EXPECT_EQ(secondStartWith({}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->visibility() != QWindow::Minimized; }, 3000));
    EXPECT_EQ(depth(), 1) << "no project opened, no second window";
    EXPECT_EQ(QGuiApplication::topLevelWindows().size(), 1);
}

TEST_F(QuickActionStarts, ASecondStartWithAPictureOpensItAsANewProjectInTheRunningWindow) {
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    // A link ad's proportions at twice its size.
    QImage picture(2400, 1256, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 200));
    const QString file = pictures.filePath(QStringLiteral("sale banner.png"));
    ASSERT_TRUE(picture.save(file));
    // Handed over from another folder, by a name relative to it.
    QString errors;
    EXPECT_EQ(secondStartWith({QStringLiteral("sale banner.png")}, &errors, pictures.path()), 0) << errors.toStdString();

    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded() && editor()->layerCount() > 0; }, 8000));
    EXPECT_EQ(editor()->projectWidth(), 1200);
    EXPECT_EQ(editor()->projectHeight(), 628);
    const editor::ProjectEditor& opened = *editor()->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.activeImageView() && opened.activeImageView()->image(); }, 5000));
    EXPECT_EQ(opened.activeImageView()->image()->width, 1200);
    EXPECT_EQ(opened.activeImageView()->image()->height, 628);
    EXPECT_EQ(opened.layers().front()->layerName, "Wallpaper");
    EXPECT_EQ(QGuiApplication::topLevelWindows().size(), 1);
    QCoreApplication::processEvents();
    window_->grabWindow().save(QStringLiteral(PLAKIO_SCREENSHOT_DIR "/phone-opened-picture.png"));

    // What is no picture gets the photo import's message in the running window, and nothing changes.
    const QString notes = pictures.filePath(QStringLiteral("notes.png"));
    {
        QFile text(notes);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
    }
    QPointer<EditorBridge> before = editor();
    EXPECT_NE(secondStartWith({notes}, &errors), 0);
    EXPECT_TRUE(errors.contains(notes)) << errors.toStdString();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app_->alerts().title() == QStringLiteral("Photo Not Imported"); }, 3000));
    EXPECT_EQ(editor(), before.data());
    EXPECT_EQ(depth(), 2);
}

TEST_F(QuickActionStarts, APictureDroppedOnTheGalleryBecomesANewProjectWithItAsTheBackground) {
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    // A square photo: a carousel ad.
    QImage picture(900, 900, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 90));
    const QString file = pictures.filePath(QStringLiteral("square.png"));
    ASSERT_TRUE(picture.save(file));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at(window_->width() / 2, window_->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_, &drop);

    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded() && editor()->layerCount() > 0; }, 8000));
    EXPECT_EQ(editor()->projectWidth(), 1080);
    EXPECT_EQ(editor()->projectHeight(), 1080);
    const editor::ProjectEditor& opened = *editor()->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.activeImageView() && opened.activeImageView()->image(); }, 5000));
    EXPECT_EQ(opened.layers().front()->layerName, "Wallpaper");
}

TEST(QuickActionServerPlace, TheSocketLivesInTheUsersOwnRuntimeDirectory) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    DataLocations locations;
    locations.settingsFile = fs::path(base.path().toStdString()) / "data" / "settings.json";

    // A runtime directory of the user's own: the socket goes there, reachable by the user alone.
    const QString runtime = base.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    const QString name = quickActionServerName(locations);
    EXPECT_TRUE(name.startsWith(runtime + QLatin1Char('/'))) << name.toStdString();
    {
        QuickActionServer server(name, [](const QString&) { return true; });
        ASSERT_TRUE(server.listen());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 077, 0u) << "the socket is the user's alone";
    }
    EXPECT_NE(quickActionServerName(locations), [&] {
        DataLocations other = locations;
        other.settingsFile = fs::path(base.path().toStdString()) / "other" / "settings.json";
        return quickActionServerName(other);
    }()) << "another data directory, another socket";

    // A runtime directory others may enter is never used as it is: either made private first, or not at
    // all (then no socket, and each start runs on its own).
    const QString open = base.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    qputenv("XDG_RUNTIME_DIR", open.toLocal8Bit());
    const QString inOpen = quickActionServerName(locations);
    if (!inOpen.isEmpty()) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(inOpen).path()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << inOpen.toStdString();
    }
    EXPECT_FALSE(inOpen.startsWith(QDir::tempPath() + QStringLiteral("/plakio"))) << "never loose in the shared folder";

    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

TEST(QuickActionServerTest, RefusesWhatIsNotAQuickActionAndOverlongLines) {
    const QString name = QStringLiteral("plakio-test-%1").arg(QCoreApplication::applicationPid());
    QStringList taken;
    QuickActionServer server(name, [&](const QString& type) {
        taken << type;
        return type == QStringLiteral("org.plakio.Plakio.Link");
    });
    ASSERT_TRUE(server.listen());
    // A second server under the same name finds the first one answering and stays out of its way.
    QuickActionServer second(name, [](const QString&) { return true; });
    EXPECT_FALSE(second.listen());

    struct Case {
        QString type;
        QuickActionServer::Forwarded expected;
    };
    const Case cases[] = {
        {QStringLiteral("org.plakio.Plakio.Link"), QuickActionServer::Forwarded::Taken},
        {QStringLiteral("org.plakio.Plakio.Story"), QuickActionServer::Forwarded::Refused},
        {QString(QuickActionServer::kMaxMessage * 2, QLatin1Char('x')),
         QuickActionServer::Forwarded::NoApplication},
    };
    for (const Case& c : cases) {
        QuickActionServer::Forwarded result = QuickActionServer::Forwarded::NoApplication;
        std::atomic<bool> done{false};
        // The answer needs this thread's event loop: the forwarding runs beside it.
        std::thread client([&] {
            result = QuickActionServer::forward(name, c.type, 3000);
            done = true;
        });
        const bool answered = QTest::qWaitFor([&] { return done.load(); }, 10000);
        client.join();
        EXPECT_TRUE(answered);
        EXPECT_EQ(result, c.expected) << c.type.left(40).toStdString();
    }
    EXPECT_EQ(taken, (QStringList{QStringLiteral("org.plakio.Plakio.Link"),
                                  QStringLiteral("org.plakio.Plakio.Story")}));
}

} // namespace
} // namespace plakio::ui
