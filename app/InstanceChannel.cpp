// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceChannel.h"

#include "platform/FileNames.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

#include <chrono>
#include <thread>

namespace wt::app {

namespace {
constexpr const char* kSocketName = "WavetrapInstance.socket";
// A request names a few files; anything longer is not from our own program.
constexpr qint64 kMaxRequestBytes = 1 << 20;
}  // namespace

QByteArray EncodeInstanceRequest(const InstanceRequest& request) {
    QByteArray bytes;
    if (request.raise) bytes += "raise\n";
    for (const QString& file : request.files) {
        // A line end inside a name would end its line early: such a name cannot be handed over.
        if (file.contains(QLatin1Char('\n'))) continue;
        bytes += "file\t" + file.toUtf8() + '\n';
    }
    return bytes;
}

InstanceRequest DecodeInstanceRequest(const QByteArray& bytes) {
    InstanceRequest request;
    for (const QByteArray& line : bytes.split('\n')) {
        if (line == "raise") {
            request.raise = true;
        } else if (line.startsWith("file\t") && line.size() > 5) {
            request.files << QString::fromUtf8(line.mid(5));
        }
    }
    return request;
}

QString InstanceChannel::SocketPath(const std::string& runtimeFolder) {
    return QString::fromStdString(WithTrailingSlash(runtimeFolder) + kSocketName);
}

InstanceChannel::InstanceChannel(const QString& socketPath, std::function<void(const InstanceRequest&)> onRequest)
    : onRequest_(std::move(onRequest)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath);
    server_.listen(socketPath);  // no socket: later starts end as they did before, silently
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                if (socket->bytesAvailable() > kMaxRequestBytes) socket->abort();
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
                const QByteArray bytes = socket->readAll();
                socket->deleteLater();
                if (bytes.size() <= kMaxRequestBytes && onRequest_) onRequest_(DecodeInstanceRequest(bytes));
            });
        }
    });
}

InstanceChannel::~InstanceChannel() { server_.close(); }

bool InstanceChannel::SendToRunning(const QString& socketPath, const InstanceRequest& request, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The first instance may hold its lock before it listens: try again until the deadline.
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
        if (deadline.hasExpired()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    socket.write(EncodeInstanceRequest(request));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(static_cast<int>(deadline.remainingTime()));
    return true;
}

}  // namespace wt::app
