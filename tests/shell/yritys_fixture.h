/*
 * Builds company folders under the test's data root, reads back the time stamps and the
 * reservation marker left in them, and works the list window through the object names of its
 * widgets. The usual path is company() first, as it makes the folder, then ledger() for its
 * invoices, then the window calls, and last stamps() and marker() to see what reached the disk.
 * The helpers share no state but the root folder and the globals set in SetUp().
 */
#pragma once
// Companies in a temporary data root, and the windows of entering and leaving them.
#include "support/testenv.h"

#include "core/globals.h"
#include "core/tietokanta.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "register/koastuote.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "shell/frmmdi.h"
#include "shell/frmyritykset.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTableView>

struct Lasku {
    QString tila;
    double avoinna;
    QDate erapaiva;
};

class YritysTesti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // The list warns of a short date that is not day.month.year.
        QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
        // marker() spells out this same file name, so the two must change together.
        gVarattuTiedosto = QStringLiteral("~varattu.txt");
        gTyontekijanNimi = QStringLiteral("Maija");
    }

    // A company folder with its "perus.oma" and seller register.
    QString company(const QString& folder, const QString& name, const QString& currency = QStringLiteral("EURO"))
    {
        QDir(root.path()).mkpath(folder);
        // The text is written as Latin-1, so a name or currency must keep to that set: "Öljy"
        // survives, a euro sign does not.
        writeBytes(rootPath(folder + QStringLiteral("/perus.oma")),
                   (QStringLiteral("txtNimi = ") + name + QStringLiteral("\r\nlstRahayksikko = ") + currency
                    + QStringLiteral("\r\n"))
                       .toLatin1());
        luoKortistotiedosto(rootPath(folder + QStringLiteral("/myyja.qmk")));
        return companyPath(folder);
    }

    // The company folder as the list holds it, with its trailing separator.
    QString companyPath(const QString& folder) const
    {
        return QDir::toNativeSeparators(rootPath(folder)) + QDir::separator();
    }

    // The folder's ledger, named after the folder, holding the invoices.
    void ledger(const QString& folder, const QList<Lasku>& laskut = {})
    {
        // The folder must be a single name: "aa" gives "aa/aa.kvo", but "a/b" would give
        // "a/b/a/b.kvo".
        const QString path = rootPath(folder + u'/' + folder + QStringLiteral(".kvo"));
        LuoTietokanta(path);
        const auto rs =
            jet::Database::open(path).openRecordset(QStringLiteral("Ostolaskut"), jet::RecordsetType::Table);
        for (const Lasku& lasku : laskut) {
            rs->addNew();
            rs->setValue(QStringLiteral("Tila"), lasku.tila);
            rs->setValue(QStringLiteral("Avoinna"), lasku.avoinna);
            // With a valid date, the null time makes Qt take midnight, so the due date carries no
            // time of day.
            rs->setValue(QStringLiteral("Eräpäivä"), QDateTime(lasku.erapaiva, QTime()));
            rs->update();
        }
    }

    struct Leima {
        QString yritys;
        QString tekija;
        // True as soon as "Päättyi" holds a value; the time itself is not kept.
        bool paattynyt;
    };
    QList<Leima> stamps(const QString& folder) const
    {
        QList<Leima> rivit;
        const QString path = rootPath(folder + QStringLiteral("/aikleima.oma"));
        // A folder without the stamp file gives an empty list, the same as a file without rows.
        if (!QFile::exists(path)) return rivit;
        const auto rs =
            jet::Database::open(path).openRecordset(QStringLiteral("Aikaleima"), jet::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            rivit << Leima{rs->value(QStringLiteral("Yritys")).toString(),
                           rs->value(QStringLiteral("Tekijä")).toString(),
                           !rs->value(QStringLiteral("Päättyi")).isNull()};
        return rivit;
    }

    bool marker(const QString& folder) const
    {
        return QFile::exists(rootPath(folder + QStringLiteral("/~varattu.txt")));
    }

    // The list's rows, column by column.
    static QList<QStringList> listRows(frmYritykset* list)
    {
        QList<QStringList> rows;
        const QAbstractItemModel* model = list->findChild<QTableView*>(QStringLiteral("grdYritykset"))->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c) row << model->index(r, c).data().toString();
            rows << row;
        }
        return rows;
    }

    // Selects the row of the company in the list.
    static void select(frmYritykset* list, const QString& name)
    {
        auto* grid = list->findChild<QTableView*>(QStringLiteral("grdYritykset"));
        const auto* model = grid->model();
        // The whole name must match, case included. The loop runs on after a match, so of two
        // equal names the last is selected, and with no match the selection stays as it was.
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == name) grid->setCurrentIndex(model->index(r, 0));
    }

    // A missing action fails the test but ends only this helper; the calling test runs on. Qt
    // ignores the trigger of a disabled action.
    static void trigger(QWidget* window, const QString& name)
    {
        QAction* action = window->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        action->trigger();
    }

    // Objects given to deleteLater() are destroyed here, for any receiver, without an event loop
    // having to run.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
