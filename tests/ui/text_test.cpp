// Text on the banner in the real window: the text tab, a new label typed through the text field (with
// accents, a composed character, an emoji and a new line), styled with the panel's controls, saved,
// reopened from the gallery and found as it was made.
#include "application.h"
#include "editor/editor_bridge.h"
#include "text/text_bridge.h"

#include "editor/project_editor.h"
#include "platform/view/desktop_input.h"
#include "text/swatch_palette.h"

#include "app_start.h"
#include "quick_items.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;
using testsupport::findItem;
using testsupport::waitUntilAtRest;

// Fixture for one device: every test runs twice, once with "phone" and once with "tablet" as
// GetParam(). Each run starts the application over a fresh temporary data folder, so projects
// saved by one test never show up in another's gallery.
class TextInTheWindow : public ::testing::TestWithParam<const char*>, protected testsupport::WindowDriver {
  protected:
    // An ASSERT failing here stops the test before its body runs. So a missing data folder, or a
    // window that never shows, is reported as a failed setup rather than as a failed click later
    // on.
    void SetUp() override {
        ASSERT_TRUE(dataDir_.isValid());
        // The device name goes to the application as it starts. The same name prefixes every
        // screenshot file, so the two runs don't overwrite each other's pictures.
        app_ = testsupport::startApplication(fs::path(dataDir_.path().toStdString()), GetParam());
        ASSERT_NE(app_, nullptr);
        window_ = app_->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        // Tests begin by clicking on the gallery, so they wait up to 10 s for it to report
        // "settled" first.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
    }

