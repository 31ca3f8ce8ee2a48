// The cash-discount, seller and goods reports.
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "reports/tulosta.h"

namespace tulosta {

namespace {

// The last two columns are not copied from the ledger; kassaAlennukset fills them with UPDATEs
// afterwards. The heading, width and format lists there have twelve entries in this column order,
// so a column added here needs an entry in each of them.
const Tyotaulu kassaAleTaulu{"kassaal2.tmp", "Laskut",
                               "CREATE TABLE [Laskut] ([Tositenumero] TEXT (255), [Myyjän nimi] TEXT (255), "
                               "[Tavaran selostus] TEXT (255), [Laskunnumero] TEXT (255), [Laskun pvm] DATETIME, "
                               "[Summa] DOUBLE, [Avoinna] DOUBLE, [Eräpäivä] DATETIME, [Kassasumma] DOUBLE, "
                               "[Kassapäivä] DATETIME, [Kassapäiviä] LONG, [Kassa-ale] DOUBLE)"};
// Every column is copied straight from the ledger, in the order of the field list in
// ostotMyyjalta.
const Tyotaulu ostoTaulu{"ostotmy4.tmp", "Ostot",
                     "CREATE TABLE [Ostot] ([Tositenumero] TEXT (255), [Tavaran selostus] TEXT (255), "
                     "[Laskunnumero] TEXT (255), [Laskun pvm] DATETIME, [Eräpäivä] DATETIME, [Summa] DOUBLE, "
                     "[Avoinna] DOUBLE, [Suorituspäivä] DATETIME)"};
// Kassapäiviä, Kassa-ale and Aikaa stay Null after the copy, until myyjanAvoimetLaskut computes
// them.
const Tyotaulu myyjanAvoimetTaulu{"myyavoi2.tmp", "Avoimet",
                             "CREATE TABLE [Avoimet] ([Tositenumero] TEXT (255), [Tavaran selostus] TEXT (255), "
                             "[Laskunnumero] TEXT (255), [Laskun pvm] DATETIME, [Summa] DOUBLE, [Avoinna] DOUBLE, "
                             "[Eräpäivä] DATETIME, [Kassasumma] DOUBLE, [Kassapäivä] DATETIME, [Kassapäiviä] LONG, "
                             "[Kassa-ale] DOUBLE, [Aikaa] LONG)"};
const Tyotaulu tavaraTaulu{"tavara2.tmp", "Tavarat",
                       "CREATE TABLE [Tavarat] ([Tositenumero] TEXT (255), [Myyjän nimi] TEXT (255), "
                       "[Tavaran selostus] TEXT (255), [Laskunnumero] TEXT (255), [Laskun pvm] DATETIME, "
                       "[Summa] DOUBLE)"};

// The parentheses matter: AND binds tighter than OR, so without them the conditions joined after
// this would limit only Tila = '3'. The two reports on open invoices use their own condition,
// which leaves '3' out.
const QString maksettavat = QStringLiteral("(Tila = '1' OR Tila = '2' OR Tila = '3')");

}  // namespace

void kassaAlennukset(const QString& tapa, const QDate& d)
{
    // An invoice whose Kassapäivä is d itself is still included. One with no Kassapäivä drops out,
    // because a comparison with Null is not true.
    jet::Database kanta = kopioi(kassaAleTaulu,
                                 QStringLiteral("Tositenumero, [Myyjän nimi], [Tavaran selostus], Laskunnumero, "
                                                "[Laskun pvm], Summa, Avoinna, Eräpäivä, Kassasumma, Kassapäivä"),
                                 QStringLiteral("WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 AND Kassapäivä >= "
                                                "DateValue(?)"),
                                 {pvm(d)});
    // The discount in money: Summa 100 and Kassasumma 98 give 2. A Null in either leaves the
    // result Null.
    kanta.execute(QStringLiteral("UPDATE Laskut SET [Kassa-ale] = Summa - Kassasumma"));
    // Whole days left to use the discount: Kassapäivä on the 14th and d on the 10th give 4. The
    // WHERE above has kept only days from d onwards, so the count does not go below 0.
    paivia(kanta, kassaAleTaulu, QStringLiteral("Kassapäiviä"), QStringLiteral("Kassapäivä - DateValue(?)"), d);
    // The three semicolon lists run in parallel, one entry per column: headings, widths, formats.
    // Columns that are not to be seen, such as LaskunNro and Summa, keep their place with width 0;
    // removing an entry would shift all the later ones.
    tulosta(tapa, rivit(kanta, kassaAleTaulu),
            {QStringLiteral("Voimassa olevat kassa-alennukset ") + pvm(d).toString(), {}, {},
             QStringLiteral("Tosno;Myyjä;Tavara;LaskunNro;LaskunPvm;Summa;Avoinna;Eräpäivä;z;ale-pv;K-päiviä;K-ale"),
             QStringLiteral("1;2.5;2.5;0;1.8;0;2;1.8;0;1.8;1.5;1.5"),
             QStringLiteral("v;v;v;v;o;0.00;0.00;o;o;o;o;0.00")});
}

void ostotMyyjalta(const QString& tapa, const Myyja& myyja, const QString& alku, const QString& loppu)
{
    // The values are bound in the order of the question marks: seller number, start, end. BETWEEN
    // takes in both end days, and an invoice without a date falls outside. The sort is by the
    // number in the voucher text; '' & keeps a Null from reaching Val.
    jet::Database kanta = kopioi(ostoTaulu,
                                 QStringLiteral("Tositenumero, [Tavaran selostus], Laskunnumero, [Laskun pvm], "
                                                "Eräpäivä, Summa, Avoinna, Suorituspäivä"),
                                 QStringLiteral("WHERE ") + maksettavat
                                     + QStringLiteral(" AND [Myyjän nro] = ? AND [Laskun pvm] BETWEEN DateValue(?) AND "
                                                      "DateValue(?) ORDER BY Val('' & [Ostolaskut].[Tositenumero])"),
                                 {myyja.numero, alku, loppu});
    tulosta(tapa, rivit(kanta, ostoTaulu),
            {QStringLiteral("Ostot myyjältä: ") + myyja.nimi + QStringLiteral(" (") + myyja.numero
                 + QStringLiteral(") ") + alku + QStringLiteral(" - ") + loppu,
             {}, {}, QStringLiteral("Tosno;Tavara;LaskunNro;LaskunPvm;Eräpäivä;Summa;Avoinna;SuorPvm"),
             QStringLiteral("1.1;3.1;2.4;1.9;1.9;2.5;2.5;1.9"), QStringLiteral("v;v;v;o;o;0.00;0.00;o")});
}

void myyjanAvoimetLaskut(const QString& tapa, const Myyja& myyja, const QString& p)
{
    // Only the state, the open amount and the seller limit the rows. The date p does not; it
    // serves just as the reference day for the two day counts below.
    jet::Database kanta = kopioi(myyjanAvoimetTaulu,
                                 QStringLiteral("Tositenumero, [Tavaran selostus], Laskunnumero, [Laskun pvm], Summa, "
                                                "Avoinna, Eräpäivä, Kassasumma, Kassapäivä"),
                                 QStringLiteral("WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 AND [Myyjän nro] = ?"),
                                 {myyja.numero});
    kanta.execute(QStringLiteral("UPDATE Avoimet SET [Kassa-ale] = Summa - Kassasumma"));
    // Unlike in kassaAlennukset, invoices whose discount day has passed are in the table too, so
    // this count can be negative.
    kanta.execute(QStringLiteral("UPDATE Avoimet SET [Kassapäiviä] = Kassapäivä - DateValue(?)"), {p});
    // Days until the due date: due on the 20th with p on the 25th gives -5, an invoice five days
    // late.
    kanta.execute(QStringLiteral("UPDATE Avoimet SET [Aikaa] = Eräpäivä - DateValue(?)"), {p});
    // Summa, Kassasumma and Kassapäivä are needed for the calculations only; they stay in the
    // lists under the heading "z" with width 0.
    tulosta(tapa, rivit(kanta, myyjanAvoimetTaulu),
            {QStringLiteral("Avoimet laskut myyjältä: ") + myyja.nimi + QStringLiteral(" (") + myyja.numero
                 + QStringLiteral(")"),
             {}, {}, QStringLiteral("Tosno;Tavara;LaskunNro;LaskunPvm;z;Avoinna;Eräpäivä;z;z;K-päiviä;Kassa-ale;Aikaa"),
             QStringLiteral("1;3;2;1.8;0;2;1.8;0;0;1.5;1.5;1.5"), QStringLiteral("v;v;v;o;v;0.00;o;v;v;o;0.00;o")});
}

void tavaraostot(const QString& tapa, const Tavarakysely& kysely)
{
    QString jarjestys;
    // Both the first choice, index 0, and a text not in the list, index -1, leave the query
    // without an ORDER BY.
    const qsizetype valinta = tavaraostojenJarjestykset().indexOf(kysely.jarjestys);
    // Index 1 sorts by the voucher number as a number. From index 2 on, the list's text itself
    // becomes the column name, so each of those entries must be spelled exactly like a column of
    // Ostolaskut.
    if (valinta == 1)
        jarjestys = QStringLiteral(" ORDER BY Val([Ostolaskut].[Tositenumero])");
    else if (valinta > 1)
        jarjestys = QStringLiteral(" ORDER BY [Ostolaskut].[") + tavaraostojenJarjestykset()[valinta] + u']';
    // The goods text is one bound value: an apostrophe is itself, the Like wildcards keep their meaning.
    jet::Database kanta = kopioi(tavaraTaulu,
                                 QStringLiteral("Tositenumero, [Myyjän nimi], [Tavaran selostus], Laskunnumero, "
                                                "[Laskun pvm], Summa"),
                                 QStringLiteral("WHERE [Tavaran selostus] LIKE '*' & ? & '*' AND ") + maksettavat
                                     + QStringLiteral(" AND [Laskun pvm] BETWEEN DateValue(?) AND DateValue(?)")
                                     + jarjestys,
                                 {kysely.tavara, kysely.alku, kysely.loppu});
    // The title is the one typed in the dialog; the other reports here build theirs from the query
    // values.
    tulosta(tapa, rivit(kanta, tavaraTaulu),
            {kysely.otsikko, {}, {}, QStringLiteral("Tosno;Myyjä;Tavara;LaskunNro;LaskunPvm;Summa"),
             QStringLiteral("1.5;4;4;2;2;2"), QStringLiteral("v;v;v;v;o;0.00")});
}

}  // namespace tulosta
