#pragma once
// The system's photo picker for the logic, shown by QML: a library of the user's pictures as thumbnails,
// opening where the last photo came from. A desktop has no camera source; the library is always there.
#include "platform/services.h"
#include "platform/settings.h"

#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace plakio::ui {

class QmlImagePicker : public QObject, public ImagePicker {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the image picker")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    // Where the library opens: the folder of the last photo chosen, else the user's pictures.
    Q_PROPERTY(QUrl folder READ folder NOTIFY presentRequested)
    // The files it offers, as name patterns matched without regard to case.
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)

  public:
    explicit QmlImagePicker(std::unique_ptr<RememberedFolder> folder, QObject* parent = nullptr);
    ~QmlImagePicker() override;

    bool isSourceTypeAvailable(ImagePickerSource source) const override {
        return source == ImagePickerSource::PhotoLibrary;
    }
    void present(const ImagePickerRequest& request, ImagePickerDelegate& delegate) override;
    void dismiss(bool animated) override;

    bool presented() const { return delegate_ != nullptr; }

    // Whether the library can be drawn at all (it lists folders with a QML module of Qt's own, which a
    // machine may miss); the check runs before the first opening, and a failed check ends the request at
    // once with a message.
    void setDialogCheck(std::function<bool()> check) {
        dialogCheck_ = std::move(check);
        dialogLoads_.reset();
    }
    QUrl folder() const;
    QStringList nameFilters() const;

    // A folder as the user reads it: its path, the home folder as "~".
    Q_INVOKABLE QString displayPath(const QUrl& folder) const;
    // The folder above, or nothing at the top.
    Q_INVOKABLE QUrl parentOf(const QUrl& folder) const;
    // The grid of thumbnails for a width: {columns, cell size}.
    Q_INVOKABLE QSizeF gridFor(qreal width) const;

    // The library's answers. A file that cannot be read is handed over as no photo.
    Q_INVOKABLE void choose(const QUrl& file);
    Q_INVOKABLE void cancel();
    // The dialog did not appear (its implementation could not be loaded): the request ends at once and
    // the delegate tells the user, instead of waiting for an answer that can never come.
    Q_INVOKABLE void dialogFailed();

  signals:
    void presentedChanged();
    // QML opens its library; `dismissRequested` closes it.
    void presentRequested();
    void dismissRequested();

  private:
    std::unique_ptr<RememberedFolder> folder_;
    ImagePickerDelegate* delegate_ = nullptr;
    std::function<bool()> dialogCheck_;
    std::optional<bool> dialogLoads_;
};

} // namespace plakio::ui
