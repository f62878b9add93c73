#pragma once
// The layers panel for QML: the side sheet's rows (name, eye, active mark and a preview drawn from the
// live layers), its edit mode and buttons, all as the editor's panel decides them. The page makes one
// next to its editor; rows are named by their position in the `rows` last published, and every action
// reaches the layer that row showed, whatever happened to the list since.
#include "editor/layers_panel.h"
#include "platform/geometry.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace plakio::ui {

class EditorBridge;

class LayersBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plakio::ui::EditorBridge* editor READ editor WRITE setEditor NOTIFY editorChanged)

    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    // Each: {name, visible, active, eyeIcon, preview (an image URL)}, front-most layer first.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int activeRow READ activeRow NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString editTitle READ editTitle NOTIFY changed)
    Q_PROPERTY(bool editEnabled READ editEnabled NOTIFY changed)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)
    Q_PROPERTY(bool rowControlsShown READ rowControlsShown NOTIFY changed)
    Q_PROPERTY(bool shieldShown READ shieldShown NOTIFY changed)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)
    Q_PROPERTY(bool canMove READ canMove NOTIFY changed)

    // The sheet in the editor's screen view (points) and its rows' sizes.
    // How the sheet comes in when it opens.
    Q_PROPERTY(int entranceMilliseconds READ entranceMilliseconds NOTIFY changed)
    Q_PROPERTY(double entranceOpacity READ entranceOpacity NOTIFY changed)
    Q_PROPERTY(double sheetX READ sheetX NOTIFY layoutChanged)
    Q_PROPERTY(double sheetY READ sheetY NOTIFY layoutChanged)
    Q_PROPERTY(double sheetWidth READ sheetWidth NOTIFY layoutChanged)
    Q_PROPERTY(double sheetHeight READ sheetHeight NOTIFY layoutChanged)
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY layoutChanged)
    Q_PROPERTY(double previewWidth READ previewWidth NOTIFY layoutChanged)
    Q_PROPERTY(double previewHeight READ previewHeight NOTIFY layoutChanged)
    Q_PROPERTY(double eyeSize READ eyeSize NOTIFY layoutChanged)
    Q_PROPERTY(double nameFontSize READ nameFontSize NOTIFY layoutChanged)
    Q_PROPERTY(double barHeight READ barHeight NOTIFY layoutChanged)
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY layoutChanged)
    Q_PROPERTY(QColor borderColor READ borderColor CONSTANT)
    Q_PROPERTY(QColor rowColor READ rowColor CONSTANT)
    Q_PROPERTY(QColor rowBorderColor READ rowBorderColor CONSTANT)
    Q_PROPERTY(QColor nameColor READ nameColor NOTIFY layoutChanged)

  public:
    explicit LayersBridge(QObject* parent = nullptr);
    ~LayersBridge() override;

    EditorBridge* editor() const { return editor_; }
    void setEditor(EditorBridge* editor);

    bool available() const;
    bool open() const { return panel() != nullptr; }
    QString title() const;
    QVariantList rows() const { return rows_; }
    int activeRow() const;
    bool editing() const;
    QString editTitle() const;
    bool editEnabled() const;
    bool addEnabled() const;
    bool rowControlsShown() const;
    bool shieldShown() const;
    bool canDelete() const;
    bool canMove() const;
    int entranceMilliseconds() const;
    double entranceOpacity() const;
    double sheetX() const;
    double sheetY() const;
    double sheetWidth() const;
    double sheetHeight() const;
    double rowHeight() const;
    double previewWidth() const;
    double previewHeight() const;
    double eyeSize() const;
    double nameFontSize() const;
    double barHeight() const;
    double headerHeight() const;
    QColor borderColor() const;
    QColor rowColor() const;
    QColor rowBorderColor() const;
    QColor nameColor() const;

    // The toolbar's button and the L key.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void show();
    Q_INVOKABLE void close();
    // By the row's position in `rows`.
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void toggleVisibility(int row);
    Q_INVOKABLE void remove(int row);
    Q_INVOKABLE void move(int row, int toRow);
    // The row a drag of `offset` points (in the screen view) from `row` would land on.
    Q_INVOKABLE int dropRow(int row, double offset) const;
    Q_INVOKABLE void add();
    Q_INVOKABLE void edit();
    // Delete on a keyboard: the selected row, in edit mode.
    Q_INVOKABLE void deleteSelected();
    Q_INVOKABLE void tapOutside();
    // Escape: leaves edit mode, else closes; false when the panel was not open.
    Q_INVOKABLE bool escape();

  signals:
    void editorChanged();
    void changed();
    void layoutChanged();

  private:
    editor::LayersPanel* panel() const;
    storage::LayerRef layerAt(int row) const;
    // A change of the panel's, when it is open, then the editor redraws and QML learns what changed.
    template <class Change> void act(Change&& change);
    void sync();
    void publishRows();
    QString previewKey(const storage::LayerRef& layer, std::uint64_t revision, Size cell);
    void dropPreviews();

    QPointer<EditorBridge> editor_;
    QVariantList rows_;
    std::vector<std::weak_ptr<storage::KVDrawingLayer>> shownLayers_;
    // What QML last saw of the panel.
    const editor::LayersPanel* seenPanel_ = nullptr;
    std::uint64_t seenRevision_ = 0;
    std::uint64_t seenContent_ = 0;
    std::size_t seenRows_ = 0;
    bool seenAvailable_ = false;
    // Keys of the previews: this bridge's number, then one per layer record.
    const std::uint64_t serial_;
    std::map<const storage::KVDrawingLayer*, std::pair<std::weak_ptr<storage::KVDrawingLayer>, std::uint64_t>>
        layerKeys_;
    std::uint64_t nextLayerKey_ = 1;
};

} // namespace plakio::ui