    // The bridge is read from the "textPanel" item each time. While the panel is not in the scene
    // this gives nullptr, which is why every wait calls texts() before asking it anything.
    TextBridge* texts() const {
        QQuickItem* panel = item("textPanel");
        return panel ? panel->property("bridge").value<TextBridge*>() : nullptr;
    }
    // The text tab, "+", the words typed into the field, Ctrl+Enter: the label is on the canvas.
    void addLabelTyped(const QString& words) {
        clickNamed(QStringLiteral("tab_2"));
        // texts() is checked before tabOpen() because the panel only exists once the tab has been
        // built.
        ASSERT_TRUE(QTest::qWaitFor([&] { return texts() && texts()->tabOpen(); }, 3000));
        clickNamed(QStringLiteral("addLabelButton"));
        QQuickItem* field = visibleItem(QStringLiteral("labelTextArea"));
        ASSERT_NE(field, nullptr);
        // Keys sent before the field holds active focus would reach some other item. The wait
        // makes sure the words land in the label.
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 3000));
        typeKeys(words);
        // Ctrl+Enter ends the typing. A plain Return would add a new line to the text instead, as
        // the first test shows.
        QTest::keyClick(window_, Qt::Key_Return, Qt::ControlModifier);
        // Returns only once typing is over, so callers find the styling controls in place rather
        // than the text field.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !texts()->typing(); }, 3000));
    }
    // Makes a new project in the "1200 x 628" format and waits in order: first until the editor
    // has loaded with a controller, then until tap gestures are enabled, then until the navigation
    // stack is idle. The second and third waits read the controller, so the first wait has to pass
    // before them.
    void openNewProject() {
        clickNamed(QStringLiteral("newProjectItem"));
        clickNamed(QStringLiteral("format_1200 x 628"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return editor() && editor()->loaded() && editor()->controller(); }, 10000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !editor()->controller()->state().disableTapGestures; }, 5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !item("navigationStack")->property("busy").toBool(); }, 5000));
    }
    // Brings a swatch of the strip into view and taps it.
    void tapSwatch(int index) {
        QQuickItem* strip = visibleItem(QStringLiteral("swatchStrip"));
        ASSERT_NE(strip, nullptr);
        // The strip's top lies the device's offset above the toolbar.
        ASSERT_TRUE(waitUntilAtRest(strip));
        // "unit" scales the editor's own measures into scene pixels. Here it turns the bridge's
        // stripOffset into pixels, and later tests use it to turn layer points into click
        // positions.
        const double unit = item("editorPage")->property("unit").toDouble();
        // Negative when the strip's top sits above the toolbar's top. For example, with
        // stripOffset 10 and unit 2, the strip's top is 20 px higher, so offset is -20 and -offset
        // is compared with 20, within 1.5 px.
        const double offset = strip->mapToScene(QPointF(0, 0)).y() - item("editorToolbar")->mapToScene(QPointF(0, 0)).y();
        EXPECT_NEAR(-offset, visibleItem(QStringLiteral("textPanel"))->property("bridge").value<QObject*>()->property("stripOffset").toDouble() * unit, 1.5);
        // Mode 1 centres the swatch, so a swatch far along the strip is in view before it is
        // clicked by name.
        QMetaObject::invokeMethod(strip, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* Center */));
        clickNamed(QStringLiteral("swatch_%1").arg(index));
    }
    // The segment's own row of the control, which slides.
    static QQuickItem* slidingRowOf(QQuickItem* control) {
        // Walks up from the control through its parents and stops at the first item that has a
        // "slide" property. It returns nullptr if no ancestor has one.
        for (QQuickItem* i = control; i; i = i->parentItem())
            if (i->property("slide").isValid()) return i;
        return nullptr;
    }
    // A switch of segment as the user sees it: the rows of the old segment slide out, those of the new
    // one slide in and come to rest.
    void switchSegment(int button, const char* shownControl) {
        // The rows visible before the click are taken as the old segment's rows. They must be
        // collected before the click, while they still count as visible.
        std::vector<QQuickItem*> leaving;
        for (QQuickItem* row : item("textControlRows")->childItems())
            if (row->property("slide").isValid() && row->isVisible()) leaving.push_back(row);
        clickNamed(QStringLiteral("segmentButton_%1").arg(button));
        // Passes as soon as any old row is still visible with a slide above 1, meaning it is
        // moving out rather than hidden at once. If every old row disappears without sliding, the
        // wait times out and the message is printed.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (QQuickItem* row : leaving)
                    if (row->isVisible() && row->property("slide").toDouble() > 1) return true;
                return false;
            },
            1000))
            << "the old segment's controls vanished instead of sliding out";
        QQuickItem* shown = visibleItem(QString::fromLatin1(shownControl));
        ASSERT_NE(shown, nullptr) << shownControl;
        // The new segment's row is found by walking up from a control that only that segment
        // shows.
        QQuickItem* row = slidingRowOf(shown);
        ASSERT_NE(row, nullptr) << shownControl;
        // Read right away after the old rows were seen sliding. A slide above 1 means the new row
        // is still off its resting place when it appears.
        EXPECT_GT(row->property("slide").toDouble(), 1) << "the new segment's controls did not slide in";
        // Compared exactly with 0, so the animation has to finish and not just come close.
        EXPECT_TRUE(QTest::qWaitFor([&] { return row->property("slide").toDouble() == 0; }, 2000));
    }
    // A click at a fraction of a slider's length.
    void clickSlider(const char* name, double fraction) {
        QQuickItem* slider = visibleItem(QString::fromLatin1(name));
        ASSERT_NE(slider, nullptr) << name;
        // Waiting for the slider to rest stops a row that is still sliding in from moving the
        // slider under the click.
        ASSERT_TRUE(waitUntilAtRest(slider));
        // For example, fraction 0.5 on a 200 px wide slider clicks at x 100, halfway down its
        // height.
        const QPointF at(slider->width() * fraction, slider->height() / 2);
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, slider->mapToScene(at).toPoint());
    }
    void screenshot(const QString& name) {
        // Files are named "<device>-<name>.png", for example "phone-editor-text-tab.png". The
        // folder is created if it is missing, and a failed save is an EXPECT, so the test goes on.
        const QDir shots(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        shots.mkpath(QStringLiteral("."));
        EXPECT_TRUE(app_->grab().save(shots.filePath(QStringLiteral("%1-%2.png").arg(GetParam(), name))));
    }
    void typeKeys(const QString& text) { testsupport::typeKeys(window_, text); }
    // What the input method would commit: a composed character, an emoji.
    void commitFromInputMethod(const QString& text) {
        // The commit goes to whichever object has focus, which is normally the label's text field
        // after the helpers' focus waits.
        QObject* focus = QGuiApplication::focusObject();
        ASSERT_NE(focus, nullptr);
        // A preedit "~" first, so the field is composing when the commit arrives. The commit event
        // carries no preedit, so the "~" is replaced and does not stay in the text, as the first
        // test's check on the text confirms.
        QInputMethodEvent preedit(QStringLiteral("~"), {});
        QCoreApplication::sendEvent(focus, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(focus, &commit);
    }

    // Ctrl+S saves and stays; the menu's Save (with nothing left to save) goes back to the gallery, and
    // the project is opened from there again.
    void saveWithTheKeyboardAndReopen(const std::string& id) {
        // The project's folder under the data folder, Documents/drawings/<id>. Its layers.txt is
        // how the helper tells that a save happened.
        const fs::path folder = fs::path(dataDir_.path().toStdString()) / "Documents" / "drawings" / id;
        std::error_code ec;
        // This overload with an error_code does not throw. If layers.txt does not exist yet,
        // "before" is file_time_type::min(), so the first write still counts as a change.
        const auto before = fs::last_write_time(folder / "layers.txt", ec);
        QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier);
        // Waits up to 10 s for layers.txt to exist and carry a new write time. The project
        // therefore has to hold unsaved changes, or this wait times out.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                std::error_code e;
                return fs::exists(folder / "layers.txt") &&
                       fs::last_write_time(folder / "layers.txt", e) != before;
            },
            10000));
        ASSERT_NE(item("editorPage"), nullptr) << "Ctrl+S stays in the editor";
        // The save has to clear the change flag. Otherwise the menu's Save would have work left
        // and might not go straight back to the gallery.
        ASSERT_FALSE(editor()->controller()->state().didUserMakeChanges);
        saveThroughTheMenu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("editorPage") == nullptr; }, 10000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("galleryPage")->property("settled").toBool(); }, 10000));
        // The project is opened again by its id, through the gallery item named
        // "projectItem_<id>".
        clickNamed(QString::fromStdString("projectItem_" + id));
        // The same three waits as in openNewProject, so the caller can use the reopened controller
        // at once.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return editor() && editor()->loaded() && editor()->controller(); }, 10000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !editor()->controller()->state().disableTapGestures; }, 5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !item("navigationStack")->property("busy").toBool(); }, 5000));
    }

    // Declared before app_, so it is destroyed after it: members are destroyed in reverse order.
    // The application is gone before its data folder is removed.
    QTemporaryDir dataDir_;
    std::unique_ptr<Application> app_;
};

