#include "platform/qt/qt_services.h"

#include "platform/files.h"

#include <QDesktopServices>
#include <QDir>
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
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(2000)) {
        query.kill();
        query.waitForFinished(500);
        return false;
    }
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

bool QtUrlOpener::open(const std::string& text) {
    const QUrl url(fromStd(text), QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

QtMailComposer::QtMailComposer(QString program) : program_(std::move(program)) {}

QString QtMailComposer::resolvedProgram() const {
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
    url += QStringLiteral("?subject=") + encode(fromStd(request.subject));
    url += QStringLiteral("&body=") + encode(body);
    return url;
}

void QtMailComposer::compose(MailRequest request, std::function<void(MailResult, const std::string&)> done) {
    const QString program = resolvedProgram();
    if (program.isEmpty()) {
        reportLater(std::move(done), MailResult::Failed, "No mail program is set up on this computer.");
        return;
    }
    QStringList args;
    if (!request.attachments.empty()) {
        // The mail program reads the files after we hand over: they stay in a folder of their own.
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Plakio-mail-XXXXXX"));
        if (!dir.isValid()) {
            reportLater(std::move(done), MailResult::Failed, "The attachments could not be prepared.");
            return;
        }
        dir.setAutoRemove(false);
        int index = 0;
        for (const auto& attachment : request.attachments) {
            ++index;
            std::string name = std::filesystem::path(attachment.fileName).filename().string();
            if (!isSafePathComponent(name)) name = "attachment-" + std::to_string(index);
            const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / name;
            if (!writeFileAtomically(path, attachment.data)) {
                reportLater(std::move(done), MailResult::Failed, "The attachments could not be prepared.");
                return;
            }
            args << QStringLiteral("--attach") << QString::fromStdString(path.string());
        }
    }
    args << mailtoUrl(request);

    auto* process = new QProcess();
    auto finish = std::make_shared<std::function<void(MailResult, const std::string&)>>(std::move(done));
    auto report = [process, finish](MailResult result, const std::string& error) {
        if (auto f = std::exchange(*finish, nullptr)) f(result, error);
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && code == 0) return report(MailResult::Sent, {});
                         QString reason = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
                         if (reason.isEmpty())
                             reason = QStringLiteral("The mail program ended with status %1.").arg(code);
                         report(MailResult::Failed, reason.toStdString());
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, report](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             report(MailResult::Failed, process->errorString().toStdString());
                     });
    process->start(program, args);
}

} // namespace plakio::qt
