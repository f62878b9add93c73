// Starts the real main window offscreen against a data directory of our own, drives it with the mouse
// and the keyboard as a user would, and saves screenshots for people to look at.
#include "application.h"
#include "gallery/gallery_model.h"
#include "platform/settings.h"
#include "qml_alert_service.h"
#include "qml_progress_overlay.h"

#include "quick_items.h"
#include "sample_projects.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::bannerImage;
using testsupport::findItem;
using testsupport::waitUntilAtRest;
using testsupport::writeProject;

// Folder names of the two projects; SetUp gives kNewer's files a time one hour old and kOlder's
// two hours old, and the tests expect that to list kNewer first.
const std::string kOlder = "0B5F3C1E-7A2D-4C39-9E61-2F8A44D0C1A7";
const std::string kNewer = "F3A9D2B4-1C6E-4E8F-A0B7-5D2C9E1F3A60";

// Parameterised by device name; SetUp only writes the projects to disk, so a test can add more
// on-disk state before it calls start or startSettled.
class MainWindow : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        const fs::path drawings = fs::path(dataDir_.path().toStdString()) / "Documents" / "drawings";
        // One clock reading, so that both ages are measured from the same instant.
        const auto now = fs::file_time_type::clock::now();
        writeProject(drawings, kOlder,
                     bannerImage({1200, 628}, QColor(0xf3, 0x9c, 0x12), QColor(0xe7, 0x4c, 0x3c),
                                 QStringLiteral("SUMMER SALE\n-40%")),
                     now - 2h);
        writeProject(drawings, kNewer,
                     bannerImage({1080, 1080}, QColor(0x1a, 0xbc, 0x9c), QColor(0x2c, 0x3e, 0x50),
                                 QStringLiteral("Fresh\nCoffee")),
                     now - 1h);
        // A folder without "layers.txt" is not a project and never shows.
        fs::create_directories(drawings / "leftover");
    }

    // The settings go to the file that locationsForOptions picks for these options, and they are
    // synchronized before the Application is built, so it starts with them already on disk.
    void start(const std::string& device) {
        LaunchOptions options;
        options.common.device = device;
        options.common.dataDir = fs::path(dataDir_.path().toStdString());
        // The premade templates count as installed, so that the list holds exactly the projects above.
        FileSettingsStore settings(locationsForOptions(options).settingsFile);
        settings.setBool("CopyPremadeDesignsOneTime", true);
        // Past the first start: no first-use tour over the screens these tests drive.
        settings.setBool("downloaded", true);
        settings.synchronize();
        app_ = std::make_unique<Application>(options);
        ASSERT_TRUE(app_->start());
        window_ = app_->window();
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    }

    // Waits for the gallery's settled property, so that positions and screenshots are not taken in
    // the middle of the opening animation.
    void startSettled(const std::string& device) {
        start(device);
        QQuickItem* page = item("galleryPage");
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->property("settled").toBool(); }, 10000))
            << "the gallery's opening animation never came to rest";
    }

    // Finds an item under the window's content by object name; callers check the result against
    // nullptr before they use it.
    QQuickItem* item(const QString& name) const { return findItem(window_->contentItem(), name); }

    // Clicks the centre of the item, mapped from its own coordinates into the window's scene.
    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, at);
    }

    // A finger's tap, as on the device.
    void tap(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        // Created once and shared by every tap in the run.
        static QPointingDevice* touchscreen = QTest::createTouchDevice();
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        // Press and release at the same point with no move in between, so the gesture is a tap and
        // not a drag.
        QTest::touchEvent(window_, touchscreen).press(0, at, window_);
        QTest::touchEvent(window_, touchscreen).release(0, at, window_);
    }

    // Waits until the alert has finished appearing, so that a click lands where the user would see it.
    void waitForAlert() {
        QQuickItem* card = item("alertCard");
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return card->opacity() == 1.0 && card->scale() == 1.0; }, 5000));
        ASSERT_TRUE(waitUntilAtRest(card)); // the card's last move
    }

    // Files are named after the device and the screen, for example "phone-alert.png" when the
    // parameter is "phone".
    void screenshot(const QString& what) {
        const QDir dir(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        const QImage image = app_->grab();
        ASSERT_FALSE(image.isNull());
        const QString file =
            dir.filePath(QStringLiteral("%1-%2.png").arg(QString::fromStdString(GetParam()), what));
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }

    QTemporaryDir dataDir_;
    std::unique_ptr<Application> app_;
    QQuickWindow* window_ = nullptr;
};

