/*
 * Presents print jobs to QML and reports how they end. `present` stores the job and its callback,
 * and QML reads the job through the properties. QML then answers with `print` or `cancel`, and
 * both go through `finish`, which clears the job and calls the stored callback once. A non-empty
 * `done_` is what makes the dialog count as presented.
 */
#include "export/qml_print_dialog.h"

#include <QImage>

#include <utility>

namespace plakio::ui {

bool QmlPrintDialog::isPrintingAvailable() const {
    // When a PDF file is named, printing counts as available even if the system lists no printer
    // at all.
    return pdfFallback_.has_value() || !qt::availablePrinterNames().isEmpty();
}

bool QmlPrintDialog::canPrintData(const Bytes& data) const {
    QImage image;
    return !data.empty() && image.loadFromData(data.data(), static_cast<int>(data.size())) && !image.isNull();
}

QStringList QmlPrintDialog::printers() const {
    if (pdfFallback_) return {pdfPrinterName()};
    return qt::availablePrinterNames();
}

void QmlPrintDialog::present(PrintJob job, std::function<void(const PrintResult&)> done) {
    // One dialog at a time: a request still open counts as cancelled.
    if (auto previous = std::exchange(done_, nullptr)) previous(PrintResult{});
    job_ = std::move(job);
    done_ = std::move(done);
    emit presentedChanged();
    emit openRequested();
}

void QmlPrintDialog::print(const QString& printer, int copies, bool allPages, int fromPage, int toPage,
                           bool duplexLongEdge) {
    // An answer arriving with no request open is ignored.
    if (!done_) return;
    qt::PrintSettings settings;
    if (pdfFallback_)
        settings.pdfFile = pdfFallback_;
    else
        settings.printerName = printer;
    settings.jobName = QString::fromStdString(job_.jobName);
    settings.copies = copies;
    settings.allPages = allPages;
    settings.fromPage = fromPage;
    settings.toPage = toPage;
    settings.duplexLongEdge = duplexLongEdge;
    finish(qt::printPicture(job_.png, settings));
}

void QmlPrintDialog::cancel() {
    finish(PrintResult{});
}

void QmlPrintDialog::finish(const PrintResult& result) {
    // The callback is taken out before it runs, so a second answer, or a new `present` made from
    // inside the callback, finds no request still open.
    auto done = std::exchange(done_, nullptr);
    job_ = {};
    emit presentedChanged();
    if (done) done(result);
}

} // namespace plakio::ui
