#pragma once
// Printing through QtPrintSupport: the system's printers (CUPS on Linux) and the job itself. The print
// dialog that asks for the printer, copies, pages and sides is drawn by the application; this is what it
// lists and what it does once the user confirms.
#include "platform/services.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace plakio::qt {

struct PrintSettings {
    // A printer of the system by name, or (for machines without a printing system) a PDF file that
    // QPrinter writes itself.
    QString printerName;
    std::optional<std::filesystem::path> pdfFile;
    QString jobName = QStringLiteral("Plakio");
    int copies = 1;
    // Pages from `fromPage` to `toPage` (1-based, inclusive); all pages when `allPages`.
    bool allPages = true;
    int fromPage = 1;
    int toPage = 1;
    bool duplexLongEdge = true;
};

// The printers the system offers, the default one first.
QStringList availablePrinterNames();
QString defaultPrinterName();

// Prints one picture (PNG or JPEG bytes) on one page, as large as the page allows with its proportions
// kept, centred, the page turned to suit the picture. Completed once the job is handed to the printing
// system; Failed with the reason otherwise.
PrintResult printPicture(const Bytes& picture, const PrintSettings& settings);

} // namespace plakio::qt
