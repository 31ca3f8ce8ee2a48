#include "platform/os/instance.h"

#include "platform/os/environment.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>

#include <unistd.h>

#include <mutex>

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

// The process's start in clock ticks after the machine's start (the 22nd field of its status
// line, counted after the command name, which may hold blanks and parentheses); empty when no
// such process runs or it has ended.
QString processStart(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!status.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = status.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int startField = 22 - 3;  // the fields after the id and the command name
    const bool ended = fields.value(0) == "Z";  // ended, not yet collected by its parent
    return fields.size() > startField && !ended ? QString::fromLatin1(fields[startField]) : QString();
}

// This process's start, read once: every work folder and partial file the run makes is marked
// with it.
QString ownStart(qint64 processId)
{
    static std::mutex mutex;
    static qint64 readFor = 0;
    static auto* start = new QString;
    const std::lock_guard lock(mutex);
    if (readFor != processId || start->isEmpty()) {
        *start = processStart(processId);
        readFor = processId;
    }
    return *start;
}

}  // namespace

QString instanceName(qint64 processId)
{
    const qint64 own = ::getpid();
    if (processId == 0) processId = own;
    return QSysInfo::machineHostName() + QLatin1Char(' ') + QString::number(processId) + QLatin1Char(' ')
        + (processId == own ? ownStart(own) : processStart(processId));
}

bool instanceEnded(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char(' '));
    bool isNumber = false;
    const qint64 processId = parts.value(1).toLongLong(&isNumber);
    if (parts.size() != 3 || !isNumber || processId <= 0 || parts[2].isEmpty()
        || parts[0] != QSysInfo::machineHostName())
        return false;
    return processStart(processId) != parts[2];
}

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
