#pragma once
// The gallery's list as QML sees it: item 0 starts a new project, item i >= 1 is the i-th project of
// the drawings folder, newest first, shown by its flat copy on a colour band.
#include "platform/device.h"
#include "storage/project_store.h"

#include <QAbstractListModel>
#include <QColor>
#include <QSize>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <vector>

namespace plakio::ui {

class GalleryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the gallery model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int projectCount READ projectCount NOTIFY countChanged)
    Q_PROPERTY(int thumbnailSide READ thumbnailSide CONSTANT)
    Q_PROPERTY(int bandHeight READ bandHeight CONSTANT)
    Q_PROPERTY(QVariantList newProjectFormats READ newProjectFormats CONSTANT)

public:
    enum Role {
        IsNewProjectRole = Qt::UserRole + 1,
        IdentifierRole,
        ThumbnailRole,
        BandColorRole,
        PixelSizeRole,
        CaptionRole,
    };
    Q_ENUM(Role)

    GalleryModel(storage::ProjectStore& store, DeviceInfo device, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    int projectCount() const { return static_cast<int>(projects_.size()); }
    int thumbnailSide() const;
    int bandHeight() const;
    QVariantList newProjectFormats() const;

    // Lists the project folders again; the gallery calls it whenever it comes into view.
    Q_INVOKABLE void reload();
    // What selecting item `index` does: item 0 asks for the size picker, a project asks to be opened.
    Q_INVOKABLE void activate(int index);
    Q_INVOKABLE QString identifierAt(int index) const;

    // Band colours, cycled by item index.
    static QColor bandColor(int index);

signals:
    void countChanged();
    void newProjectRequested();
    void projectRequested(const QString& identifier, const QUrl& thumbnail, const QSize& pixelSize);

private:
    struct Project {
        std::filesystem::path folder;
        QString identifier;
        QUrl thumbnail; // empty when the project has no flat copy
        QSize pixelSize;
    };

    storage::ProjectStore& store_;
    DeviceInfo device_;
    std::vector<Project> projects_;
};

} // namespace plakio::ui
