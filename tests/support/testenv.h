#pragma once
// A clean program state on a temporary data root, with the scripted prompt service and a
// recording printer system installed. Every test starts and ends with no window loaded and no
// program-wide hook (clock, printer question, problem window, locale) left over from another.
#include "platform/print/recording.h"
#include "platform/ui/scripted_prompts.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TestEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside the temporary data root.
    QString rootPath(const QString& relative = {}) const;
    // Makes a company folder under the data root and makes it the open company.
    QString openCompany(const QString& folder = QStringLiteral("testi"));

    QTemporaryDir root;
    ui::ScriptedPrompts prompts;
    // One printer, "Testitulostin"; a test that installs its own restores this one after it.
    print::RecordingSystem printers;
};

// Whole-file helpers for byte-exact checks.
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// The shared corpus of public test material; empty when it is not beside the project.
QString corpusPath(const QString& relative);
