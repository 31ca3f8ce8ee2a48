#include "support/testenv.h"

#include "common/frmruudulle.h"
#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "platform/print/printers.h"
#include "platform/ui/qt_prompts.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "shell/frmmdi.h"
#include "shell/frmperustiedot.h"
#include "shell/frmyritykset.h"
#include "shell/kytkennat.h"
#include "core/hooks.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "core/globals.h"
#include "core/tiedostot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPointer>

#include <utility>

namespace {

// Top-level windows still there when a test ended. Those still alive when the next test starts
// were left on the heap: a test's own windows on its stack or in its fixture are gone by then.
QList<QPointer<QWidget>>& leftOpen()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// The program's windows live in static slots for the whole run: one left loaded would carry the
// previous test's data root and state into the next, and a hidden one still takes focus and
// answers lookups. They are unloaded as the program unloads them.
void unloadWindows()
{
    frmRuudulle::sulje();
    frmPerustiedot::unload();
    frmMDI::pura();
    frmYritykset::pura();
    frmKayttajakohtainenLevyasema::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

void resetHooks()
{
    vb::Err().clear();
    core::hooks() = {};
    vb::setClock({});
    print::setPrinterQuestion({});
    ui::QtPromptService::setProblemWindow({});
    os::setProgramFolder({});
    os::setTextEditor({});
    asetaTiedostonNayttaja({});
    QLocale::setDefault(QLocale::system());
}

}  // namespace

void TestEnv::SetUp()
{
    ASSERT_TRUE(root.isValid());
    unloadWindows();
    deleteLeftOpen();
    resetHooks();
    kytkeAlakerroksiin();
    resetGlobals();
    gJuurenPolku = QDir::toNativeSeparators(root.path() + QLatin1Char('/'));
    os::setDriveRoot(root.path());
}

void TestEnv::TearDown()
{
    // Unloading may still write into the data root, so it goes before the root is forgotten.
    unloadWindows();
    rememberLeftOpen();
    resetHooks();
    os::setDriveRoot({});
    resetGlobals();
}

QString TestEnv::rootPath(const QString& relative) const
{
    return root.filePath(relative);
}

QString TestEnv::openCompany(const QString& folder)
{
    QDir(root.path()).mkpath(folder);
    gYrityksenHakemisto = QDir::toNativeSeparators(root.filePath(folder) + QLatin1Char('/'));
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
            values << (value.isNull() ? QStringLiteral("<null>")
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
