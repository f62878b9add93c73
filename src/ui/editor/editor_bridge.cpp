/*
 * Connects the QML editor page to the project editor: on load it builds the editor session and the
 * services it needs, then mirrors the editor's state as Qt properties, forwards the page's actions
 * and keys, and serves input and drawing to the canvas item. Actions that change the editor end in
 * afterCoreWork, which settles the presentation, calls refresh to emit stateChanged only when the
 * snapshot of all properties has changed, and requests a repaint; a frame timer keeps publishing
 * while anything animates. Load needs an environment from the QML engine and a nonzero project
 * width and height, and the destructor takes the parts down in a set order.
 */
#include "editor/editor_bridge.h"

#include "editor/canvas_background.h"
#include "editor/editor_environment.h"
#include "editor/editor_icons.h"
#include "editor/editor_metrics.h"
#include "editor/editor_views.h"
#include "editor/scroll_view.h"
#include "editor/undo_manager.h"
#include "platform/view/animator.h"
#include "platform/view/desktop_input.h"
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_renderer.h"
#include "platform/qt/qt_text_measurer.h"
#include "export/export_environment.h"
#include "notifying_queue.h"
#include "tips/tip_presenter.h"

#include <QQmlEngine>

namespace plakio::ui {

namespace {

QString fromStd(const std::string& s) {
    // Passes an explicit length, so a string with embedded nul bytes is not cut short.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The icon's resource name without its extension.
QString iconName(const std::string& file) {
    QString name = fromStd(file);
    // Only a trailing .png is removed: name.png becomes name, and other names pass unchanged.
    if (name.endsWith(QLatin1String(".png"))) name.chop(4);
    return name;
}

} // namespace

EditorBridge::EditorBridge(QObject* parent)
    : QObject(parent), presentation_([this] { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }) {
    clock_.start();
    // About one frame of a 60 Hz screen; runs only while something moves.
    frameTimer_.setInterval(16);
    connect(&frameTimer_, &QTimer::timeout, this, &EditorBridge::tickPresentation);
}

EditorBridge::~EditorBridge() {
    // The catalogue's preview jobs decode with our codec: they are stopped before it goes.
    if (controller_) emit controllerDestroying();
    // Dropping the listener stops the queue calling afterCoreWork on a bridge being destroyed; the
    // queue itself may outlive the bridge because the environment keeps it alive.
    if (queue_) queue_->dropListener();
    // Cleared so the animator can no longer reach into the presentation.
    if (animator_) animator_->setPresentationHook({});
    presentation_.clear();
    // A desktop input still tied to a dispatcher other than the current one is told to abandon it
    // before it is destroyed, as desktopInput does.
    if (desktop_ && dispatcher() != desktopDispatcher_) desktop_->abandonDispatcher();
    desktop_.reset();
    // The session takes its parts down in their order; the tour's presenter and the measurer it used go
    // after it.
    controller_ = nullptr;
    session_.reset();
    tourPresenter_.reset();
    measurer_.reset();
}

void EditorBridge::tourDidChange() {
    // The tip presenter finishes its own work before QML hears of the change.
    if (tourPresenter_) tourPresenter_->afterWork();
    emit tourChanged();
    // The tour takes the page's keys while it runs.
    refresh();
}

void EditorBridge::setDrawingID(const QString& id) {
    // In this file only load reads the drawing id and project size, so changing them after the
    // editor exists does not reach it.
    if (id == drawingID_) return;
    drawingID_ = id;
    emit inputsChanged();
}

void EditorBridge::setProjectWidth(int width) {
    // Negative values are ignored, and an unchanged value emits nothing.
    if (width < 0 || static_cast<unsigned long>(width) == width_) return;
    width_ = static_cast<unsigned long>(width);
    emit inputsChanged();
}

void EditorBridge::setProjectHeight(int height) {
    if (height < 0 || static_cast<unsigned long>(height) == height_) return;
    height_ = static_cast<unsigned long>(height);
    emit inputsChanged();
}

void EditorBridge::setViewSize(const QSizeF& size) {
    if (size == viewSize_) return;
    viewSize_ = size;
    emit viewSizeChanged();
    // A new size reaches the editor at once.
    layOutScreen();
}

void EditorBridge::layOutScreen() {
    if (!controller_) return;
    // Before the load this only sets the size the views are made for.
    if (viewSize_.width() > 0 && viewSize_.height() > 0)
        controller_->viewWillTransitionToSize({viewSize_.width(), viewSize_.height()});
    else if (loaded())
        controller_->viewWillTransitionToSize(controller_->screenSize());
    // Before load nothing is published here; load publishes at its own end.
    if (loaded()) afterCoreWork();
}

bool EditorBridge::load() {
    // Once the session exists, calling again only reports whether the editor is loaded: it is
    // built once.
    if (controller_) return loaded();
    // The environment is looked up once from this bridge's QML engine and kept.
    if (!environment_) environment_ = EditorEnvironment::of(qmlEngine(this));
    // Fails with nothing built, so load can be retried once the environment, width and height are
    // there.
    if (!environment_ || width_ == 0 || height_ == 0) return false;
    const EditorEnvironmentServices& env = environment_->services();

    queue_ = std::make_shared<NotifyingQueue>(env.queue);
    // Work the queue notifies about is published through afterCoreWork, so changes not started by
    // the page still reach QML.
    queue_->setListener([this] { afterCoreWork(); });
    // Alerts and timers the editor leaves behind may still reach its queue after the page is gone.
    environment_->keepAlive(queue_);
    animator_ = std::make_unique<Animator>(*queue_);
    codec_ = std::make_unique<qt::QtImageCodec>();
    renderer_ = std::make_unique<qt::QtRenderer>();
    measurer_ = std::make_unique<qt::QtTextMeasurer>();
    tourPresenter_ = std::make_unique<TipPresenter>(env.queue);
    QQmlEngine* engine = qmlEngine(this);
    session_ = std::make_unique<session::EditorSession>(
        session::SessionServices{
            editor::EditorServices{*queue_, *animator_, env.settings, env.alerts, env.progress, env.device,
                                   *codec_, *renderer_, env.documents, env.trash},
            text::TextServices{*measurer_, [this] { return std::uniform_int_distribution<int>(0, 5)(random_); }},
            tourPresenter_->queue(), tourPresenter_->animator(),
            [engine]() -> std::optional<exporting::ExportServices> {
                // Export services are looked up from the engine each time the session asks, and
                // are absent when no export environment is found.
                ExportEnvironment* exports = ExportEnvironment::of(engine);
                if (!exports) return std::nullopt;
                return exports->exportServices();
            }},
        *this, *this);
    // Valid only while session_ lives.
    controller_ = &session_->editor();
    tourPresenter_->setScene(
        [this]() -> const tips::TipScene* { return session_ ? &session_->tour().scene() : nullptr; });
    if (!drawingID_.isEmpty()) controller_->setDrawingID(drawingID_.toStdString());

    // Before an animation runs, the presentation is told the screen view will move for that
    // duration, so paint and floating can show views mid-move.
    animator_->setPresentationHook([this](double duration) {
        if (controller_ && controller_->screenView())
            presentation_.willAnimate(*controller_->screenView(), duration);
    });
    emit controllerCreated();
    // Comes after controllerCreated, so listeners already have the controller, and before
    // viewDidLoad.
    layOutScreen();
    // A resize across a class boundary lays the screen out for the new class at once, before anything
    // else reads the screen.
    connect(environment_, &EditorEnvironment::deviceChanged, this, &EditorBridge::layOutScreen,
            Qt::UniqueConnection);

    controller_->viewDidLoad();
    {
        // The pattern at the screen's resolution, so its squares stay crisp.
        const double scale = controller_->screenScale();
        QImage pattern = artworkImage(QString::fromLatin1(editor::kCheckerboardPatternImageName));
        if (pattern.isNull()) {
            // Used only when no artwork image is found: at screen scale 2 the drawing is asked for
            // size 16 and marked with device pixel ratio 2, so it spans 8 points.
            pattern = drawnCheckerboard(static_cast<int>(8 * scale));
            pattern.setDevicePixelRatio(scale);
        }
        controller_->setCheckerboardPattern(
            std::make_shared<const Image>(qt::fromQImage(pattern, pattern.devicePixelRatio())));
    }
    // The pattern is set between viewDidLoad and viewWillAppear.
    controller_->viewWillAppear();
    afterCoreWork();
    return loaded();
}

void EditorBridge::appear() {
    // The appearance calls are ignored before the editor exists.
    if (!controller_) return;
    controller_->viewDidAppear();
    afterCoreWork();
}

void EditorBridge::disappear() {
    if (!controller_) return;
    controller_->viewWillDisappear();
    afterCoreWork();
}

// --- State --------------------------------------------------------------------------------------------

QString EditorBridge::title() const {
    return controller_ ? fromStd(controller_->screenTitle()) : QString();
}

QString EditorBridge::toolTitle() const {
    return controller_ ? fromStd(controller_->toolTitle()) : QString();
}

QString EditorBridge::toolButtonIcon() const {
    if (!controller_ || !controller_->toolButtonImageName()) return {};
    return iconName(*controller_->toolButtonImageName());
}

bool EditorBridge::nextEnabled() const {
    if (!loaded()) return false;
    return controller_->isNextEnabled();
}

bool EditorBridge::menuEnabled() const {
    if (!loaded()) return false;
    return controller_->isMenuButtonEnabled();
}

bool EditorBridge::menuOpen() const {
    return controller_ && controller_->isMenuOpen();
}

bool EditorBridge::canUndo() const {
    return controller_ && controller_->undoManager() && controller_->undoManager()->canUndo();
}

bool EditorBridge::canRedo() const {
    return controller_ && controller_->undoManager() && controller_->undoManager()->canRedo();
}

bool EditorBridge::resizeFrameShown() const {
    return loaded() && controller_->resizeFrame().isVisible();
}

bool EditorBridge::panelOpen() const {
    return controller_ && controller_->canvasBackground().panel() != nullptr;
}

QColor EditorBridge::panelColor() const {
    if (!controller_) return {};
    const auto& panel = controller_->canvasBackground().panel();
    // Once the picker has its colour, what it shows is the canvas colour it has been picking.
    if (!panel || panel->pickerColor()) return canvasColor();
    return qt::toQColor(panel->startingColor());
}

QColor EditorBridge::canvasColor() const {
    // An empty canvas is white, as a new project's is.
    if (!loaded()) return qt::toQColor(Color::defaultWhite());
    const auto& color = controller_->canvasColor();
    return qt::toQColor(color ? *color : Color::defaultWhite());
}

QColor EditorBridge::surroundColor() const {
    // The surround is dark grey until a preference says otherwise.
    if (!loaded()) return qt::toQColor(Color::darkGrey());
    const auto& color = controller_->surroundColor();
    return qt::toQColor(color ? *color : Color::darkGrey());
}

double EditorBridge::zoomScale() const {
    if (!loaded()) return 1;
    return controller_->zoomScale();
}

int EditorBridge::layerCount() const {
    return controller_ ? static_cast<int>(controller_->layers().size()) : 0;
}

QString EditorBridge::activeTabName() const {
    return controller_ ? fromStd(controller_->activeTabName()) : QString();
}

bool EditorBridge::saveMenuOpen() const {
    return controller_ && controller_->saveMenu().isOpen();
}

QVariantList EditorBridge::saveMenuButtons() const {
    QVariantList buttons;
    for (const auto& b : editor::saveMenuButtons())
        buttons.append(QVariantMap{{QStringLiteral("key"), fromStd(b.key)},
                                   {QStringLiteral("title"), fromStd(b.title)},
                                   {QStringLiteral("icon"), fromStd(b.icon)}});
    return buttons;
}

int EditorBridge::saveMenuSlideMilliseconds() const {
    return static_cast<int>(editor::SaveMenu::kSlideInDuration * 1000);
}

void EditorBridge::saveMenuAction(const QString& key) {
    if (!loaded() || !controller_->saveMenu().isOpen()) return;
    // The key is matched against the save menu's buttons; an unknown key presses nothing, though
    // the state is still published.
    for (const auto& b : editor::saveMenuButtons())
        if (fromStd(b.key) == key) {
            controller_->saveMenu().press(b.id);
            break;
        }
    afterCoreWork();
}

double EditorBridge::screenWidth() const {
    // 0 before load, which makes the canvas item fall back to a ratio of 1.
    return loaded() ? controller_->screenView()->bounds().size.width : 0;
}

double EditorBridge::screenHeight() const {
    return loaded() ? controller_->screenView()->bounds().size.height : 0;
}

double EditorBridge::titleBarHeight() const {
    // Before load or without a title bar frame, the editor's default title bar height.
    if (!loaded() || !controller_->titleBarFrame()) return editor::kTitleBarHeight;
    return controller_->titleBarFrame()->size.height;
}

double EditorBridge::toolbarTop() const {
    // Without a toolbar frame the toolbar is taken to start at the screen's bottom edge, with
    // height 0.
    if (!loaded() || !controller_->toolbarFrame()) return screenHeight();
    return controller_->toolbarFrame()->origin.y;
}

double EditorBridge::toolbarHeight() const {
    if (!loaded() || !controller_->toolbarFrame()) return 0;
    return controller_->toolbarFrame()->size.height;
}

double EditorBridge::menuWidth() const {
    if (!controller_) return 165;
    // The menu's laid-out width is used once positive; until then, the width the editor gives for
    // its device.
    return controller_->dropDownMenu().frame().size.width > 0
               ? controller_->dropDownMenu().frame().size.width
               : editor::dropDownMenuWidth(controller_->device());
}

double EditorBridge::menuDuration() const {
    return editor::DropDownMenu::kOpenDuration;
}

QVariantList EditorBridge::menuItems() const {
    QVariantList items;
    for (const auto& item : editor::extraMenuItems())
        items.append(QVariantMap{{QStringLiteral("id"), static_cast<int>(item.id)},
                                 {QStringLiteral("key"), fromStd(item.key)},
                                 {QStringLiteral("title"), fromStd(item.title)},
                                 {QStringLiteral("icon"), iconName(item.icon)},
                                 {QStringLiteral("destructive"), item.destructive}});
    return items;
}

QVariantList EditorBridge::menuItemsDimmed() const {
    QVariantList dimmed;
    // One flag per menu item in the same order as menuItems, so both lists index alike; every flag
    // is false before the editor exists.
    for (const auto& item : editor::extraMenuItems())
        dimmed.append(controller_ && controller_->isMenuItemDimmed(item.id));
    return dimmed;
}

QVariantMap EditorBridge::floating(const std::shared_ptr<View>& view) const {
    // Turns the presented look into top-left x and y: a centre of (100, 50) and size 40 by 20 give
    // x 80 and y 40. Only the horizontal scale is passed on, and the view is visible only while in
    // the view tree, not hidden and with alpha above 0.001.
    if (!view || !loaded()) return {{QStringLiteral("visible"), false}};
    const Presentation::Look look = presentation_.presented(*view);
    const Size size = look.bounds.size;
    const bool inTree = view->superview() != nullptr;
    return {
        {QStringLiteral("x"), look.center.x - size.width / 2},
        {QStringLiteral("y"), look.center.y - size.height / 2},
        {QStringLiteral("width"), size.width},
        {QStringLiteral("height"), size.height},
        {QStringLiteral("scale"), look.transform.xScale()},
        {QStringLiteral("opacity"), look.alpha},
        {QStringLiteral("visible"), inTree && !view->isHidden() && look.alpha > 0.001},
    };
}

QVariantMap EditorBridge::okButton() const {
    return controller_ ? floating(controller_->floatingButton(editor::ProjectEditor::FloatingButton::ResizeOk)) : QVariantMap{};
}

bool EditorBridge::titleHidden() const {
    return loaded() && controller_->resizeFrame().buttonsOnScreen();
}

QVariantMap EditorBridge::deleteButton() const {
    return controller_ ? floating(controller_->floatingButton(editor::ProjectEditor::FloatingButton::ResizeDelete)) : QVariantMap{};
}

QVariantMap EditorBridge::zoomPlusButton() const {
    return controller_ ? floating(controller_->floatingButton(editor::ProjectEditor::FloatingButton::ZoomPlus)) : QVariantMap{};
}

QVariantMap EditorBridge::zoomMinusButton() const {
    return controller_ ? floating(controller_->floatingButton(editor::ProjectEditor::FloatingButton::ZoomMinus)) : QVariantMap{};
}

QVariantMap EditorBridge::panel() const {
    if (!loaded()) return {{QStringLiteral("visible"), false}};
    std::shared_ptr<View> shown = controller_->backgroundColorPanelView();
    if (!shown) return {{QStringLiteral("visible"), false}};
    return floating(shown);
}

// --- Actions ------------------------------------------------------------------------------------------

void EditorBridge::setMenuOpen(bool open) {
    // A request matching the current state is ignored, and opening is refused while the menu
    // button is disabled; closing is allowed once loaded.
    if (!loaded() || open == menuOpen()) return;
    if (open && !menuEnabled()) return;
    controller_->setMenuExpanding(open);
    afterCoreWork();
}

bool EditorBridge::selectMenuItem(int id) {
    // An id that matches no menu item returns false without reaching the editor.
    for (const auto& item : editor::extraMenuItems())
        if (static_cast<int>(item.id) == id) return select(item.id);
    return false;
}

bool EditorBridge::select(editor::MenuItemId id) {
    if (!loaded()) return false;
    // The editor's answer is kept across afterCoreWork and returned.
    const bool known = controller_->didSelectMenuItem(id);
    afterCoreWork();
    return known;
}

void EditorBridge::next() {
    if (!nextEnabled()) return;
    if (!loaded()) return;
    session_->next();
    afterCoreWork();
}

void EditorBridge::setNextTitle(const QString& title) {
    if (title == nextTitle_) return;
    nextTitle_ = title;
    emit stateChanged();
}

void EditorBridge::save() {
    if (!loaded()) return;
    controller_->saveAndStay();
    afterCoreWork();
}

void EditorBridge::undo() {
    if (!loaded()) return;
    controller_->undo();
    afterCoreWork();
}

void EditorBridge::redo() {
    if (!loaded()) return;
    controller_->redo();
    afterCoreWork();
}

void EditorBridge::exitEditor() {
    // Exit goes through the same selection as the menu item.
    select(editor::MenuItemId::Exit);
}

void EditorBridge::deleteDrawing() {
    if (!loaded()) return;
    controller_->deleteConfirmation();
    afterCoreWork();
}

void EditorBridge::pressToolButton() {
    if (!loaded()) return;
    controller_->toolButtonPressed();
    afterCoreWork();
}

void EditorBridge::confirmLayer() {
    if (!loaded()) return;
    controller_->resizeOkButtonPressed();
    afterCoreWork();
}

void EditorBridge::deleteLayer() {
    // The button and the Delete key alike: only while the frame offers the button.
    if (!loaded() || controller_->layers().empty() || !controller_->isDeleteButtonAvailable()) return;
    controller_->resizeDeleteButtonPressed();
    afterCoreWork();
}

void EditorBridge::zoomPress(bool plus) {
    if (!loaded()) return;
    // A press starts zooming in or out, and zoomRelease ends it, so press and release arrive as
    // separate calls.
    if (plus)
        controller_->zoomPlusAction();
    else
        controller_->zoomMinusAction();
    afterCoreWork();
}

void EditorBridge::zoomRelease() {
    if (!loaded()) return;
    controller_->zoomActionEnd();
    afterCoreWork();
}

void EditorBridge::chooseSurroundColor() {
    if (!loaded()) return;
    controller_->showSurroundColorChooser();
    afterCoreWork();
}

void EditorBridge::openColorPanel() {
    if (!loaded()) return;
    controller_->toolSettingsAction();
    afterCoreWork();
}

void EditorBridge::pickPanelColor(const QColor& color) {
    // An invalid colour is ignored and the picked colour is made fully opaque; with the panel open
    // it goes to the panel's picker, otherwise straight to the project colour.
    if (!loaded() || !color.isValid()) return;
    const QColor rgb = color.toRgb();
    const Color picked = Color::rgb(rgb.redF(), rgb.greenF(), rgb.blueF(), 1.0);
    if (const auto& panel = controller_->canvasBackground().panel())
        panel->colorPickerValueChanged(picked);
    else
        controller_->setSelectedProjectColor(picked);
    afterCoreWork();
}

void EditorBridge::transparentBackground() {
    if (!loaded()) return;
    // As with picking, the panel handles it when open, else the editor sets the transparent
    // background directly.
    if (const auto& panel = controller_->canvasBackground().panel())
        panel->transparentButtonPressed();
    else
        controller_->setTransparentBackground();
    afterCoreWork();
}

void EditorBridge::closeColorPanel() {
    if (!loaded()) return;
    if (const auto& panel = controller_->canvasBackground().panel()) panel->closeButtonPressed();
    afterCoreWork();
}

void EditorBridge::dragOnPanelHeader(double startY, double endY) {
    if (!loaded()) return;
    // Only the vertical positions are used; x is fixed at 0.
    controller_->canvasBackground().panelHeaderDragged({0, startY}, {0, endY});
    afterCoreWork();
}

void EditorBridge::setPageHasKeys(bool hasKeys) {
    if (hasKeys == pageHasKeys_) return;
    pageHasKeys_ = hasKeys;
    // Refreshed because keysTaken depends on whether the page has keys.
    refresh();
}

QStringList EditorBridge::keysTaken() const {
    QStringList names;
    if (!loaded()) return names;
    // Each named key is asked what it would do in the current situation, and only keys with an
    // effect are listed.
    const session::KeySituation situation = session_->keySituation(pageHasKeys_);
    for (const char* name : {"Escape", "Delete", "Save", "Undo", "Redo", "Layers", "AllFormats"})
        if (session::keyEffect(*session::editorKeyNamed(name), situation) != session::KeyEffect::None)
            names << QString::fromLatin1(name);
    return names;
}

void EditorBridge::pressKey(const QString& name) {
    const auto key = session::editorKeyNamed(name.toStdString());
    // An unknown key name or an unloaded editor does nothing.
    if (!loaded() || !key) return;
    session_->pressKey(*key, pageHasKeys_);
    afterCoreWork();
}

bool EditorBridge::escape() {
    // Closes one thing per call, the colour panel before the menu; false means neither was open.
    if (panelOpen()) {
        closeColorPanel();
        return true;
    }
    if (menuOpen()) {
        setMenuOpen(false);
        return true;
    }
    return false;
}

// --- Input and updates -----------------------------------------------------------------------------------

TouchDispatcher* EditorBridge::dispatcher() const {
    return controller_ ? controller_->gestures().dispatcher() : nullptr;
}

DesktopInput* EditorBridge::desktopInput() {
    TouchDispatcher* current = dispatcher();
    // The desktop input is made lazily for the current dispatcher and remade whenever that
    // changes; with no dispatcher it is null, and the canvas then ignores mouse, wheel and gesture
    // input.
    if (desktop_ && desktopDispatcher_ != current) {
        // The dispatcher it played onto is gone (teardown); a finger it still holds cannot be lifted on it.
        desktop_->abandonDispatcher();
        desktop_.reset();
    }
    if (!desktop_ && current) {
        desktop_ = std::make_unique<DesktopInput>(*current, *queue_);
        desktopDispatcher_ = current;
    }
    return desktop_.get();
}

double EditorBridge::now() const {
    // 0 before load, when there is no queue.
    return queue_ ? queue_->now() : 0;
}

void EditorBridge::afterCoreWork() {
    // The presentation is settled on the screen view before refresh and the signals, so what they
    // publish matches the editor's views.
    if (controller_ && controller_->screenView()) presentation_.settle(*controller_->screenView());
    refresh();
    // Asked before publishing, so that whatever is published while moving is followed by a frame at rest.
    const bool animating = presentation_.isAnimating();
    emit presentationChanged();
    emit repaintRequested();
    // The timer starts only when idle, so repeated work during an animation does not restart its
    // interval.
    if (animating && !frameTimer_.isActive()) frameTimer_.start();
}

void EditorBridge::tickPresentation() {
    // Asked before publishing: a frame published just before the last animation ends, with the question
    // asked just after, would leave everything shown (and reported as moving) a hair short of where it rests.
    const bool animating = presentation_.isAnimating();
    emit presentationChanged();
    emit repaintRequested();
    // The timer stops itself on the first tick that finds nothing animating.
    if (!animating) frameTimer_.stop();
}

void EditorBridge::refresh() {
    // The whole snapshot is compared value by value, so any number of differences emit
    // stateChanged once.
    const QVariantList state{
        loaded(),         title(),      toolTitle(),        toolButtonIcon(), nextEnabled(), menuEnabled(), menuOpen(),
        canUndo(),        canRedo(),    resizeFrameShown(), panelOpen(),     panelColor(),     canvasColor(),
        surroundColor(),  zoomScale(),  layerCount(),       activeTabName(), screenWidth(),    screenHeight(),
        titleBarHeight(), toolbarTop(), toolbarHeight(),    menuWidth(),     menuItemsDimmed(), saveMenuOpen(),
        pageHasKeys_,     keysTaken()};
    if (state == lastState_) return;
    lastState_ = state;
    emit stateChanged();
}

// --- Delegate -------------------------------------------------------------------------------------------

void EditorBridge::editorDidSave(editor::ProjectEditor&) {
    // The editor's delegate outcomes become QML signals one for one.
    emit saved();
}

void EditorBridge::editorDidCancel(editor::ProjectEditor&) {
    emit cancelled();
}

void EditorBridge::editorDidDelete(editor::ProjectEditor&) {
    emit deleted();
}

// Nothing to do here; the tool title and icon are read again by the next refresh.
void EditorBridge::didPickTool(editor::ProjectEditor&, const std::string&) {}

} // namespace plakio::ui
