#pragma once
// Where exports go on a desktop: a save dialog drawn by QML, opening where the core's export folder says
// with the proposed name and the request's accept button. The flow decides about extensions and replacing
// files; this only asks, and turns the dialog's answer into a file.
#include "export/export_destination.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace plakio::ui {

class QmlSaveDialog : public QObject, public exporting::ExportDestination {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the save dialog")
    Q_PROPERTY(QUrl folder READ folder NOTIFY presentedChanged)
    Q_PROPERTY(QString acceptLabel READ acceptLabel NOTIFY presentedChanged)
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)

  public:
    QmlSaveDialog(std::unique_ptr<exporting::ExportFolder> folder, QObject* parent = nullptr);
    ~QmlSaveDialog() override;

    void chooseFile(const exporting::SaveRequest& request,
                    std::function<void(exporting::SaveAnswer)> done) override;

    QUrl folder() const;
    QString acceptLabel() const { return acceptLabel_; }
    bool presented() const { return static_cast<bool>(done_); }

    // The dialog's answers. Qt's dialog gives a name typed into its field as a path without the "file"
    // scheme; both forms are the file the user named.
    Q_INVOKABLE void accept(const QUrl& file);
    Q_INVOKABLE void cancel();
    // Qt 6.4's dialog takes a typed name only when its field loses the focus or Enter is pressed, and
    // until then keeps its accept button off in a folder where no file is selected: once its name field
    // has the focus in `window`, every edit is handed on at once, as later versions of the dialog do.
    void followNameFieldIn(QQuickWindow& window);

    // Checked before the dialog is first shown, as for the photo picker: Qt's own dialog QML may not load.
    void setDialogCheck(std::function<bool()> check) {
        dialogCheck_ = std::move(check);
        dialogLoads_.reset();
    }
    // When the dialog cannot be shown: the file the export goes to instead, in the folder it would open in.
    std::filesystem::path fallbackFile(const std::string& suggestedName) const;

  signals:
    void presentedChanged();
    // QML opens its dialog with the proposed file and the name filter of the format.
    void openRequested(const QUrl& proposedFile, const QStringList& nameFilters);

  private slots:
    void nameFieldEdited();

  private:
    std::unique_ptr<exporting::ExportFolder> folder_;
    QPointer<QQuickItem> nameField_;
    QString acceptLabel_ = QString::fromLatin1(exporting::kExportButton);
    std::function<void(exporting::SaveAnswer)> done_;
    std::function<bool()> dialogCheck_;
    std::optional<bool> dialogLoads_;
};

} // namespace plakio::ui
