// "All Formats…" in the real window: a premade project opened from the gallery, the editor's menu opens
// the sheet, "Create" makes the three other formats, the gallery lists them beside the original and each
// opens in the editor at its size with the original's layers. The gallery's own way in (a right click on
// a project) opens the same sheet.
#include "application.h"
#include "editor/editor_bridge.h"
#include "formats/formats_bridge.h"
#include "gallery/gallery_model.h"
#include "qml_alert_service.h"

#include "app/settings_keys.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "storage/project_reader.h"

#include "app_start.h"
#include "quick_items.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <filesystem>
#include <set>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using testsupport::waitUntilAtRest;

// Each test gets its own temporary data directory holding one premade square project, and then
// launches the real application on it with `start`. The window, the item lookups and the clicks
// come from the inherited window driver.
class AllFormats : public ::testing::Test, protected testsupport::WindowDriver {
  protected:
    // Runs before the application exists, so the copied project is already on disk when the
    // gallery first reads the drawings folder.
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        // A premade square design, as the first start installs it: wallpaper, brand designs and labels.
        const auto bundle = ResourceBundle::forRunningProgram();
        ASSERT_TRUE(bundle);
        const auto templates = bundle->pathForDirectory("Premade Templates");
        ASSERT_TRUE(templates);
        const fs::path drawings = fs::path(dataDir_.path().toStdString()) / "Documents" / "drawings";
        fs::create_directories(drawings);
        // The first square design found is used; directory iteration order is unspecified, so
        // which square design that is may vary between systems. Its folder name becomes `id_`.
        for (const auto& entry : fs::directory_iterator(*templates / "iPhone 6")) {
            const auto size = storage::readFlatCopySize(entry.path()).pixels;
            // Designs whose flat copy has no readable size are skipped, like the non-square ones.
            if (!size || size->width != size->height) continue;
            id_ = entry.path().filename().string();
            fs::copy(entry.path(), drawings / id_, fs::copy_options::recursive);
            break;
        }
        ASSERT_FALSE(id_.empty()) << "no square template";
    }

    // The window sized by the desktop, or like the device named, at the scale given.
    void start(std::optional<std::string> device = std::nullopt, std::optional<double> scale = std::nullopt) {
        // The settings file is written before the Application is built so that its start reads
        // them. With the premade copy marked done, the gallery holds only the project SetUp
        // placed. With `downloaded` set, no first-use tour covers the screens.
        LaunchOptions options;
        options.common.device = std::move(device);
        options.common.scale = scale;
        options.common.dataDir = fs::path(dataDir_.path().toStdString());
        FileSettingsStore settings(locationsForOptions(options).settingsFile);
        settings.setBool(keys::CopyPremadeDesignsOneTime, true);
        settings.setBool(keys::downloaded, true);
        settings.synchronize();
        app_ = std::make_unique<Application>(options);
        ASSERT_TRUE(app_->start());
        window_ = app_->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        // The gallery page reports `settled` once it is ready for input; the test waits for it up
        // to ten seconds.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
    }

    // A right click on the project, then "All Formats…" in its menu.
    void openSheetFromTheGallery() {
        // Waiting for the item to stop moving keeps the right click from landing on a spot the
        // item has already left.
        QQuickItem* listed = projectItem(id_);
        ASSERT_NE(listed, nullptr);
        ASSERT_TRUE(waitUntilAtRest(listed));
        QTest::mouseClick(window_, Qt::RightButton, Qt::NoModifier, centreOf(listed));
        QQuickItem* action = visibleItem(QStringLiteral("allFormatsAction"));
        ASSERT_NE(action, nullptr) << "no context menu";
        click(action);
        // The menu action opens the sheet asynchronously, so the bridge's open flag is polled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return formats().isOpen(); }, 3000));
    }

    FormatsBridge& formats() const { return app_->formats(); }
    // The sheet, open or still fading out.
    bool sheetShown() const {
        // A missing sheet item, or one without a parent, counts as not shown.
        QQuickItem* panel = item("formatsSheet");
        return panel && panel->parentItem() && panel->parentItem()->isVisible();
    }

    // Scrolls the gallery with the wheel until the project's item lies inside the list.
    QQuickItem* projectItem(const std::string& id) {
        const QString name = QString::fromStdString("projectItem_" + id);
        QQuickItem* list = item("galleryList");
        // Tries up to 40 times. An item counts as found when its scene centre lies inside the
        // list's scene rectangle. Otherwise one wheel step is sent at the list's middle, and 50 ms
        // is allowed for the list to move. The wheel only ever scrolls one way; nullptr is
        // returned when every try fails.
        for (int i = 0; i < 40; ++i) {
            QQuickItem* found = item(name);
            if (found && found->isVisible()) {
                const QRectF at = found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
                const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
                if (view.contains(at.center())) return found;
            }
            const QPointF middle = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
            // An angle delta of -120 on the y axis is one standard wheel notch.
            QWheelEvent wheel(middle, window_->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window_, &wheel);
            QTest::qWait(50);
        }
        return nullptr;
    }

    // Clicking the listed project pushes the editor. Three waits follow: the project is loaded,
    // the navigation stack is no longer busy, and the editor has enabled taps, shown the
    // resize-delete button fully opaque and stopped animating its presentation. Only then is it
    // ready for the next step.
    void openProject(const std::string& id) {
        QQuickItem* listed = projectItem(id);
        ASSERT_NE(listed, nullptr) << id;
        click(listed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->loaded(); }, 8000)) << id;
        // The page has slid in and the editor has unlocked its taps and shown its buttons.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !item("navigationStack")->property("busy").toBool(); }, 5000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                EditorBridge* page = editor();
                if (!page || !page->loaded()) return false;
                const editor::EditorState& s = page->controller()->state();
                return !s.disableTapGestures && s.resizeDeleteButton && s.resizeDeleteButton->alpha() == 1 &&
                       !page->presentation().isAnimating();
            },
            8000));
    }

    // The menu's Exit, and its question answered as a user would.
    void leaveEditor() {
        // The drop-down menu must be at rest before the exit item is clicked. In the question that
        // follows, the first alert button is the one that leaves.
        clickNamed("menuButton");
        QQuickItem* exit = visibleItem(QStringLiteral("menuItem_exit"));
        ASSERT_NE(exit, nullptr);
        ASSERT_TRUE(waitUntilAtRest(item("dropDownMenu")));
        click(exit);
        QQuickItem* leave = visibleItem(QStringLiteral("alertButton_0"));
        ASSERT_NE(leave, nullptr);
        click(leave);
        // Depth 1 means only the gallery page remains on the stack.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("navigationStack")->property("depth").toInt() == 1; }, 8000));
        // The page is gone before another opens.
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("editorPage") == nullptr; }, 8000));
    }

    void screenshot(const QString& what) {
        // `mkpath(".")` creates the screenshot directory, with any missing parents, when it does
        // not exist yet.
        const QDir dir(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(app_->grab().save(dir.filePath(QStringLiteral("all-formats-%1.png").arg(what))));
    }

    // Declared before `app_`, so the application is destroyed before its data directory is
    // removed.
    QTemporaryDir dataDir_;
    std::string id_;
    // Created by `start`; each test calls it once.
    std::unique_ptr<Application> app_;
};