TEST_P(TextInTheWindow, ALabelIsTypedStyledSavedAndFoundAgain) {
    openNewProject();
    clickNamed(QStringLiteral("tab_2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts() && texts()->tabOpen(); }, 3000));
    EXPECT_EQ(editor()->title(), QStringLiteral("Text Options"));
    screenshot(QStringLiteral("editor-text-tab"));

    clickNamed(QStringLiteral("addLabelButton"));
    QQuickItem* field = visibleItem(QStringLiteral("labelTextArea"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 3000));
    // Typed keys give "Café ". The input method then commits "ñ" and " 🎉". A plain Return adds the
    // line break before "50% OFF".
    typeKeys(QStringLiteral("Caf\u00e9 "));
    commitFromInputMethod(QStringLiteral("\u00f1"));
    commitFromInputMethod(QStringLiteral(" \U0001F389"));
    QTest::keyClick(window_, Qt::Key_Return);
    typeKeys(QStringLiteral("50% OFF"));
    // The expected UTF-8 text. The space before the emoji comes from the second commit string, not
    // from a key.
    const std::string typed = "Caf\u00e9 \u00f1 \U0001F389\n50% OFF";
    // A reference kept for after the styling steps. currentlyEditingLabel is read again once every
    // control has been used.
    editor::EditorState& s = editor()->controller()->state();
    ASSERT_NE(s.currentlyEditingLabel, nullptr);
    EXPECT_EQ(s.currentlyEditingLabel->label().text, typed);
    screenshot(QStringLiteral("editor-text-typing"));

    // Ctrl+Enter ends the typing; the styling controls come out.
    QTest::keyClick(window_, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !texts()->typing(); }, 3000));
    ASSERT_NE(visibleItem(QStringLiteral("fontPicker")), nullptr);

    // Font: the picker's second face, chosen with the keyboard in its open list.
    clickNamed(QStringLiteral("fontPicker"));
    QObject* fontList = item("fontPicker")->property("popup").value<QObject*>();
    ASSERT_NE(fontList, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fontList->property("opened").toBool(); }, 3000));
    // In the open list, Down moves to the second face and Return chooses it, so the bridge's
    // fontIndex becomes 1.
    QTest::keyClick(window_, Qt::Key_Down);
    QTest::keyClick(window_, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts()->fontIndex() == 1; }, 3000));
    // The name is taken from the bridge, so the test needs no knowledge of which face comes
    // second.
    const std::string chosenFont = texts()->fontName().toStdString();
    clickNamed(QStringLiteral("alignButton_0"));
    // Swatch 27 in the first segment becomes the text colour, as the check on textColor below
    // shows.
    tapSwatch(27);
    screenshot(QStringLiteral("editor-text-panel"));

    // Segment 2 brings in the stroke controls. There, swatch 97 becomes the stroke colour, the
    // size slider at half sets strokeWidth (checked to be below -1), and underline button 2 gives
    // the double underline.
    switchSegment(2, "underlineButton_2");
    tapSwatch(97);
    clickSlider("sizeSlider", 0.5);
    clickNamed(QStringLiteral("underlineButton_2"));
    screenshot(QStringLiteral("editor-text-stroke"));

    // Segment 1 holds the shadow controls. Swatch 9 colours the shadow, the offset slider at 0.75
    // sets offset.width, and the size slider sets blurRadius, judging by the checks that follow.
    switchSegment(1, "offsetWidthSlider");
    tapSwatch(9);
    clickSlider("offsetWidthSlider", 0.75);
    clickSlider("sizeSlider", 0.5);

    const TextStickerView& made = *s.currentlyEditingLabel;
    EXPECT_EQ(made.label().font.name, chosenFont);
    EXPECT_TRUE(made.label().textColor.sameValue(text::swatchColor(27)));
    EXPECT_TRUE(made.label().strokeColor->sameValue(text::swatchColor(97)));
    EXPECT_LT(made.label().strokeWidth, -1);
    EXPECT_EQ(made.label().underlineStyle, kUnderlineDouble);
    EXPECT_EQ(made.label().alignment, kTextAlignLeft);
    EXPECT_TRUE(made.layerShadow().color->sameValue(text::swatchColor(9)));
    EXPECT_GT(made.layerShadow().offset.width, 1);
    EXPECT_GT(made.layerShadow().blurRadius, 1);
    // The values are copied out now. After reopening, the label is read from the new controller,
    // and these copies are what it is compared with.
    const std::string expectedFont = made.label().font.name;
    const std::uint32_t expectedText = made.label().textColor.argb32();
    const std::uint32_t expectedStroke = made.label().strokeColor->argb32();
    const double expectedStrokeWidth = made.label().strokeWidth;
    const std::uint32_t expectedShadow = made.layerShadow().color->argb32();
    const double expectedOffset = made.layerShadow().offset.width;
    const std::string id = *editor()->controller()->drawingID();

    // Saved with the keyboard, and reopened from the gallery.
    ASSERT_NO_FATAL_FAILURE(saveWithTheKeyboardAndReopen(id));
    // Labels may appear a little after the editor reports loaded, so the test waits for at least
    // one before reading front().
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor()->controller()->labels().empty(); }, 5000));
    const TextStickerView& found = *editor()->controller()->labels().front();
    EXPECT_EQ(found.label().text, typed);
    EXPECT_EQ(found.label().font.name, expectedFont);
    EXPECT_EQ(found.label().textColor.argb32(), expectedText);
    EXPECT_EQ(found.label().strokeColor->argb32(), expectedStroke);
    // Compared at float precision (within 4 ULPs) rather than as exact doubles.
    EXPECT_FLOAT_EQ(static_cast<float>(found.label().strokeWidth), static_cast<float>(expectedStrokeWidth));
    EXPECT_EQ(found.label().underlineStyle, kUnderlineDouble);
    EXPECT_EQ(found.label().alignment, kTextAlignLeft);
    EXPECT_EQ(found.layerShadow().color->argb32(), expectedShadow);
    EXPECT_FLOAT_EQ(static_cast<float>(found.layerShadow().offset.width), static_cast<float>(expectedOffset));
}

