// The editor screen in the real main window, offscreen, for every device class: fingers and the mouse
// drag the active layer, the keyboard undoes and saves, the menu's items act, the zoom buttons zoom and
// the background colour panel picks the canvas colour. Screenshots land in the build tree.
#include "application.h"
#include "editor/canvas_background.h"
#include "editor/canvas_item.h"
#include "editor/editor_bridge.h"
#include "editor/project_editor.h"
#include "editor/scroll_view.h"
#include "editor/undo_manager.h"
#include "platform/qt/qt_image.h"
#include "platform/view/desktop_input.h"
#include "qml_alert_service.h"
#include "qml_progress_overlay.h"

#include "quick_items.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QJSValue>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include <filesystem>

namespace plakio::ui {
namespace {

namespace fs = std::filesystem;

using testsupport::findItem;
using testsupport::waitUntilAtRest;

// A layer picture that is easy to recognise on the screenshots.
ImageRef badgeImage() {
    // The picture is 240 x 160 with premultiplied alpha and starts fully transparent, so only the
    // rounded badge is opaque and the canvas shows through at its corners.
    QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs corner to corner over the whole picture, from its top left to its bottom
    // right.
    QLinearGradient g(0, 0, 240, 160);
    g.setColorAt(0, QColor(0xf3, 0x9c, 0x12));
    g.setColorAt(1, QColor(0xe7, 0x4c, 0x3c));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    // The rect is inset 4 on every side (4 + 232 + 4 = 240, 4 + 152 + 4 = 160), so the antialiased
    // edge is not clipped by the image border.
    p.drawRoundedRect(QRectF(4, 4, 232, 152), 28, 28);
    p.setPen(Qt::white);
    // Asks for a named font so the text looks alike on every machine that has it; Qt falls back to
    // another family when it is missing.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(44);
    p.setFont(font);
    // The text is centred over the whole picture, not over the inset rect, which has the same
    // centre.
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("SALE"));
    // The painter is ended before the picture is converted, so every stroke is in the image by
    // then.
    p.end();
    // The result is a shared, read-only image, so several views can point at the same picture; the
    // duplicate test compares these pointers.
    return std::make_shared<const Image>(qt::fromQImage(image, 2));
}

// Each test runs once for every device class named in the instantiation at the end of the file,
// and GetParam() is that name. Each test calls open() itself before it does anything on the
// window.
class EditorPage : public ::testing::TestWithParam<std::string> {
  protected:
    // The temporary folder becomes the application's data folder, so every test starts from an
    // empty one that is removed again with the fixture.
    void SetUp() override { ASSERT_TRUE(dataDir_.isValid()); }

    // The real window, with the editor page of a new 1080 x 1080 project pushed onto its stack.
    void open() {
        // The launch options carry only the device class and the data folder; everything else
        // keeps its default.
        LaunchOptions options;
        options.common.device = GetParam();
        options.common.dataDir = fs::path(dataDir_.path().toStdString());
        // A failed ASSERT in this helper returns only from the helper, as gtest's ASSERT macros
        // do, so a test goes on past a failed open().
        app_ = std::make_unique<Application>(options);
        ASSERT_TRUE(app_->start());
        window_ = app_->window();
        ASSERT_NE(window_, nullptr);
        // Waits for the window to be exposed so that grabs and synthetic input reach a shown
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));

