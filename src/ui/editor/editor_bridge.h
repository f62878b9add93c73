#pragma once
// The editor screen as QML sees it: a thin layer over `ProjectEditor`. The page sets the
// project's inputs (identifier and pixel size, as the gallery knows them), calls `load()`, binds its
// bars, menu, buttons and panel to the properties below and forwards presses to the invokables; every
// decision stays in the controller. The bridge is the controller's delegate and reports the outcome with
// `saved()`, `cancelled()` and `deleted()`, on which the gallery closes the page.
//
// The bridge makes the editor's session (`session::EditorSession`: the editor, its text tool, tour,
// content steps and export) when the page loads and lets it go with the page. The page's other bridges
// are views onto the session's parts: they find it through `session()` once `controllerCreated()` was
// emitted and let go of it on `controllerDestroying()`.
#include "editor/presentation.h"
#include "editor/project_editor.h"
#include "platform/qt/qt_services.h"
#include "session/editor_session.h"

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

#include <random>

namespace plakio {
class Animator;
class DesktopInput;
class TouchDispatcher;
namespace qt {
class QtImageCodec;
class QtRenderer;
class QtTextMeasurer;
} // namespace qt
} // namespace plakio

namespace plakio::ui {

class EditorEnvironment;
class NotifyingQueue;
class TipPresenter;

class EditorBridge : public QObject, public editor::ProjectEditorDelegate, public session::SessionScreen {
    Q_OBJECT
    QML_ELEMENT

    // Inputs, set before `load()`.
    Q_PROPERTY(QString drawingID READ drawingID WRITE setDrawingID NOTIFY inputsChanged)
    Q_PROPERTY(int projectWidth READ projectWidth WRITE setProjectWidth NOTIFY inputsChanged)
    Q_PROPERTY(int projectHeight READ projectHeight WRITE setProjectHeight NOTIFY inputsChanged)
    // The size the page shows the editor's screen at, in points. The screen is laid out for it (before and
    // after the load), and again whenever it or the device class changes: the window was resized.
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewSizeChanged)

