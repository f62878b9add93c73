#include "quick_action_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace plakio::ui {

namespace {

const QByteArray kVerb = QByteArrayLiteral("quick-action ");
const QByteArray kRaise = QByteArrayLiteral("raise");
const QByteArray kOpen = QByteArrayLiteral("open ");
const QByteArray kTaken = QByteArrayLiteral("taken\n");
const QByteArray kRefused = QByteArrayLiteral("refused\n");

// A path's bytes as they were: a file name need not be UTF-8.
QByteArray pathBytes(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

QString userRuntimeDirectory() {
    // Qt finds it ($XDG_RUNTIME_DIR, or a private folder it makes when the session names none) and
    // refuses one that another user owns; what it gives is checked once more, without following a link.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir)) return {};
    struct stat st {};
    if (::lstat(pathBytes(dir).constData(), &st) != 0) return {};
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return {};
    return QDir::cleanPath(dir);
}

QString quickActionServerName(const DataLocations& locations) {
    const QString runtime = userRuntimeDirectory();
    if (runtime.isEmpty()) return {};
    std::error_code ec;
    std::filesystem::path file = std::filesystem::absolute(locations.settingsFile, ec);
    if (ec) file = locations.settingsFile;
    const QByteArray where = QByteArray::fromStdString(file.lexically_normal().string());
    const QByteArray digest = QCryptographicHash::hash(where, QCryptographicHash::Sha256).toHex().left(16);
    return runtime + QStringLiteral("/plakio-") + QString::fromLatin1(digest);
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
    if (name_.isEmpty()) return false;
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

QByteArray QuickActionServer::raiseMessage() {
    return kRaise + '\n';
}

QByteArray QuickActionServer::openMessage(const QString& absolutePath) {
    return kOpen + pathBytes(absolutePath).toPercentEncoding() + '\n';
}

bool QuickActionServer::take(const QByteArray& line) {
    if (line.startsWith(kVerb)) return perform_ && perform_(QString::fromUtf8(line.mid(kVerb.size())));
    if (line == kRaise) {
        if (raise_) raise_();
        return true;
    }
    if (line.startsWith(kOpen)) {
        const QByteArray path = QByteArray::fromPercentEncoding(line.mid(kOpen.size()));
        // Only a whole absolute path names a file here: the sender's working folder is not ours.
        if (path.isEmpty() || !path.startsWith('/') || path.contains('\0')) return false;
        return open_ && open_(QFile::decodeName(path));
    }
    return false;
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
        socket->write(take(line) ? kTaken : kRefused);
        socket->flush();
        socket->disconnectFromServer();
    });
}

QuickActionServer::Forwarded QuickActionServer::forward(const QString& name, const QString& type,
                                                        int timeoutMs) {
    return forwardMessage(name, message(type), timeoutMs);
}

QuickActionServer::Forwarded QuickActionServer::forwardMessage(const QString& name, const QByteArray& message,
                                                               int timeoutMs) {
    if (name.isEmpty()) return Forwarded::NoApplication;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return Forwarded::NoApplication;
    socket.write(message);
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
