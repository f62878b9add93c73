/*
 * Lists the system's printers with the default moved to the front, and prints one picture on one
 * page. printPicture decodes the bytes and checks the page range, then aims the QPrinter at a PDF
 * file or a named printer, sets the job's name, copies, sides and range, and turns the page to
 * suit the picture. It then paints the picture, scaled to fit and centred, onto the printable
 * area. Each early stop returns a Failed result with its own code, 1 to 5, in step order.
 */
#include "platform/qt/qt_printing.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace plakio::qt {

namespace {

// Every failing return in printPicture goes through here, so the domain is always "QPrinter" and
// only the code and message vary.
PrintResult failure(long code, const QString& message) {
    PrintResult result;
    result.outcome = PrintOutcome::Failed;
    result.errorDomain = "QPrinter";
    result.errorCode = code;
    result.message = message.toStdString();
    return result;
}

} // namespace

QStringList availablePrinterNames() {
    QStringList names = QPrinterInfo::availablePrinterNames();
    const QString preferred = defaultPrinterName();
    // removeAll returns how many entries it dropped, so the default goes first only when the
    // system actually lists it; an empty default leaves Qt's order unchanged.
    if (!preferred.isEmpty() && names.removeAll(preferred) > 0) names.prepend(preferred);
    return names;
}

QString defaultPrinterName() {
    return QPrinterInfo::defaultPrinterName();
}

PrintResult printPicture(const Bytes& picture, const PrintSettings& settings) {
    QImage image;
    if (!image.loadFromData(picture.data(), static_cast<int>(picture.size())) || image.isNull())
        return failure(1, QStringLiteral("The picture could not be read for printing."));
    // The picture fills exactly one page, so a range passes only if it starts at page 1 and does
    // not end before it starts. Pages 1 to 3 pass; pages 2 to 2 fail with code 2.
    if (!settings.allPages && (settings.fromPage > 1 || settings.toPage < settings.fromPage))
        return failure(2, QStringLiteral("The picture is one page: pages %1 to %2 hold nothing to print.")
                              .arg(settings.fromPage)
                              .arg(settings.toPage));

    QPrinter printer(QPrinter::HighResolution);
    if (settings.pdfFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(settings.pdfFile->string()));
    } else {
        // An empty name or one the system does not know fails here, before a painter opens any
        // job.
        if (settings.printerName.isEmpty() || QPrinterInfo::printerInfo(settings.printerName).isNull())
            return failure(3, QStringLiteral("The printer \"%1\" is not available.").arg(settings.printerName));
        printer.setPrinterName(settings.printerName);
    }
    printer.setDocName(settings.jobName);
    printer.setCreator(QStringLiteral("Plakio"));
    // A copy count of zero or less still prints one copy.
    printer.setCopyCount(std::max(1, settings.copies));
    printer.setDuplex(settings.duplexLongEdge ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
    if (!settings.allPages) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(settings.fromPage, settings.toPage);
    }
    // A wider-than-tall picture gets a landscape page; a square one stays portrait.
    printer.setPageOrientation(image.width() > image.height() ? QPageLayout::Landscape : QPageLayout::Portrait);

    QPainter painter;
    if (!painter.begin(&printer))
        return failure(4, settings.pdfFile ? QStringLiteral("The PDF file could not be written.")
                                           : QStringLiteral("The printer \"%1\" could not start the job.")
                                                 .arg(settings.printerName));
    // The picture as large as the printable area allows, its proportions kept, centred.
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSizeF fitted = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatio);
    // Offsets are measured from the painter's origin, not from area's corner. For example, a
    // 2000×1000 image in a 1000×1400 area fits as 1000×500 and is placed at (0, 450).
    const QRectF target(QPointF((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    // The job counts as Completed only if end() succeeds and the printer reports neither Error nor
    // Aborted.
    if (!painter.end() || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return failure(5, QStringLiteral("The printing system did not take the job."));
    PrintResult done;
    done.outcome = PrintOutcome::Completed;
    return done;
}

} // namespace plakio::qt
