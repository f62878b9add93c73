#include "export/qml_save_dialog.h"

#include <QDir>

#include <utility>

namespace plakio::ui {

namespace {

QStringList filtersFor(exporting::ExportFormat format) {
    switch (format) {
    case exporting::ExportFormat::Jpeg:
        return {QStringLiteral("JPEG image (*.jpg *.jpeg)")};
    case exporting::ExportFormat::Png:
        return {QStringLiteral("PNG image (*.png)")};
    case exporting::ExportFormat::Pdf:
        return {QStringLiteral("PDF document (*.pdf)")};
    }
    return {};
}

} // namespace

std::filesystem::path QmlSaveDialog::fallbackFile(const std::string& suggestedName) const {
    return std::filesystem::path(folder_.toLocalFile().toStdString()) / suggestedName;
}

void QmlSaveDialog::chooseFile(const exporting::SaveRequest& request,
                               std::function<void(std::optional<std::filesystem::path>)> done) {
    // A request still open is answered as cancelled: only one dialog at a time.
    if (auto previous = std::exchange(done_, nullptr)) previous(std::nullopt);
    if (!dialogLoads_) dialogLoads_ = !dialogCheck_ || dialogCheck_();
    if (!*dialogLoads_) {
        // Without a dialog the picture still gets out: into the Pictures folder under the proposed name
        // (the flow asks before replacing anything there).
        done(fallbackFile(request.suggestedName));
        return;
    }
    done_ = std::move(done);
    emit presentedChanged();
    const QString folder = folder_.toLocalFile();
    QDir().mkpath(folder);
    emit openRequested(
        QUrl::fromLocalFile(QDir(folder).filePath(QString::fromStdString(request.suggestedName))),
        filtersFor(request.format));
}

void QmlSaveDialog::accept(const QUrl& file) {
    auto done = std::exchange(done_, nullptr);
    emit presentedChanged();
    if (!done) return;
    if (!file.isLocalFile()) {
        done(std::nullopt);
        return;
    }
    done(std::filesystem::path(file.toLocalFile().toStdString()));
}

void QmlSaveDialog::cancel() {
    auto done = std::exchange(done_, nullptr);
    emit presentedChanged();
    if (done) done(std::nullopt);
}

} // namespace plakio::ui