        // Both the first push and the pushes after a pop go through the same helper, so every
        // project starts the same way.
        pushPage();
    }

    // Pushes the editor page of a new 1080 x 1080 project and waits until it is ready for input.
    void pushPage() {
        // The stack is looked up by object name each time, so this also works after an earlier
        // page was popped.
        QQuickItem* stack = item(QStringLiteral("navigationStack"));
        ASSERT_NE(stack, nullptr);
        QJSEngine& js = app_->engine();
        // The stack is wrapped for the QML engine so that its JavaScript push method can be called
        // with a page URL and an object of initial properties.
        QJSValue stackValue = js.toScriptValue(static_cast<QObject*>(stack));
        QJSValue props = js.newObject();
        // Every project made here is 1080 x 1080; the centring in placeBadge and the drag
        // distances are worked out from that canvas.
        props.setProperty(QStringLiteral("projectWidth"), 1080);
        props.setProperty(QStringLiteral("projectHeight"), 1080);
        // As the window pushes it: with the catalogue, the tabs and "Next" (and the photo import).
        props.setProperty(QStringLiteral("contentSteps"), contentSteps_);
        // callWithInstance passes the stack as `this`, which push needs, since it is a method of
        // the stack and not a free function.
        const QJSValue pushed =
            stackValue.property(QStringLiteral("push"))
                .callWithInstance(stackValue,
                                  {QJSValue(QStringLiteral("qrc:/Plakio/qml/EditorPage.qml")), props});
        // An exception thrown inside push comes back as an error value, and its message goes into
        // the failure text.
        ASSERT_FALSE(pushed.isError()) << pushed.toString().toStdString();
        page_ = item(QStringLiteral("editorPage"));
        ASSERT_NE(page_, nullptr);
        // qvariant_cast gives null when the property does not hold an EditorBridge, and the next
        // assertion catches that.
        bridge_ = qvariant_cast<EditorBridge*>(page_->property("editor"));
        ASSERT_NE(bridge_, nullptr);
        ASSERT_TRUE(bridge_->loaded());
        // The controller is kept for direct access to the editor state, the layers and the undo
        // history in every test.
        editor_ = bridge_->controller();
        // The page has slid in and the editor has unlocked its taps and shown its buttons.
        ASSERT_TRUE(QTest::qWaitFor([&] { return stack->property("busy").toBool() == false; }, 5000));
        // The second wait needs both conditions at once: taps are enabled again and the frame's
        // delete button is fully opaque, not merely fading in.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const editor::EditorState& s = editor_->state();
                return !s.disableTapGestures && s.resizeDeleteButton->alpha() == 1;
            },
            5000));
        // A last check that no eased change is still running, so the first input of a test lands
        // on views at rest.
        ASSERT_TRUE(settled());
    }

    // Searches from the window's root item on every call, so items created later, such as the
    // menu, the alert or the panel, are found too.
    QQuickItem* item(const QString& name) const { return findItem(window_->contentItem(), name); }
    // Read by pushPage; tests that paste or drop files set it to true before open() so the page is
    // pushed the way the window pushes it.
    bool contentSteps_ = false;

    // Gives the active (empty) layer a picture in the middle of the canvas and shows the resize frame
    // on it, the way the catalogue does.
    ImageView& placeBadge() {
        // The active layer is empty until now; it gets the badge picture, and the frame is sized
        // to the picture's 240 x 160.
        editor::EditorState& s = editor_->state();
        ImageView& view = *editor_->activeImageView();
        view.setImage(badgeImage());
        const Rect bounds = s.layersView().bounds();
        // The frame's origin is half the container's size minus half the picture, so its centre is
        // the canvas centre; for a 1080 x 1080 bounds that is an origin of (420, 460).
        view.setFrame(Rect::make(bounds.size.width / 2 - 120, bounds.size.height / 2 - 80, 240, 160));
        // Marks the project as changed, which the Ctrl+S test later expects the save to clear
        // again.
        s.didUserMakeChanges = true;
        // Taps are updated before the resize frame is set up and its border drawn, so the new
        // picture can be tapped and shows its frame.
        editor_->updateLayerTapGestures();
        editor_->setUpResizingStrokeBorder();
        editor_->updateStrokeBorder();
        // Called after the direct calls on the controller, the same way the Delete test does after
        // it shows the frame again.
        bridge_->afterCoreWork();
        // EXPECT and not ASSERT, because a function that returns a reference cannot hold gtest's
        // ASSERT return.
        EXPECT_TRUE(settled());
        return view;
    }

    // Where a point of the layer container is in the window.
    QPoint windowPoint(Point inLayers) const {
        // Converting to the null view gives window coordinates; toPoint then rounds them to whole
        // points for QTest, which only takes integer positions.
        const Point p = editor_->state().layersView().convertPoint(inLayers, nullptr);
        return QPointF(p.x, p.y).toPoint();
    }

    // The number of steps Ctrl+Z can take back; the tests compare it before and after a gesture to
    // count how many steps that gesture made.
    size_t undoSteps() const { return editor_->undoManager()->undoCount(); }

    // Every eased change of the editor's views (frame, buttons, panel) has finished, and the menu has
    // finished folding open or shut.
    bool settled() const {
        // Each wait spins the event loop for up to five seconds; && means the menu is not checked
        // when the editor's animation never ends.
        return QTest::qWaitFor([&] { return !bridge_->presentation().isAnimating(); }, 5000) &&
               waitUntilAtRest(item(QStringLiteral("dropDownMenu")));
    }

    void screenshot(const QString& what) {
        // The folder comes from a macro set at build time; mkpath(".") creates the folder itself
        // when it is missing.
        const QDir dir(QStringLiteral(PLAKIO_SCREENSHOT_DIR));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        const QImage image = app_->grab();
        ASSERT_FALSE(image.isNull());
        // A name like editor-tall-phone-menu.png: the raw device name keeps its dash, and a later
        // run overwrites the earlier file.
        const QString file =
            dir.filePath(QStringLiteral("editor-%1-%2.png").arg(QString::fromStdString(GetParam()), what));
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }

    // Positions given to QTest on the window are scene coordinates, which is why the helpers map
    // items to the scene first.
    void clickAt(QPoint at) { QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, at); }
    // Clicks the named control once it is shown and has come to rest, as a user would.
    void click(const QString& name) {
        QQuickItem* target = nullptr;
        // Waits up to five seconds for the control to exist, be visible and have any opacity at
        // all.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                target = item(name);
                return target && target->isVisible() && target->opacity() > 0;
            },
            5000))
            << name.toStdString() << " is not shown";
        // Then waits until it has stopped moving, so the click does not land on a place it is only
        // passing through.
        ASSERT_TRUE(waitUntilAtRest(target)) << name.toStdString();
        // Clicks the control's centre; a 48 x 48 control whose scene origin is (100, 200) is
        // clicked at (124, 224).
        clickAt(target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // Declared before app_, so it is destroyed after it: the application is gone before its data
    // folder is removed.
    QTemporaryDir dataDir_;
    std::unique_ptr<Application> app_;
    // The window and the items below it are owned by the application and QML; pushPage sets the
    // page, the bridge and the controller again after each push.
    QQuickWindow* window_ = nullptr;
    QQuickItem* page_ = nullptr;
    EditorBridge* bridge_ = nullptr;
    editor::ProjectEditor* editor_ = nullptr;
};

