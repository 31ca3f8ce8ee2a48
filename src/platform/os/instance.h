#pragma once
// The previous-instance test: one running program per user and program file. The running
// instance answers on a local socket in the user's own runtime folder; a later start can ask it
// to come to the front or to close as its user would close it.
#include <QLocalServer>
#include <QObject>
#include <QString>

namespace os {

// A running program as a text that names it among all the programs that ever ran on this
// machine: the machine's name, the process id and the moment the process started (so that a
// later process given the same id is another one). By default this program.
QString instanceName(qint64 processId = 0);
// Whether the program a text of instanceName names is known to have ended: the text names this
// machine and no process of that id and start runs here. A program of another machine, or a
// text that names none, is not known to have ended.
bool instanceEnded(const QString& name);

class InstanceGuard : public QObject {
    Q_OBJECT
public:
    // The default name is the program file's, in the user's runtime folder.
    explicit InstanceGuard(const QString& name = {}, QObject* parent = nullptr);

    // Whether another instance answers on the name.
    bool otherRunning() const;
    // Ask the running instance; false when none answered.
    bool requestFront() const;
    bool requestClose() const;
    // Starts answering on the name, taking it over from an instance that is closing.
    bool listen();

Q_SIGNALS:
    void frontRequested();
    void closeRequested();

private:
    bool send(const QByteArray& request) const;
    void receive();

    QString name_;
    QLocalServer server_;
};

}  // namespace os