    // The controller's state.
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString toolTitle READ toolTitle NOTIFY stateChanged)
    // The tool button's picture (the active tool's icon, without ".png"); empty when the tool has none.
    Q_PROPERTY(QString toolButtonIcon READ toolButtonIcon NOTIFY stateChanged)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY stateChanged)
    Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool menuEnabled READ menuEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool menuOpen READ menuOpen NOTIFY stateChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY stateChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY stateChanged)
    Q_PROPERTY(bool resizeFrameShown READ resizeFrameShown NOTIFY stateChanged)
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY stateChanged)
    Q_PROPERTY(QColor panelColor READ panelColor NOTIFY stateChanged)
    Q_PROPERTY(QColor canvasColor READ canvasColor NOTIFY stateChanged)
    Q_PROPERTY(QColor surroundColor READ surroundColor NOTIFY stateChanged)
    Q_PROPERTY(double zoomScale READ zoomScale NOTIFY stateChanged)
    Q_PROPERTY(int layerCount READ layerCount NOTIFY stateChanged)
    Q_PROPERTY(QString activeTabName READ activeTabName NOTIFY stateChanged)
    // The save step's menu: open, and its buttons ({key, title, icon}) in order.
    Q_PROPERTY(bool saveMenuOpen READ saveMenuOpen NOTIFY stateChanged)
    // Set by the page: it is in front and nothing of the window (an alert, a sheet) lies over it.
    Q_PROPERTY(bool pageHasKeys READ pageHasKeys WRITE setPageHasKeys NOTIFY stateChanged)
    // The shortcuts that act now ("Escape", "Delete", "Save", "Undo", "Redo", "Layers"); the others leave
    // their keys to whoever has the focus (a label's text field).
    Q_PROPERTY(QStringList keysTaken READ keysTaken NOTIFY stateChanged)
    Q_PROPERTY(QVariantList saveMenuButtons READ saveMenuButtons CONSTANT)
    Q_PROPERTY(int saveMenuSlideMilliseconds READ saveMenuSlideMilliseconds CONSTANT)

    // The screen's layout, from the controller's views (points).
    Q_PROPERTY(double screenWidth READ screenWidth NOTIFY stateChanged)
    Q_PROPERTY(double screenHeight READ screenHeight NOTIFY stateChanged)
    Q_PROPERTY(double titleBarHeight READ titleBarHeight NOTIFY stateChanged)
    Q_PROPERTY(double toolbarTop READ toolbarTop NOTIFY stateChanged)
    Q_PROPERTY(double toolbarHeight READ toolbarHeight NOTIFY stateChanged)
    Q_PROPERTY(double menuWidth READ menuWidth NOTIFY stateChanged)
    Q_PROPERTY(double menuDuration READ menuDuration CONSTANT)
    // Each item: {id, key, title, icon, destructive} with the icon's resource name without ".png".
    Q_PROPERTY(QVariantList menuItems READ menuItems CONSTANT)
    // Whether each item (in the order of `menuItems`) is shown dimmed now.
    Q_PROPERTY(QVariantList menuItemsDimmed READ menuItemsDimmed NOTIFY stateChanged)

    // Controls that the controller moves and animates, as shown now: {x, y, width, height (the frame
    // before scaling, in the screen view), scale, opacity, visible}.
    Q_PROPERTY(QVariantMap okButton READ okButton NOTIFY presentationChanged)
    // The title gives way to the resize frame's buttons.
    Q_PROPERTY(bool titleHidden READ titleHidden NOTIFY presentationChanged)
    Q_PROPERTY(QVariantMap deleteButton READ deleteButton NOTIFY presentationChanged)
    Q_PROPERTY(QVariantMap zoomPlusButton READ zoomPlusButton NOTIFY presentationChanged)
    Q_PROPERTY(QVariantMap zoomMinusButton READ zoomMinusButton NOTIFY presentationChanged)
    Q_PROPERTY(QVariantMap panel READ panel NOTIFY presentationChanged)

  public:
    explicit EditorBridge(QObject* parent = nullptr);
    ~EditorBridge() override;

    // Where the services come from when the bridge was not made by an engine with an environment.
    void setEnvironment(EditorEnvironment* environment) { environment_ = environment; }
    EditorEnvironment* environment() const { return environment_; }

    QString drawingID() const { return drawingID_; }
    void setDrawingID(const QString& id);
    int projectWidth() const { return static_cast<int>(width_); }
    void setProjectWidth(int width);
    int projectHeight() const { return static_cast<int>(height_); }
    void setProjectHeight(int height);
    QSizeF viewSize() const { return viewSize_; }
    void setViewSize(const QSizeF& size);

    bool loaded() const { return controller_ != nullptr && controller_->isLoaded(); }
    QString title() const;
    QString toolTitle() const;
    QString toolButtonIcon() const;
    QString nextTitle() const { return nextTitle_; }
    bool nextEnabled() const;
    bool menuEnabled() const;
    bool menuOpen() const;
    bool canUndo() const;
    bool canRedo() const;
    bool resizeFrameShown() const;
    bool panelOpen() const;
    QColor panelColor() const;
    QColor canvasColor() const;
    QColor surroundColor() const;
    double zoomScale() const;
    int layerCount() const;
    QString activeTabName() const;
    bool saveMenuOpen() const;
    bool pageHasKeys() const { return pageHasKeys_; }
    void setPageHasKeys(bool hasKeys);
    QStringList keysTaken() const;
    // A shortcut of the page, by its name in `keysTaken`.
    Q_INVOKABLE void pressKey(const QString& name);
    // An arrow key: the picked layer moves by (dx, dy) steps, long ones with Shift.
    Q_INVOKABLE void nudge(int dx, int dy, bool longStep);
    // Picture files dropped at (x, y) of the editor's screen view: each brought in as the photo import
    // does. The number brought in.
    Q_INVOKABLE int dropFiles(const QList<QUrl>& urls, double x, double y);
    QVariantList saveMenuButtons() const;
    int saveMenuSlideMilliseconds() const;
    double screenWidth() const;
    double screenHeight() const;
    double titleBarHeight() const;
    double toolbarTop() const;
    double toolbarHeight() const;
    double menuWidth() const;
    double menuDuration() const;
    QVariantList menuItems() const;
    QVariantList menuItemsDimmed() const;
    QVariantMap okButton() const;
    bool titleHidden() const;
    QVariantMap deleteButton() const;
    QVariantMap zoomPlusButton() const;
    QVariantMap zoomMinusButton() const;
    QVariantMap panel() const;

    // --- Lifecycle ---------------------------------------------------------------------------------
    // Creates the controller with the application's services and loads the screen. False when no
    // environment can be found or the project's size is unknown.
    Q_INVOKABLE bool load();
    // The page came into view / is about to leave it.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();

    // --- Bars and menu -----------------------------------------------------------------------------
    Q_INVOKABLE void setMenuOpen(bool open);
    Q_INVOKABLE void toggleMenu() { setMenuOpen(!menuOpen()); }
    // Runs the item with this id (`menuItems[i].id`); false for an id the menu does not have.
    Q_INVOKABLE bool selectMenuItem(int id);
    Q_INVOKABLE void next();
    Q_INVOKABLE void setNextTitle(const QString& title);
    // The keyboard's save (Ctrl+S): saves and stays in the editor; the menu's Save leaves.
    Q_INVOKABLE void save();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    Q_INVOKABLE void exitEditor();
    Q_INVOKABLE void deleteDrawing();
    // A button of the save menu by its key ("save", "share", "airprint", "email").
    Q_INVOKABLE void saveMenuAction(const QString& key);

    // --- Layers and zoom ---------------------------------------------------------------------------
    // The tool button in the title bar.
    Q_INVOKABLE void pressToolButton();
    Q_INVOKABLE void confirmLayer();
    Q_INVOKABLE void deleteLayer();
    Q_INVOKABLE void zoomPress(bool plus);
    Q_INVOKABLE void zoomRelease();

    // --- Colours -----------------------------------------------------------------------------------
    Q_INVOKABLE void chooseSurroundColor();
    Q_INVOKABLE void openColorPanel();
    Q_INVOKABLE void pickPanelColor(const QColor& color);
    Q_INVOKABLE void transparentBackground();
    Q_INVOKABLE void closeColorPanel();
    // A downward swipe on the panel at this height of the screen view.
    // A drag on the colour panel's header, in page points.
    Q_INVOKABLE void dragOnPanelHeader(double startY, double endY);

    // Closes the open panel, else the open menu; false when there was nothing to close.
    Q_INVOKABLE bool escape();

    // --- For the canvas item, the content steps and tests -----------------------------------------
    editor::ProjectEditor* controller() const { return controller_; }
    session::EditorSession* session() const { return session_.get(); }
    // What shows the session's first-use tour (its scene eased as it moves).
    TipPresenter* tourPresenter() const { return tourPresenter_.get(); }
    const qt::QtRenderer& renderer() const { return *renderer_; }
    const qt::QtImageCodec& codec() const { return *codec_; }
    const Presentation& presentation() const { return presentation_; }
    // The screen's touch dispatcher and the desktop input played onto it (nothing before load or
    // after teardown).
    TouchDispatcher* dispatcher() const;
    DesktopInput* desktopInput();
    // A drag with Alt held follows the pointer freely instead of snapping to the guides.
    void setFreeDrag(bool free);
    // Seconds on the clock the controller's queue runs on.
    double now() const;
    // The controller may have changed something: animations start, properties update, the canvas
    // repaints. Called after every input event and every task of the controller's queue.
    void afterCoreWork();

    // --- ProjectEditorDelegate -------------------------------------------------------------
    void editorDidSave(editor::ProjectEditor& editor) override;
    void editorDidCancel(editor::ProjectEditor& editor) override;
    void editorDidDelete(editor::ProjectEditor& editor) override;
    void didPickTool(editor::ProjectEditor& editor, const std::string& tool) override;
    unsigned long projectWidthValue() const override { return width_; }
    void setProjectWidthValue(unsigned long width) override { width_ = width; }
    unsigned long projectHeightValue() const override { return height_; }
    void setProjectHeightValue(unsigned long height) override { height_ = height; }

  signals:
    void inputsChanged();
    void viewSizeChanged();
    void stateChanged();
    void presentationChanged();
    void repaintRequested();
    // The controller exists; its screen loads right after.
    void controllerCreated();
    // The controller, the codec and the renderer are about to go (the page is being destroyed): whatever
    // works with them lets go now, its background work included.
    void controllerDestroying();
    void saved();
    void cancelled();
    void deleted();
    // The editor opened the export chooser (the save menu's Share).
    void exportChooserOpened();
    // The tour started or ended.
    void tourChanged();
    // The editor was left with Ctrl+N: the window offers a new project.
    void newProjectRequested();
    // The menu's "All Formats…" was chosen.
    void allFormatsChosen();

  private:
    // --- SessionScreen ---------------------------------------------------------------------------
    void exportChooserDidOpen() override { emit exportChooserOpened(); }
    void tourDidChange() override;
    void newProjectWanted() override { emit newProjectRequested(); }
    void allFormatsRequested() override { emit allFormatsChosen(); }
    bool select(editor::MenuItemId id);
    QVariantMap floating(const std::shared_ptr<View>& view) const;
    void tickPresentation();
    void refresh();
    // Lays the loaded screen out again for the view size and the device class in force.
    void layOutScreen();

    EditorEnvironment* environment_ = nullptr;
    QString drawingID_;
    unsigned long width_ = 0;
    unsigned long height_ = 0;
    QSizeF viewSize_;
    bool pageHasKeys_ = false;
    QString nextTitle_ = QStringLiteral("Next");

    std::shared_ptr<NotifyingQueue> queue_;
    std::unique_ptr<Animator> animator_;
    std::unique_ptr<qt::QtImageCodec> codec_;
    std::unique_ptr<qt::QtRenderer> renderer_;
    std::unique_ptr<qt::QtTextMeasurer> measurer_;
    qt::QtClipboard clipboard_;
    std::mt19937 random_{std::random_device{}()};
    std::unique_ptr<TipPresenter> tourPresenter_;
    std::unique_ptr<session::EditorSession> session_;
    // The session's editor, while there is one.
    editor::ProjectEditor* controller_ = nullptr;
    std::unique_ptr<DesktopInput> desktop_;
    const TouchDispatcher* desktopDispatcher_ = nullptr;
    QElapsedTimer clock_;
    Presentation presentation_;
    QTimer frameTimer_;
    // The values QML last saw, so that only real changes notify.
    QVariantList lastState_;
};

} // namespace plakio::ui
