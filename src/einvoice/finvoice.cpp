#include "einvoice/finvoice.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/vb/error.h"
#include "register/koastuote.h"

#include <QFileInfo>

namespace {

const QString myyjat = QStringLiteral("Myyjät");

bool vanhaRakenne(const QString& rekisteri)
{
    const jet::Database kanta = jet::Database::open(rekisteri, jet::OpenMode::ReadOnly);
    const QList<jet::FieldDef> kentat = kanta.fields(myyjat);
    const QString viimeinen = kentat.isEmpty() ? QString() : kentat.last().name;
    return viimeinen == QLatin1String("Vapaa5") || viimeinen == QLatin1String("SellerPartyIdentifier")
        || viimeinen == QLatin1String("Kieli");
}

// The path with its last three characters replaced by the first free number from 001.
QString vapaaVarakopionNimi(const QString& rekisteri)
{
    const QString runko = rekisteri.left(rekisteri.size() - 3);
    for (int n = 1; n <= 999; ++n) {
        const QString nimi = runko + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(nimi)) return nimi;
    }
    vb::raise(58, rekisteri);
}

QStringList kayttajanTaulut(const jet::Database& kanta)
{
    QStringList taulut;
    for (const QString& taulu : kanta.tableNames())
        if (!taulu.toLower().startsWith(QLatin1String("msys"))) taulut << taulu;
    return taulut;
}

// Every table of the register into the new file: the sellers into the current layout by field
// name, other tables whole in their own layout.
void kopioiTaulut(jet::Database& uusi, const QString& rekisteri, const QStringList& taulut)
{
    const QString lahde = QStringLiteral(" IN ") + jet::quoteText(rekisteri);
    jet::Transaction tapahtuma(uusi);
    for (const QString& taulu : taulut) {
        const QString nimi = jet::quoteIdentifier(taulu);
        if (taulu.compare(myyjat, Qt::CaseInsensitive) == 0)
            uusi.createTableFrom(myyjat, myyjienKentat(), rekisteri, taulu);
        else
            uusi.execute(QStringLiteral("SELECT %1.* INTO %1 FROM %1").arg(nimi) + lahde);
    }
    tapahtuma.commit();
}

qint64 riveja(jet::Database& kanta, const QString& taulu)
{
    return kanta
        .openRecordset(QStringLiteral("SELECT Count(*) FROM ") + kanta.quotedTable(taulu), jet::RecordsetType::Snapshot)
        ->value(0)
        .toLongLong();
}

void vertaaRivimaarat(jet::Database& rekisteri, jet::Database& uusi, const QStringList& taulut)
{
    for (const QString& taulu : taulut)
        if (riveja(rekisteri, taulu) != riveja(uusi, taulu))
            vb::raise(3197, QStringLiteral("Taulun %1 rivit eivät siirtyneet uuteen kortistoon.").arg(taulu));
}

}  // namespace

void LisaaKentatMyyjakortistoon()
{
    trapped(0, "Finvoice", "LisaaKentatMyyjakortistoon", [] {
        const QString polku = Myyjakortisto();
        if (polku.isEmpty()) return;
        const QString rekisteri = os::nativePath(polku);
        if (!vanhaRakenne(rekisteri)) return;

        os::copyFile(rekisteri, vapaaVarakopionNimi(rekisteri), false);

        const QString valiaikainen = os::nativePath(gYrityksenHakemisto + QStringLiteral("~liskent.tmp"));
        jet::removeDatabaseFile(valiaikainen);
        QStringList taulut;
        {
            // Built without waiting for the disk at each commit, and flushed once when complete.
            jet::CreateOptions rakennettava;
            rakennettava.scratch = true;
            jet::Database uusi = jet::Database::create(valiaikainen, rakennettava);
            taulut = kayttajanTaulut(jet::Database::open(rekisteri, jet::OpenMode::ReadOnly));
            kopioiTaulut(uusi, rekisteri, taulut);
            // Counted while the register is held exclusively: a register in use elsewhere is
            // refused, and its rows cannot change while they are compared.
            jet::Database lukittu = jet::Database::open(rekisteri, jet::OpenMode::Exclusive);
            vertaaRivimaarat(lukittu, uusi, taulut);
        }
        jet::replaceDatabaseFile(rekisteri, valiaikainen, false);
    });
}