TEST_P(EditorPage, AFingerDragMovesTheLayerAsOneUndoStepAndCtrlZTakesItBack) {
    open();
    ImageView& badge = placeBadge();
    screenshot(QStringLiteral("editor"));
    const Point start = badge.center();
    const size_t stepsBefore = undoSteps();

    // Static, so the touch device is made once and reused by every test and instantiation that
    // reaches this line.
    static QPointingDevice* touchscreen = QTest::createTouchDevice();
    QPoint at = windowPoint(start);
    QTest::touchEvent(window_, touchscreen).press(0, at, window_);
    // Six moves of (5, 4) in window points add up to (30, 24), the offset the layer's centre is
    // expected to have.
    for (int i = 0; i < 6; ++i) {
        at += QPoint(5, 4);
        QTest::touchEvent(window_, touchscreen).move(0, at, window_);
    }
    QTest::touchEvent(window_, touchscreen).release(0, at, window_);

    EXPECT_NEAR(badge.center().x, start.x + 30, 1e-6);
    EXPECT_NEAR(badge.center().y, start.y + 24, 1e-6);
    // The whole press, move and release gesture counts as a single undo step, not one step per
    // move.
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_TRUE(bridge_->canUndo());

    // Ctrl+Z puts the centre back exactly, and Ctrl+Shift+Z then redoes the drag.
    QTest::keyClick(window_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(badge.center(), start);
    QTest::keyClick(window_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NEAR(badge.center().x, start.x + 30, 1e-6);

    // Undo confirmed the layer and took its frame away; a tap on it brings the frame back, and then
    // Delete takes the layer away (an empty one takes its place a moment later).
    const std::string id = editor_->activeLayer()->layerID;
    // Press and release at one point make a tap on the layer, which picks it and brings its frame
    // back.
    QTest::touchEvent(window_, touchscreen).press(0, windowPoint(badge.center()), window_);
    QTest::touchEvent(window_, touchscreen).release(0, windowPoint(badge.center()), window_);
    // Delete is only sent once the controller offers the delete button, which the next test shows
    // is when the key acts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_->isDeleteButtonAvailable(); }, 3000));
    QTest::keyClick(window_, Qt::Key_Delete);
    // The deleted layer is found by ID, because a new empty layer takes its place and the count
    // alone proves nothing.
    for (const auto& layer : editor_->layers())
        EXPECT_NE(layer->layerID, id);
    EXPECT_EQ(badge.superview(), nullptr);
}

// Delete is a no-op after OK has confirmed the layer, and acts as the frame's button does once the
// frame is shown again.
TEST_P(EditorPage, TheDeleteKeyActsOnlyWhileTheFrameOffersItsDeleteButton) {
    open();
    ImageView& badge = placeBadge();
    // The layer's ID, the layer count and the undo count are taken before any key is pressed.
    const std::string id = editor_->activeLayer()->layerID;
    const size_t layers = editor_->layers().size();
    const size_t steps = undoSteps();

    // Confirmed with OK: the frame and its buttons are gone, and so is what Delete may act on.
    click(QStringLiteral("resizeOkButton"));
    // The wait lets the frame's buttons go away before the key is sent, so the key meets the state
    // after OK.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor_->isDeleteButtonAvailable(); }, 2000));
    QTest::keyClick(window_, Qt::Key_Delete);
    // Neither the layer count nor the view's parent changes, so Delete did nothing while there was
    // no delete button.
    EXPECT_EQ(editor_->layers().size(), layers);
    EXPECT_NE(badge.superview(), nullptr);

    // Shown again: Delete does what the button does, one undo step that Ctrl+Z takes back.
    editor_->setUpResizingStrokeBorder();
    // The frame is shown again by direct calls on the controller and then handed to the bridge,
    // the same order placeBadge uses.
    bridge_->afterCoreWork();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_->isDeleteButtonAvailable(); }, 2000));
    QTest::keyClick(window_, Qt::Key_Delete);
    for (const auto& layer : editor_->layers())
        EXPECT_NE(layer->layerID, id);
    EXPECT_EQ(badge.superview(), nullptr);
    // The delete is exactly one undo step, and one Ctrl+Z puts the same layer back into the layers
    // view as the active layer.
    EXPECT_EQ(undoSteps(), steps + 1);
    QTest::keyClick(window_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(badge.superview(), &editor_->state().layersView());
    ASSERT_NE(editor_->activeLayer(), nullptr);
    EXPECT_EQ(editor_->activeLayer()->layerID, id);
    // After the undo the count is back to what it was before the delete.
    EXPECT_EQ(editor_->layers().size(), layers);
}

