#include "platform/os/instance.h"

#include "platform/os/environment.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace os {
namespace {

const QByteArray frontRequest = QByteArrayLiteral("front\n");
const QByteArray closeRequest = QByteArrayLiteral("close\n");
constexpr int waitMs = 2000;

// The runtime folder is the user's own; only where there is none does the name carry the
// user's id in the shared temporary folder.
QString defaultName()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return QDir(runtime).filePath(programName() + QStringLiteral(".instance"));
    return programName() + QLatin1Char('-') + QString::number(getuid());
}

}  // namespace

InstanceGuard::InstanceGuard(const QString& name, QObject* parent)
    : QObject(parent), name_(name.isEmpty() ? defaultName() : name)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceGuard::receive);
}

bool InstanceGuard::otherRunning() const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    const bool answered = socket.waitForConnected(waitMs);
    socket.abort();
    return answered;
}

bool InstanceGuard::requestFront() const
{
    return send(frontRequest);
}

bool InstanceGuard::requestClose() const
{
    return send(closeRequest);
}

bool InstanceGuard::listen()
{
    // What is left of an instance that crashed, or one that was asked to close, gives way.
    QLocalServer::removeServer(name_);
    return server_.listen(name_);
}

bool InstanceGuard::send(const QByteArray& request) const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(waitMs)) return false;
    socket.write(request);
    const bool sent = socket.waitForBytesWritten(waitMs);
    socket.disconnectFromServer();
    return sent;
}

void InstanceGuard::receive()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto readRequests = [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray request = socket->readLine();
                if (request == frontRequest)
                    Q_EMIT frontRequested();
                else if (request == closeRequest)
                    Q_EMIT closeRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequests);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A request can be in before the connection was taken from the queue.
        readRequests();
    }
}

}  // namespace os