// Three rows: the new-project card and the two projects; the leftover folder adds none.
TEST_P(MainWindow, ListsTheNewProjectItemThenProjectsNewestFirst) {
    startSettled(GetParam());
    const DeviceInfo device = *deviceNamed(GetParam());
    EXPECT_EQ(window_->width(), static_cast<int>(device.screenSize.width));
    EXPECT_EQ(window_->height(), static_cast<int>(device.screenSize.height));

    QQuickItem* list = item("galleryList");
    ASSERT_NE(list, nullptr);
    // Row 0 is the new-project card, so the projects start at row 1, newest first.
    EXPECT_EQ(list->property("count").toInt(), 3);
    const GalleryModel& gallery = app_->gallery();
    EXPECT_EQ(gallery.identifierAt(1).toStdString(), kNewer);
    EXPECT_EQ(gallery.identifierAt(2).toStdString(), kOlder);
    EXPECT_TRUE(gallery.data(gallery.index(0), GalleryModel::IsNewProjectRole).toBool());

    // What the user sees: the new-project card first, and the newest project's flat copy loaded.
    QQuickItem* first = item("newProjectItem");
    QQuickItem* newest = item(QString::fromStdString("projectItem_" + kNewer));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(newest, nullptr);
    // The card's top edge must lie above the newest project's top edge in scene coordinates.
    EXPECT_LT(first->mapToScene({0, 0}).y(), newest->mapToScene({0, 0}).y());
    QQuickItem* picture = findItem(newest, QStringLiteral("thumbnail"));
    ASSERT_NE(picture, nullptr);
    // A status of 1 is Qt Quick's Image.Ready.
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture->property("status").toInt() == 1; }, 5000))
        << "the flat copy did not load";
    screenshot(QStringLiteral("gallery"));
}

TEST_P(MainWindow, MouseWheelScrollsThroughTheGallery) {
    startSettled(GetParam());
    QQuickItem* list = item("galleryList");
    ASSERT_NE(list, nullptr);
    // Twelve notches at the window's centre, each an angleDelta of -120 (one standard notch); a
    // negative y scrolls the content down, so contentY must grow.
    const QPointF at(window_->width() / 2.0, window_->height() / 2.0);
    const double before = list->property("contentY").toDouble();
    for (int notch = 0; notch < 12; ++notch) {
        QWheelEvent wheel(at, window_->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window_, &wheel);
    }
    // Waits for the flick the wheel started to stop before reading contentY.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->property("moving").toBool(); }, 5000));
    EXPECT_GT(list->property("contentY").toDouble(), before);
    // The oldest project, a wide banner, is in view at the end of the list.
    QQuickItem* oldest = item(QString::fromStdString("projectItem_" + kOlder));
    ASSERT_NE(oldest, nullptr);
    QQuickItem* picture = findItem(oldest, QStringLiteral("thumbnail"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture->property("status").toInt() == 1; }, 5000));
    // The oldest project's top edge lies above the window's bottom edge, so at least part of it is
    // on screen.
    EXPECT_LT(oldest->mapToScene({0, 0}).y(), window_->height());
    screenshot(QStringLiteral("gallery-scrolled"));
}

