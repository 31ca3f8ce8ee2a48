#pragma once
// The warnings Qt prints while an object of this lives, for a test to expect none. The offscreen
// platform's word that it lacks a feature of a window system is left out: no real display
// prints it.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

class QtWarnings {
public:
    QtWarnings() : previous_(qInstallMessageHandler(&QtWarnings::keep)) { kept().clear(); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    // One warning a line, as a failed expectation shows it.
    std::string text() const { return kept().join(u'\n').toStdString(); }

private:
    static QStringList& kept()
    {
        static QStringList messages;
        return messages;
    }

    static void keep(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if ((type == QtWarningMsg || type == QtCriticalMsg)
            && !message.startsWith(QLatin1String("This plugin does not support")))
            kept() << message;
    }

    QtMessageHandler previous_;
};
