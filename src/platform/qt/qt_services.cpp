/*
 * Serves the desktop for links, mail, trash and clipboard. Web, mail and file links are accepted
 * outright, and other schemes only when xdg-mime names a default handler. Mail goes to an external
 * program as a mailto: link, with --attach arguments for files written to a fresh temporary folder
 * that outlives the call. The composer always reports through the event loop or its process's
 * signals, and clears old attachment folders when built and on each compose. Trash uses QFile,
 * permanent deletion uses std::filesystem, and the clipboard converts between Bytes and QMimeData.
 */
#include "platform/qt/qt_services.h"

#include "platform/files.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace plakio::qt {

namespace {

QString fromStd(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString encode(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Reports on the next turn of the event loop, like a composer that closes.
void reportLater(std::function<void(MailResult, const std::string&)> done, MailResult result,
                 std::string error) {
    // Without a callback nothing is queued; otherwise the result arrives only after compose has
    // returned, just as a real hand-over's would.
    if (!done) return;
    QTimer::singleShot(0,
                       [done = std::move(done), result, error = std::move(error)] { done(result, error); });
}

} // namespace

bool QtUrlOpener::canOpen(const std::string& text) const {
    const QUrl url(fromStd(text), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto") || scheme == QLatin1String("file"))
        return true;
    // Without xdg-mime no other scheme can be confirmed, so it counts as one that cannot be
    // opened.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    // Blocks for up to two seconds; a query that hangs is killed and briefly awaited, and the
    // scheme then counts as one that cannot be opened.
    if (!query.waitForFinished(2000)) {
        query.kill();
        query.waitForFinished(500);
        return false;
    }
    // A handler exists only when the query exits with 0 and prints something other than
    // whitespace.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

bool QtUrlOpener::open(const std::string& text) {
    const QUrl url(fromStd(text), QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

QtMailComposer::QtMailComposer(QString program) : program_(std::move(program)) {
    removeStaleAttachments();
}

QString QtMailComposer::resolvedProgram() const {
    // A value with a slash is a path, used only when it is executable; anything else is searched
    // on PATH, and an empty result means no mail program.
    if (program_.contains(QLatin1Char('/'))) return QFileInfo(program_).isExecutable() ? program_ : QString();
    return QStandardPaths::findExecutable(program_);
}

bool QtMailComposer::canSendMail() const {
    return !resolvedProgram().isEmpty();
}

QString QtMailComposer::mailtoUrl(const MailRequest& request) {
    QStringList to;
    for (const auto& r : request.recipients)
        to << encode(fromStd(r)).replace(QStringLiteral("%40"), QStringLiteral("@"));
    QString body = fromStd(request.body);
    if (request.bodyIsHtml) body = QTextDocumentFragment::fromHtml(body).toPlainText();
    // Mail links separate lines with CRLF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QString url = QStringLiteral("mailto:") + to.join(QLatin1Char(','));
    // Subject and body are percent-encoded whole, so a '&' or '?' in them cannot end or start a
    // field of the link.
    url += QStringLiteral("?subject=") + encode(fromStd(request.subject));
    url += QStringLiteral("&body=") + encode(body);
    return url;
}

void QtMailComposer::removeStaleAttachments(const QString& keep) const {
    const QDir temp(QDir::tempPath());
    // A folder last modified before this moment, more than kAttachmentLifetimeSeconds ago, is old
    // enough to go.
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-kAttachmentLifetimeSeconds);
    // Only directories named with attachmentPrefix are considered, and symbolic links are never
    // listed.
    const QFileInfoList folders = temp.entryInfoList({attachmentPrefix() + QStringLiteral("*")},
                                                     QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& folder : folders) {
        // The `keep` folder, when given, and folders this user cannot write are left as they are.
        if (folder.absoluteFilePath() == keep || !folder.isWritable()) continue;
        if (folder.lastModified().toUTC() < cutoff) QDir(folder.absoluteFilePath()).removeRecursively();
    }
}

QString QtMailComposer::attachmentPrefix() {
    return QStringLiteral("Plakio-mail-");
}

void QtMailComposer::compose(MailRequest request, std::function<void(MailResult, const std::string&)> done) {
    // Resolved on every call, so a mail program installed or removed after construction is
    // noticed.
    const QString program = resolvedProgram();
    if (program.isEmpty()) {
        reportLater(std::move(done), MailResult::Failed, "No mail program is set up on this computer.");
        return;
    }
    // Attachments of earlier hand-overs go once the mail program has long read them.
    removeStaleAttachments();
    QStringList args;
    QString folder;
    if (!request.attachments.empty()) {
        // The mail program reads the files after we hand over: they stay in a folder of their own until
        // the hand-over failed, or until a later hand-over or start finds them old.
        QTemporaryDir dir(QDir::tempPath() + QLatin1Char('/') + attachmentPrefix() + QStringLiteral("XXXXXX"));
        if (!dir.isValid()) {
            reportLater(std::move(done), MailResult::Failed, "The attachments could not be prepared.");
            return;
        }
        folder = dir.path();
        int index = 0;
        for (const auto& attachment : request.attachments) {
            ++index;
            // Only the last component of the given name is used; one that fails
            // isSafePathComponent becomes "attachment-N", numbered from 1, so the third file
            // becomes "attachment-3".
            std::string name = std::filesystem::path(attachment.fileName).filename().string();
            if (!isSafePathComponent(name)) name = "attachment-" + std::to_string(index);
            const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / name;
            if (!writeFileAtomically(path, attachment.data)) {
                reportLater(std::move(done), MailResult::Failed, "The attachments could not be prepared.");
                return;
            }
            // Each file follows its own --attach flag; the mailto: link is appended after all of
            // them.
            args << QStringLiteral("--attach") << QString::fromStdString(path.string());
        }
        dir.setAutoRemove(false);
    }
    args << mailtoUrl(request);

    // The process has no parent; report frees it with deleteLater once a result is given.
    auto* process = new QProcess();
    // The callback is shared by both signal handlers, and std::exchange empties it at the first
    // report, so `done` runs at most once.
    auto finish = std::make_shared<std::function<void(MailResult, const std::string&)>>(std::move(done));
    auto report = [process, finish, folder](MailResult result, const std::string& error) {
        // Nothing will read the attachments of a hand-over that failed.
        if (result == MailResult::Failed && !folder.isEmpty()) QDir(folder).removeRecursively();
        if (auto f = std::exchange(*finish, nullptr)) f(result, error);
        process->deleteLater();
    };
    // The process is the context object, so these connections end when it is deleted.
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int code, QProcess::ExitStatus status) {
                         // The mail program has the message; sending it is the user's, there.
                         if (status == QProcess::NormalExit && code == 0)
                             return report(MailResult::HandedOver, {});
                         // The reason is the program's error output, or else its exit code, as in
                         // "The mail program ended with status 1."
                         QString reason = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
                         if (reason.isEmpty())
                             reason = QStringLiteral("The mail program ended with status %1.").arg(code);
                         report(MailResult::Failed, reason.toStdString());
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, report](QProcess::ProcessError error) {
                         // Only a failed start is reported here; a program that started and then
                         // crashed or failed ends in finished instead.
                         if (error == QProcess::FailedToStart)
                             report(MailResult::Failed, process->errorString().toStdString());
                     });
    process->start(program, args);
}

TrashResult QtTrash::moveToTrash(const std::filesystem::path& path) {
    const QString name = QString::fromStdString(path.string());
    // A path that has vanished is named by its file name alone.
    if (!QFileInfo::exists(name)) return {false, "\"" + path.filename().string() + "\" is no longer there."};
    QString inTrash;
    if (QFile::moveToTrash(name, &inTrash)) return {true, {}};
    // Qt gives no reason; the usual ones are a trash that cannot be made on that disk, or no permission.
    return {false, "This computer has no trash for \"" + path.parent_path().string() +
                       "\", or the project may not be moved there."};
}

TrashResult QtTrash::deletePermanently(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload reports failure through `ec` instead of throwing.
    std::filesystem::remove_all(path, ec);
    // Success needs no error and no entry left at the path; symlink_status looks at the entry
    // itself, so a dangling link left behind still counts as present.
    if (!ec && !std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return {true, {}};
    // The message gives the system's reason when there is one, otherwise "it is still there".
    return {false, "\"" + path.filename().string() + "\" could not be deleted: " +
                       (ec ? ec.message() : std::string("it is still there")) + "."};
}

namespace {

QByteArray toByteArray(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

Bytes toBytes(const QByteArray& data) {
    return Bytes(data.begin(), data.end());
}

} // namespace

void QtClipboard::put(const ClipboardContent& content) {
    // setMimeData hands this object to the clipboard, which deletes it when the content is
    // replaced.
    auto* mime = new QMimeData;
    // Each part that is present becomes its own format, so one clipboard entry can carry a layer,
    // an image and text together.
    if (content.layer) mime->setData(QString::fromLatin1(kLayerClipboardType), toByteArray(*content.layer));
    if (content.imagePng) {
        // Both ways: programs that ask for PNG bytes and programs that ask for an image.
        const QByteArray png = toByteArray(*content.imagePng);
        mime->setData(QStringLiteral("image/png"), png);
        mime->setImageData(QImage::fromData(png, "PNG"));
    }
    if (content.text) mime->setText(QString::fromStdString(*content.text));
    QGuiApplication::clipboard()->setMimeData(mime);
}

ClipboardContent QtClipboard::contents() const {
    ClipboardContent content;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return content;
    const QString layerType = QString::fromLatin1(kLayerClipboardType);
    if (mime->hasFormat(layerType)) content.layer = toBytes(mime->data(layerType));
    // Offered PNG bytes are taken as they are; otherwise another program's image is encoded as
    // PNG, and left out when it is null or cannot be encoded.
    if (mime->hasFormat(QStringLiteral("image/png"))) {
        content.imagePng = toBytes(mime->data(QStringLiteral("image/png")));
    } else if (mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
            content.imagePng = toBytes(png);
    }
    // Text is read independently of the image and layer, so all three can come back together.
    if (mime->hasText()) content.text = mime->text().toStdString();
    return content;
}

} // namespace plakio::qt
