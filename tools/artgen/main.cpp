// plakio_artgen: writes the application's artwork into a resource directory.
//
//   plakio_artgen [--icons SVG_DIR] [--contact-sheet FILE.png] [--wallpapers LIST] [--brands LIST]
//                 [--png-copies] OUTPUT_DIR
//
// LIST is "all", "none" or numbers and ranges such as "1,5,10-12". --png-copies also writes every
// full-size wallpaper as PNG beside its JPEG, for looking at the artwork without JPEG artefacts.
#include "artgen.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace plakio::artgen;

namespace {

// "all" gives 1..count, "none" gives an empty list, otherwise the items are kept in order:
// "1,5,10-12" gives 1,5,10,11,12. Empty comma pieces are skipped, so "1,,2" passes. A piece that
// is not a number or range inside 1..count makes the whole list nullopt, as do "5-3", "1-2-3" and
// "3-".
std::optional<std::vector<int>> parseList(const QString& text, int count) {
    std::vector<int> numbers;
    if (text == QLatin1String("all")) {
        for (int i = 1; i <= count; ++i)
            numbers.push_back(i);
        return numbers;
    }
    if (text == QLatin1String("none")) return numbers;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(QLatin1Char('-'));
        bool ok1 = false;
        bool ok2 = true;
        const int from = ends.value(0).toInt(&ok1);
        // A single number is a range of one; ok2 starts true so that case passes the check.
        const int to = ends.size() > 1 ? ends.value(1).toInt(&ok2) : from;
        if (!ok1 || !ok2 || ends.size() > 2 || from < 1 || to > count || from > to) return std::nullopt;
        for (int i = from; i <= to; ++i)
            numbers.push_back(i);
    }
    return numbers;
}

// Gathers results from the pool threads. Each write does its file I/O outside the lock and takes
// the mutex only to update the count or the error list.
class Output {
  public:
    explicit Output(QDir dir) : dir_(std::move(dir)) {}

    void write(const QString& fileName, const QByteArray& bytes) {
        QFile file(dir_.filePath(fileName));
        // Short-circuits: empty bytes from a failed encode never open the file, and a short write
        // or a failed flush counts as an error.
        const bool ok = !bytes.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                        file.write(bytes) == bytes.size() && file.flush();
        QMutexLocker lock(&mutex_);
        // The ", 0" gives both branches of the conditional operator an int type.
        ok ? ++written_ : (errors_.append(QStringLiteral("cannot write ") + fileName), 0);
    }
    void fail(const QString& message) {
        QMutexLocker lock(&mutex_);
        errors_.append(message);
    }
    // Read without the mutex; main calls these only after blockingMap has returned.
    int written() const { return written_; }
    const QStringList& errors() const { return errors_; }

