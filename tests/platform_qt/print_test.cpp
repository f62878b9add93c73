// Printing a banner through QtPrintSupport. Run by itself it prints into a PDF file through QPrinter;
// tests/platform_qt/print_through_cups.sh runs it again against a CUPS server of its own with a PDF
// printer (PLAKIO_PRINTER, whose files appear in PLAKIO_PRINT_OUTPUT). Either way poppler's pdftoppm
// turns the page into pixels and the page must show the banner: as large as the page allows, its
// proportions kept.
#include "platform/qt/qt_printing.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <optional>
#include <vector>

namespace plakio {
namespace {

// 1200 x 628: the left half red, the right half blue.
Bytes banner() {
    QImage image(1200, 628, QImage::Format_RGB32);
    image.fill(QColor(30, 60, 220));
    QPainter(&image).fillRect(0, 0, 600, 628, QColor(220, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(png.begin(), png.end());
}

// The newest PDF in `folder` once the printing system has written it whole (a PDF ends with "%%EOF").
std::optional<QString> waitForPdf(const QString& folder) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        const QFileInfoList pdfs =
            QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        if (!pdfs.isEmpty()) {
            QFile file(pdfs.first().absoluteFilePath());
            if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed().endsWith("%%EOF"))
                return pdfs.first().absoluteFilePath();
        }
        // The print server works in another process: nothing of ours to wait on but its file.
        QThread::msleep(100);
    }
    return std::nullopt;
}

bool isRed(QColor c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }
bool isBlue(QColor c) { return c.blue() > 150 && c.red() < 110; }
bool isPaper(QColor c) { return c.red() > 235 && c.green() > 235 && c.blue() > 235; }

TEST(Printing, TheBannerFillsThePageWithItsProportionsKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString printer = qEnvironmentVariable("PLAKIO_PRINTER");
    const QString output = qEnvironmentVariable("PLAKIO_PRINT_OUTPUT");
    const bool throughCups = !printer.isEmpty() && !output.isEmpty();

    qt::PrintSettings settings;
    if (throughCups) {
        // The server's default printer is offered first.
        const QStringList printers = qt::availablePrinterNames();
        ASSERT_FALSE(printers.isEmpty());
        EXPECT_EQ(printers.front(), printer);
        settings.printerName = printer;
    } else {
        settings.pdfFile = std::filesystem::path(dir.filePath(QStringLiteral("print.pdf")).toStdString());
    }
    const PrintResult result = qt::printPicture(banner(), settings);
    ASSERT_EQ(result.outcome, PrintOutcome::Completed) << result.message;

    const auto pdf = throughCups ? waitForPdf(output) : std::optional<QString>(dir.filePath(QStringLiteral("print.pdf")));
    ASSERT_TRUE(pdf && QFileInfo::exists(*pdf)) << "no PDF came out of the printer";
    if (throughCups) {
        EXPECT_TRUE(QFileInfo(*pdf).fileName().startsWith(QStringLiteral("Plakio"))) << "the job's name";
    }

    QProcess raster;
    const QString page = dir.filePath(QStringLiteral("page"));
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), *pdf, page});
    ASSERT_TRUE(raster.waitForFinished(60000));
    const QImage shown(page + QStringLiteral(".png"));
    ASSERT_FALSE(shown.isNull());

    // Where the ink is: a box of the banner's proportions, as long as the page's printable side allows.
    QRect ink;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!isPaper(shown.pixelColor(x, y))) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    const double longSide = std::max(ink.width(), ink.height());
    const double shortSide = std::min(ink.width(), ink.height());
    EXPECT_NEAR(longSide / shortSide, 1200.0 / 628.0, 0.06) << ink.width() << " x " << ink.height();
    const double pageLong = std::max(shown.width(), shown.height());
    EXPECT_GT(longSide, 0.8 * pageLong) << "the banner fills the page's length";
    // Red on one half of the long side, blue on the other.
    const bool wide = ink.width() >= ink.height();
    const QPoint c = ink.center();
    const QPoint first = wide ? QPoint(ink.left() + ink.width() / 4, c.y()) : QPoint(c.x(), ink.top() + ink.height() / 4);
    const QPoint second =
        wide ? QPoint(ink.right() - ink.width() / 4, c.y()) : QPoint(c.x(), ink.bottom() - ink.height() / 4);
    const QColor a = shown.pixelColor(first), b = shown.pixelColor(second);
    EXPECT_TRUE((isRed(a) && isBlue(b)) || (isBlue(a) && isRed(b))) << a.name().toStdString() << " "
                                                                     << b.name().toStdString();
    shown.save(QStringLiteral(PLAKIO_QT_TEST_OUTPUT_DIR) +
               (throughCups ? QStringLiteral("/printed-through-cups.png") : QStringLiteral("/printed-to-pdf.png")));
}

TEST(Printing, AJobThatCannotBePrintedFailsWithAReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        Bytes picture;
        qt::PrintSettings settings;
    };
    qt::PrintSettings toFile;
    toFile.pdfFile = std::filesystem::path(dir.filePath(QStringLiteral("x.pdf")).toStdString());
    qt::PrintSettings pageTwo = toFile;
    pageTwo.allPages = false;
    pageTwo.fromPage = 2;
    pageTwo.toPage = 3;
    qt::PrintSettings noPrinter;
    noPrinter.printerName = QStringLiteral("no-such-printer-here");
    const std::vector<Case> cases{
        {"not a picture", Bytes{'n', 'o'}, toFile},
        {"pages the picture does not have", banner(), pageTwo},
        {"a printer that is not there", banner(), noPrinter},
    };
    for (const Case& c : cases) {
        const PrintResult r = qt::printPicture(c.picture, c.settings);
        EXPECT_EQ(r.outcome, PrintOutcome::Failed) << c.what;
        EXPECT_EQ(r.errorDomain, "QPrinter") << c.what;
        EXPECT_FALSE(r.message.empty()) << c.what;
    }
}

} // namespace
} // namespace plakio
