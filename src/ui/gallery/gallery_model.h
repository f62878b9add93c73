#pragma once
// The gallery as QML sees it: a list model over the home screen's logic (`ProjectGallery`).
// Item 0 starts a new project, item i >= 1 is the i-th project of the drawings folder, newest first, shown
// by its flat copy on a colour band. Every rule (order, sizes, colours, what a selection does, the return
// paths from the editor) is the logic's; this class only turns its hooks into signals and its items into
// roles.
#include "editor/editor_bridge.h"
#include "gallery/project_gallery.h"
#include "gallery/quick_actions.h"
#include "gallery/swipe_rules.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QSize>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace plakio::ui {

class GalleryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the gallery model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int projectCount READ projectCount NOTIFY countChanged)
    // Sizes of the device class in force; they change when the window crosses into another class.
    Q_PROPERTY(int thumbnailSide READ thumbnailSide NOTIFY metricsChanged)
    Q_PROPERTY(int bandHeight READ bandHeight NOTIFY metricsChanged)
    Q_PROPERTY(QUrl newProjectImage READ newProjectImage CONSTANT)
    Q_PROPERTY(double newProjectImageScale READ newProjectImageScale CONSTANT)
    Q_PROPERTY(QVariantList newProjectFormats READ newProjectFormats CONSTANT)
    Q_PROPERTY(int pickerFadeMilliseconds READ pickerFadeMilliseconds CONSTANT)
    // The new-project size dialog's proportion preview in points; empty when none is shown.
    Q_PROPERTY(QSizeF customPreview READ customPreview NOTIFY customPreviewChanged)
    Q_PROPERTY(double customPreviewCenterY READ customPreviewCenterY NOTIFY metricsChanged)
    // The list's width in points, which the screen keeps current, and how many projects stand side by
    // side in it under the device class in force.
    Q_PROPERTY(double listWidth READ listWidth WRITE setListWidth NOTIFY columnsChanged)
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)
    // The carousel's height; the screen keeps it current.
    Q_PROPERTY(double listHeight READ listHeight WRITE setListHeight NOTIFY listHeightChanged)
    // The item whose delete button shows after a left swipe; -1 for none.
    Q_PROPERTY(int deleteButtonIndex READ deleteButtonIndex NOTIFY deleteButtonChanged)
    Q_PROPERTY(int deleteButtonMilliseconds READ deleteButtonMilliseconds CONSTANT)

  public:
    enum Role {
        IsNewProjectRole = Qt::UserRole + 1,
        IdentifierRole,
        ThumbnailRole,
        HasThumbnailRole,
        BandColorRole,
        PixelSizeRole,
        CaptionRole,
    };
    Q_ENUM(Role)

    GalleryModel(gallery::GalleryServices services, QUrl newProjectImage, QObject* parent = nullptr);
    ~GalleryModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    gallery::ProjectGallery& controller() { return *gallery_; }
    const gallery::ProjectGallery& controller() const { return *gallery_; }

    int count() const { return rowCount(); }
    int projectCount() const { return static_cast<int>(items_.size()) - 1; }
    int thumbnailSide() const;
    int bandHeight() const;
    // How many bands the carousel shows at once.
    int visibleBands() const;
    QUrl newProjectImage() const { return newProjectImage_; }
    double newProjectImageScale() const { return gallery::kNewProjectImageScale; }
    QVariantList newProjectFormats() const;
    int pickerFadeMilliseconds() const;
    double listHeight() const { return listHeight_; }
    void setListHeight(double height);

    // The screen loaded: cleanup and templates are scheduled or run.
    void load();
    // The gallery came into view: the list is rebuilt.
    Q_INVOKABLE void reload();
    // What selecting item `index` does (the picker, the editor, or a message).
    Q_INVOKABLE void activate(int index);
    // Ctrl+N, in the gallery or from an editor just left: the new project's formats.
    Q_INVOKABLE void newProject() { activate(0); }
    // A choice of the picker or a quick action, by its operation name ("createNewLinkProject").
    Q_INVOKABLE bool chooseFormat(const QString& operation);
    Q_INVOKABLE void closePicker();
    // The picker's custom size: the dialog for a project of any size.
    Q_INVOKABLE void chooseCustomSize();
    QSizeF customPreview() const;
    double customPreviewCenterY() const;
    // The page of the editor just opened: its controller is the open editor until the page goes.
    Q_INVOKABLE void editorOpened(EditorBridge* editor);
    // A quick action by its type ("org.plakio.Plakio.Link"); false, with nothing changed, for a type that
    // is not one of the four. The action itself may wait for an answer or for the one before it.
    Q_INVOKABLE bool performQuickAction(const QString& type);
    // A picture opened with Plakio (an absolute path): a new project with it as its background, in turn
    // with the quick actions. False, with the photo import's message and nothing changed, when the file
    // is no picture Plakio can take.
    Q_INVOKABLE bool openPicture(const QString& file);
    // Pictures dropped on the gallery: the first picture file becomes a new project, as one opened with
    // Plakio does (one project per drop: each would close the editor of the one before).
    Q_INVOKABLE bool dropPictures(const QList<QUrl>& urls);
    // The editor's outcomes.
    Q_INVOKABLE void editorSaved();
    Q_INVOKABLE void editorCancelled();
    Q_INVOKABLE void editorDeleted();
    Q_INVOKABLE void deleteItem(int index);
    // Swipes on item `index` (-1: on no item), as the gallery's rules take them.
    Q_INVOKABLE void swipeLeft(int index);
    Q_INVOKABLE void swipeRight(int index);
    // A finger or mouse drag over item `index` ended after moving (dx, dy) points in `milliseconds`;
    // true when it was a swipe.
    Q_INVOKABLE bool dragEnded(int index, double dx, double dy, double milliseconds);
    // Sideways scrolling (touchpad, tilted wheel) over item `index`, in points, at `milliseconds` on the
    // event clock; true when the scrolling made a swipe (the event is then the gallery's).
    Q_INVOKABLE bool scrolled(int index, double dx, double dy, double milliseconds);
    Q_INVOKABLE void deleteButtonTapped();
    Q_INVOKABLE void hideDeleteButton();
    // A key on the list's focused item (`focused` of `count`), acted on by the gallery's key rule. QML is
    // told {taken, focusTo (-1: stays), showsFocus}.
    Q_INVOKABLE QVariantMap pressKey(int key, int focused, int count);
    // The pointer on an item: a press let go here was a tap; a movement the list may not take away; a
    // wheel event's points {dx, dy} and whether it is sideways (the item's).
    Q_INVOKABLE bool isTap(double dx, double dy) const;
    Q_INVOKABLE bool claimsSideways(double dx, double dy) const;
    Q_INVOKABLE QVariantMap wheel(const QPointF& pixelDelta, const QPointF& angleDelta) const;
    int deleteButtonIndex() const;
    int deleteButtonMilliseconds() const;
    // The folder of item `index` (empty for the new-project item and unknown items).
    QString folderAt(int index) const;
    Q_INVOKABLE QString identifierAt(int index) const;
    double listWidth() const { return listWidth_; }
    void setListWidth(double width);
    // How many projects stand side by side in the list as wide as it is now.
    int columns() const;
    // The device changed class: the sizes follow.
    void deviceChanged();
    // Milliseconds to wait before an item view asked for now is filled.
    Q_INVOKABLE int itemBuildDelay();
    // The opening animation the first time it is asked for (delay, startFactor, steps of duration and
    // offset, in milliseconds and points); an empty map afterwards.
    Q_INVOKABLE QVariantMap takeOpeningAnimation();

  signals:
    void countChanged();
    void listHeightChanged();
    void metricsChanged();
    void columnsChanged();
    void newProjectRequested();
    void customPreviewChanged();
    void pickerCloseRequested();
    // Opens the editor: `drawingID` is empty for a new project of the given size.
    void editorRequested(const QString& drawingID, int width, int height, bool pushed);
    void editorDismissRequested();
    void scrollToTopRequested(int milliseconds);
    void overlayPlacementRequested();
    void shareRequested(int index);
    void scrollToItemRequested(int index, int milliseconds);
    void deleteButtonChanged();
    // A quick action brings the window to the front.
    void windowRaiseRequested();

  private:
    void rebuild();

    std::unique_ptr<gallery::ProjectGallery> gallery_;
    std::unique_ptr<gallery::QuickActionRouter> quickActions_;
    // Pictures opened with Plakio are checked with it before anything changes.
    std::unique_ptr<ImageCodec> codec_;
    AlertService& alerts_;
    QPointer<EditorBridge> openEditor_;
    QUrl newProjectImage_;
    std::vector<gallery::CarouselItem> items_;
    std::vector<QUrl> thumbnails_;
    double listHeight_ = 0;
    double listWidth_ = 0;
    gallery::ScrollSwipe scrollSwipe_;
};

} // namespace plakio::ui
