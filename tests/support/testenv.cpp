#include "support/testenv.h"
#include "test_paths.h"

#include "support/default_buttons.h"
#include "support/keyboard_checks.h"
#include "support/modal.h"
#include "support/workstations.h"

#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/environment.h"
#include "shell/kytkennat.h"
#include "shell/zavaloitus.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Top-level windows still there when a test ended. Those still alive when the next test starts
// were left on the heap: a test's own windows on its stack or in its fixture are gone by then.
QList<QPointer<QWidget>>& leftOpen()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void rememberLeftOpen()
{
    leftOpen().clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
        if (!window->parentWidget()) leftOpen().append(window);
    }
}

void deleteLeftOpen()
{
    for (const QPointer<QWidget>& window : std::exchange(leftOpen(), {}))
        if (window) window->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void removeWholly(const QString& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(folder).toStdString()), ignored);
}

TestEnv::~TestEnv()
{
    removeWholly(root.path());
}

void TestEnv::SetUp()
{
    ASSERT_TRUE(root.isValid());
    resetProgramState();
    deleteLeftOpen();
    kytkeAlakerroksiin();
    kaytaKevyttaTiivistetta();
    gJuurenPolku = QDir::toNativeSeparators(root.path() + QLatin1Char('/'));
    os::setDriveRoot(root.path());
    // No test reaches a real removable medium: a test that does not set one finds none there.
    os::setRemovableMedium(root.filePath(QStringLiteral("ei-levyketta")));
    // From the first test on, every window a test shows is checked for its default buttons and
    // the keyboard's rules.
    static const bool checked =
        (qApp->installEventFilter(new DefaultButtonsChecked(qApp)), keyboard_checks::install(qApp), true);
    (void)checked;
}

void TestEnv::TearDown()
{
    modal::cancelWatchdogs();
    EXPECT_TRUE(prompts.allAnswered()) << "the test left scripted answers unused";
    if (!problemReportsExpected_) {
        EXPECT_TRUE(prompts.problems.isEmpty())
            << "unexpected problem report: " << prompts.problems.value(0).message.toStdString()
            << " (a test that provokes one says so with expectProblemReports())";
    }
    resetProgramState();
    rememberLeftOpen();
}

QString TestEnv::rootPath(const QString& relative) const
{
    // In a program started to play a second workstation, the test's data root once it plays.
    return onTestsDataRoot(root.filePath(relative));
}

QString TestEnv::openCompany(const QString& folder)
{
    QDir().mkpath(rootPath(folder));
    gYrityksenHakemisto = QDir::toNativeSeparators(rootPath(folder) + QLatin1Char('/'));
    return gYrityksenHakemisto;
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QStringList databaseRows(const QString& databasePath, const QString& jetSql)
{
    QStringList rows;
    jet::Database db = jet::Database::open(databasePath, jet::OpenMode::ReadOnly);
    const auto rs = db.openRecordset(jetSql);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList values;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QVariant value = rs->value(i);
            values << (value.isNull()                               ? QStringLiteral("<null>")
                           : value.typeId() == QMetaType::QDateTime ? value.toDateTime().toString("d.M.yyyy")
                                                                    : value.toString());
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

QString corpusPath(const QString& relative)
{
    const QString path = QStringLiteral(CORPUS_DIR "/") + relative;
    return QFileInfo::exists(path) ? path : QString();
}