TEST_P(TextInTheWindow, AnUndoneLabelIsNotSavedAfterTheNextGesture) {
    // A saved project with a picture: the active empty layer gets one, saved with the keyboard, reopened.
    openNewProject();
    editor::ProjectEditor& first = *editor()->controller();
    ImageView& view = *first.activeImageView();
    // A 300 × 200 picture of one colour, framed at (100, 60) with the same size, so it is drawn
    // unscaled.
    view.setImage(std::make_shared<const Image>(Image::filled(300, 200, 0xFF2E86C1)));
    view.setFrame(Rect::make(100, 60, 300, 200));
    // Marking changes gives Ctrl+S something to write, and the helper needs that because it waits
    // for layers.txt to change.
    first.state().markUserChanges();
    first.updateLayerTapGestures();
    editor()->afterCoreWork();
    const std::string id = *first.drawingID();
    ASSERT_NO_FATAL_FAILURE(saveWithTheKeyboardAndReopen(id));
    editor::ProjectEditor& project = *editor()->controller();
    // The number of layers in the saved project. The second reopening must find exactly this many.
    const std::size_t saved = project.layers().size();
    ASSERT_FALSE(project.layers().empty());
    // The picture's centre in layer coordinates, taken from the last layer. It is used later to
    // aim the click.
    const Point pictureCentre = project.layers().back()->imageView.lock()->center();

    // Text, +, "Ghost2", Ctrl+Enter, Ctrl+Z (which confirms the label first, as OK does): the label goes.
    ASSERT_NO_FATAL_FAILURE(addLabelTyped(QStringLiteral("Ghost2")));
    QTest::keyClick(window_, Qt::Key_Z, Qt::ControlModifier);
    // Undo hides the label but does not remove it from labels(), so the check is isHidden() on the
    // first label.
    ASSERT_TRUE(QTest::qWaitFor([&] { return project.labels().front()->isHidden(); }, 3000));

    // The picture is picked with a click and turned with Shift and the wheel.
    const double unit = item("editorPage")->property("unit").toDouble();
    // Converting to nullptr gives the point in the page's units, and multiplying by unit turns it
    // into window pixels.
    const Point p = project.state().layersView().convertPoint(pictureCentre, nullptr);
    const QPointF over(p.x * unit, p.y * unit);
    // "Picked" means the resize frame shows and the active image view holds a picture.
    auto picked = [&] {
        return project.resizeFrame().isVisible() && project.activeImageView() && project.activeImageView()->image();
    };
    // On a machine busy with other work a click can come apart into a press and a late release, which
    // is no tap; a user clicks again.
    for (int attempt = 0; attempt < 3 && !picked(); ++attempt) {
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, over.toPoint());
        if (QTest::qWaitFor(picked, 1500)) break;
    }
    ASSERT_TRUE(picked()) << "the picture is not picked";
    // One notch (120) with Shift turns the active layer; the next test shows that six notches make
    // a quarter turn. This gesture comes after the undo, so a save from it must not bring the
    // label back.
    QWheelEvent wheel(over, window_->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window_, &wheel);
    // The wheel goes through the desktop input as a gesture. Saving waits until that gesture has
    // ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor()->desktopInput()->areFingersDown(); }, 3000));

    // Saved and opened again: what was saved before and nothing else.
    ASSERT_NO_FATAL_FAILURE(saveWithTheKeyboardAndReopen(id));
    editor::ProjectEditor& reopened = *editor()->controller();
    EXPECT_EQ(reopened.layers().size(), saved);
    // Besides no labels, no text layer may remain, and the project folder may hold no file whose
    // name ends in "Label".
    EXPECT_TRUE(reopened.labels().empty());
    for (const auto& layer : reopened.layers())
        EXPECT_NE(layer->layerName, storage::kLayerText);
    const fs::path folder = fs::path(dataDir_.path().toStdString()) / "Documents" / "drawings" / id;
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_FALSE(entry.path().filename().string().ends_with("Label")) << entry.path().filename();
}

