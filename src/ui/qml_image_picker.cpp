/*
 * Serves one picking request at a time, holding the caller's delegate in `delegate_` while it is
 * open. `present` checks once whether the dialog can load. It then either asks QML to open the
 * library or ends the request on the next event-loop turn. `choose`, `cancel` and `dialogFailed`
 * each clear `delegate_` before answering, so a second answer to the same request reaches nobody.
 * `folder_` remembers where the last chosen file was.
 */
#include "qml_image_picker.h"

#include "content/content_placement.h"
#include "content/photo_library.h"
#include "platform/content_limits.h"
#include "platform/files.h"

#include <QDir>

#include <utility>

namespace plakio::ui {

QmlImagePicker::QmlImagePicker(std::unique_ptr<RememberedFolder> folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

QmlImagePicker::~QmlImagePicker() = default;

QUrl QmlImagePicker::folder() const {
    return QUrl::fromLocalFile(QString::fromStdString(folder_->existingStartFolder().string()));
}

QStringList QmlImagePicker::nameFilters() const {
    QStringList filters;
    for (const std::string& filter : content::photoNameFilters()) filters << QString::fromStdString(filter);
    return filters;
}

QString QmlImagePicker::displayPath(const QUrl& folder) const {
    const QString path = QDir::toNativeSeparators(folder.toLocalFile());
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (path == home) return QStringLiteral("~");
    // Requiring the separator after the home path keeps a sibling such as "/home/ann2" from
    // turning into "~2" when home is "/home/ann".
    if (path.startsWith(home + QDir::separator())) return QStringLiteral("~") + path.mid(home.size());
    return path;
}

QUrl QmlImagePicker::parentOf(const QUrl& folder) const {
    if (!folder.isLocalFile()) return {};
    QDir dir(folder.toLocalFile());
    // `cdUp` fails at the root, which gives the empty URL.
    if (!dir.cdUp()) return {};
    return QUrl::fromLocalFile(dir.absolutePath());
}

QSizeF QmlImagePicker::gridFor(qreal width) const {
    const content::PhotoGrid grid = content::photoGridFor(width);
    return {static_cast<qreal>(grid.columns), grid.cell};
}

void QmlImagePicker::present(const ImagePickerRequest&, ImagePickerDelegate& delegate) {
    delegate_ = &delegate;
    emit presentedChanged();
    // The check runs only once and its result is kept until `setDialogCheck` replaces it. Without
    // a check, the dialog is assumed to load.
    if (!dialogLoads_) dialogLoads_ = !dialogCheck_ || dialogCheck_();
    if (!*dialogLoads_) {
        // Answered on the next turn, as a dialog would be: the caller finishes presenting first.
        QMetaObject::invokeMethod(this, &QmlImagePicker::dialogFailed, Qt::QueuedConnection);
        return;
    }
    emit presentRequested();
}

void QmlImagePicker::dismiss(bool) {
    // Whoever dismisses is done with the request: a late answer from the dialog must not reach it.
    if (std::exchange(delegate_, nullptr)) emit presentedChanged();
    emit dismissRequested();
}

void QmlImagePicker::choose(const QUrl& file) {
    ImagePickerDelegate* d = std::exchange(delegate_, nullptr);
    // Emitted even when no request was open.
    emit presentedChanged();
    if (!d) return;
    PickedMedia media;
    if (file.isLocalFile()) {
        // The folder is remembered even if the file then cannot be read. When `readFile` gives
        // nothing, or the URL is not a local file, the delegate gets media with no image.
        folder_->remember(file.toLocalFile().toStdString());
        if (auto bytes = readFile(file.toLocalFile().toStdString(), limits::kMaxPhotoFileBytes))
            media.originalImage = std::move(*bytes);
    }
    d->didFinishPickingMediaWithInfo(*this, media);
}

void QmlImagePicker::dialogFailed() {
    ImagePickerDelegate* d = std::exchange(delegate_, nullptr);
    emit presentedChanged();
    if (d) d->imagePickerControllerDidFail(*this);
}

void QmlImagePicker::cancel() {
    ImagePickerDelegate* d = std::exchange(delegate_, nullptr);
    emit presentedChanged();
    if (d) d->imagePickerControllerDidCancel(*this);
}

} // namespace plakio::ui
