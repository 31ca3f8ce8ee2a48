#pragma once
// A clean program state on a temporary data root, with the scripted prompt service, a recording
// printer system and a clipboard of its own installed. Every test starts and ends with no window
// loaded and no program-wide hook (clock, printer question, problem window, locale) left over
// from another.
#include "platform/print/recording.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/scripted_prompts.h"
#include "platform/vb/error.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestEnv : public ::testing::Test {
protected:
    // The data root goes with everything in it, names that are not valid UTF-8 included.
    ~TestEnv() override;
    void SetUp() override;
    void TearDown() override;

    // The test provokes problem reports on purpose; without this, one fails the test.
    void expectProblemReports() { problemReportsExpected_ = true; }
    // A path inside the temporary data root (the test's, in a program playing its second workstation).
    QString rootPath(const QString& relative = {}) const;
    // Makes a company folder under the data root and makes it the open company.
    QString openCompany(const QString& folder = QStringLiteral("testi"));

    QTemporaryDir root;
    ui::ScriptedPrompts prompts;
    // One printer, "Testitulostin"; a test that installs its own restores this one after it.
    print::RecordingSystem printers;
    // The clipboard every routine and window of the test writes to and reads from.
    ui::RecordingClipboard clipboard;

private:
    bool problemReportsExpected_ = false;
};

// Removes the folder with all it holds, whatever bytes its names are made of: a name that is not
// valid UTF-8 has no QString that leads back to it.
void removeWholly(const QString& folder);

// Whole-file helpers for byte-exact checks.
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// The rows a Jet statement gives, fields joined by "|" (Null as "<null>", dates as D.M.YYYY).
QStringList databaseRows(const QString& databasePath, const QString& jetSql);

// Expects call() to fail with the run-time error number.
template <class F>
void expectVbError(int number, F&& call, const char* what)
{
    try {
        call();
        ADD_FAILURE() << what << ": no error " << number;
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), number) << what;
    }
}

// The shared corpus of public test material; empty when it is not beside the project.
QString corpusPath(const QString& relative);
