#include "payments/sepa.h"
#include "payments/sepa_internal.h"

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/vb/datetime.h"
#include "shell/asetukset.h"
#include "shell/errortrap.h"
#include "shell/globals.h"

#include <QDir>

namespace {

constexpr const char* moduuli = "SEPA";
const QString msgIdTiedosto = QStringLiteral("sepamsg.oma");
const QString msgIdTaulu = QStringLiteral("MsgId");

// The largest number stored plus one, stored as a new row. The caller holds the write lock, so
// no other program draws the same number.
qint64 seuraavaNumero(jet::Database& laskuri, const QString& taulu)
{
    const QString kentta = laskuri.quotedField(taulu, taulu);
    const QString nimi = laskuri.quotedTable(taulu);
    const auto suurin = laskuri.openRecordset(QStringLiteral("SELECT Max(%1) FROM %2").arg(kentta, nimi),
                                              jet::RecordsetType::Snapshot);
    const qint64 numero = (suurin->value(0).isNull() ? 0 : suurin->value(0).toLongLong()) + 1;
    laskuri.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(nimi, kentta), {numero});
    return numero;
}

QString tunniste(const QString& ytunnus, const QString& aika, qint64 numero)
{
    return QStringLiteral("1-") + ytunnus + u'-' + aika + u'-' + QString::number(numero);
}

}  // namespace

QString yrityksenTunnusnumerot()
{
    return sepa_IlmanValiviivaa(gPT(QStringLiteral("txtLYtunnus")));
}

QString pmtInfIdLaskurista(jet::Database& laskuri, const QString& ytunnus)
{
    return tunniste(ytunnus, vb::Now().toString(QStringLiteral("yyyyMMdd")), seuraavaNumero(laskuri, pmtInfIdTaulu));
}

jet::Database avaaTunnuslaskuri(const QString& tiedosto, const QString& taulu)
{
    const QString polku = QDir(os::nativePath(gYrityksenHakemisto)).filePath(tiedosto);
    jet::Database laskuri = os::isPlainFile(polku) ? jet::Database::open(polku) : jet::Database::create(polku);
    if (!laskuri.hasTable(taulu)) {
        laskuri.execute(QStringLiteral("CREATE TABLE [%1] (%1 LONG)").arg(taulu));
    }
    // The largest number is read at every draw; the index keeps that quick in an old company.
    const QString indeksi = taulu + QStringLiteral("Suurin");
    if (!laskuri.hasIndex(indeksi)) {
        laskuri.execute(QStringLiteral("CREATE INDEX [%1] ON [%2] ([%2])").arg(indeksi, taulu));
    }
    return laskuri;
}

QString SEPA_Tilisiirto_VapaaMsgId()
{
    return trapped(6008, moduuli, "SEPA_Tilisiirto_VapaaMsgId", QString(), [&] {
        jet::Database laskuri = avaaTunnuslaskuri(msgIdTiedosto, msgIdTaulu);
        jet::Transaction tapahtuma(laskuri, jet::Transaction::Mode::Immediate);
        const QString msgId = tunniste(yrityksenTunnusnumerot(), vb::Now().toString(QStringLiteral("yyyyMMddHHmmss")),
                                       seuraavaNumero(laskuri, msgIdTaulu));
        tapahtuma.commit();
        return msgId;
    });
}

QString SEPA_Tilisiirto_VapaaPmtInfId()
{
    return trapped(6010, moduuli, "SEPA_Tilisiirto_VapaaPmtInfId", QString(), [&] {
        jet::Database laskuri = avaaTunnuslaskuri(pmtInfIdTiedosto, pmtInfIdTaulu);
        jet::Transaction tapahtuma(laskuri, jet::Transaction::Mode::Immediate);
        const QString pmtInfId = pmtInfIdLaskurista(laskuri, yrityksenTunnusnumerot());
        tapahtuma.commit();
        return pmtInfId;
    });
}
