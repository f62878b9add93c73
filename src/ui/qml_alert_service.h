#pragma once
// Alerts of the logic shown by our own QML alert component. One alert is on screen at a time; later
// requests wait their turn.
#include "platform/services.h"

#include <QObject>
#include <QUrl>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <functional>

namespace plakio::ui {

class QmlAlertService : public QObject, public AlertService {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the alert service")
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString style READ style NOTIFY changed)
    // Each field: {placeholder, text, numeric}.
    Q_PROPERTY(QVariantList fields READ fields NOTIFY changed)
    // Each button: {title, style} with style "default", "cancel" or "destructive"; a cancel button
    // comes last, whatever its place in the request.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    // The button Enter presses, by its place in `buttons`; -1 for none.
    Q_PROPERTY(int enterButton READ enterButton NOTIFY changed)
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validationMessageChanged)
    Q_PROPERTY(int waiting READ waiting NOTIFY changed)
    // The sound the alert plays as it shows (a file of the resources); empty for none.
    Q_PROPERTY(QUrl sound READ sound NOTIFY changed)

  public:
    explicit QmlAlertService(QObject* parent = nullptr);

    void show(AlertRequest request) override;

    bool active() const { return current_.has_value(); }
    QString title() const;
    QString message() const;
    QString style() const;
    QVariantList fields() const;
    QVariantList buttons() const;
    int enterButton() const;
    QString validationMessage() const { return validationMessage_; }
    int waiting() const { return static_cast<int>(queue_.size()); }
    QUrl sound() const;
    // Finds a sound of the resources by file name (nothing when there is no such file).
    void setSoundFinder(std::function<QUrl(const std::string& name)> finder) { soundFinder_ = std::move(finder); }

    // Presses button `index` (in the order of `buttons`) with the fields' current texts. A button that
    // is not a cancel runs the request's validation first; a complaint is shown and the alert stays.
    Q_INVOKABLE void press(int index, const QStringList& fieldTexts = {});
    // The user edited field `index`; returns the texts every field shows next (unchanged when the
    // request does not follow edits).
    Q_INVOKABLE QStringList editField(int index, const QStringList& fieldTexts);

  signals:
    void changed();
    void validationMessageChanged();

  private:
    std::function<QUrl(const std::string&)> soundFinder_;
    // Indices into the current request's actions, in the order shown.
    std::vector<size_t> buttonOrder() const;
    void showNext();

    std::optional<AlertRequest> current_;
    std::deque<AlertRequest> queue_;
    QString validationMessage_;
};

} // namespace plakio::ui
