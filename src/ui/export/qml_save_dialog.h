#pragma once
// Where exports go on a desktop: a save dialog drawn by QML, starting in the user's Pictures folder with
// the proposed name. The flow above decides about extensions and replacing files; this only asks.
#include "export/export_flow.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace plakio::ui {

class QmlSaveDialog : public QObject, public exporting::ExportDestination {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the save dialog")
    Q_PROPERTY(QUrl folder READ folder CONSTANT)
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)

  public:
    explicit QmlSaveDialog(QUrl folder, QObject* parent = nullptr)
        : QObject(parent), folder_(std::move(folder)) {}

    void chooseFile(const exporting::SaveRequest& request,
                    std::function<void(std::optional<std::filesystem::path>)> done) override;

    QUrl folder() const { return folder_; }
    bool presented() const { return static_cast<bool>(done_); }

    // The dialog's answers.
    Q_INVOKABLE void accept(const QUrl& file);
    Q_INVOKABLE void cancel();

    // Checked before the dialog is first shown, as for the photo picker: Qt's own dialog QML may not load.
    void setDialogCheck(std::function<bool()> check) {
        dialogCheck_ = std::move(check);
        dialogLoads_.reset();
    }
    // When the dialog cannot be shown: the file the export goes to instead, in the Pictures folder.
    std::filesystem::path fallbackFile(const std::string& suggestedName) const;

  signals:
    void presentedChanged();
    // QML opens its dialog with the proposed file and the name filter of the format.
    void openRequested(const QUrl& proposedFile, const QStringList& nameFilters);

  private:
    QUrl folder_;
    std::function<void(std::optional<std::filesystem::path>)> done_;
    std::function<bool()> dialogCheck_;
    std::optional<bool> dialogLoads_;
};

} // namespace plakio::ui