TEST_P(MainWindow, AlertAnswersAMouseClick) {
    start(GetParam());
    std::vector<std::string> pressed;
    AlertRequest request;
    request.title = "Your opinion matters";
    request.message = "Do you like our app? Want to send a feedback?";
    request.style = AlertStyle::Info;
    // Cancel is listed first here, yet ends up after "Yes, love it!" on screen.
    request.actions = {
        {"Close", AlertActionStyle::Cancel, [&](const auto&) { pressed.push_back("Close"); }},
        {"Yes, love it!", AlertActionStyle::Default, [&](const auto&) { pressed.push_back("Yes"); }},
    };
    app_->alerts().show(request);
    waitForAlert();
    screenshot(QStringLiteral("alert"));

    // The cancel button is shown last, whatever its place in the request.
    QQuickItem* yes = item(QStringLiteral("alertButton_0"));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->property("text").toString(), QStringLiteral("Yes, love it!"));
    click(yes);
    // The callback runs during the click, and only the pressed action's callback runs.
    EXPECT_EQ(pressed, std::vector<std::string>{"Yes"});
    EXPECT_FALSE(app_->alerts().active());
    // The service is inactive at once, but the box hides only after its closing animation, hence
    // the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item("alertBox")->isVisible(); }, 3000));
}

TEST_P(MainWindow, TappingTheNewProjectItemOpensTheFormatPicker) {
    startSettled(GetParam());
    QQuickItem* picker = item("sizePicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->property("opened").toBool());
    tap(item("newProjectItem"));
    // The tap opens the picker straight away, with no wait.
    EXPECT_TRUE(picker->property("opened").toBool());
    for (const char* size : {"1080 x 1080", "1200 x 900", "1200 x 628", "1200 x 444"})
        EXPECT_NE(item(QStringLiteral("format_") + QLatin1String(size)), nullptr) << size;
    ASSERT_TRUE(waitUntilAtRest(item(QStringLiteral("format_1200 x 444")))); // the rows slide in
    screenshot(QStringLiteral("new-project"));
    click(item("sizePickerClose"));
    EXPECT_FALSE(picker->property("opened").toBool());
}

TEST_P(MainWindow, KeysOpenAProjectAtItsSizeAndTheReturnPathClosesIt) {
    startSettled(GetParam());
    window_->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    QQuickItem* stack = item("navigationStack");
    ASSERT_NE(stack, nullptr);
    // Down moves from the new-project card to the newest project, and Return opens it.
    QTest::keyClick(window_, Qt::Key_Down);
    QTest::keyClick(window_, Qt::Key_Return);
    // Checked right after the key press: the editor or preview page is pushed synchronously.
    ASSERT_EQ(stack->property("depth").toInt(), 2);
    // The editor when the application has one, else the preview page; either gets the project's size.
    QQuickItem* editorPage = item("editorPage");
    QQuickItem* page = editorPage ? editorPage : item("projectPage");
    ASSERT_NE(page, nullptr);
    const char* idProperty = editorPage ? "drawingID" : "identifier";
    EXPECT_EQ(page->property(idProperty).toString().toStdString(), kNewer);
    if (editorPage) {
        EXPECT_EQ(page->property("projectWidth").toInt(), 1080);
        EXPECT_EQ(page->property("projectHeight").toInt(), 1080);
    }
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }, 5000)); // the push transition
    // Cancelling through the gallery pops the page again; the stack reaches depth 1 once the pop
    // transition ends.
    app_->gallery().editorCancelled();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack->property("depth").toInt() == 1; }, 3000));
}

// Every named device gets its own run of the MainWindow tests.
std::vector<std::string> deviceNames() {
    std::vector<std::string> names;
    for (const auto& d : namedDevices())
        names.push_back(d.name);
    return names;
}

// Test names may hold only letters, digits and underscores, so a device such as "tall-phone"
// becomes "tall_phone".
std::string deviceTestName(const ::testing::TestParamInfo<std::string>& param) {
    std::string n = param.param;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, MainWindow, ::testing::ValuesIn(deviceNames()), deviceTestName);

// Same fixture, instantiated below with "phone" only, for tests that need just one device.
class MainWindowPhone : public MainWindow {};