// Deletes with the frame's button, then takes it back with the menu's Undo and redoes it with the
// keyboard.
TEST_P(EditorPage, TheFramesDeleteButtonIsUndoneByTheMenusUndoAndRedoneByCtrlShiftZ) {
    open();
    ImageView& badge = placeBadge();
    const std::string id = editor_->activeLayer()->layerID;
    const size_t layers = editor_->layers().size();
    click(QStringLiteral("resizeDeleteButton"));
    // The removal is awaited rather than checked at once, as the button's click may be handled
    // later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge.superview() == nullptr; }, 2000));
    // The editor is settled before the menu button is clicked and again before its item is
    // clicked, so each click lands on a control at rest.
    ASSERT_TRUE(settled());
    click(QStringLiteral("menuButton"));
    ASSERT_TRUE(settled());
    click(QStringLiteral("menuItem_undo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge.superview() != nullptr; }, 2000));
    // The undo brings back the same layer, made active again, and the layer count is unchanged.
    EXPECT_EQ(editor_->activeLayer()->layerID, id);
    EXPECT_EQ(editor_->layers().size(), layers);
    ASSERT_TRUE(settled());
    screenshot(QStringLiteral("delete-undone"));
    QTest::keyClick(window_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+Z redoes the delete, so the view leaves the layers view again.
    EXPECT_EQ(badge.superview(), nullptr);
}

TEST_P(EditorPage, AMouseDragMovesTheLayerWheelAndTouchpadScaleAndTurnIt) {
    open();
    ImageView& badge = placeBadge();
    const Point start = badge.center();
    const size_t stepsBefore = undoSteps();

    // Five moves of (-4, 6) add up to (-20, 30), the expected change of the centre.
    QPoint at = windowPoint(start);
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 0; i < 5; ++i) {
        at += QPoint(-4, 6);
        QTest::mouseMove(window_, at);
    }
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_NEAR(badge.center().x, start.x - 20, 1e-6);
    EXPECT_NEAR(badge.center().y, start.y + 30, 1e-6);
    EXPECT_EQ(undoSteps(), stepsBefore + 1);

    // Ctrl and the wheel pinch about the pointer; the fingers lift after a short silence.
    const QPointF over(at);
    // One notch: an angle delta of 120 and no pixel delta, with Ctrl held and the pointer where
    // the drag ended.
    QWheelEvent wheel(over, window_->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window_, &wheel);
    // The scale grows at once, but its undo step is only made when the fingers count as lifted
    // after a short pause, hence the wait below.
    EXPECT_GT(badge.transform().xScale(), 1.01);
    ASSERT_TRUE(QTest::qWaitFor([&] { return undoSteps() == stepsBefore + 2; }, 3000));

    // A touchpad's rotation turns the layer about the pointer.
    const QPointingDevice* touchpad = QPointingDevice::primaryPointingDevice();
    const double angleBefore = badge.transform().rotationAngle();
    // A begin, two turns of 10 and an end; the end closes the gesture at once, so its undo step is
    // counted without waiting.
    for (auto [type, value] :
         {std::pair{Qt::BeginNativeGesture, 0.0}, std::pair{Qt::RotateNativeGesture, 10.0},
          std::pair{Qt::RotateNativeGesture, 10.0}, std::pair{Qt::EndNativeGesture, 0.0}}) {
        QNativeGestureEvent gesture(type, touchpad, 2, over, over, window_->mapToGlobal(over), value,
                                    QPointF());
        QCoreApplication::sendEvent(window_, &gesture);
    }
    // The angle has changed by more than 0.1, whatever the unit is.
    EXPECT_GT(std::abs(badge.transform().rotationAngle() - angleBefore), 0.1);
    EXPECT_EQ(undoSteps(), stepsBefore + 3);
}

TEST_P(EditorPage, CtrlSSavesAndStaysTheMenusSaveSavesAndLeaves) {
    open();
    ImageView& badge = placeBadge();
    bool saved = false;
    // The saved signal must stay silent for Ctrl+S and fire for the menu's Save, which leaves the
    // editor.
    QObject::connect(bridge_, &EditorBridge::saved, [&] { saved = true; });
    // The drawing's ID names its folder under Documents/drawings in the data folder.
    const std::string id = *editor_->drawingID();
    const fs::path folder = fs::path(dataDir_.path().toStdString()) / "Documents" / "drawings" / id;

    // The keyboard's save writes the folder and the editor stays open, ready for the next change.
    QTest::keyClick(window_, Qt::Key_S, Qt::ControlModifier);
    // flat.png is awaited first; layers.txt is then expected to be there already.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(folder / "flat.png"); }, 5000));
    EXPECT_TRUE(fs::exists(folder / "layers.txt"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app_->overlay().text() == QStringLiteral("Saved"); }, 3000));
    // The keyboard's save sends no saved signal, keeps this page on top and clears the change
    // flag.
    EXPECT_FALSE(saved);
    EXPECT_EQ(item(QStringLiteral("editorPage")), page_);
    EXPECT_FALSE(editor_->state().didUserMakeChanges);
    // The undo count and the layer's centre are taken after the save, so the drag below is
    // measured from there.
    const size_t steps = undoSteps();
    const Point start = badge.center();
    QPoint at = windowPoint(start);
    clickAt(at); // picks the layer again: the save put its frame away
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_->isDeleteButtonAvailable(); }, 3000));
    ASSERT_TRUE(settled());
    // Three moves of five points; `at` is updated inside each call, so the release is 15 points
    // right of the press.
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 0; i < 3; ++i)
        QTest::mouseMove(window_, at += QPoint(5, 0));
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, at);
    // Exactly one new undo step shows the layer still reacts to a drag after the save.
    EXPECT_EQ(undoSteps(), steps + 1) << "the layer still moves after the save";

    // The menu's Save saves and goes back to the gallery.
    click(QStringLiteral("menuButton"));
    ASSERT_TRUE(settled());
    click(QStringLiteral("menuItem_save"));
    // Waits up to five seconds for the menu's Save to send the saved signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved; }, 5000));
}

