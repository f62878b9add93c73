/*
 * Lists the stored projects for the QML gallery, with row 0 always the New Project tile and
 * project i at row i+1. reload reads the project folders from the store and builds each entry's
 * thumbnail URL and pixel size from its flat image. It then resets the whole model. activate and
 * identifierAt map rows back to projects. Thumbnail and band sizes follow the device's screen
 * height.
 */
#include "bridges/gallery_model.h"

#include <QFileInfo>
#include <QImageReader>

#include <array>
#include <cmath>

namespace plakio::ui {

namespace fs = std::filesystem;

namespace {

QString toQString(const fs::path& p) { return QString::fromStdString(p.string()); }

// The new-project formats, in the picker's order: the four social ad sizes.
struct Format {
    const char* name;
    const char* use;
    int width;
    int height;
};
constexpr std::array<Format, 4> kFormats{{
    {"Carousel", "Square post", 1080, 1080},
    {"Image", "Feed image", 1200, 900},
    {"Link", "Link preview", 1200, 628},
    {"Event", "Event cover", 1200, 444},
}};

} // namespace

GalleryModel::GalleryModel(storage::ProjectStore& store, DeviceInfo device, QObject* parent)
    : QAbstractListModel(parent), store_(store), device_(device) {}

int GalleryModel::rowCount(const QModelIndex& parent) const {
    // One extra row for the New Project tile; a valid parent has no children, as in a flat list.
    return parent.isValid() ? 0 : static_cast<int>(projects_.size()) + 1;
}

QVariant GalleryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const int row = index.row();
    if (role == BandColorRole) return bandColor(row);
    if (role == IsNewProjectRole) return row == 0;
    // The New Project tile answers only its caption, band colour and flag; every other role is
    // empty for it.
    if (row == 0) {
        if (role == CaptionRole) return QStringLiteral("New Project");
        return {};
    }
    const Project& p = projects_[static_cast<size_t>(row - 1)];
    switch (role) {
    case IdentifierRole: return p.identifier;
    case ThumbnailRole: return p.thumbnail;
    case PixelSizeRole: return p.pixelSize;
    case CaptionRole: return QString();
    default: return {};
    }
}

QHash<int, QByteArray> GalleryModel::roleNames() const {
    return {
        {IsNewProjectRole, "isNewProject"}, {IdentifierRole, "identifier"}, {ThumbnailRole, "thumbnail"},
        {BandColorRole, "bandColor"},       {PixelSizeRole, "pixelSize"},   {CaptionRole, "caption"},
    };
}

int GalleryModel::thumbnailSide() const {
    const double h = device_.screenSize.height;
    if (device_.idiom != Idiom::Pad) {
        // Two phone heights have fixed sides; any other height, and every tablet, takes a third of
        // the height, so 1024 gives 341.
        if (h == 568) return 190;
        if (h == 667) return 223;
    }
    return static_cast<int>(std::lround(h / 3.0));
}

int GalleryModel::bandHeight() const {
    const int side = thumbnailSide();
    // The band adds an 11% margin above and below: a side of 190 gives round(20.9) = 21, so the
    // band is 190 + 42 = 232.
    return side + 2 * static_cast<int>(std::lround(side * 0.11));
}

QVariantList GalleryModel::newProjectFormats() const {
    QVariantList list;
    for (const Format& f : kFormats) {
        list.append(QVariantMap{
            {QStringLiteral("name"), QString::fromLatin1(f.name)},
            {QStringLiteral("use"), QString::fromLatin1(f.use)},
            {QStringLiteral("width"), f.width},
            {QStringLiteral("height"), f.height},
            {QStringLiteral("sizeText"), QStringLiteral("%1 x %2").arg(f.width).arg(f.height)},
            // The editor that would open the new canvas is not part of the application yet.
            {QStringLiteral("available"), false},
        });
    }
    return list;
}

void GalleryModel::reload() {
    std::vector<Project> fresh;
    for (const fs::path& folder : store_.populateDrawings()) {
        Project p;
        p.folder = folder;
        p.identifier = QString::fromStdString(folder.filename().string());
        const QFileInfo flat(toQString(folder / storage::kFlatFileName));
        if (flat.isFile()) {
            QUrl url = QUrl::fromLocalFile(flat.absoluteFilePath());
            // A saved project rewrites its flat copy under the same name: the stamp keeps the image
            // cache from showing the old picture.
            url.setQuery(QStringLiteral("v=%1").arg(flat.lastModified().toMSecsSinceEpoch()));
            p.thumbnail = url;
            // Without a flat file, the thumbnail and pixel size stay empty.
            p.pixelSize = QImageReader(flat.absoluteFilePath()).size();
        }
        fresh.push_back(std::move(p));
    }
    // Measured before the move: countChanged fires only when the number of projects differs,
    // though the reset is announced every time.
    const bool countChanges = fresh.size() != projects_.size();
    beginResetModel();
    projects_ = std::move(fresh);
    endResetModel();
    if (countChanges) emit countChanged();
}

void GalleryModel::activate(int index) {
    if (index == 0) {
        emit newProjectRequested();
        return;
    }
    // Negative rows and rows past the last project are ignored; row i maps to project i-1.
    if (index < 0 || index > projectCount()) return;
    const Project& p = projects_[static_cast<size_t>(index - 1)];
    emit projectRequested(p.identifier, p.thumbnail, p.pixelSize);
}

QString GalleryModel::identifierAt(int index) const {
    // Row 0 and rows out of range give an empty identifier.
    if (index < 1 || index > projectCount()) return {};
    return projects_[static_cast<size_t>(index - 1)].identifier;
}

QColor GalleryModel::bandColor(int index) {
    static const std::array<QRgb, 12> colors{0x3498dc, 0x4aa3df, 0x5faee3, 0x75b9e7, 0x8bc4eb, 0xa0cfef,
                                             0xb6daf2, 0xa0cfef, 0x8bc4eb, 0x75b9e7, 0x5faee3, 0x4aa3df};
    const auto n = static_cast<int>(colors.size());
    // The double modulo keeps negative indexes in range: -1 gives ((-1 % 12) + 12) % 12 = 11, so
    // the colours repeat every twelve rows in both directions.
    return QColor(colors[static_cast<size_t>(((index % n) + n) % n)]);
}

} // namespace plakio::ui