TEST_P(MainWindowPhone, AlertKeepsItsFieldsUntilTheyPassValidation) {
    start(GetParam());
    std::vector<std::string> accepted;
    bool cancelled = false;
    AlertRequest request;
    request.title = "Custom size";
    request.style = AlertStyle::Edit;
    request.textFields = {{"Width", "", true}};
    request.actions = {
        {"Cancel", AlertActionStyle::Cancel, [&](const auto&) { cancelled = true; }},
        {"Create", AlertActionStyle::Default, [&](const auto& texts) { accepted = texts; }},
    };
    // An empty string means valid: "640" parses to 640 and passes, while "150" parses to 150 and
    // is refused; text without digits parses to 0 and is refused too.
    request.validation = [](const std::vector<std::string>& texts) -> std::string {
        return !texts.empty() && std::atoi(texts[0].c_str()) >= 200
                   ? ""
                   : "Please input exporting size greater than 200 pixels";
    };
    app_->alerts().show(request);
    waitForAlert();

    QQuickItem* field = item(QStringLiteral("alertField_0"));
    ASSERT_NE(field, nullptr);
    // The text is set on the field directly rather than typed.
    field->setProperty("text", QStringLiteral("150"));
    click(item(QStringLiteral("alertButton_0")));
    // A refused answer keeps the alert open and never reaches the Create callback.
    EXPECT_TRUE(app_->alerts().active());
    EXPECT_TRUE(accepted.empty());
    EXPECT_EQ(item(QStringLiteral("alertValidation"))->property("text").toString(),
              QStringLiteral("Please input exporting size greater than 200 pixels"));
    screenshot(QStringLiteral("alert-validation"));

    field->setProperty("text", QStringLiteral("640"));
    click(item(QStringLiteral("alertButton_0")));
    EXPECT_EQ(accepted, std::vector<std::string>{"640"});
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(app_->alerts().active());
}

// A new project's size below 200 is refused in the gallery with its alert's sound, a file of the
// resources the alert's sound effect plays.
TEST_P(MainWindowPhone, ASizeTooSmallForANewProjectIsRefusedWithTheAlertsSound) {
    startSettled(GetParam());
    tap(item("newProjectItem"));
    ASSERT_TRUE(waitUntilAtRest(item("format_custom")));
    click(item("format_custom"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->alerts().active(); }, 3000));
    // The size dialog's sound is empty; only the error alert that follows it has one.
    EXPECT_TRUE(app_->alerts().sound().isEmpty()) << "the size dialog itself plays nothing";
    // Presses button 0 with a width of 150 and a height of 300, so the width is below 200.
    app_->alerts().press(0, {QStringLiteral("150"), QStringLiteral("300")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app_->alerts().title() == QStringLiteral("Creating Project Error"); }, 3000));
    const QUrl sound = app_->alerts().sound();
    EXPECT_EQ(sound.fileName(), QStringLiteral("right_answer.wav"));
    // The sound must point to a file that exists on disk, and the QML sound effect must play that
    // same URL.
    EXPECT_TRUE(QFile::exists(sound.toLocalFile())) << sound.toString().toStdString();
    QObject* effect = window_->findChild<QObject*>(QStringLiteral("alertSound"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->property("source").toUrl(), sound);
}

// Two alerts are shown back to back: the second waits until the first is gone, and Cancel closes
// each one even though validation never passes.
TEST_P(MainWindowPhone, CancelSkipsValidationAndQueuedAlertsFollow) {
    start(GetParam());
    std::vector<std::string> order;
    auto request = [&](const std::string& title) {
        AlertRequest r;
        r.title = title;
        r.actions = {
            {"Cancel", AlertActionStyle::Cancel, [&order, title](const auto&) { order.push_back(title); }}};
        r.validation = [](const auto&) { return std::string("never valid"); };
        return r;
    };
    app_->alerts().show(request("first"));
    app_->alerts().show(request("second"));
    // While the first alert is up, the second waits in the queue.
    EXPECT_EQ(app_->alerts().title(), QStringLiteral("first"));
    waitForAlert();
    click(item(QStringLiteral("alertButton_0")));
    EXPECT_EQ(app_->alerts().title(), QStringLiteral("second"));
    click(item(QStringLiteral("alertButton_0")));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(app_->alerts().active());
}