TEST_F(AllFormats, TheEditorsMenuMakesTheOtherFormatsWhichTheGalleryListsAndTheEditorOpens) {
    start();
    openProject(id_);
    const int layers = editor()->layerCount();
    // More than one layer means the layer-count comparison on the copies checks more than a lone
    // wallpaper.
    ASSERT_GT(layers, 1);

    clickNamed("menuButton");
    QQuickItem* entry = visibleItem(QStringLiteral("menuItem_allFormats"));
    ASSERT_NE(entry, nullptr) << "the menu has no \"All Formats…\"";
    ASSERT_TRUE(waitUntilAtRest(item("dropDownMenu")));
    click(entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return formats().isOpen(); }, 3000));
    QQuickItem* create = visibleItem(QStringLiteral("formatsCreate"));
    ASSERT_NE(create, nullptr);
    // The three fixed formats must each have a visible card before Create is pressed.
    for (const char* card : {"formatCard_1200x900", "formatCard_1200x628", "formatCard_1200x444"})
        ASSERT_NE(visibleItem(QString::fromLatin1(card)), nullptr) << card;
    ASSERT_TRUE(waitUntilAtRest(item("formatsSheet")));
    screenshot(QStringLiteral("sheet"));
    click(create);
    // Creating the three formats may take a while, so the test allows 15 s for the sheet to close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !formats().isOpen(); }, 15000)) << "the sheet stayed open";
    // An active alert after creation carries the error message, which is printed if the check
    // fails.
    EXPECT_FALSE(app_->alerts().active()) << app_->alerts().message().toStdString();

    leaveEditor();
    // Four projects: the original and the three new formats.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->gallery().projectCount() == 4; }, 5000));
    std::set<std::pair<int, int>> sizes;
    // Gallery indices 1 to 4 cover every project; the original is skipped by its ID, wherever it
    // sits.
    for (int i = 1; i <= 4; ++i) {
        const std::string id = app_->gallery().identifierAt(i).toStdString();
        if (id == id_) continue;
        openProject(id);
        sizes.insert({editor()->projectWidth(), editor()->projectHeight()});
        EXPECT_EQ(editor()->layerCount(), layers) << id;
        // Each copy's title contains a middle dot (U+00B7).
        EXPECT_TRUE(editor()->title().contains(QStringLiteral("\u00B7"))) << editor()->title().toStdString();
        if (editor()->projectHeight() == 444) screenshot(QStringLiteral("editor-1200x444"));
        leaveEditor();
    }
    // Kept as a set, so the check does not depend on gallery order; it must hold exactly the three
    // fixed sizes.
    EXPECT_EQ(sizes, (std::set<std::pair<int, int>>{{1200, 900}, {1200, 628}, {1200, 444}}));
}