TEST_P(EditorPage, AClickOnTheZoomButtonsZoomsTheCanvasWithOrWithoutAPickedLayer) {
    open();
    // The canvas width on screen: both ends of the container's top edge go to window coordinates,
    // so the zoom is counted in.
    auto canvasWidth = [&] {
        const View& canvas = editor_->state().layersView();
        return canvas.convertPoint({canvas.bounds().size.width, 0}, nullptr).x -
               canvas.convertPoint({0, 0}, nullptr).x;
    };
    // The first pass runs with no picture at all; the second places the badge, so a layer is
    // picked while the buttons are clicked.
    for (const bool picked : {false, true}) {
        SCOPED_TRACE(picked ? "a layer picked" : "nothing picked");
        if (picked) placeBadge();
        const double before = canvasWidth();
        click(QStringLiteral("zoomPlusButton"));
        // Growth of more than 5 % counts as zoomed in, and coming back within half a point counts
        // as zoomed back out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return canvasWidth() > before * 1.05; }, 3000))
            << "the canvas did not grow";
        ASSERT_TRUE(settled());
        if (picked) screenshot(QStringLiteral("zoomed-in"));
        click(QStringLiteral("zoomMinusButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(canvasWidth() - before) < 0.5; }, 3000))
            << "the canvas did not come back";
        // After zooming back out the scroll view's zoom is locked again, which the message says
        // hands the two-finger gestures back to the layers.
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor_->state().projectScrollView->isZoomLocked(); }, 2000))
            << "the layers did not get the two-finger gestures back";
    }
}

// Three wheel notches in a row, first with Ctrl and then with Shift, each expected to give a
// single undo step.
TEST_P(EditorPage, WheelNotchesOfOneMovementAreOneUndoStep) {
    open();
    ImageView& badge = placeBadge();
    // Every notch is sent over the badge's centre in window coordinates.
    const QPointF over(windowPoint(badge.center()));
    const AffineTransform start = badge.transform();
    for (const auto modifier : {Qt::ControlModifier, Qt::ShiftModifier}) {
        const size_t steps = undoSteps();
        for (int notch = 0; notch < 3; ++notch) {
            QWheelEvent wheel(over, window_->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton,
                              modifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window_, &wheel);
        }
        // The step is only made once the desktop input no longer holds a finger down, so that is
        // awaited before the count is read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !bridge_->desktopInput()->areFingersDown(); }, 3000));
        EXPECT_EQ(undoSteps(), steps + 1);
    }
    // The notches changed the transform; two Ctrl+Z, in reverse order, restore it exactly,
    // compared for equality.
    EXPECT_NE(badge.transform(), start);
    QTest::keyClick(window_, Qt::Key_Z, Qt::ControlModifier); // the turn
    QTest::keyClick(window_, Qt::Key_Z, Qt::ControlModifier); // the scale
    EXPECT_EQ(badge.transform(), start);
}

TEST_P(EditorPage, TheMenuOpensAndItsItemsAct) {
    open();
    ImageView& badge = placeBadge();
    click(QStringLiteral("menuButton"));
    // The bridge reports the menu open at once, before its folding has finished.
    EXPECT_TRUE(bridge_->menuOpen());
    ASSERT_TRUE(settled());
    screenshot(QStringLiteral("menu"));

    // A drag, then the menu's Undo takes it back and Redo puts it again.
    bridge_->setMenuOpen(false);
    // The menu is shut by a direct call, and the wait lets it fold away so the press below reaches
    // the layer.
    ASSERT_TRUE(settled()); // the menu folds away from over the layer
    const Point start = badge.center();
    QPoint at = windowPoint(start);
    // Two moves of ten points drag the layer 20 points to the right.
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(window_, at + QPoint(10, 0));
    QTest::mouseMove(window_, at + QPoint(20, 0));
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, at + QPoint(20, 0));
    ASSERT_NE(badge.center(), start);

    click(QStringLiteral("menuButton"));
    ASSERT_TRUE(settled());
    // Undo puts the centre back exactly; Redo is clicked without opening the menu again, so it
    // relies on the menu still showing its items.
    click(QStringLiteral("menuItem_undo"));
    EXPECT_EQ(badge.center(), start);
    click(QStringLiteral("menuItem_redo"));
    EXPECT_NE(badge.center(), start);

    // "View Color" asks for the surround colour; "Black" makes it black.
    click(QStringLiteral("menuItem_viewColor"));
    // View Color shuts the menu and opens an alert whose buttons are read back as maps with a
    // title.
    EXPECT_FALSE(bridge_->menuOpen());
    ASSERT_TRUE(app_->alerts().active());
    EXPECT_EQ(app_->alerts().title(), QStringLiteral("View Color"));
    const QVariantList buttons = app_->alerts().buttons();
    int black = -1;
    // Finds the index of the button titled Black; if several had that title, the last one would
    // win.
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i].toMap().value(QStringLiteral("title")).toString() == QStringLiteral("Black"))
            black = i;
    ASSERT_GE(black, 0);
    app_->alerts().press(black);
    // Pressing the alert's button goes through the app's alert service, so the colour is awaited
    // rather than read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge_->surroundColor() == QColor(Qt::black); }, 2000));

    // "Exit" asks first.
    click(QStringLiteral("menuButton"));
    ASSERT_TRUE(settled());
    click(QStringLiteral("menuItem_exit"));
    ASSERT_TRUE(app_->alerts().active());
    // Exit opens the "Canceling Changes" alert instead of leaving straight away.
    EXPECT_EQ(app_->alerts().title(), QStringLiteral("Canceling Changes"));
    // Every answer reads whole, side by side where both fit, else one above the other.
    ASSERT_TRUE(waitUntilAtRest(item(QStringLiteral("alertCard"))));
    // The card is first awaited at rest, then both answers are checked; each button's contentItem
    // is its label, and truncated reports text that was cut short.
    for (const char* name : {"alertButton_0", "alertButton_1"}) {
        QQuickItem* button = item(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QQuickItem* label = button->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->property("truncated").toBool())
            << "\"" << label->property("text").toString().toStdString() << "\" is cut off";
    }
    screenshot(QStringLiteral("exit-question"));
}

