#include "register/koastuote.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tietokanta.h"
#include "platform/jet/database.h"
#include "platform/jet/own_indexes.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/vb/numbers.h"

namespace {

const char* const moduuli = "KoAstuote";
const QString myyjat = QStringLiteral("Myyjät");

// The layer's own index of the register: a seller found by number as invoices are entered.
[[maybe_unused]] const bool numeroindeksi = jet::keepOwnIndex({QStringLiteral("numero"), myyjat, {QStringLiteral("Numero")}, {}});

jet::FieldDef tekstikentta(const char* nimi)
{
    return jet::FieldDef{QString::fromUtf8(nimi), jet::DaoType::Text, 255};
}

jet::FieldDef muistio(const char* nimi)
{
    return jet::FieldDef{QString::fromUtf8(nimi), jet::DaoType::Memo, 0};
}

QList<jet::FieldDef> kentat()
{
    QList<jet::FieldDef> kentat;
    for (const char* nimi : {"Nimi",
                             "Lisänimi",
                             "Osoite",
                             "Paikka",
                             "Maa",
                             "Oletusvaluutta",
                             "Puhelin",
                             "Fax",
                             "Sähköposti",
                             "Kotisivut",
                             "Numero",
                             "Pankki",
                             "Tili",
                             "Asno",
                             "Luokka",
                             "Oletusselostus",
                             "Oletustiliöinti",
                             "Vapaa1",
                             "Vapaa2",
                             "Vapaa3",
                             "Vapaa4",
                             "Vapaa5",
                             "SellerPartyIdentifier",
                             "Y-tunnus",
                             "Noutopisteosoite",
                             "Toimittajaosoite",
                             "Alennusprosentti"})
        kentat << tekstikentta(nimi);
    for (const char* nimi : {"Muistio1", "Muistio2", "Muistio3", "Muistio4", "Muistio5"}) kentat << muistio(nimi);
    for (const char* nimi : {"Ostotilauslomake", "Kieli", "Maakoodi", "IBAN", "BIC"}) kentat << tekstikentta(nimi);
    return kentat;
}

// The largest number at the start of a non-empty value plus one; "1001" when no row has a value.
// The names come quoted.
QString seuraava(const std::shared_ptr<jet::detail::Connection>& yhteys, const QString& taulu, const QString& kentta)
{
    const auto rs =
        jet::openRecordsetOn(yhteys, QStringLiteral("SELECT Max(Val(%1)) FROM %2 WHERE Len(%1) > 0").arg(kentta, taulu),
                             jet::RecordsetType::Snapshot);
    const QVariant suurin = rs->value(0);
    return suurin.isNull() ? QStringLiteral("1001") : vb::invariantNumberText(suurin.toDouble() + 1);
}

}  // namespace

QString Myyjakortisto()
{
    return trapped(0, "MyyjaTilastot", "Myyjakortisto", QString(), [] {
        const QString asetettu =
            fe_LueAsetus(gYrityksenHakemisto + QStringLiteral("mykort.oma"), {}, QStringLiteral("txtPolku"));
        if (asetettu.isEmpty()) return gYrityksenHakemisto + QStringLiteral("myyja.qmk");
        // A path saved with the other separator names the same file; a relative one stays as typed
        // and fails where it is opened.
        const QString polku = os::nativePath(asetettu);
        return polku.isEmpty() ? asetettu : polku;
    });
}

const QList<jet::FieldDef>& myyjienKentat()
{
    static const QList<jet::FieldDef> kaikki = kentat();
    return kaikki;
}

void luoMyyjaTaulu(jet::Database& kanta, const QString& taulu)
{
    kanta.createTable(taulu, myyjienKentat());
}

QString VapaaMyyjanumero(const QString& tietokanta, const QString& taulu, const QString& kentta)
{
    return trapped(0, moduuli, "VapaaMyyjanumero", QString(), [&] {
        // Only read: a read-only connection keeps the engine's small page cache, whose buffers the
        // scan of every seller uses again, and makes no indexes on the way.
        jet::Database kanta = jet::Database::open(os::nativePath(tietokanta), jet::OpenMode::ReadOnly);
        return vapaaMyyjanumero(kanta, taulu, kentta);
    });
}

QString vapaaMyyjanumero(jet::Database& kanta, const QString& taulu, const QString& kentta)
{
    return seuraava(kanta.connection(), kanta.quotedTable(taulu), kanta.quotedField(taulu, kentta));
}

QString tallennaVapaaMyyjanumero(jet::Recordset& rs, const QString& taulu, const QString& kentta)
{
    jet::Transaction tapahtuma(rs, jet::Transaction::Mode::Immediate);
    const QString numero = seuraava(rs.connection(), jet::quoteIdentifier(taulu), jet::quoteIdentifier(kentta));
    if (rs.editMode() == jet::EditMode::None) rs.edit();
    rs.setValue(kentta, numero);
    rs.update();
    tapahtuma.commit();
    return numero;
}

void luoKortistotiedosto(const QString& polku)
{
    luoTietokantatiedosto(polku, [](jet::Database& kanta) { luoMyyjaTaulu(kanta, myyjat); });
}

void avaaKortistonRs(jet::Database& kanta, const QString& taulu)
{
    gKortistoRs = kanta.openRecordset(taulu, jet::RecordsetType::Dynaset);
    if (gKortistoRs->recordCount() > 0) {
        gKortistoRs->moveLast();
        gKortistoRs->moveFirst();
    }
}

void AsetaSanat()
{
    const bool pikakortisto = gTyovaihe == QLatin1String("pk");
    gKortistoSana = pikakortisto ? QString() : QStringLiteral("myyjä");
    gKortistoOletustaulu = pikakortisto ? QStringLiteral("Ostolaskut") : myyjat;
    gKortistoPaate = pikakortisto ? QStringLiteral("k*") : QStringLiteral("qmk");
}

void LuoUusiTietokanta(const QString& tietokanta)
{
    trapped(0, moduuli, "LuoUusiTietokanta", [&] {
        const QString polku = os::nativePath(tietokanta);
        luoKortistotiedosto(polku);
        jet::Database kanta = jet::Database::open(polku);
        // The quick card view's default table is a ledger's; a new register holds sellers.
        gKortistoTaulu = kanta.hasTable(gKortistoOletustaulu) ? gKortistoOletustaulu : myyjat;
        avaaKortistonRs(kanta, gKortistoTaulu);
    });
}