TEST_P(TextInTheWindow, ATurnedLabelsFrameTurnsWithItAndAClickOnItsTextPicksItUp) {
    openNewProject();
    ASSERT_NO_FATAL_FAILURE(addLabelTyped(QStringLiteral("Turned around")));

    // Six notches of Shift and the wheel over the label: a quarter turn.
    editor::ProjectEditor& project = *editor()->controller();
    // After addLabelTyped the new label is the active layer. Its ref is kept so the test can tell
    // later whether it is picked again.
    const storage::LayerRef text = project.activeLayer();
    ASSERT_EQ(text->layerName, storage::kLayerText);
    const auto label = text->label.lock();
    // The text's size before turning, used for the frame check and the click point.
    const Size size = label->label().bounds().size;
    const double unit = item("editorPage")->property("unit").toDouble();
    auto onScreen = [&](Point inLayers) {
        const Point p = project.state().layersView().convertPoint(inLayers, nullptr);
        return QPointF(p.x * unit, p.y * unit);
    };
    const QPointF over = onScreen(label->center());
    // Six notches of 120 make π/2, so each notch turns π/12, which is 15°. The check uses abs
    // because the direction of the turn is not what is tested.
    for (int notch = 0; notch < 6; ++notch) {
        QWheelEvent wheel(over, window_->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window_, &wheel);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor()->desktopInput()->areFingersDown(); }, 3000));
    ASSERT_NEAR(std::abs(label->transform().rotationAngle()), std::numbers::pi / 2, 1e-6);
    // The frame stands around the turned text: as wide as the text is high, as high as it is wide.
    const Rect frame = project.state().resizingBorderView->frame();
    EXPECT_NEAR(frame.size.width, size.height, 1.5);
    EXPECT_NEAR(frame.size.height, size.width, 1.5);
    EXPECT_NEAR(frame.center().x, label->center().x, 1.0);
    EXPECT_NEAR(frame.center().y, label->center().y, 1.0);
    screenshot(QStringLiteral("editor-text-turned"));

    // Another layer picked, then a click on the turned text where the unturned box never was.
    const Point corner = project.state().layersView().bounds().origin.translated(8, 8);
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, onScreen(corner).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return project.activeLayer() != text; }, 3000));
    // The click point lies 0.4 × width below the centre. For example, with a 200 × 50 text that is
    // 80 below, beyond the unturned half-height of 25. Turned a quarter, the text reaches 100
    // below, so the point is on it.
    ASSERT_GT(size.width * 0.4, size.height / 2) << "the point is beyond the unturned box";
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier,
                      onScreen(label->center().translated(0, size.width * 0.4)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return project.activeLayer() == text; }, 3000))
        << "the click on the text missed it";
}