TEST_P(MainWindowPhone, OverlayShowsProgressThenAResultThatFades) {
    start(GetParam());
    QmlProgressOverlay& overlay = app_->overlay();
    QQuickItem* hud = item(QStringLiteral("progressHud"));
    ASSERT_NE(hud, nullptr);

    // Progress shows the heads-up display with the given text.
    overlay.showProgress("Exporting");
    EXPECT_TRUE(QTest::qWaitFor([&] { return hud->isVisible(); }, 2000));
    EXPECT_EQ(item(QStringLiteral("progressText"))->property("text").toString(), QStringLiteral("Exporting"));

    // The success text replaces the progress text at once and then fades by itself within ten
    // seconds.
    overlay.showSuccess("Image Exported");
    EXPECT_EQ(item(QStringLiteral("progressText"))->property("text").toString(),
              QStringLiteral("Image Exported"));
    ASSERT_TRUE(waitUntilAtRest(item(QStringLiteral("progressText"))));
    screenshot(QStringLiteral("overlay-success"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hud->isVisible(); }, 10000)) << "the success text never faded";

    // dismiss hides the overlay at once, even while a progress with empty text is shown.
    overlay.showProgress("");
    overlay.dismiss();
    EXPECT_FALSE(overlay.shown());
}

TEST_P(MainWindowPhone, RatingPromptComesOnTheFourthReturnToTheForeground) {
    start(GetParam());
    // Inactive, then hidden, then active again is what counts as one return to the foreground.
    auto returnToForeground = [&] {
        app_->onApplicationStateChanged(Qt::ApplicationInactive);
        app_->onApplicationStateChanged(Qt::ApplicationHidden);
        app_->onApplicationStateChanged(Qt::ApplicationActive);
    };
    // Becoming active right after the launch is not a return, and neither is a window that only lost focus.
    app_->onApplicationStateChanged(Qt::ApplicationActive);
    // Five times inactive then active, with no hidden state between them: none of these count.
    for (int i = 0; i < 5; ++i) {
        app_->onApplicationStateChanged(Qt::ApplicationInactive);
        app_->onApplicationStateChanged(Qt::ApplicationActive);
    }
    EXPECT_FALSE(app_->alerts().active());
    // Returns one to three bring no prompt; the fourth brings it.
    for (int i = 0; i < 3; ++i) {
        returnToForeground();
        EXPECT_FALSE(app_->alerts().active()) << "return " << i + 1;
    }
    returnToForeground();
    ASSERT_TRUE(app_->alerts().active());
    EXPECT_EQ(app_->alerts().title(), QStringLiteral("Your opinion matters"));
    waitForAlert();
    screenshot(QStringLiteral("rating-prompt"));
    // Closing it answers nothing and leaves the window usable.
    const QVariantList buttons = app_->alerts().buttons();
    ASSERT_FALSE(buttons.isEmpty());
    EXPECT_EQ(buttons.last().toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Close"));
    click(item(QStringLiteral("alertButton_%1").arg(buttons.size() - 1)));
    EXPECT_FALSE(app_->alerts().active());
}

TEST_P(MainWindowPhone, FoldersThatAreNotProjectsGoSoonAfterTheGalleryLoads) {
    const fs::path leftover = fs::path(dataDir_.path().toStdString()) / "Documents" / "drawings" / "leftover";
    ASSERT_TRUE(fs::exists(leftover));
    start(GetParam());
    // Checked right after start: the leftover folder is still there until the gallery has loaded.
    EXPECT_TRUE(fs::exists(leftover)) << "removed before the gallery had a chance to load";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(leftover); }, 10000));
    // The real project beside it is left untouched.
    EXPECT_TRUE(fs::exists(leftover.parent_path() / kNewer));
}