// The page is popped while a mouse press is held on it, then pushed again, eight times in a row.
TEST_P(EditorPage, ClosingAndReopeningManyTimesLeavesNothingBehind) {
    // Run under AddressSanitizer this shows every object of the page has an owner: nothing leaks, and
    // nothing left behind reaches the controller, its dispatcher or its codec after they went.
    open();
    QQuickItem* stack = item(QStringLiteral("navigationStack"));
    ASSERT_NE(stack, nullptr);
    QJSEngine& js = app_->engine();
    // The stack and the JavaScript engine are looked up once and stay the same across every round.
    for (int round = 0; round < 8; ++round) {
        // The mouse is held on the canvas while the page goes, so its desktop input holds a finger.
        const QPoint at = windowPoint(editor_->state().layersView().center());
        // The press and the move land on the canvas centre, so the page's desktop input holds a
        // finger as the page is popped.
        QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(window_, at + QPoint(12, 8));
        // QPointer becomes null when the bridge is destroyed, which shows the popped page really
        // went away.
        const QPointer<EditorBridge> closing = bridge_;
        QJSValue stackValue = js.toScriptValue(static_cast<QObject*>(stack));
        const QJSValue popped = stackValue.property(QStringLiteral("pop")).callWithInstance(stackValue);
        ASSERT_FALSE(popped.isError()) << popped.toString().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, 5000)) << "round " << round;
        // The release arrives after the old page is gone and before the new one is pushed.
        QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, at);
        // Wrapped so that a fatal failure inside pushPage stops the loop here rather than going on
        // with stale pointers.
        ASSERT_NO_FATAL_FAILURE(pushPage());
    }
    // The last project pushed has just one layer.
    EXPECT_EQ(editor_->layers().size(), 1u);
}

TEST_P(EditorPage, HoldingZoomPlusZoomsInAndEscapeClosesThePanel) {
    open();
    placeBadge();
    const double before = bridge_->zoomScale();
    QQuickItem* plus = item(QStringLiteral("zoomPlusButton"));
    ASSERT_NE(plus, nullptr);
    ASSERT_TRUE(plus->isVisible());
    // The button's centre in scene coordinates; the press is held instead of clicked, so the
    // button's timer repeats.
    const QPoint at = plus->mapToScene(QPointF(plus->width() / 2, plus->height() / 2)).toPoint();
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, at);
    // Held until the zoom has visibly grown: a few steps of its timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bridge_->zoomScale() > before + 0.03; }, 5000));
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, at);
    // The zoom is read again at once after the release; the checks below find the hold stopped and
    // no further growth.
    const double held = bridge_->zoomScale();
    EXPECT_GT(held, before + 0.03);
    EXPECT_FALSE(editor_->canvasZoom().isHolding()) << "the zoom goes on after the release";
    EXPECT_NEAR(bridge_->zoomScale(), held, 1e-9);

    // The background colour panel slides in; a pick colours the canvas; Escape closes it.
    bridge_->openColorPanel();
    QQuickItem* panel = item(QStringLiteral("colorPanel"));
    ASSERT_NE(panel, nullptr);
    // The panel is opened by a direct call on the bridge and then awaited until it is visible,
    // settled and at rest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 2000));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitUntilAtRest(panel));
    QQuickItem* picker = item(QStringLiteral("hueBrightnessPicker"));
    ASSERT_NE(picker, nullptr);
    // A click at 70 % of the picker's width and 60 % of its height, a point the test expects to
    // give a colour other than white.
    clickAt(picker->mapToScene(QPointF(picker->width() * 0.7, picker->height() * 0.6)).toPoint());
    const QColor picked = bridge_->canvasColor();
    EXPECT_NE(picked, QColor(Qt::white));
    // A picked colour counts as a change to the project.
    EXPECT_TRUE(editor_->state().didUserMakeChanges);
    screenshot(QStringLiteral("panel"));

    click(QStringLiteral("transparentButton"));
    // The transparent button makes the canvas colour read back as white; Escape then shuts the
    // panel, at once for the bridge and a moment later on screen.
    EXPECT_EQ(bridge_->canvasColor(), QColor(Qt::white));
    QTest::keyClick(window_, Qt::Key_Escape);
    EXPECT_FALSE(bridge_->panelOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 3000));
}

