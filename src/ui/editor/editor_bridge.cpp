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
#include "notifying_queue.h"

#include <QQmlEngine>

namespace plakio::ui {

namespace {

QString fromStd(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The icon's resource name without its extension.
QString iconName(const std::string& file) {
    QString name = fromStd(file);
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
    if (queue_) queue_->dropListener();
    if (animator_) animator_->setPresentationHook({});
    presentation_.clear();
    if (desktop_ && dispatcher() != desktopDispatcher_) desktop_->abandonDispatcher();
    desktop_.reset();
    controller_.reset();
}

void EditorBridge::setDrawingID(const QString& id) {
    if (id == drawingID_) return;
    drawingID_ = id;
    emit inputsChanged();
}

void EditorBridge::setProjectWidth(int width) {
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
    layOutScreen();
}

void EditorBridge::layOutScreen() {
    if (!controller_) return;
    // Before the load this only sets the size the views are made for.
    if (viewSize_.width() > 0 && viewSize_.height() > 0)
        controller_->viewWillTransitionToSize({viewSize_.width(), viewSize_.height()});
    else if (loaded())
        controller_->viewWillTransitionToSize(controller_->screenSize());
    if (loaded()) afterCoreWork();
}

bool EditorBridge::load() {
    if (controller_) return loaded();
    if (!environment_) environment_ = EditorEnvironment::of(qmlEngine(this));
    if (!environment_ || width_ == 0 || height_ == 0) return false;
    const EditorEnvironmentServices& env = environment_->services();

    queue_ = std::make_shared<NotifyingQueue>(env.queue);
    queue_->setListener([this] { afterCoreWork(); });
    // Alerts and timers the editor leaves behind may still reach its queue after the page is gone.
    environment_->keepAlive(queue_);
    animator_ = std::make_unique<Animator>(*queue_);
    codec_ = std::make_unique<qt::QtImageCodec>();
    renderer_ = std::make_unique<qt::QtRenderer>();
    controller_ = std::make_unique<editor::ProjectEditor>(
        editor::EditorServices{*queue_, *animator_, env.settings, env.alerts, env.progress, env.device,
                               *codec_, *renderer_, env.documents, env.trash});
    controller_->setDelegate(this);
    if (!drawingID_.isEmpty()) controller_->setDrawingID(drawingID_.toStdString());

    animator_->setPresentationHook([this](double duration) {
        if (controller_ && controller_->state().view)
            presentation_.willAnimate(*controller_->state().view, duration);
    });
    // The catalogue and the camera prompt are the content steps' (they set their hooks when they come);
    // the page goes when the gallery hears the editor's outcome.
    controller_->hooks().showShareBubbles = [this] { emit shareRequested(); };
    emit controllerCreated();
    layOutScreen();
    // A resize across a class boundary lays the screen out for the new class at once, before anything
    // else reads the screen.
    connect(environment_, &EditorEnvironment::deviceChanged, this, &EditorBridge::layOutScreen,
            Qt::UniqueConnection);

    controller_->viewDidLoad();
    editor::EditorState& s = controller_->state();
    if (s.checkerBoardImageView) {
        // The pattern at the screen's resolution, so its squares stay crisp.
        QImage pattern = artworkImage(QString::fromLatin1(editor::kCheckerboardPatternImageName));
        if (pattern.isNull()) {
            pattern = drawnCheckerboard(static_cast<int>(8 * s.screenScale()));
            pattern.setDevicePixelRatio(s.screenScale());
        }
        s.checkerBoardImageView->setPatternImage(
            std::make_shared<const Image>(qt::fromQImage(pattern, pattern.devicePixelRatio())));
    }
    controller_->viewWillAppear();
    afterCoreWork();
    return loaded();
}

void EditorBridge::appear() {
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
    const auto& next = controller_->state().nextButton;
    return !next || next->isUserInteractionEnabled();
}

bool EditorBridge::menuEnabled() const {
    if (!loaded()) return false;
    const auto& button = controller_->state().extraMenuButton;
    return !button || button->isUserInteractionEnabled();
}

bool EditorBridge::menuOpen() const {
    return controller_ && controller_->state().defaultDropDownMenuExpanding;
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
    const auto& colour = controller_->state().layerContainerViewMain().backgroundColor();
    return qt::toQColor(colour ? *colour : Color::defaultWhite());
}

QColor EditorBridge::surroundColor() const {
    // The surround is dark grey until a preference says otherwise.
    if (!loaded()) return qt::toQColor(Color::darkGrey());
    const auto& colour = controller_->state().view->backgroundColor();
    return qt::toQColor(colour ? *colour : Color::darkGrey());
}

double EditorBridge::zoomScale() const {
    if (!loaded() || !controller_->state().projectScrollView) return 1;
    return controller_->state().projectScrollView->zoomScale();
}

int EditorBridge::layerCount() const {
    return controller_ ? static_cast<int>(controller_->layers().size()) : 0;
}

QString EditorBridge::activeTabName() const {
    return controller_ ? fromStd(controller_->state().activeTabName) : QString();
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
    for (const auto& b : editor::saveMenuButtons())
        if (fromStd(b.key) == key) {
            controller_->saveMenu().press(b.id);
            break;
        }
    afterCoreWork();
}

double EditorBridge::screenWidth() const {
    return loaded() ? controller_->state().view->bounds().size.width : 0;
}

double EditorBridge::screenHeight() const {
    return loaded() ? controller_->state().view->bounds().size.height : 0;
}

double EditorBridge::titleBarHeight() const {
    if (!loaded() || !controller_->state().titleBar) return editor::kTitleBarHeight;
    return controller_->state().titleBar->frame().size.height;
}

double EditorBridge::toolbarTop() const {
    if (!loaded() || !controller_->state().bottomToolbar) return screenHeight();
    return controller_->state().bottomToolbar->frame().origin.y;
}

double EditorBridge::toolbarHeight() const {
    if (!loaded() || !controller_->state().bottomToolbar) return 0;
    return controller_->state().bottomToolbar->frame().size.height;
}

double EditorBridge::menuWidth() const {
    if (!controller_) return 165;
    return controller_->dropDownMenu().frame().size.width > 0
               ? controller_->dropDownMenu().frame().size.width
               : editor::dropDownMenuWidth(controller_->state().services.device);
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
    for (const auto& item : editor::extraMenuItems())
        dimmed.append(controller_ && controller_->isMenuItemDimmed(item.id));
    return dimmed;
}

QVariantMap EditorBridge::floating(const std::shared_ptr<View>& view) const {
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
    return controller_ ? floating(controller_->state().resizeOkButton) : QVariantMap{};
}

bool EditorBridge::titleHidden() const {
    return loaded() && controller_->resizeFrame().buttonsOnScreen();
}

QVariantMap EditorBridge::deleteButton() const {
    return controller_ ? floating(controller_->state().resizeDeleteButton) : QVariantMap{};
}

QVariantMap EditorBridge::zoomPlusButton() const {
    return controller_ ? floating(controller_->state().zoomButtonPlus) : QVariantMap{};
}

QVariantMap EditorBridge::zoomMinusButton() const {
    return controller_ ? floating(controller_->state().zoomButtonMinus) : QVariantMap{};
}

QVariantMap EditorBridge::panel() const {
    if (!loaded()) return {{QStringLiteral("visible"), false}};
    View* tagged = controller_->state().view->viewWithTag(editor::kBackgroundColorPanelTag);
    if (!tagged || tagged == controller_->state().view.get()) return {{QStringLiteral("visible"), false}};
    return floating(tagged->shared_from_this());
}

// --- Actions ------------------------------------------------------------------------------------------

void EditorBridge::setMenuOpen(bool open) {
    if (!loaded() || open == menuOpen()) return;
    if (open && !menuEnabled()) return;
    controller_->setMenuExpanding(open);
    afterCoreWork();
}

bool EditorBridge::selectMenuItem(int id) {
    for (const auto& item : editor::extraMenuItems())
        if (static_cast<int>(item.id) == id) return select(item.id);
    return false;
}

bool EditorBridge::select(editor::MenuItemId id) {
    if (!loaded()) return false;
    const bool known = controller_->didSelectMenuItem(id);
    afterCoreWork();
    return known;
}

void EditorBridge::next() {
    if (!nextEnabled()) return;
    if (nextAction_) {
        nextAction_();
        afterCoreWork();
    } else {
        save();
    }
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
    controller_->undoNew();
    afterCoreWork();
}

void EditorBridge::redo() {
    if (!loaded()) return;
    controller_->redoNew();
    afterCoreWork();
}

void EditorBridge::exitEditor() {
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
    controller_->resizeOKButtonPressed();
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
    controller_->projectBackgroundColorPopUpChanger();
    afterCoreWork();
}

void EditorBridge::openColorPanel() {
    if (!loaded()) return;
    controller_->toolSettingsAction();
    afterCoreWork();
}

void EditorBridge::pickPanelColor(const QColor& color) {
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
    controller_->canvasBackground().panelHeaderDragged({0, startY}, {0, endY});
    afterCoreWork();
}

bool EditorBridge::escape() {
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
    return queue_ ? queue_->now() : 0;
}

void EditorBridge::afterCoreWork() {
    if (controller_ && controller_->state().view) presentation_.settle(*controller_->state().view);
    refresh();
    // Asked before publishing, so that whatever is published while moving is followed by a frame at rest.
    const bool animating = presentation_.isAnimating();
    emit presentationChanged();
    emit repaintRequested();
    if (animating && !frameTimer_.isActive()) frameTimer_.start();
}

void EditorBridge::tickPresentation() {
    // Asked before publishing: a frame published just before the last animation ends, with the question
    // asked just after, would leave everything shown (and reported as moving) a hair short of where it rests.
    const bool animating = presentation_.isAnimating();
    emit presentationChanged();
    emit repaintRequested();
    if (!animating) frameTimer_.stop();
}

void EditorBridge::refresh() {
    const QVariantList state{
        loaded(),         title(),      toolTitle(),        toolButtonIcon(), nextEnabled(), menuEnabled(), menuOpen(),
        canUndo(),        canRedo(),    resizeFrameShown(), panelOpen(),     panelColor(),     canvasColor(),
        surroundColor(),  zoomScale(),  layerCount(),       activeTabName(), screenWidth(),    screenHeight(),
        titleBarHeight(), toolbarTop(), toolbarHeight(),    menuWidth(),     menuItemsDimmed(), saveMenuOpen()};
    if (state == lastState_) return;
    lastState_ = state;
    emit stateChanged();
}

// --- Delegate -------------------------------------------------------------------------------------------

void EditorBridge::viewControllerDidSaveDrawing(editor::ProjectEditor&) {
    emit saved();
}

void EditorBridge::viewControllerDidCancelDrawing(editor::ProjectEditor&) {
    emit cancelled();
}

void EditorBridge::viewControllerDidDeleteDrawing(editor::ProjectEditor&) {
    emit deleted();
}

void EditorBridge::didPickTool(editor::ProjectEditor&, const std::string&) {}

} // namespace plakio::ui
