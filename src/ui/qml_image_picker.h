#pragma once
// The system's photo picker for the logic, shown by QML: a file dialog on the user's pictures. A desktop
// has no camera source; the library is always there.
#include "platform/services.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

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
    QUrl folder() const { return folder_; }

    // The dialog's answers. A file that cannot be read is handed over as no photo.
    Q_INVOKABLE void choose(const QUrl& file);
    Q_INVOKABLE void cancel();

  signals:
    void presentedChanged();
    // QML opens its dialog; `dismissRequested` closes it.
    void presentRequested();
    void dismissRequested();

  private:
    QUrl folder_;
    ImagePickerDelegate* delegate_ = nullptr;
};

} // namespace plakio::ui
