// The VAT journal of the report on screen.
#include "ledger/alv.h"

#include "common/euro.h"
#include "common/leikepoyta.h"
#include "common/ruudulle.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"

namespace {

enum class Laji { Muu, Avoimet, Maksetut };

Laji raportinLaji(const QString& otsikko)
{
    if (otsikko.startsWith(QStringLiteral("Avoimet ostolaskut per pvm"))) return Laji::Avoimet;
    if (otsikko.startsWith(QStringLiteral("Maksetut ostolaskut"))) return Laji::Maksetut;
    return Laji::Muu;
}

// The share of the invoice the report row stands for; a row without an amount has none.
double kerroin(const jet::Recordset& rivit, int rivi, Laji laji)
{
    if (laji == Laji::Muu) return 1;
    const double summa = fe_NullNollaksi(rivit.valueAt(rivi, rivit.fieldIndex(QStringLiteral("summa"))));
    if (summa == 0) return 0;
    const QString osa = laji == Laji::Avoimet ? QStringLiteral("avoinna") : QStringLiteral("suoritus");
    return fe_NullNollaksi(rivit.valueAt(rivi, rivit.fieldIndex(osa))) / summa;
}

jet::Database luoPaivakirja(const QString& polku)
{
    jet::removeDatabaseFile(polku);
    jet::Database kanta = jet::Database::create(polku);
    kanta.execute(QStringLiteral(
        "CREATE TABLE AlvPvk (Tositenumero TEXT(255), Paivamaara TEXT(255), Tositelaji TEXT(255), "
        "Kustannuspaikka TEXT(255), Laskunnumero TEXT(255), Selite TEXT(255), Selite2 TEXT(255), Debet TEXT(255), "
        "Kredit TEXT(255), Summa DOUBLE)"));
    return kanta;
}

class Kokoaja {
public:
    Kokoaja(jet::Database& paivakirja, Laji laji)
        : reskontra_(jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly)),
          paivakirja_(paivakirja),
          laji_(laji),
          ostovelat_(gPT(QStringLiteral("txtOstovelatTili")))
    {}

    void lisaaLasku(const QVariant& tunniste, double kerroin)
    {
        const std::optional<QString> maksutili = laji_ == Laji::Maksetut ? maksutiliOf(tunniste) : std::nullopt;
        const auto viennit = reskontra_.openRecordset(
            QStringLiteral("SELECT Selite, Debet, Kredit, Summa FROM Tiliöintirivit WHERE Laskuntunniste = ?"),
            jet::RecordsetType::Snapshot, {tunniste});
        for (int rivi = 0; rivi < viennit->recordCount(); ++rivi) {
            const auto tili = [&](int kentta) {
                const QVariant arvo = viennit->valueAt(rivi, kentta);
                return maksutili && arvo.toString() == ostovelat_ ? QVariant(*maksutili) : arvo;
            };
            paivakirja_.execute(QStringLiteral("INSERT INTO AlvPvk (Selite, Debet, Kredit, Summa) VALUES (?, ?, ?, ?)"),
                                {viennit->valueAt(rivi, 0), tili(1), tili(2),
                                 fe_KaksDes(fe_NullNollaksi(viennit->valueAt(rivi, 3)) * kerroin)});
        }
    }

private:
    // The paying account of a paid invoice; nothing when the ledger has no such invoice.
    std::optional<QString> maksutiliOf(const QVariant& tunniste)
    {
        const auto lasku =
            reskontra_.openRecordset(QStringLiteral("SELECT Maksutili FROM Ostolaskut WHERE Laskuntunniste = ?"),
                                     jet::RecordsetType::Snapshot, {tunniste});
        if (lasku->recordCount() == 0) return std::nullopt;
        return lasku->valueAt(0, 0).toString();
    }

    jet::Database reskontra_;
    jet::Database& paivakirja_;
    Laji laji_;
    QString ostovelat_;
};

void kokoa(jet::Database& paivakirja, const RuudunRaportti& raportti)
{
    const Laji laji = raportinLaji(raportti.otsikko);
    Kokoaja kokoaja(paivakirja, laji);
    const jet::Recordset& rivit = *raportti.rivit;
    const int tunniste = rivit.fieldIndex(QStringLiteral("laskuntunniste"));
    jet::Transaction kerralla(paivakirja);
    for (int rivi = 0; rivi < rivit.recordCount(); ++rivi)
        kokoaja.lisaaLasku(rivit.valueAt(rivi, tunniste), kerroin(rivit, rivi, laji));
    kerralla.commit();
}

std::shared_ptr<jet::Recordset> yhteissummat(jet::Database& paivakirja)
{
    const QString tyhjat = QStringLiteral(
        "SELECT '' AS Tositenumero, '' AS Paivamaara, '' AS Tositelaji, '' AS Kustannuspaikka, '' AS Laskunnumero, "
        "'' AS Selite1, '' AS Selite2, ");
    return paivakirja.openRecordset(
        tyhjat
            + QStringLiteral(
                "Debet, '****' AS Kredit, Sum(Summa) AS Rahamäärä FROM [AlvPvk] WHERE Debet <> '****' GROUP BY Debet")
            + QStringLiteral(" UNION ") + tyhjat
            + QStringLiteral("'****' AS Debet, Kredit, Sum(Summa) AS Rahamäärä FROM [AlvPvk] WHERE Kredit <> '****' "
                             "GROUP BY Kredit"),
        jet::RecordsetType::Snapshot);
}

}  // namespace

void alv_AlvPaivakirja(const QString& tapa, const QString& kohde)
{
    trapped(4146, "alv", "alv_AlvPaivakirja", [&] {
        const std::optional<RuudunRaportti> raportti = fe_RuudullaOlevaRaportti();
        if (!raportti || raportti->rivit->recordCount() == 0) return;
        jet::Database paivakirja = luoPaivakirja(gYrityksenHakemisto + QStringLiteral("~alvpvk.tmp"));
        kokoa(paivakirja, *raportti);
        const bool tapahtumittain = tapa == QStringLiteral("tapahtumittain");
        const auto rs = tapahtumittain
            ? paivakirja.openRecordset(QStringLiteral("AlvPvk"), jet::RecordsetType::Snapshot)
            : yhteissummat(paivakirja);
        if (kohde != QStringLiteral("paperi")) {
            se_RsLeikepoydalle(*rs);
            return;
        }
        const QString otsikko =
            tapahtumittain ? QStringLiteral("ALV-päiväkirja / ") : QStringLiteral("ALV-päiväkirja yhteissummin / ");
        se_RsPaperilleSuorPvkQe(*rs, otsikko + raportti->otsikko, {}, {}, {}, {}, {}, {}, 8, {});
    });
}