TEST_P(TextInTheWindow, TheWidthStepperChangesWhereALabelsLinesBreak) {
    openNewProject();
    ASSERT_NO_FATAL_FAILURE(addLabelTyped(QStringLiteral("Summer sale on every banner")));

    const TextStickerView& label = *editor()->controller()->labels().front();
    const Size before = label.label().bounds().size;
    const QString shownBefore = item("widthLabel")->property("text").toString();
    // Three steps wider. The wait needs the bounds to grow, and then the height must shrink
    // because the lines rewrap.
    for (int i = 0; i < 3; ++i) clickNamed(QStringLiteral("widthWider"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return label.label().bounds().size.width > before.width; }, 3000));
    EXPECT_LT(label.label().bounds().size.height, before.height) << "wider, the text takes fewer lines";
    // The stepper's shown value has to change along with the layout.
    EXPECT_NE(item("widthLabel")->property("text").toString(), shownBefore);
    // The screenshot waits until zoomPlusButton stops moving, so it does not catch the panel
    // mid-slide.
    ASSERT_TRUE(waitUntilAtRest(item("zoomPlusButton")));
    screenshot(QStringLiteral("editor-text-wide"));
    // Narrowed as far as it goes, every word keeps a line of its own at most.
    for (int i = 0; i < 12; ++i) clickNamed(QStringLiteral("widthNarrower"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return label.label().bounds().size.height >= before.height; }, 3000));
    screenshot(QStringLiteral("editor-text-narrow"));
}

TEST_P(TextInTheWindow, TheMouseWheelScrollsTheColorStrip) {
    openNewProject();
    ASSERT_NO_FATAL_FAILURE(addLabelTyped(QStringLiteral("Wheel")));
    QQuickItem* strip = visibleItem(QStringLiteral("swatchStrip"));
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(waitUntilAtRest(strip));
    // contentX is the strip's scroll position, and it grows towards later colours.
    const double start = strip->property("contentX").toDouble();
    const QPointF over = strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2));
    // A plain wheel turned towards the user moves the strip on to later colours, and back.
    for (const int delta : {-120, -120, -120}) {
        QWheelEvent wheel(over, window_->mapToGlobal(over), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window_, &wheel);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->property("contentX").toDouble() > start + 100; }, 3000))
        << "the strip stayed at " << strip->property("contentX").toDouble();
    const double later = strip->property("contentX").toDouble();
    // One notch back (+120) only has to move the strip below where the three notches left it.
    QWheelEvent back(over, window_->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window_, &back);
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip->property("contentX").toDouble() < later; }, 3000));
}

// Runs every test once as "phone" and once as "tablet". These are the names passed to the
// application and used in the screenshot file names.
INSTANTIATE_TEST_SUITE_P(Devices, TextInTheWindow, ::testing::Values("phone", "tablet"));

} // namespace
} // namespace plakio::ui
