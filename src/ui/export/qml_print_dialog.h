#pragma once
// The print dialog of the application: the system's printers (CUPS through QtPrintSupport), copies, the
// pages to print, both sides along the long edge, drawn by QML in the main window. It lists what the
// printing system offers and, once the user confirms, prints through QPrinter with the job's name.
// Where a machine has no printing system to run (a headless demo, a test box without a print server),
// the application may name a PDF file instead: it is then the only "printer" and QPrinter writes it.
#include "platform/qt/qt_printing.h"
#include "platform/services.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace plakio::ui {

class QmlPrintDialog : public QObject, public PrintController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the print dialog")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    // Printer names as the user sees them, the default first.
    Q_PROPERTY(QStringList printers READ printers NOTIFY presentedChanged)
    Q_PROPERTY(QString jobName READ jobName NOTIFY presentedChanged)
    Q_PROPERTY(bool duplexLongEdge READ duplexLongEdge NOTIFY presentedChanged)
    Q_PROPERTY(bool showsPageRange READ showsPageRange NOTIFY presentedChanged)

  public:
    explicit QmlPrintDialog(QObject* parent = nullptr) : QObject(parent) {}

    // Every job goes to this PDF file through QPrinter instead of a printer of the system.
    void setPdfFallback(std::optional<std::filesystem::path> file) { pdfFallback_ = std::move(file); }
    static QString pdfPrinterName() { return QStringLiteral("PDF file"); }

    bool isPrintingAvailable() const override;
    bool canPrintData(const Bytes& data) const override;
    void present(PrintJob job, std::function<void(const PrintResult&)> done) override;

    bool presented() const { return static_cast<bool>(done_); }
    QStringList printers() const;
    QString jobName() const { return QString::fromStdString(job_.jobName); }
    bool duplexLongEdge() const { return job_.duplexLongEdge; }
    bool showsPageRange() const { return job_.showsPageRange; }

    // The dialog's answers. `printer` is one of `printers`; pages are 1-based, `toPage` inclusive.
    Q_INVOKABLE void print(const QString& printer, int copies, bool allPages, int fromPage, int toPage,
                           bool duplexLongEdge);
    Q_INVOKABLE void cancel();

  signals:
    void presentedChanged();
    void openRequested();

  private:
    void finish(const PrintResult& result);

    std::optional<std::filesystem::path> pdfFallback_;
    PrintJob job_;
    std::function<void(const PrintResult&)> done_;
};

} // namespace plakio::ui
