#pragma once
// The export chooser of the editor for QML: the bubbles and the ring's size, and what a choice does,
// all decided by the export flow below. The picture is the live canvas, drawn as "flat.png" is.
#include "gallery/gallery_model.h"
#include "export/export_flow.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plakio::ui {

class EditorBridge;

class ExportBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plakio::ui::EditorBridge* editor READ editor WRITE setEditor NOTIFY editorChanged)
    // Or the gallery: a right swipe on a project opens the chooser for its flat copy.
    Q_PROPERTY(plakio::ui::GalleryModel* gallery READ gallery WRITE setGallery NOTIFY editorChanged)
    Q_PROPERTY(bool chooserOpen READ chooserOpen NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // Each bubble: {id, icon, title}.
    Q_PROPERTY(QVariantList bubbles READ bubbles NOTIFY changed)
    Q_PROPERTY(double ringRadius READ ringRadius NOTIFY changed)
    Q_PROPERTY(double bubbleRadius READ bubbleRadius NOTIFY changed)
    // The editor's ring stands on the middle of the touch area and its veil begins below the title bar
    // (points of the screen); the gallery's ring stands `galleryCentreY` points down its carousel.
    Q_PROPERTY(QPointF ringCentre READ ringCentre NOTIFY changed)
    Q_PROPERTY(double veilTop READ veilTop NOTIFY changed)
    Q_PROPERTY(double galleryCentreY READ galleryCentreY NOTIFY changed)
    // The bubble the keyboard is on, by its place in `bubbles`.
    Q_PROPERTY(int highlighted READ highlighted NOTIFY changed)

  public:
    explicit ExportBridge(QObject* parent = nullptr);
    ~ExportBridge() override;

    EditorBridge* editor() const { return editor_; }
    void setEditor(EditorBridge* editor);
    GalleryModel* gallery() const { return gallery_; }
    void setGallery(GalleryModel* gallery);

    bool chooserOpen() const { return flow() && flow()->isChooserOpen(); }
    bool busy() const { return flow() && flow()->isBusy(); }
    QVariantList bubbles() const;
    double ringRadius() const;
    double bubbleRadius() const;
    QPointF ringCentre() const;
    double veilTop() const;
    double galleryCentreY() const;
    // The editor session's export, or the one made for a gallery project.
    exporting::ExportFlow* flow() const;

    Q_INVOKABLE void openChooser();
    Q_INVOKABLE void closeChooser();
    Q_INVOKABLE void choose(int bubbleId);
    int highlighted() const { return flow() ? static_cast<int>(flow()->highlightedBubble()) : 0; }
    // Arrows and Tab move the highlight round the ring; Enter chooses its bubble.
    Q_INVOKABLE void moveHighlight(int steps);
    Q_INVOKABLE void chooseHighlighted();
    // The gallery's project of item `index`: the chooser opens for its flat copy.
    Q_INVOKABLE void shareProject(int index);

  signals:
    void editorChanged();
    void changed();

  private:
    bool hasSharing() const;
    // The application's device: the chooser takes the sizes of the class in force when it opens.
    const DeviceInfo* device() const;
    // The ring's and bubbles' sizes for that device's class.
    exporting::RingGeometry ring() const;
    // The editor opened its chooser: the canvas and the chooser show it.
    void chooserOpened();

    QPointer<EditorBridge> editor_;
    QPointer<GalleryModel> gallery_;
    std::unique_ptr<exporting::ExportFlow> galleryFlow_;
};

} // namespace plakio::ui
