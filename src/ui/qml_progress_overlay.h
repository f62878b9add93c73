#pragma once
// The progress overlay of the logic, drawn by QML: a spinner with a status while work runs, and a
// success or error text that fades away by itself.
#include "platform/services.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace plakio::ui {

class QmlProgressOverlay : public QObject, public ProgressOverlay {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the progress overlay")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // "progress", "success" or "error"; keeps its last value while the overlay fades out.
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    explicit QmlProgressOverlay(QObject* parent = nullptr);

    void showProgress(const std::string& status) override;
    void showSuccess(const std::string& text) override;
    void showError(const std::string& text) override;
    Q_INVOKABLE void dismiss() override;

    bool shown() const { return shown_; }
    QString mode() const { return mode_; }
    QString text() const { return text_; }

    // How long a success or error text stays: long enough to read, never more than 5 s.
    static int displayMilliseconds(const QString& text);

signals:
    void changed();

private:
    void present(const QString& mode, const std::string& text, bool fades);

    bool shown_ = false;
    QString mode_ = QStringLiteral("progress");
    QString text_;
    QTimer fadeTimer_;
};

} // namespace plakio::ui