TEST_F(AllFormats, ARightClickOnAProjectOffersAllFormatsAndCtrlShiftROpensItToo) {
    start();
    openSheetFromTheGallery();
    // Before any custom size is added, the sheet offers only the three fixed formats.
    EXPECT_EQ(formats().entries().size(), 3);

    // "Custom size…": the two fields typed, "Add this Size" adds a card of that size, checked.
    clickNamed("formatsCustomSize");
    // The custom-size dialog's first field takes the width and the second the height, so 1500 and
    // 500 should produce the card `formatCard_1500x500`.
    for (const auto& [field, text] : {std::pair{"alertField_0", "1500"}, std::pair{"alertField_1", "500"}}) {
        QQuickItem* input = visibleItem(QString::fromLatin1(field));
        ASSERT_NE(input, nullptr) << field;
        click(input);
        ASSERT_TRUE(QTest::qWaitFor([&] { return input->hasActiveFocus(); }, 3000)) << field;
        testsupport::typeKeys(window_, QString::fromLatin1(text));
    }
    clickNamed("alertButton_0");
    ASSERT_NE(visibleItem(QStringLiteral("formatCard_1500x500")), nullptr) << "no card for the custom size";
    // The custom card adds a fourth entry to the three fixed ones.
    EXPECT_EQ(formats().entries().size(), 4);
    clickNamed("formatsCancel");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !formats().isOpen(); }, 3000));
    // Cancel creates nothing, so the gallery still holds only the original.
    EXPECT_EQ(app_->gallery().projectCount(), 1) << "nothing was made";

    // The keyboard: Ctrl+Shift+R on the project the list is on.
    QTest::keyClick(window_, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // The shortcut acts on the project the gallery list is on; Escape then closes the sheet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return formats().isOpen(); }, 3000));
    QTest::keyClick(window_, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !formats().isOpen(); }, 3000));

    // A finger held on the project opens its menu too, and lifting it opens nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetShown(); }, 3000)) << "the sheet never went";
    QQuickItem* listed = projectItem(id_);
    ASSERT_NE(listed, nullptr);
    const QPoint at = centreOf(listed);
    // Static, so one touch device serves every test in the process.
    static QPointingDevice* touchscreen = QTest::createTouchDevice();
    QTest::touchEvent(window_, touchscreen).press(0, at, window_);
    // The result is kept rather than asserted at once, so the finger is lifted even when no menu
    // appears.
    const bool offered = QTest::qWaitFor(
        [&] {
            QQuickItem* action = item("allFormatsAction");
            return action && action->isVisible();
        },
        3000);
    QTest::touchEvent(window_, touchscreen).release(0, at, window_);
    ASSERT_TRUE(offered) << "a long press offered no menu";
    // A depth of 1 shows that no editor page was pushed by the press or the release.
    EXPECT_EQ(item("navigationStack")->property("depth").toInt(), 1) << "the long press opened the project";
}

// One screen setup for the parameterised test: the device name and the scale handed to `start`.
struct Screen {
    const char* device;
    double scale;
};

class AllFormatsScreens : public AllFormats, public ::testing::WithParamInterface<Screen> {};

// Each fixed card and each of the three buttons must lie wholly inside the window, whose rectangle
// starts at (0, 0).
TEST_P(AllFormatsScreens, TheSheetShowsEveryFormatWithItsButtonsInsideTheWindow) {
    start(GetParam().device, GetParam().scale);
    openSheetFromTheGallery();
    QQuickItem* sheet = item("formatsSheet");
    ASSERT_TRUE(waitUntilAtRest(sheet));
    const QRectF window(QPointF(0, 0), window_->size());
    for (const char* name : {"formatCard_1200x900", "formatCard_1200x628", "formatCard_1200x444",
                             "formatsCreate", "formatsCancel", "formatsCustomSize"}) {
        QQuickItem* part = visibleItem(QString::fromLatin1(name));
        ASSERT_NE(part, nullptr) << name;
        const QRectF at = part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
        EXPECT_TRUE(window.contains(at)) << name << " lies outside the window";
    }
    screenshot(
        QStringLiteral("sheet-%1-%2").arg(QString::fromLatin1(GetParam().device)).arg(GetParam().scale));
}

// Test names cannot contain hyphens, so "small-phone" at scale 1 becomes `small_phone_at_1`.
INSTANTIATE_TEST_SUITE_P(Screens, AllFormatsScreens,
                         ::testing::Values(Screen{"phone", 2}, Screen{"small-phone", 1}, Screen{"tablet", 2},
                                           Screen{"large-tablet", 1}),
                         [](const auto& screen) {
                             std::string name = std::string(screen.param.device) + "_at_" +
                                                std::to_string(static_cast<int>(screen.param.scale));
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
} // namespace plakio::ui