TEST_P(MainWindowPhone, StartPutsBackProjectsThatAnInterruptedSaveLeftAside) {
    const fs::path documents = fs::path(dataDir_.path().toStdString()) / "Documents";
    // One project parked in the staging area by a save cut short between its two renames, one left as
    // "<identifier>_bak" by an older version's save.
    const std::string parked = "6C1D2E3F-4A5B-4C6D-8E7F-901A2B3C4D5E";
    const std::string backedUp = "A1B2C3D4-E5F6-4789-8ABC-DEF012345678";
    const auto now = fs::file_time_type::clock::now();
    // "<identifier>.previous" inside the staging folder; it is written three hours old, so it
    // lists after both fixture projects.
    writeProject(documents / ".plakio-saving", parked + ".previous",
                 bannerImage({1200, 444}, Qt::darkBlue, Qt::blue, QStringLiteral("Parked")), now - 3h);
    // Four hours old, the oldest of the four, so it lists last.
    writeProject(documents / "drawings", backedUp + "_bak",
                 bannerImage({1200, 900}, Qt::darkRed, Qt::red, QStringLiteral("Backup")), now - 4h);
    start(GetParam());

    const GalleryModel& gallery = app_->gallery();
    std::vector<std::string> listed;
    // Starts at row 1 to skip the new-project card in row 0.
    for (int i = 1; i < gallery.rowCount(); ++i)
        listed.push_back(gallery.identifierAt(i).toStdString());
    EXPECT_EQ(listed, (std::vector<std::string>{kNewer, kOlder, parked, backedUp}));
    // Once the parked project is put back, the staging folder itself is gone, and no "_bak" folder
    // is left.
    EXPECT_FALSE(fs::exists(documents / ".plakio-saving"));
    EXPECT_FALSE(fs::exists(documents / "drawings" / (backedUp + "_bak")));
}

TEST_P(MainWindowPhone, ACustomSizeTypedInTheDialogOpensTheEditorAtThatSize) {
    startSettled(GetParam());
    click(item("newProjectItem"));
    QQuickItem* custom = item(QStringLiteral("format_custom"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return custom && custom->isVisible(); }, 3000));
    ASSERT_TRUE(waitUntilAtRest(custom));
    click(custom);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->alerts().active(); }, 3000));
    EXPECT_EQ(app_->alerts().message(), QStringLiteral("Create your Project in specific size."));
    waitForAlert();
    // Typed with the keyboard: the preview takes the proportions as the digits arrive.
    QQuickItem* width = item(QStringLiteral("alertField_0"));
    ASSERT_NE(width, nullptr);
    // The click focuses the width field so the keys land in it.
    click(width);
    for (const Qt::Key digit : {Qt::Key_1, Qt::Key_5, Qt::Key_0, Qt::Key_0})
        QTest::keyClick(window_, digit, Qt::NoModifier);
    EXPECT_EQ(width->property("text").toString(), QStringLiteral("1500"));
    // The preview, 100 x 40, keeps the same 5:2 proportion as the 1500 x 600 project checked
    // below.
    EXPECT_EQ(app_->gallery().customPreview(), QSizeF(100, 40));
    screenshot(QStringLiteral("custom-size"));
    // Return accepts the dialog, as pressing its default button would.
    QTest::keyClick(window_, Qt::Key_Return);
    QQuickItem* page = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (page = item(QStringLiteral("editorPage"))) != nullptr; }, 5000));
    EXPECT_EQ(page->property("projectWidth").toInt(), 1500);
    EXPECT_EQ(page->property("projectHeight").toInt(), 600);
    // Opening the editor clears the preview.
    EXPECT_TRUE(app_->gallery().customPreview().isEmpty());
}

// Only the phone runs the MainWindowPhone tests.
INSTANTIATE_TEST_SUITE_P(Phone, MainWindowPhone, ::testing::Values(std::string("phone")), deviceTestName);

} // namespace
} // namespace plakio::ui