// --- Editing like a desktop application -----------------------------------------------------------------

TEST_P(EditorPage, ADraggedLayerSnapsToTheCanvasCentreWithAGuideAndAltDragsFreely) {
    // Drags the badge onto the canvas's vertical centre line, where it snaps with a guide, and
    // then shows that Alt turns the snapping off.
    open();
    ImageView& badge = placeBadge();
    const Size canvas = editor_->state().layersView().bounds().size;
    // The middle is in the container's own units, the same ones the view's center uses.
    const double middle = canvas.width / 2;
    // Off the centre line first, so that the drag has somewhere to snap back to.
    badge.setCenter({middle + 40, canvas.height / 2 + 60});
    // The border is redrawn after the direct move so the frame follows the picture to its new
    // place.
    editor_->updateStrokeBorder();
    const size_t stepsBefore = undoSteps();

    // Dragged to two points right of the centre line: it lands on it, and the guide shows while held.
    QPoint at = windowPoint(badge.center());
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, at);
    // Four moves of -10 undo the 40-point offset, and the extra +2 leaves the pointer two points
    // right of the line.
    for (int i = 0; i < 4; ++i) {
        at += QPoint(-10, 0);
        QTest::mouseMove(window_, at);
    }
    at += QPoint(2, 0);
    QTest::mouseMove(window_, at);
    // While the button is still held the centre sits exactly on the line, and the first shown
    // guide is a vertical one at the middle.
    EXPECT_NEAR(badge.center().x, middle, 1e-9);
    const auto& guides = editor_->transforms().shownGuides();
    ASSERT_FALSE(guides.empty());
    EXPECT_EQ(guides.front(), (editor::SnapGuide{editor::SnapGuide::Axis::Vertical, middle}));
    screenshot(QStringLiteral("snap-guide"));
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, at);
    // The release keeps the snapped place and removes the guide, and the whole drag is one undo
    // step.
    EXPECT_NEAR(badge.center().x, middle, 1e-9) << "where it was shown, exactly";
    EXPECT_TRUE(editor_->transforms().shownGuides().empty()) << "the guide goes with the drag";
    EXPECT_EQ(undoSteps(), stepsBefore + 1);

    // With Alt held it follows the pointer: a drag that ends two points off the line stays there.
    at = windowPoint(badge.center());
    QTest::mousePress(window_, Qt::LeftButton, Qt::AltModifier, at);
    // With Alt held, the moves add up to +2 (10 + 10 - 18); each move event carries Alt but no
    // button.
    for (const QPoint step : {QPoint(10, 0), QPoint(10, 0), QPoint(-18, 0)}) {
        at += step;
        QTest::mouseEvent(QTest::MouseMove, window_, Qt::NoButton, Qt::AltModifier, at);
    }
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::AltModifier, at);
    // The centre stays more than half a unit right of the line and no guide is shown.
    EXPECT_GT(badge.center().x, middle + 0.5);
    EXPECT_TRUE(editor_->transforms().shownGuides().empty());
}

