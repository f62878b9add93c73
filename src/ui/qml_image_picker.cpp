#include "qml_image_picker.h"

#include "platform/files.h"

#include <utility>

namespace plakio::ui {

namespace {
// A photo larger than this is not read (the logic scales what it gets anyway).
constexpr std::uintmax_t kMaxPhotoBytes = 64u << 20;
} // namespace

void QmlImagePicker::present(const ImagePickerRequest&, ImagePickerDelegate& delegate) {
    delegate_ = &delegate;
    emit presentedChanged();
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
    emit presentedChanged();
    if (!d) return;
    PickedMedia media;
    if (file.isLocalFile())
        if (auto bytes = readFile(file.toLocalFile().toStdString(), kMaxPhotoBytes))
            media.originalImage = std::move(*bytes);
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
