/*
 * Draws the identifiers of messages and payment batches from running numbers kept in a small
 * database, one table to a counter. Constructing a Tunnuslaskuri opens or creates the file, begins
 * a transaction and reads the largest number; seuraava() adds a row for each number, and
 * tallenna() commits them. A caller must therefore call tallenna() before it hands an identifier
 * out.
 */
#include "payments/sepa.h"
#include "payments/sepa_internal.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/vb/datetime.h"

#include <QDir>

namespace {

constexpr const char* moduuli = "SEPA";
const QString msgIdTiedosto = QStringLiteral("sepamsg.oma");
const QString msgIdTaulu = QStringLiteral("MsgId");

QString tunniste(const QString& ytunnus, const QString& aika, qint64 numero)
{
    return QStringLiteral("1-") + ytunnus + u'-' + aika + u'-' + QString::number(numero);
}

}  // namespace

QString yrityksenTunnusnumerot()
{
    return sepa_IlmanValiviivaa(gPT(QStringLiteral("txtLYtunnus")));
}

QString pmtInfIdLaskurista(Tunnuslaskuri& laskuri, const QString& ytunnus)
{
    return tunniste(ytunnus, laskuri.paiva(), laskuri.seuraava());
}

Tunnuslaskuri::Tunnuslaskuri(const QString& tiedosto, const QString& taulu)
    : Tunnuslaskuri(gYrityksenHakemisto, tiedosto, taulu, 0)
{
}

// The day is taken once here, so identifiers drawn over midnight from one counter carry the same
// day. pohja is the number to go on from when the table is empty.
Tunnuslaskuri::Tunnuslaskuri(const QString& kansio, const QString& tiedosto, const QString& taulu, qint64 pohja)
    : kanta_(avaa(QDir(os::nativePath(kansio)).filePath(tiedosto), taulu)),
      paiva_(vb::Now().toString(QStringLiteral("yyyyMMdd")))
{
    // Begun before the largest number is read, so that reading it and adding the new rows are one
    // piece of work. Read outside the transaction, the same number could be the start for two
    // workstations.
    tapahtuma_.emplace(kanta_, jet::Transaction::Mode::Immediate);
    // The largest number is read at every run; the index keeps that quick in an old company.
    const QString indeksi = taulu + QStringLiteral("Suurin");
    if (!kanta_.hasIndex(indeksi)) {
        kanta_.execute(QStringLiteral("CREATE INDEX [%1] ON [%2] ([%2])").arg(indeksi, taulu));
    }
    const auto suurin = kanta_.openRecordset(
        QStringLiteral("SELECT Max(%1) FROM %2").arg(kanta_.quotedField(taulu, taulu), kanta_.quotedTable(taulu)),
        jet::RecordsetType::Snapshot);
    // Max over an empty table is null. With a pohja of 0 the first number drawn is then 1.
    viimeisin_ = suurin->value(0).isNull() ? pohja : suurin->value(0).toLongLong();
    // Rows are only added, one for each number drawn: an old company's numbers are never read.
    rivit_.emplace(kanta_, taulu, QStringList{taulu});
}

Tunnuslaskuri::~Tunnuslaskuri() = default;

qint64 Tunnuslaskuri::seuraava()
{
    // After 41 the row gets 42 and 42 is returned. The field moves on only when the row has been
    // added, so an error here leaves it at 41.
    rivit_->setNumber(0, double(viimeisin_ + 1));
    rivit_->appendSet();
    return ++viimeisin_;
}

void Tunnuslaskuri::tallenna()
{
    // A second call does nothing, as the first one has dropped the transaction.
    if (!tapahtuma_) return;
    tapahtuma_->commit();
    tapahtuma_.reset();
}

jet::Database Tunnuslaskuri::avaa(const QString& polku, const QString& taulu)
{
    // Two workstations that draw a company's first number at once make one counter between them.
    return jet::Database::openOrCreate(polku, {}, [&](jet::Database& laskuri) {
        // The table's only column has the table's own name, which the query for the largest number
        // relies on.
        laskuri.execute(QStringLiteral("CREATE TABLE [%1] (%1 LONG)").arg(taulu));
    });
}

QString SEPA_Tilisiirto_VapaaMsgId()
{
    return trapped(6008, moduuli, "SEPA_Tilisiirto_VapaaMsgId", QString(), [&] {
        Tunnuslaskuri laskuri(msgIdTiedosto, msgIdTaulu);
        const QString msgId = tunniste(yrityksenTunnusnumerot(), vb::Now().toString(QStringLiteral("yyyyMMddHHmmss")),
                                       laskuri.seuraava());
        laskuri.tallenna();
        return msgId;
    });
}

QString SEPA_Tilisiirto_VapaaPmtInfId()
{
    return trapped(6010, moduuli, "SEPA_Tilisiirto_VapaaPmtInfId", QString(), [&] {
        Tunnuslaskuri laskuri(pmtInfIdTiedosto, pmtInfIdTaulu);
        const QString pmtInfId = pmtInfIdLaskurista(laskuri, yrityksenTunnusnumerot());
        laskuri.tallenna();
        return pmtInfId;
    });
}
