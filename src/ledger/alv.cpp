#include "ledger/alv.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"

namespace {

// A rate and the index of its accounts' keys in "perus.oma"; -1 leaves the accounts empty, as a
// missing key does.
struct Alkukanta {
    double prosentti;
    int avain;
};

// Key index 4 belongs to no rate.
constexpr Alkukanta alkukannat[] = {
    {22, 0}, {17, 1}, {8, 2}, {0, 3}, {12, 5}, {23, 6}, {13, 7}, {9, 8}, {24, -1}, {14, -1}, {10, -1},
};

QString tili(const QString& perusOma, const char* avain, int indeksi)
{
    if (indeksi < 0) return QStringLiteral("");
    return fe_LueAsetus(perusOma, {}, QStringLiteral("%1(%2)").arg(QLatin1String(avain)).arg(indeksi));
}

void luoAlvTilit(jet::Database& kanta)
{
    kanta.execute(
        QStringLiteral("CREATE TABLE [AlvTilit] (Prosentti DOUBLE, KassaAleTili TEXT(255), YlikorkoTili TEXT(255))"));
}

// Fills an empty table once: another workstation entering the company at the same time finds it
// filled.
void lisaaAlkukannat(jet::Database& kanta, const QString& perusOma)
{
    jet::Transaction kaikkiKerralla(kanta, jet::Transaction::Mode::Immediate);
    const auto rs = kanta.openRecordset(QStringLiteral("AlvTilit"), jet::RecordsetType::Table);
    if (!rs->eof()) return;
    for (const Alkukanta& rivi : alkukannat) {
        rs->addNew();
        rs->setValue(QStringLiteral("Prosentti"), rivi.prosentti);
        rs->setValue(QStringLiteral("KassaAleTili"), tili(perusOma, "txtKassaAleTili", rivi.avain));
        rs->setValue(QStringLiteral("YlikorkoTili"), tili(perusOma, "txtYlikorkoTili", rivi.avain));
        rs->update();
    }
    kaikkiKerralla.commit();
}

}  // namespace

void alv_AlustaPerusAlv()
{
    trapped(0, "alv", "alv_AlustaPerusAlv", [] {
        jet::Database kanta = jet::Database::openOrCreate(
            os::nativePath(gYrityksenHakemisto + QStringLiteral("perusalv.oma")), {}, luoAlvTilit);
        const QString perusOma = gYrityksenHakemisto + QStringLiteral("perus.oma");
        if (fe_OnkoTiedosto(perusOma)) lisaaAlkukannat(kanta, perusOma);
        kanta.close();
    });
}