TEST_P(EditorPage, ArrowKeysDuplicateAndOrderKeysEachMakeOneUndoStep) {
    open();
    ImageView& badge = placeBadge();
    const Point start = badge.center();
    // Arrow steps are counted in screen points: Right moves 1 / k and Shift+Down 10 / k, so with k
    // = 2 that is 0.5 and 5 layer units.
    const double k = editor_->screenScale();
    const size_t layers = editor_->layers().size();
    const size_t stepsBefore = undoSteps();

    QTest::keyClick(window_, Qt::Key_Right);
    QTest::keyClick(window_, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_NEAR(badge.center().x, start.x + 1 / k, 1e-9);
    EXPECT_NEAR(badge.center().y, start.y + 10 / k, 1e-9);

    // Ctrl+D adds one layer, makes the copy active and shares the same image pointer with its
    // source.
    QTest::keyClick(window_, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(editor_->layers().size(), layers + 1);
    ImageView* copy = editor_->activeImageView();
    ASSERT_NE(copy, &badge);
    EXPECT_EQ(copy->image(), badge.image());
    const std::string copyID = editor_->activeLayer()->layerID;
    // The copy is first in the layer list; Ctrl+[ moves it to index 1 and Ctrl+] moves it back to
    // the front.
    EXPECT_EQ(editor_->layers().front()->layerID, copyID) << "in front of its source";
    QTest::keyClick(window_, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(editor_->layers()[1]->layerID, copyID) << "Ctrl+[ sends it back one place";
    QTest::keyClick(window_, Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_EQ(editor_->layers().front()->layerID, copyID) << "Ctrl+] brings it forward again";
    // Five steps: the two arrow keys, the duplicate and the two reorderings; five Ctrl+Z restore
    // the count and the centre.
    EXPECT_EQ(undoSteps(), stepsBefore + 5);
    screenshot(QStringLiteral("duplicated"));

    for (int i = 0; i < 5; ++i) QTest::keyClick(window_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor_->layers().size(), layers);
    EXPECT_EQ(badge.center(), start);
}

TEST_P(EditorPage, CopiedLayersPicturesAndTextPasteIntoAnotherProject) {
    // Set before open() so the page is pushed with the content steps that paste needs.
    contentSteps_ = true;
    open();
    ImageView& badge = placeBadge();
    const ImageRef picture = badge.image();
    QTest::keyClick(window_, Qt::Key_C, Qt::ControlModifier);
    // The system clipboard gets a plain picture as well, for other programs.
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage()) << "other programs get a picture";

    // Another project: the layer comes back with its picture, where it was.
    QQuickItem* stack = item(QStringLiteral("navigationStack"));
    QJSEngine& js = app_->engine();
    QJSValue stackValue = js.toScriptValue(static_cast<QObject*>(stack));
    // Pops this project and waits for its bridge to be destroyed, then pushes a new one.
    const QPointer<EditorBridge> closing = bridge_;
    ASSERT_FALSE(stackValue.property(QStringLiteral("pop")).callWithInstance(stackValue).isError());
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(pushPage());
    const size_t layers = editor_->layers().size();
    QTest::keyClick(window_, Qt::Key_V, Qt::ControlModifier);
    // One paste adds exactly one layer, whose pixels equal the copied picture's.
    ASSERT_EQ(editor_->layers().size(), layers + 1);
    ImageView* pasted = editor_->activeImageView();
    ASSERT_NE(pasted, nullptr);
    ASSERT_TRUE(pasted->image());
    EXPECT_EQ(pasted->image()->pixels, picture->pixels);

    // Text from another program becomes a label.
    QGuiApplication::clipboard()->setText(QStringLiteral("Summer sale"));
    // Plain text on the clipboard is pasted as a label with that same text.
    QTest::keyClick(window_, Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(editor_->labels().empty());
    EXPECT_EQ(editor_->labels().front()->label().text, "Summer sale");
    ASSERT_TRUE(settled());
    screenshot(QStringLiteral("pasted"));

    // A picture from another program becomes a photo layer; Ctrl+Z takes it away again.
    QImage screenshotLike(320, 200, QImage::Format_RGB32);
    screenshotLike.fill(QColor(0x2e, 0x86, 0xde));
    QGuiApplication::clipboard()->setImage(screenshotLike);
    // At least as many layers as before, since the photo may take the place of an empty layer.
    const size_t before = editor_->layers().size();
    QTest::keyClick(window_, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(editor_->activeImageView() && editor_->activeImageView()->image());
    EXPECT_GE(editor_->layers().size(), before);
    const ImageView* photo = editor_->activeImageView();
    const Point placed = photo->center();
    QTest::keyClick(window_, Qt::Key_Z, Qt::ControlModifier);
    // After the undo the photo no longer sits where the paste put it, which the test takes as the
    // paste being undone as a photo import is.
    EXPECT_NE(photo->center(), placed) << "the paste is undone as the photo import is";
}

TEST_P(EditorPage, AFileDroppedOnTheCanvasBecomesAPhotoWhereItIsDropped) {
    // Needs the content steps, as the drop imports a photo.
    contentSteps_ = true;
    open();
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString good = files.filePath(QStringLiteral("dropped photo.png"));
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(0x27, 0xae, 0x60));
    ASSERT_TRUE(photo.save(good));
    // A file with a picture's extension that holds only text, so the import must fail.
    const QString bad = files.filePath(QStringLiteral("notes.png"));
    QFile text(bad);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    // Sends an enter, a move and a drop with the same mime data; the data lives on the lambda's
    // stack for all three sends.
    auto drop = [&](const QString& file, QPoint at) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &dropped);
    };
    const Rect canvas = editor_->state().layersView().bounds();
    // The drop point is 30 % across and 40 % down the canvas, in the container's units, and the
    // photo is expected to be centred there to within one unit.
    const Point target{canvas.size.width * 0.3, canvas.size.height * 0.4};
    drop(good, windowPoint(target));
    ImageView* view = editor_->activeImageView();
    ASSERT_TRUE(view && view->image());
    EXPECT_NEAR(view->center().x, target.x, 1.0);
    EXPECT_NEAR(view->center().y, target.y, 1.0);
    EXPECT_TRUE(editor_->state().didUserMakeChanges);

    const size_t layers = editor_->layers().size();
    drop(bad, windowPoint(target));
    // The bad file leaves the layer count unchanged, and an alert is awaited instead.
    EXPECT_EQ(editor_->layers().size(), layers) << "nothing changes";
    EXPECT_TRUE(QTest::qWaitFor([&] { return app_->alerts().active(); }, 3000)) << "the import's alert";
}

// Runs every test of the fixture once for each of these five device classes.
INSTANTIATE_TEST_SUITE_P(DeviceClasses, EditorPage,
                         ::testing::Values("phone", "tall-phone", "small-phone", "tablet", "large-tablet"),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             // gtest only accepts letters, digits and underscores in these names,
                             // so "tall-phone" becomes "tall_phone" here, while GetParam() and the
                             // screenshot names keep the dash.
                             std::string name = param.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
} // namespace plakio::ui
