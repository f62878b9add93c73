/*
 * Exercises the Qt mail composer, URL opener and review requester through their public calls. The
 * mail tests point the composer at a shell script written into a temporary folder. That script
 * logs each argument it receives to an args file and copies attached files beside it, so a test
 * can read back exactly what the composer passed. composeAndWait turns the asynchronous compose
 * call into a blocking one by running a local event loop until the completion callback fires or a
 * 20 second timer quits it. The attachment-folder test points TMPDIR at a folder of its own for
 * its duration and restores it at the end.
 */
#include "platform/qt/qt_services.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace plakio;

namespace {

// Holds the completion callback's arguments. done stays false if the callback never ran, so a
// timeout shows up as !done rather than as the default Cancelled result.
struct Outcome {
    bool done = false;
    MailResult result = MailResult::Cancelled;
    std::string error;
};

Outcome composeAndWait(qt::QtMailComposer& mail, MailRequest request) {
    Outcome out;
    QEventLoop loop;
    // Upper bound on the wait: if no callback arrives, the loop quits after 20 seconds and the
    // returned Outcome still has done false.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // The callback captures out and loop by reference, so it must run before this function
    // returns; the loop below waits for that unless the timer fires first.
    mail.compose(std::move(request), [&](MailResult r, const std::string& e) {
        out = {true, r, e};
        loop.quit();
    });
    // If compose already called back before returning, entering the loop would block until the 20
    // second timer, so the loop is skipped.
    if (!out.done) loop.exec();
    return out;
}

// A stand-in mail program: records its arguments and copies its attachments, then exits with `status`.
QString fakeMailProgram(const QTemporaryDir& dir, int status) {
    const QString path = dir.filePath(QStringLiteral("fake-xdg-email"));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // %1 becomes the temporary folder and %2 the exit status. Each --attach pair is logged as the
    // flag followed by the file's basename, and the file itself is copied into the folder; any
    // other argument is logged as it stands. A non-zero status also prints a line on stderr, which
    // the failure test expects as the error text.
    script.write(
        QStringLiteral(
            "#!/bin/sh\n"
            "out=\"%1\"\n"
            ": > \"$out/args\"\n"
            "while [ $# -gt 0 ]; do\n"
            "  if [ \"$1\" = --attach ]; then cp \"$2\" \"$out/\"; echo \"--attach\" >> \"$out/args\";\n"
            "    echo \"$(basename \"$2\")\" >> \"$out/args\"; shift 2; continue; fi\n"
            "  echo \"$1\" >> \"$out/args\"; shift\n"
            "done\n"
            "[ %2 -eq 0 ] || echo 'no mail account' >&2\n"
            "exit %2\n")
            .arg(dir.path())
            .arg(status)
            .toUtf8());
    script.close();
    // Owner execute permission is what lets the composer start the script directly by its path.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList recordedArgs(const QTemporaryDir& dir) {
    QFile f(dir.filePath(QStringLiteral("args")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // One entry per logged line; SkipEmptyParts drops the empty piece after the final newline. A
    // missing args file gives an empty list, which fails the size check rather than throwing.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(QtMailComposer, MailtoCarriesRecipientsSubjectAndBodyEncoded) {
    MailRequest r;
    r.recipients = {"help@example.com", "b@example.org"};
    r.subject = "Plakio & you? 100%";
    r.body = "line one\nline two = fine";
    const QUrl url(qt::QtMailComposer::mailtoUrl(r));
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    // Recipients form the URL path, joined by commas in the order given.
    EXPECT_EQ(url.path(), QStringLiteral("help@example.com,b@example.org"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Plakio & you? 100%"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("line one\r\nline two = fine"));

    r.body = "<p>Hello <b>there</b></p>";
    r.bodyIsHtml = true;
    const QUrlQuery html{QUrl(qt::QtMailComposer::mailtoUrl(r))};
    // With bodyIsHtml set, the tags are removed and only the inner text is sent: <p>Hello
    // <b>there</b></p> becomes Hello there.
    EXPECT_EQ(html.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("Hello there"));
}

TEST(QtMailComposer, HandsTheMessageAndAttachmentsToTheMailProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qt::QtMailComposer mail(fakeMailProgram(dir, 0));
    ASSERT_TRUE(mail.canSendMail());
    MailRequest r;
    r.subject = "My banner";
    r.attachments = {{Bytes{'P', 'N', 'G'}, "image/png", "banner.png"},
                     {Bytes{'x'}, "image/jpeg", "../evil.jpg"}};
    const Outcome out = composeAndWait(mail, r);
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.result, MailResult::HandedOver) << out.error;
    const QStringList args = recordedArgs(dir);
    // Two attachments give two --attach/name pairs, then the mailto URL as the last argument: 2 x
    // 2 + 1 = 5.
    ASSERT_EQ(args.size(), 5);
    EXPECT_EQ(args[0], QStringLiteral("--attach"));
    EXPECT_EQ(args[1], QStringLiteral("banner.png"));
    EXPECT_EQ(args[3], QStringLiteral("evil.jpg")); // never outside its folder
    // With no recipients the mailto path is empty, so the URL begins mailto:? and the subject's
    // space is percent-encoded.
    EXPECT_TRUE(args[4].startsWith(QStringLiteral("mailto:?subject=My%20banner")));
    QFile copied(dir.filePath(QStringLiteral("banner.png")));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    // The copy holds the attachment's bytes unchanged.
    EXPECT_EQ(copied.readAll(), QByteArray("PNG"));
}

TEST(QtMailComposer, ReportsFailureWithTheReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Exit status 3 makes the script print to stderr. The composer is expected to report Failed,
    // with that text as the error and the trailing newline gone.
    qt::QtMailComposer failing(fakeMailProgram(dir, 3));
    const Outcome out = composeAndWait(failing, MailRequest{});
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.result, MailResult::Failed);
    EXPECT_EQ(out.error, "no mail account");

    // Nothing exists at this path, yet compose still calls back, with Failed and a non-empty
    // reason.
    qt::QtMailComposer missing(dir.filePath(QStringLiteral("no-such-program")));
    EXPECT_FALSE(missing.canSendMail());
    const Outcome none = composeAndWait(missing, MailRequest{});
    ASSERT_TRUE(none.done);
    EXPECT_EQ(none.result, MailResult::Failed);
    EXPECT_FALSE(none.error.empty());
}

TEST(QtMailComposer, AttachmentFoldersDoNotPileUp) {
    QTemporaryDir dir;
    QTemporaryDir temp;
    ASSERT_TRUE(dir.isValid() && temp.isValid());
    const QByteArray previous = qgetenv("TMPDIR");
    // TMPDIR is pointed at a folder of the test's own, so the composer's Plakio-mail-* folders can
    // be counted there and nowhere else.
    qputenv("TMPDIR", temp.path().toUtf8());
    auto attachmentFolders = [&] {
        return QDir(temp.path()).entryList({QStringLiteral("Plakio-mail-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    };
    MailRequest r;
    r.attachments = {{Bytes{'P', 'N', 'G'}, "image/png", "Drawing.png"}};

    // A hand-over that failed leaves nothing behind.
    qt::QtMailComposer failing(fakeMailProgram(dir, 3));
    EXPECT_EQ(composeAndWait(failing, r).result, MailResult::Failed);
    EXPECT_TRUE(attachmentFolders().isEmpty());

    // One that worked keeps its folder for the mail program, until a later hand-over finds it old.
    qt::QtMailComposer working(fakeMailProgram(dir, 0));
    EXPECT_EQ(composeAndWait(working, r).result, MailResult::HandedOver);
    ASSERT_EQ(attachmentFolders().size(), 1);
    const QString first = temp.filePath(attachmentFolders().first());
    // Backdating the first folder by 48 hours makes it old enough that the next hand-over removes
    // it while keeping its own, so the count stays at one.
    std::filesystem::last_write_time(first.toStdString(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    EXPECT_EQ(composeAndWait(working, r).result, MailResult::HandedOver);
    EXPECT_EQ(attachmentFolders().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(first));
    // An empty saved value is treated as unset, so TMPDIR is removed rather than set to an empty
    // string.
    if (previous.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

TEST(QtMailComposer, TheDesktopsMailHandOverIsInstalled) {
    // xdg-email comes with scripts/setup.sh; it is what the application hands mail to.
    EXPECT_TRUE(qt::QtMailComposer().canSendMail());
}

TEST(QtServices, UrlsAndReviews) {
    qt::QtUrlOpener opener;
    // canOpen accepts https and mailto URLs and refuses text that does not parse as a URL,
    // including the empty string.
    EXPECT_TRUE(opener.canOpen("https://example.com/app"));
    EXPECT_TRUE(opener.canOpen("mailto:someone@example.com"));
    EXPECT_FALSE(opener.canOpen("not a url"));
    EXPECT_FALSE(opener.canOpen(""));
    qt::NoReviewRequester review;
    EXPECT_FALSE(review.isAvailable());
    // Called while isAvailable is false; the test only requires that the call returns.
    review.requestReview();
}
