#pragma once
// The "All Formats…" sheet as QML sees it: a thin layer over `relayout::FormatsSheet`. The gallery opens
// it on a saved project (its context action, Ctrl+Shift+R), the editor on the design it shows (its menu,
// Ctrl+Shift+R); the sheet lists the sizes with their live previews ("image://formats/KEY") and check
// boxes, and "Create" makes the new projects. Which sizes, the custom-size rules, what is made and what
// is said are the core's.
#include "content/resource_lookup.h"
#include "images/keyed_images.h"
#include "platform/queue.h"
#include "platform/services.h"
#include "relayout/formats_sheet.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <memory>
#include <optional>

class QQmlEngine;

namespace plakio::qt {
class QtImageCodec;
class QtRenderer;
class QtTextMeasurer;
} // namespace plakio::qt

namespace plakio::ui {

class EditorBridge;

struct FormatsBridgeServices {
    MainQueue& queue;
    AlertService& alerts;
    ProgressOverlay& progress;
    std::filesystem::path documents;
    // The catalogue's artwork; without it wallpapers are covered as they are.
    std::optional<ResourceBundle> resources;
};

class FormatsBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the formats sheet")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    // The design's title, when it has one.
    Q_PROPERTY(QString designTitle READ designTitle NOTIFY openChanged)
    // One map per size: name ("Link ad"), size ("1200 x 628"), checked, preview (an image address) and
    // aspect (width / height).
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY entriesChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

  public:
    FormatsBridge(FormatsBridgeServices services, QObject* parent = nullptr);
    ~FormatsBridge() override;

    // Serves the previews as "image://formats/KEY" on this engine.
    void installImages(QQmlEngine& engine);

    bool isOpen() const { return sheet_ != nullptr; }
    QString designTitle() const;
    QVariantList entries() const { return entries_; }
    bool canCreate() const;
    bool isBusy() const;

    // The saved project with this identifier; false, with an alert naming the cause, when it cannot be
    // read.
    Q_INVOKABLE bool openProject(const QString& identifier);
    // The design the editor shows, as it is now.
    Q_INVOKABLE bool openEditor(plakio::ui::EditorBridge* editor);
    Q_INVOKABLE void toggle(int index);
    Q_INVOKABLE void addCustomSize();
    Q_INVOKABLE void create();
    Q_INVOKABLE void close();

  signals:
    void openChanged();
    void entriesChanged();
    void busyChanged();
    // New projects were made (the gallery lists them anew).
    void created(int count);

  private:
    void show(std::unique_ptr<relayout::FormatsSheet> sheet);
    relayout::DesignServices designServices() const;
    void refreshEntries();

    FormatsBridgeServices s_;
    std::unique_ptr<qt::QtImageCodec> codec_;
    std::unique_ptr<qt::QtRenderer> renderer_;
    std::unique_ptr<qt::QtTextMeasurer> measurer_;
    std::optional<content::BundleResources> resources_;
    std::shared_ptr<KeyedImageStore> previews_ = std::make_shared<KeyedImageStore>();
    std::unique_ptr<relayout::FormatsSheet> sheet_;
    QVariantList entries_;
    // Previews drawn for each size shown, by size, so a check box does not draw them again.
    std::vector<std::pair<relayout::PixelSize, QString>> previewKeys_;
    int generation_ = 0;
};

} // namespace plakio::ui
