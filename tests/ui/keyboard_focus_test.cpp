// The keyboard alone in the real window: Tab and Shift+Tab go from control to control of what is in view,
// the ring shows on the one the keyboard is on (and never after a click), and Space and Enter press it.
// Screenshots of the ring on a phone, a tablet and a large desktop window, at scale 1 and 2.
#include "application.h"

#include "app_start.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;

struct FocusCase {
    const char* name;
    QSize window;
    double scale;
};

class KeyboardFocus : public ::testing::TestWithParam<FocusCase>, protected testsupport::WindowDriver {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        LaunchOptions options;
        options.common.dataDir = fs::path(dataDir_.path().toStdString());
        options.common.scale = GetParam().scale;
        {
            FileSettingsStore settings(locationsForOptions(options).settingsFile);
            settings.setBool(keys::CopyPremadeDesignsOneTime, true);
            settings.setBool(keys::downloaded, true);
            settings.synchronize();
        }
        app_ = std::make_unique<Application>(options);
        ASSERT_TRUE(app_->start());
        window_ = app_->window();
        window_->resize(GetParam().window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        window_->requestActivate();
        QCoreApplication::processEvents();
    }

    // The ring inside the item the keyboard is on, if it shows one.
    QQuickItem* shownRing() const {
        QQuickItem* focused = window_->activeFocusItem();
        if (!focused) return nullptr;
        for (QQuickItem* child : focused->childItems())
            if (child->property("shown").toBool() && child->isVisible() &&
                QString::fromLatin1(child->metaObject()->className()).startsWith(QLatin1String("FocusRing")))
                return child;
        return nullptr;
    }
    QString focusedName() const {
        QQuickItem* focused = window_->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }
    void save(const char* screen) const {
        const FocusCase& c = GetParam();
        window_->grabWindow().save(QStringLiteral(PLAKIO_SCREENSHOT_DIR "/focus-%1-%2.png")
                                       .arg(QLatin1String(c.name), QLatin1String(screen)));
    }

    QTemporaryDir dataDir_;
    std::unique_ptr<Application> app_;
};

TEST_P(KeyboardFocus, TabMovesTheRingThroughThePickerAndEnterPressesWhatItIsOn) {
    // The picker by a click: the click itself leaves no ring anywhere.
    clickNamed("newProjectItem");
    QQuickItem* custom = visibleItem(QStringLiteral("format_custom"));
    ASSERT_NE(custom, nullptr);
    ASSERT_TRUE(testsupport::waitUntilAtRest(custom));
    EXPECT_EQ(shownRing(), nullptr);

    // Tab goes from one choice to the next, each with the ring, and Shift+Tab comes back.
    std::set<QQuickItem*> visited;
    QQuickItem* first = nullptr;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(window_, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QQuickItem* focused = window_->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        if (!first) first = focused;
        visited.insert(focused);
        EXPECT_NE(shownRing(), nullptr) << "no ring on " << focusedName().toStdString();
    }
    EXPECT_EQ(visited.size(), 4u) << "Tab went to four different controls";
    if (GetParam().scale == 1) save("picker");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window_, Qt::Key_Backtab);
    EXPECT_EQ(window_->activeFocusItem(), first);

    // On the fixed sizes, Enter presses the one with the ring: a new project opens.
    while (!focusedName().startsWith(QLatin1String("format_")) || focusedName() == QLatin1String("format_custom"))
        QTest::keyClick(window_, Qt::Key_Tab);
    QTest::keyClick(window_, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("editorPage") && item("editorPage")->property("loaded").toBool(); },
                                8000));

    // In the editor, Tab reaches the tabs and the toolbar, and Space presses: the text tab opens.
    QQuickItem* textTab = visibleItem(QStringLiteral("tab_2"));
    ASSERT_NE(textTab, nullptr);
    ASSERT_TRUE(testsupport::waitUntilAtRest(textTab));
    bool reached = false;
    for (int i = 0; i < 150 && !reached; ++i) {
        QTest::keyClick(window_, Qt::Key_Tab);
        reached = window_->activeFocusItem() == textTab;
    }
    ASSERT_TRUE(reached) << "Tab never reached the text tab";
    EXPECT_NE(shownRing(), nullptr);
    save("editor-tab");
    QTest::keyClick(window_, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* page = item("editorPage");
            return page && page->property("editor").value<EditorBridge*>()->activeTabName() == QStringLiteral("Text");
        },
        5000));
}

INSTANTIATE_TEST_SUITE_P(Windows, KeyboardFocus,
                         ::testing::Values(FocusCase{"phone-1x", {420, 860}, 1}, FocusCase{"phone-2x", {420, 860}, 2},
                                           FocusCase{"tablet-1x", {1024, 1366}, 1},
                                           FocusCase{"desktop-1x", {1600, 1000}, 1},
                                           FocusCase{"desktop-2x", {1600, 1000}, 2}),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

} // namespace
} // namespace plakio::ui
