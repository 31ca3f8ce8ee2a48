#include "ledger/yhdenkustp.h"

#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"

namespace {

const QString tiliointirivit = QStringLiteral("Tiliöintirivit");

// The field name is one of the two cost-centre columns; the layer quotes its stored spelling and
// refuses any other name.
QString sarake(const jet::Database& kanta, const QString& kentta)
{
    return QStringLiteral("Tiliöintirivit.") + kanta.quotedField(tiliointirivit, kentta);
}

}  // namespace

QStringList fe_Kustannuspaikat(const QString& kentta)
{
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
    const QString nimi = kanta.quotedField(tiliointirivit, kentta);
    const auto rs =
        kanta.openRecordset(QStringLiteral("SELECT %1 FROM Tiliöintirivit GROUP BY %1 ORDER BY %1").arg(nimi),
                            jet::RecordsetType::Snapshot);
    QStringList paikat;
    for (int rivi = 0; rivi < rs->recordCount(); ++rivi) paikat << rs->valueAt(rivi, 0).toString();
    return paikat;
}

std::shared_ptr<jet::Recordset> fe_YhdenKustpRivit(const QString& kentta, const YksKustpValinnat& valinnat)
{
    jet::Database kanta = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
    const QString paikka = sarake(kanta, kentta);
    QString sql =
        QStringLiteral("SELECT ") + paikka + QStringLiteral(", Ostolaskut.[Laskun pvm], Ostolaskut.Tositenumero, ");
    if (valinnat.myyjanNimi) sql += QStringLiteral("Ostolaskut.[Myyjän nimi], ");
    if (valinnat.selite) sql += QStringLiteral("Tiliöintirivit.Selite, ");
    sql += QStringLiteral(
        "Tiliöintirivit.Debet, Tiliöintirivit.Kredit, Tiliöintirivit.Summa "
        "FROM Tiliöintirivit INNER JOIN Ostolaskut ON Tiliöintirivit.Laskuntunniste = Ostolaskut.Laskuntunniste "
        "WHERE [Ostolaskut].Tila <> '4' AND [Ostolaskut].[Laskun pvm] BETWEEN DateValue(?) AND DateValue(?) ");
    QVariantList arvot{valinnat.alkaen, valinnat.paattyen};
    if (valinnat.kustannuspaikka.isEmpty()) {
        sql += QStringLiteral("AND Trim('' & ") + paikka + QStringLiteral(") = ''");
    } else {
        sql += QStringLiteral("AND ") + paikka + QStringLiteral(" = ?");
        arvot << valinnat.kustannuspaikka;
    }
    return kanta.openRecordset(sql, jet::RecordsetType::Snapshot, arvot);
}
