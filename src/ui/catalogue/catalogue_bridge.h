#pragma once
// The catalogue strip and the tab bar of the editor as QML sees them: a thin layer over the content
// steps (`ContentPlacement` with its `ContentCatalogue`). The logic keeps the strip as its
// own views (thumbnail boxes, offsets, the side panel, the title); this bridge reads them as they are
// shown now (eased by the editor's presentation while they animate) and passes taps, scrolls and swipes
// back. Previews are decoded by the logic on the background queue and reach QML through the
// "image://catalogue" provider, so nothing here blocks the screen.
#include "content/content_placement.h"
#include "editor/editor_bridge.h"

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace plakio::ui {

class ContentEnvironment;

// The strip's thumbnails: one row per box, in the logic's order.
class CatalogueThumbnails : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the catalogue bridge")

  public:
    enum Role { TagRole = Qt::UserRole + 1, BoxRole, FrameRole, ReadyRole, SourceRole };

    struct Entry {
        int tag = 0;
        QRectF box;
        QRectF frame;
        bool ready = false;
        QUrl source;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(std::vector<Entry> entries);
    Entry& at(std::size_t i) { return entries_[i]; }
    std::size_t size() const { return entries_.size(); }
    void changed(int row);

  private:
    std::vector<Entry> entries_;
};

class CatalogueBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(EditorBridge* editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(bool attached READ attached NOTIFY changed)
    Q_PROPERTY(bool open READ open NOTIFY changed)
    // Counts the catalogues shown so far: a new one replaces the old at once, without fading.
    Q_PROPERTY(int serial READ serial NOTIFY changed)
    Q_PROPERTY(bool wallpapers READ wallpapers NOTIFY changed)
    // The screens bind this name; it means every format of the formats' table.
    Q_PROPERTY(bool fourFormats READ showsAllFormats NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int titleFadeMilliseconds READ titleFadeMilliseconds CONSTANT)
    Q_PROPERTY(double titleFontSize READ titleFontSize NOTIFY changed)
    Q_PROPERTY(QColor titleColor READ titleColor CONSTANT)
    Q_PROPERTY(double titleScale READ titleScale NOTIFY changed)
    Q_PROPERTY(bool whiteBar READ whiteBar NOTIFY changed)
    // In points of the editor's screen view.
    Q_PROPERTY(QRectF frame READ frame NOTIFY changed)
    Q_PROPERTY(double barHeight READ barHeight NOTIFY changed)
    Q_PROPERTY(double alongOffset READ alongOffset NOTIFY changed)
    Q_PROPERTY(double crossOffset READ crossOffset NOTIFY changed)
    Q_PROPERTY(double restingAlongOffset READ restingAlongOffset NOTIFY changed)
    Q_PROPERTY(double stripLength READ stripLength NOTIFY changed)
    Q_PROPERTY(double stripAlpha READ stripAlpha NOTIFY changed)
    // Whether the strip is being moved by the logic (entrance, tab change, swipe) rather than the user.
    Q_PROPERTY(bool stripAnimating READ stripAnimating NOTIFY changed)
    // The side panel (wallpapers only) in the catalogue's coordinates, and its three icons.
    Q_PROPERTY(bool sidePanelShown READ sidePanelShown NOTIFY changed)
    Q_PROPERTY(QRectF sidePanel READ sidePanel NOTIFY changed)
    Q_PROPERTY(QVariantList sidePanelButtons READ sidePanelButtons NOTIFY changed)
    Q_PROPERTY(CatalogueThumbnails* thumbnails READ thumbnails CONSTANT)
    Q_PROPERTY(int loadedCount READ loadedCount NOTIFY changed)
    // The four tab buttons' pictures (wallpapers, brand designs, text, save) and the open tab.
    Q_PROPERTY(QVariantList tabImages READ tabImages NOTIFY changed)
    Q_PROPERTY(QString activeTab READ activeTab NOTIFY changed)

  public:
    explicit CatalogueBridge(QObject* parent = nullptr);
    ~CatalogueBridge() override;

    EditorBridge* editor() const { return editor_; }
    // Attaches to the editor: the content steps take over its catalogue, "Next" and the tab bar. When the
    // editor's screen has loaded already, the wallpaper catalogue opens now.
    void setEditor(EditorBridge* editor);
    // Lets the editor go (before its page is destroyed): the catalogue leaves its screen.
    Q_INVOKABLE void detach();

    bool attached() const { return placement_ != nullptr; }
    int serial() const { return serial_; }
    bool open() const;
    bool wallpapers() const;
    bool showsAllFormats() const;
    QString title() const;
    int titleFadeMilliseconds() const;
    double titleFontSize() const;
    QColor titleColor() const;
    double titleScale() const;
    bool whiteBar() const;
    QRectF frame() const;
    double barHeight() const;
    double alongOffset() const { return along_; }
    double crossOffset() const { return cross_; }
    double restingAlongOffset() const;
    double stripLength() const;
    double stripAlpha() const { return stripAlpha_; }
    bool stripAnimating() const { return stripAnimating_; }
    bool sidePanelShown() const;
    QRectF sidePanel() const { return sidePanel_; }
    QVariantList sidePanelButtons() const;
    CatalogueThumbnails* thumbnails() { return &thumbnails_; }
    int loadedCount() const;
    QVariantList tabImages() const;
    QString activeTab() const;

    content::ContentPlacement* placement() const { return placement_; }

    // --- What the user does --------------------------------------------------------------------------
    // A thumbnail with this selection code was tapped.
    Q_INVOKABLE void press(int tag);
    // The side panel's buttons: 0 colour, 1 transparent background, 2 import.
    Q_INVOKABLE void pressSidePanel(int button);
    // A swipe across the rows (four-format mode).
    Q_INVOKABLE void swipe(bool down);
    // A drag across the rows ended `dy` points from where it began: a swipe when it went far enough.
    Q_INVOKABLE void rowDragEnded(double dy);
    // The user scrolled the strip along to this offset.
    Q_INVOKABLE void scrollTo(double alongOffset);
    // The tab buttons: 0 wallpapers, 1 brand designs, 2 text, 3 save.
    Q_INVOKABLE void showTab(int tab);

  signals:
    void editorChanged();
    void changed();

  private:
    void attach();
    void sync();
    void afterWork();

    QPointer<EditorBridge> editor_;
    ContentEnvironment* environment_ = nullptr;
    // The session's content steps, from `attach` until `detach`.
    content::ContentPlacement* placement_ = nullptr;
    content::ContentCatalogue* catalogue_ = nullptr;
    int serial_ = 0;
    std::size_t published_ = 0;
    CatalogueThumbnails thumbnails_;
    double along_ = 0;
    double cross_ = 0;
    double stripAlpha_ = 0;
    bool stripAnimating_ = false;
    QRectF sidePanel_;
    QVariantList lastState_;
};

} // namespace plakio::ui
