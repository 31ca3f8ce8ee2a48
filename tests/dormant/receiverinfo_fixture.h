#pragma once
// What the tests of the receiver-info runs share: a fixed clock (the run stamp
// "2024-05-17_134501"), the application title, a recording text editor, and the home company
// "0oma" open as "Oma Oy", which every run must leave as it found it; the run's problem log and
// its filing folders read back.
#include "support/testenv.h"

#include "core/globals.h"
#include "platform/os/codepage.h"
#include "platform/os/process.h"
#include "platform/vb/datetime.h"

#include <QCoreApplication>
#include <QDir>

class ReceiverInfoRun : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        vb::setClock([] { return QDateTime(QDate(2024, 5, 17), QTime(13, 45, 1)); });
        QCoreApplication::setApplicationName(QStringLiteral("Ostoreskontra"));
        os::setTextEditor(QStringLiteral("tekstieditori"));
        home = openCompany(QStringLiteral("0oma"));
        gYrityksenNimi = QStringLiteral("Oma Oy");
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationName(QString());
        TestEnv::TearDown();
    }

    static QStringList files(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }
    QByteArray log() const { return readBytes(rootPath(QStringLiteral("~finrepu.tmp"))); }
    QString logText() const { return os::decode(log(), os::CodePage::Windows1252); }

    os::RecordingLauncher launcher;
    QString home;  // the open company's folder
};
