#include "quick_action_server.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace plakio::ui {

namespace {

const QByteArray kVerb = QByteArrayLiteral("quick-action ");
const QByteArray kTaken = QByteArrayLiteral("taken\n");
const QByteArray kRefused = QByteArrayLiteral("refused\n");

} // namespace

QString quickActionServerName(const DataLocations& locations) {
    std::error_code ec;
    std::filesystem::path file = std::filesystem::absolute(locations.settingsFile, ec);
    if (ec) file = locations.settingsFile;
    const QByteArray where = QByteArray::fromStdString(file.lexically_normal().string());
    const QByteArray digest = QCryptographicHash::hash(where, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("plakio-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

QuickActionServer::QuickActionServer(QString name, std::function<bool(const QString&)> perform,
                                     QObject* parent)
    : QObject(parent), name_(std::move(name)), perform_(std::move(perform)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection())
            serve(socket);
    });
}

QuickActionServer::~QuickActionServer() {
    server_->close();
}

bool QuickActionServer::isListening() const {
    return server_->isListening();
}

bool QuickActionServer::listen() {
    if (server_->isListening()) return true;
    // Somebody answers there: that application takes the actions. (Asked first: a server limited to its
    // user puts its socket in place by renaming, which would quietly take the name from a running one.)
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    // Nobody does; a socket file left by an application that did not end cleanly goes.
    if (server_->listen(name_)) return true;
    QLocalServer::removeServer(name_);
    return server_->listen(name_);
}

QByteArray QuickActionServer::message(const QString& type) {
    return kVerb + type.toUtf8() + '\n';
}

void QuickActionServer::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        const QByteArray head = socket->peek(kMaxMessage);
        const qsizetype end = head.indexOf('\n');
        if (end < 0) {
            // A line longer than any message is not ours: the connection is dropped unanswered.
            if (socket->bytesAvailable() >= kMaxMessage) socket->abort();
            return;
        }
        const QByteArray line = socket->read(end + 1).chopped(1);
        bool taken = false;
        if (line.startsWith(kVerb)) {
            const QString type = QString::fromUtf8(line.mid(kVerb.size()));
            taken = perform_ && perform_(type);
        }
        socket->write(taken ? kTaken : kRefused);
        socket->flush();
        socket->disconnectFromServer();
    });
}

QuickActionServer::Forwarded QuickActionServer::forward(const QString& name, const QString& type,
                                                        int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return Forwarded::NoApplication;
    socket.write(message(type));
    if (!socket.waitForBytesWritten(timeoutMs)) return Forwarded::NoApplication;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= kMaxMessage) {
        if (!socket.waitForReadyRead(timeoutMs)) break;
        answer += socket.readAll();
    }
    if (answer == kTaken) return Forwarded::Taken;
    return answer.isEmpty() ? Forwarded::NoApplication : Forwarded::Refused;
}

} // namespace plakio::ui