  private:
    QDir dir_;
    QMutex mutex_;
    int written_ = 0;
    QStringList errors_;
};

} // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless one is already set, so rendering needs no display; the
    // QGuiApplication is still created because QPainter text and fonts need it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the wallpapers, brand designs and interface pictures."));
    parser.addHelpOption();
    const QCommandLineOption icons(QStringLiteral("icons"), QStringLiteral("Directory of the SVG sources."),
                                   QStringLiteral("SVG_DIR"));
    const QCommandLineOption sheet(QStringLiteral("contact-sheet"),
                                   QStringLiteral("Write all previews in one PNG."),
                                   QStringLiteral("FILE.png"));
    const QCommandLineOption wallpapers(QStringLiteral("wallpapers"), QStringLiteral("Wallpapers to write."),
                                        QStringLiteral("LIST"), QStringLiteral("all"));
    const QCommandLineOption brands(QStringLiteral("brands"), QStringLiteral("Brand designs to write."),
                                    QStringLiteral("LIST"), QStringLiteral("all"));
    const QCommandLineOption pngCopies(QStringLiteral("png-copies"),
                                       QStringLiteral("Also write full-size wallpapers as PNG."));
    parser.addOptions({icons, sheet, wallpapers, brands, pngCopies});
    parser.addPositionalArgument(QStringLiteral("OUTPUT_DIR"), QStringLiteral("Where the resources go."));
    parser.process(app);
    // showHelp prints the usage and exits with code 2, the same code as a bad list below; other
    // failures return 1.
    if (parser.positionalArguments().size() != 1) parser.showHelp(2);

    const auto wallpaperNumbers = parseList(parser.value(wallpapers), kWallpaperCount);
    const auto brandNumbers = parseList(parser.value(brands), kBrandDesignCount);
    if (!wallpaperNumbers || !brandNumbers) {
        std::fprintf(stderr, "plakio_artgen: bad number list\n");
        return 2;
    }
    const QString outputPath = parser.positionalArguments().constFirst();
    if (!QDir().mkpath(outputPath)) {
        std::fprintf(stderr, "plakio_artgen: cannot create %s\n", qPrintable(outputPath));
        return 1;
    }
    Output out{QDir(outputPath)};
    const bool writePng = parser.isSet(pngCopies);

    QElapsedTimer timer;
    timer.start();
    // The slots are allocated up front so each job writes only its own element and no lock is
    // needed. Wallpaper i in format f goes to i * formatCount + f: with 3 formats, index 2 in
    // format 1 lands at 7, so a design's formats sit side by side on the sheet.
    std::vector<QImage> wallpaperPreviews(wallpaperNumbers->size() * std::size(kAdFormats));
    std::vector<QImage> brandPreviews(brandNumbers->size());
    std::vector<QImage> interfacePictures;

    // One job per picture, the largest first, so the pool stays busy to the end.
    std::vector<std::function<void()>> jobs;
    for (std::size_t i = 0; i < wallpaperNumbers->size(); ++i)
        for (std::size_t f = 0; f < std::size(kAdFormats); ++f)
            jobs.emplace_back([&, i, f] {
                const int n = (*wallpaperNumbers)[i];
                const AdFormat& format = kAdFormats[f];
                const QImage image = renderWallpaper(n, format.digit);
                const QString base = wallpaperBaseName(n, format.digit);
                out.write(base + QStringLiteral(".jpg"), encodeJpeg(image));
                if (writePng) out.write(base + QStringLiteral(".png"), encodePng(image));
                QImage preview = makePreview(image);
                out.write(previewBaseName(base) + QStringLiteral(".jpg"), encodeJpeg(preview));
                wallpaperPreviews[i * std::size(kAdFormats) + f] = std::move(preview);
            });
    for (std::size_t i = 0; i < brandNumbers->size(); ++i)
        jobs.emplace_back([&, i] {
            const int n = (*brandNumbers)[i];
            const QImage image = renderBrandDesign(n);
            const QString base = brandDesignBaseName(n);
            out.write(base + QStringLiteral(".png"), encodePng(image));
            QImage preview = makePreview(image);
            out.write(previewBaseName(base) + QStringLiteral(".jpg"), encodeJpeg(preview));
            brandPreviews[i] = std::move(preview);
        });
    if (parser.isSet(icons))
        jobs.emplace_back([&] {
            QStringList errors;
            for (const NamedPicture& picture : renderInterfacePictures(parser.value(icons), &errors)) {
                out.write(picture.fileName, encodePng(picture.image));
                if (!picture.fileName.contains(QLatin1Char('@'))) interfacePictures.push_back(picture.image);
            }
            // Render errors go through Output so they are printed with the write errors and make
            // the exit status 1.
            for (const QString& e : errors)
                out.fail(e);
            out.write(QString::fromLatin1(kChimeSoundName), renderChimeSound());
        });
    // Runs every job on the global thread pool and waits until all have finished, so the preview
    // vectors are complete for the sheet.
    QtConcurrent::blockingMap(jobs, [](const std::function<void()>& job) { job(); });

    if (parser.isSet(sheet)) {
        const QImage contact = renderContactSheet(wallpaperPreviews, brandPreviews, interfacePictures);
        // The sheet is saved directly, not through Output, so it is not counted in written().
        if (!contact.save(parser.value(sheet), "png"))
            out.fail(QStringLiteral("cannot write the contact sheet"));
    }
    for (const QString& e : out.errors())
        std::fprintf(stderr, "plakio_artgen: %s\n", qPrintable(e));
    std::printf("plakio_artgen: wrote %d files in %.1f s on %d threads\n", out.written(),
                timer.elapsed() / 1000.0, QThreadPool::globalInstance()->maxThreadCount());
    // Returns 1 if any render, write or sheet error was recorded, even though the other files were
    // written.
    return out.errors().isEmpty() ? 0 : 1;
}
