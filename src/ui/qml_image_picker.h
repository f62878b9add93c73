#pragma once
// The system's photo picker for the logic, shown by QML: a file dialog on the user's pictures. A desktop
// has no camera source; the library is always there.
#include "platform/services.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace plakio::ui {

class QmlImagePicker : public QObject, public ImagePicker {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the image picker")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    // Where the dialog opens: the user's pictures folder.
    Q_PROPERTY(QUrl folder READ folder CONSTANT)

  public:
    explicit QmlImagePicker(QUrl folder, QObject* parent = nullptr)
        : QObject(parent), folder_(std::move(folder)) {}

    bool isSourceTypeAvailable(ImagePickerSource source) const override {
        return source == ImagePickerSource::PhotoLibrary;
    }
    void present(const ImagePickerRequest& request, ImagePickerDelegate& delegate) override;
    void dismiss(bool animated) override;

    bool presented() const { return delegate_ != nullptr; }

    // Whether the dialog can be drawn at all. Qt draws the file dialog with QML of its own, and when that
    // fails to load (a module missing on the machine) opening the dialog crashes inside Qt; so the check
    // runs before the first opening, and a failed check ends the request at once with a message.
    void setDialogCheck(std::function<bool()> check) {
        dialogCheck_ = std::move(check);
        dialogLoads_.reset();
    }
    QUrl folder() const { return folder_; }

    // The dialog's answers. A file that cannot be read is handed over as no photo.
    Q_INVOKABLE void choose(const QUrl& file);
    Q_INVOKABLE void cancel();
    // The dialog did not appear (its implementation could not be loaded): the request ends at once and
    // the delegate tells the user, instead of waiting for an answer that can never come.
    Q_INVOKABLE void dialogFailed();

  signals:
    void presentedChanged();
    // QML opens its dialog; `dismissRequested` closes it.
    void presentRequested();
    void dismissRequested();

  private:
    QUrl folder_;
    ImagePickerDelegate* delegate_ = nullptr;
    std::function<bool()> dialogCheck_;
    std::optional<bool> dialogLoads_;
};

} // namespace plakio::ui
