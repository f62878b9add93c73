#pragma once
// Desktop implementations of the URL opener, the mail composer and the review request.
#include "platform/services.h"

#include <QString>

#include <filesystem>

namespace plakio::qt {

// Opens web and mail links with the desktop's default handlers.
class QtUrlOpener final : public UrlOpener {
  public:
    // Web, mail and file links always have a handler on a desktop; another scheme (an app's own, such
    // as a social app's) only when the desktop names a handler for it.
    bool canOpen(const std::string& url) const override;
    bool open(const std::string& url) override;
};

// Hands a message to the desktop's mail program through xdg-email, which also attaches files.
class QtMailComposer final : public MailComposer {
  public:
    // `program` is looked up on PATH when it has no directory.
    explicit QtMailComposer(QString program = QStringLiteral("xdg-email"));
    bool canSendMail() const override;
    // Reports HandedOver once the mail program has taken the message, Failed (with the reason) when it
    // could not; the desktop gives no way to learn whether the user then sent or discarded it.
    void compose(MailRequest request,
                 std::function<void(MailResult, const std::string& error)> done) override;

    // The mailto: link for the recipients, subject and body (plain text: HTML bodies are flattened).
    static QString mailtoUrl(const MailRequest& request);

    // Attachment folders are kept this long for the mail program to read (it may do so only when the
    // message is sent), then removed by a later hand-over or start.
    static constexpr int kAttachmentLifetimeSeconds = 24 * 60 * 60;
    // The attachment folders in the temporary directory start with this.
    static QString attachmentPrefix();

  private:
    QString program_;
    QString resolvedProgram() const;
    void removeStaleAttachments(const QString& keep = {}) const;
};

// The desktop's trash (the freedesktop.org one on Linux), through QFile::moveToTrash.
class QtTrash final : public Trash {
  public:
    TrashResult moveToTrash(const std::filesystem::path& path) override;
    TrashResult deletePermanently(const std::filesystem::path& path) override;
};

// The desktop's clipboard (QGuiApplication's), which must exist while this is used.
class QtClipboard final : public Clipboard {
  public:
    void put(const ClipboardContent& content) override;
    ClipboardContent contents() const override;
};

// Desktops have no store review prompt.
class NoReviewRequester final : public ReviewRequester {
  public:
    bool isAvailable() const override { return false; }
    void requestReview() override {}
};

} // namespace plakio::qt
