#include "shell/oletuskyselyt.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/vb/datetime.h"

#include <array>

namespace {

struct Kysymys {
    QString teksti;
    QString oletus;
};

struct Kysely {
    QString otsikko;
    QString luettelonOtsikko;
    QString sql;
    QStringList vanhatSqlt;  // earlier texts, tested in this order
    Kysymys kolmas;  // empty text when the query asks only two things
    bool tositenumeroilla = false;  // asks a voucher-number range instead of a date range
};

const QString vainTilat123 =
    QStringLiteral("(Ostolaskut.Tila = '1' OR Ostolaskut.Tila = '2' OR Ostolaskut.Tila = '3') AND ");
const QString tiliointiliitos = QStringLiteral(
    "FROM Ostolaskut INNER JOIN Tiliöintirivit ON Ostolaskut.Laskuntunniste = Tiliöintirivit.Laskuntunniste WHERE ");
const QString laskunPvmValilla =
    QStringLiteral("CDate(Ostolaskut.[Laskun pvm]) BETWEEN DateValue('%1') AND DateValue('%2')");
const QString kirjausrivinKentat = QStringLiteral(
    "SELECT Ostolaskut.Tositenumero, Ostolaskut.[Laskun pvm], Tiliöintirivit.[kirjanp kp], Tiliöintirivit.Selite, "
    "Tiliöintirivit.Debet, Tiliöintirivit.Kredit, Tiliöintirivit.Summa ");

const std::array<Kysely, 6>& kyselyt()
{
    static const QString myyjittain =
        QStringLiteral("SELECT [Myyjän nro], Max([Myyjän nimi]) AS Nimi, Sum([Summa]) AS Ostot FROM Ostolaskut WHERE ");
    static const QString myyjittainLoppu = QStringLiteral(
        "CDate([Laskun pvm]) BETWEEN DateValue('%1') AND DateValue('%2') GROUP BY [Myyjän nro] ORDER BY Max([Myyjän "
        "nimi])");
    static const QString kpTileittain =
        QStringLiteral("SELECT Tiliöintirivit.Debet AS [kp-tili], Sum(Tiliöintirivit.[Summa]) AS Ostot ")
        + tiliointiliitos;
    static const QString kpTileittainLoppu = QStringLiteral("Ostolaskut.[Myyjän nro] = '%3' AND ") + laskunPvmValilla
        + QStringLiteral(" GROUP BY Tiliöintirivit.[Debet]");
    static const QString tilille = QStringLiteral(
                                       "SELECT Ostolaskut.[Myyjän nimi] AS Myyjä, Ostolaskut.[Laskun pvm] AS "
                                       "Päivämäärä, Tiliöintirivit.Summa AS [Tilille kirjattu] ")
        + tiliointiliitos;
    static const QString tililleLoppu = QStringLiteral("Tiliöintirivit.Debet = '%3' AND ") + laskunPvmValilla
        + QStringLiteral(" ORDER BY Ostolaskut.[Laskun pvm]");
    static const QString kustannuspaikoittain =
        QStringLiteral("SELECT Tiliöintirivit.[ostor kp] AS Kustannuspaikka, Sum(Tiliöintirivit.[Summa]) AS Yhteensä ")
        + tiliointiliitos;
    static const QString kustannuspaikoittainLoppu = QStringLiteral("Tiliöintirivit.Debet = '%3' AND ")
        + laskunPvmValilla + QStringLiteral(" GROUP BY Tiliöintirivit.[ostor kp]");
    static const QString paivakirja = kirjausrivinKentat + tiliointiliitos;
    static const QString tositteet = QStringLiteral(
        "SELECT Tositenumero, [Myyjän nimi], [Tavaran selostus], Laskunnumero, [Laskun pvm], Summa, Eräpäivä FROM "
        "Ostolaskut WHERE ");
    // Older versions stored a line break at the end of two texts as "¿".
    static const QString tallennettuRivinvaihto = QStringLiteral("¿");
    const Kysymys kpTili{QStringLiteral("Kp-tili"), QStringLiteral("4000")};

    static const std::array<Kysely, 6> kaikki{{
        {QStringLiteral("Ostot myyjiltä"),
         QStringLiteral("1 - Ostot myyjiltä"),
         myyjittain + QStringLiteral("(Tila = '1' OR Tila = '2' OR Tila = '3') AND ") + myyjittainLoppu,
         {myyjittain + myyjittainLoppu},
         {}},
        {QStringLiteral("Ostot myyjältä kp-tileittäin"),
         QStringLiteral("2 - Ostot myyjältä kp-tileittäin"),
         kpTileittain + vainTilat123 + kpTileittainLoppu,
         {kpTileittain + kpTileittainLoppu},
         {QStringLiteral("Myyjänumero"), QStringLiteral("1001")}},
        {QStringLiteral("Kp-tilille kirjatut laskut"),
         QStringLiteral("3 - Kp-tilille kirjatut laskut"),
         tilille + vainTilat123 + tililleLoppu,
         {tilille + tililleLoppu + tallennettuRivinvaihto},
         kpTili},
        {QStringLiteral("Tilin ostot kustannuspaikoittain"),
         QStringLiteral("4 - Tilin ostot kustannuspaikoittain"),
         kustannuspaikoittain + vainTilat123 + kustannuspaikoittainLoppu,
         {kustannuspaikoittain + kustannuspaikoittainLoppu + tallennettuRivinvaihto},
         kpTili},
        {QStringLiteral("Ostolaskupäiväkirja yhdestä tilistä"),
         QStringLiteral("5 - Ostolaskupäiväkirja yhdetä tilistä"),
         paivakirja + vainTilat123
             + QStringLiteral("(Tiliöintirivit.Debet = '%3' OR Tiliöintirivit.Kredit = '%3') AND ") + laskunPvmValilla,
         {paivakirja + QStringLiteral("Tiliöintirivit.Debet = '%3' AND ") + laskunPvmValilla,
          paivakirja + vainTilat123 + QStringLiteral("Tiliöintirivit.Debet = '%3' AND ") + laskunPvmValilla},
         kpTili},
        {QStringLiteral("Ostolaskut tositenumeroväliltä"),
         QStringLiteral("6 - Ostolaskut tositenumeroväliltä"),
         tositteet + vainTilat123
             + QStringLiteral("Val('' & [Tositenumero]) BETWEEN %1 AND %2 ORDER BY Val('' & [Tositenumero])"),
         {tositteet + QStringLiteral("Val([Tositenumero]) BETWEEN %1 AND %2 ORDER BY Val([Tositenumero])")},
         {},
         true},
    }};
    return kaikki;
}

// " value" after a key whose value may be missing: the line then ends in "=".
QString valinnainen(const QString& arvo)
{
    return arvo.isEmpty() ? QString() : u' ' + arvo;
}

QStringList uudenTiedostonRivit(const Kysely& kysely)
{
    const QString vuosi = QString::number(vb::Date().year());
    const bool tositteilla = kysely.tositenumeroilla;
    return {
        QStringLiteral("optTallenna = False"),
        QStringLiteral("optSijoita = False"),
        QStringLiteral("optSailyta = True"),
        QStringLiteral("txtOtsikko = ") + kysely.otsikko,
        QStringLiteral("txtVastaus(2) =") + valinnainen(kysely.kolmas.oletus),
        QStringLiteral("txtVastaus(1) = ") + (tositteilla ? QStringLiteral("20") : QStringLiteral("31.12.") + vuosi),
        QStringLiteral("txtKysymys(2) =") + valinnainen(kysely.kolmas.teksti),
        QStringLiteral("txtKysymys(1) = ")
            + (tositteilla ? QStringLiteral("Tositenumeroon") : QStringLiteral("Loppupäivä")),
        QStringLiteral("txtKysely = ") + kysely.sql,
        QStringLiteral("cboKysely =  ") + kysely.luettelonOtsikko,
        QStringLiteral("txtVastaus(0) = ") + (tositteilla ? QStringLiteral("1") : QStringLiteral("1.1.") + vuosi),
        QStringLiteral("txtKysymys(0) = ")
            + (tositteilla ? QStringLiteral("Tositenumerosta") : QStringLiteral("Alkupäivä")),
    };
}

// A new file, or the query of an earlier text brought up to date; the file is looked at in the
// turn its write takes, so that a query saved meanwhile on another workstation is kept.
void paivitaKysely(const QString& tiedosto, const Kysely& kysely)
{
    const QString avain = QStringLiteral("txtKysely");
    changeSettingsLines(tiedosto, [&](QStringList& rivit, bool oli) {
        if (!oli) {
            rivit = uudenTiedostonRivit(kysely);
            return true;
        }
        if (!kysely.vanhatSqlt.contains(settingsValue(rivit, avain))) return false;
        setSettingsValue(rivit, avain, kysely.sql);
        return true;
    });
}

}  // namespace

void se_OletusKyselyt()
{
    for (std::size_t i = 0; i < kyselyt().size(); ++i)
        paivitaKysely(gYrityksenHakemisto + QStringLiteral("sqlkysely%1.oma").arg(i + 1), kyselyt()[i]);
}
