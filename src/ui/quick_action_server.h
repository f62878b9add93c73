#pragma once
// One Plakio per user and data directory: the running application listens on a local socket, and a later
// start hands over what it was asked to do and exits instead of opening a second window on the same
// projects. A plain start asks the running window to come to the front, `--quick-action TYPE` hands the
// type over, and `plakio FILE...` each picture to open.
//
// The socket lives in the user's runtime directory ($XDG_RUNTIME_DIR, which only the user may enter), not
// in the shared temporary folder, where another user could take its name first. Only the user who runs
// the application can connect, a message is one short line, and an answer says whether it was taken.
// What arrives is outside input: a picture's path is checked by whoever opens it, like any file.
#include "platform/paths.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace plakio::ui {

// The user's runtime directory as the desktop names it, when it is a directory of the user's own that
// nobody else may enter (mode 0700); empty otherwise, and the application then runs without a socket.
QString userRuntimeDirectory();

// The socket for the application keeping its data in `locations`: in the user's runtime directory, the
// same for every start with the same data, another for another data directory. Empty when there is no
// runtime directory to put it in.
QString quickActionServerName(const DataLocations& locations);

class QuickActionServer : public QObject {
    Q_OBJECT

  public:
    // `perform` takes a type and says whether it was one of the quick actions.
    QuickActionServer(QString name, std::function<bool(const QString& type)> perform,
                      QObject* parent = nullptr);
    ~QuickActionServer() override;

    // A later start without anything to do: the window comes to the front.
    void setRaise(std::function<void()> raise) { raise_ = std::move(raise); }
    // A later start with a picture: `open` takes its absolute path and says whether it will open it.
    void setOpen(std::function<bool(const QString& file)> open) { open_ = std::move(open); }

    // Starts listening; false when another running application already listens under the name, or when
    // there is no name (no runtime directory). A socket left behind by one that crashed is taken over.
    bool listen();
    bool isListening() const;
    const QString& name() const { return name_; }

    // The outcome of handing something to a running application.
    enum class Forwarded { Taken, Refused, NoApplication };
    // Connects, sends the type and waits (at most `timeoutMs`) for the answer.
    static Forwarded forward(const QString& name, const QString& type, int timeoutMs = 5000);
    // The same for any message below.
    static Forwarded forwardMessage(const QString& name, const QByteArray& message, int timeoutMs = 5000);

    // What one message is: a line, at most this long.
    static constexpr int kMaxMessage = 16 * 1024;
    // "quick-action TYPE".
    static QByteArray message(const QString& type);
    // "raise".
    static QByteArray raiseMessage();
    // "open PATH", the path's bytes percent-encoded (a file name may hold a line break).
    static QByteArray openMessage(const QString& absolutePath);

  private:
    void serve(QLocalSocket* socket);
    bool take(const QByteArray& line);

    QString name_;
    std::function<bool(const QString&)> perform_;
    std::function<void()> raise_;
    std::function<bool(const QString&)> open_;
    QLocalServer* server_ = nullptr;
};

} // namespace plakio::ui
