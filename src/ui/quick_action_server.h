#pragma once
// One Plakio per user and data directory takes the quick actions: the running application listens on a
// local socket, and a second start with `--quick-action TYPE` hands the type over and exits instead of
// opening a second window. Only the user who runs the application can connect (the socket's access is
// the user's own), a message is one short line, and an answer says whether the type was taken.
#include "platform/paths.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace plakio::ui {

// The socket's name for the application keeping its data in `locations`: the same for every start with
// the same data, another for another user or another data directory.
QString quickActionServerName(const DataLocations& locations);

class QuickActionServer : public QObject {
    Q_OBJECT

  public:
    // `perform` takes a type and says whether it was one of the quick actions.
    QuickActionServer(QString name, std::function<bool(const QString& type)> perform,
                      QObject* parent = nullptr);
    ~QuickActionServer() override;

    // Starts listening; false when another running application already listens under the name. A socket
    // left behind by one that crashed is taken over.
    bool listen();
    bool isListening() const;
    const QString& name() const { return name_; }

    // The outcome of handing a type to a running application.
    enum class Forwarded { Taken, Refused, NoApplication };
    // Connects, sends the type and waits (at most `timeoutMs`) for the answer.
    static Forwarded forward(const QString& name, const QString& type, int timeoutMs = 5000);

    // What one message is: "quick-action TYPE" and a newline, at most this long.
    static constexpr int kMaxMessage = 1024;
    static QByteArray message(const QString& type);

  private:
    void serve(QLocalSocket* socket);

    QString name_;
    std::function<bool(const QString&)> perform_;
    QLocalServer* server_ = nullptr;
};

} // namespace plakio::ui
