/*
 * Sends a recordset to paper, to the screen or to the clipboard, and holds the queries for the
 * purchase invoice reports that use this. The reports read the invoice database directly, opened
 * read-only, with dates passed as text parameters. Other reports can copy invoices into a table of
 * a work database through kopioi, which empties or creates the table first, then adjust it with
 * paivia and read it with rivit. The report periods come from globals that must be set beforehand.
 * The file also asks the user for dates and switches the printer between portrait and landscape.
 */
#include "reports/tulosta.h"

#include "common/euro.h"
#include "common/paivamaarat.h"
#include "common/leikepoyta.h"
#include "common/ruudulle.h"
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/types.h"
#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"

#include <QFileInfo>

namespace {

QString kysytulo()
{
    return gJuurenPolku + QStringLiteral("kysytulo.oma");
}

bool vaakakirjoitinKaytossa()
{
    return fe_LueAsetus(kysytulo(), QString(), QStringLiteral("chkVaakaKirjoitin")) == QStringLiteral("1");
}

// The parentheses keep the three states together, since AND binds tighter than OR. The text ends
// in a space so that a further condition can be joined on.
const QString saapuneidenKentat = QStringLiteral(
    "SELECT Tositenumero, [Myyjän nimi], [Tavaran selostus], Laskunnumero, [Laskun pvm], Summa, Eräpäivä "
    "FROM Ostolaskut WHERE (Tila = '1' OR Tila = '2' OR Tila = '3') AND [Laskun pvm] BETWEEN DateValue(?) AND "
    "DateValue(?) ");
// Val sorts the voucher numbers as numbers, 9 before 10. Joining the field to a text first keeps a
// Null from reaching Val.
const QString saapuneidenJarjestys = QStringLiteral(" ORDER BY Val('' & [Tositenumero]), [Laskun pvm]");
const QString suoritusjaksolla = QStringLiteral(" WHERE [Suorituspäivä] BETWEEN DateValue(?) AND DateValue(?)");

// Seven widths and seven formats, in the order of the seven selected columns; no column headings
// are given.
tulosta::Paperille saapuneidenPaperi()
{
    return {gOtsikko, {}, {}, {}, QStringLiteral("1.5;3.3;3.3;3.3;2;2;2"), QStringLiteral("v;v;v;v;v;0.00;o")};
}

// The start comes first, matching the order of the two question marks in each period condition.
QVariantList jakso()
{
    return {tulosta::pvm(gJaksonAlku), tulosta::pvm(gJaksonLoppu)};
}

}  // namespace

void AsetaTulostusPystysuuntaan()
{
    trapped(341, "", "AsetaTulostusPystysuuntaan", [] {
        // With a separate landscape printer in use, direction is a matter of which printer is
        // chosen, so the orientation is not touched.
        if (vaakakirjoitinKaytossa())
            se_ValitseTulostinNimella(QString());
        else
            print::current().setOrientation(print::vbPRORPortrait);
    });
}

void AsetaTulostusVaakasuuntaan()
{
    trapped(342, "", "AsetaTulostusVaakasuuntaan", [] {
        if (!vaakakirjoitinKaytossa()) {
            print::current().setOrientation(print::vbPRORLandscape);
            return;
        }
        const QString vaakatulostin = fe_LueAsetus(kysytulo(), QString(), QStringLiteral("cboVaakaKirjoitin"));
        // With no printer name stored, the current printer stays selected.
        if (!vaakatulostin.isEmpty()) se_ValitseTulostinNimella(vaakatulostin);
    });
}

namespace tulosta {

// A value of tapa other than the three named does nothing. The screen gets the shared pointer
// itself, while the other two only borrow the recordset for the call. The screen title is used for
// the screen alone.
void tulosta(const QString& tapa, const std::shared_ptr<jet::Recordset>& rs, const Paperille& paperi,
             const std::optional<QString>& ruutuotsikko)
{
    if (tapa == u"paperi") {
        se_RsPaperilleVakio(*rs, paperi.otsikko, paperi.otsikko2, paperi.otsikko3, paperi.sarakeotsikot,
                            paperi.leveydet, paperi.muodot, QString(), paperi.fonttikoko, QString());
    } else if (tapa == u"ruutu") {
        se_RsRuudulle(rs, ruutuotsikko);
        // Comes after the window is filled, and takes the same column formats as the printout.
        piilotaSummattomat(rs, paperi.muodot);
    } else if (tapa == u"leike") {
        se_RsLeikepoydalle(*rs);
    }
}

jet::Database kirjanpito()
{
    return jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
}

// Jet's IN clause lets a query run in the work database read a table from another file, so kopioi
// can copy across the two in one statement.
QString kirjanpidonOstolaskut()
{
    return QStringLiteral("Ostolaskut IN ") + jet::quoteText(gOstoreskontraKanta);
}

jet::Database tyokanta(const Tyotaulu& tyotaulu)
{
    const QString nimi = QString::fromUtf8(tyotaulu.tiedosto);
    const QString taulu = QString::fromUtf8(tyotaulu.taulu);
    const QString polku = tyotiedosto(nimi);
    // An existing work file is opened again and may hold other tables, which stay as they are.
    jet::Database kanta = QFileInfo::exists(polku) ? jet::Database::open(polku) : uusiTyokanta(nimi);
    // Either way the caller gets an empty table: an old one loses its rows but keeps its
    // structure, a missing one is created by its own statement.
    if (kanta.hasTable(taulu))
        kanta.execute(QStringLiteral("DELETE * FROM ") + kanta.quotedTable(taulu));
    else
        kanta.execute(QString::fromUtf8(tyotaulu.luonti));
    return kanta;
}

// Both kentat and ehto may hold question marks. The values must follow their order in the finished
// statement, those of the field list first.
jet::Database kopioi(const Tyotaulu& taulu, const QString& kentat, const QString& ehto, const QVariantList& arvot)
{
    jet::Database kanta = tyokanta(taulu);
    kanta.execute(QStringLiteral("INSERT INTO [") + QString::fromUtf8(taulu.taulu) + QStringLiteral("] SELECT ") + kentat
                      + QStringLiteral(" FROM ") + kirjanpidonOstolaskut() + u' ' + ehto,
                  arvot);
    return kanta;
}

std::shared_ptr<jet::Recordset> rivit(jet::Database& kanta, const Tyotaulu& taulu)
{
    return kanta.openRecordset(QString::fromUtf8(taulu.taulu), jet::RecordsetType::Table);
}

// The expression must hold one question mark for the date. There is no condition, so every row of
// the table is updated.
void paivia(jet::Database& kanta, const Tyotaulu& taulu, const QString& sarake, const QString& lauseke, const QDate& d)
{
    kanta.execute(QStringLiteral("UPDATE [") + QString::fromUtf8(taulu.taulu) + QStringLiteral("] SET [") + sarake
                      + QStringLiteral("] = ") + lauseke,
                  {pvm(d)});
}

// Asks again until the answer is a date or the user gives up. Cancelling or an empty answer gives
// nullopt.
std::optional<QDate> kysyPaiva(const Paivakysely& kysely)
{
    const QString tanaan = vb::dateText(QDateTime(vb::Date(), QTime()));
    QString otsikko = kysely.otsikko;
    QString oletus = kysely.oletus;
    for (;;) {
        QString vastaus = ui::InputBox(kysely.kehote, otsikko, oletus);
        if (vastaus.isEmpty()) return std::nullopt;
        // Six characters are taken as a date typed without separators and converted before the
        // check.
        if (vastaus.size() == 6) vastaus = fe_PpkkvvPaivamaaraksi(vastaus);
        // Without an error text there is no second question: the answer goes to CDate even if it
        // is not a date.
        if (vb::IsDate(vastaus) || kysely.virhe.isEmpty()) return vb::CDate(vastaus).date();
        // The next prompt shows the refused answer, the error text and today's date in its title,
        // so the error needs no separate message.
        otsikko = vastaus + kysely.virhe + tanaan;
        // Offers either the refused answer for correction or the first default again.
        oletus = kysely.vastausOletukseksi ? vastaus : kysely.oletus;
    }
}

const QStringList& tavaraostojenJarjestykset()
{
    static const QStringList kaikki{QStringLiteral("(oletus)"),     QStringLiteral("Tositenumero"),
                                    QStringLiteral("Myyjän nimi"),  QStringLiteral("Tavaran selostus"),
                                    QStringLiteral("Laskunnumero"), QStringLiteral("Laskun pvm"),
                                    QStringLiteral("summa")};
    return kaikki;
}

// The date goes as text because the queries wrap each parameter in DateValue.
QVariant pvm(const QDate& paiva)
{
    return vb::dateText(paiva);
}

void saapuneet(const QString& tapa, bool eraantyvat)
{
    QString lause = saapuneidenKentat;
    QVariantList arvot = jakso();
    // The extra condition and its two values are added together: two question marks and values
    // without it, four with it, invoice dates before due dates.
    if (eraantyvat) {
        lause += QStringLiteral("AND [Eräpäivä] BETWEEN DateValue(?) AND DateValue(?)");
        arvot << pvm(gErapAlku) << pvm(gErapLoppu);
    }
    // The ordering is joined on last, after the optional condition.
    tulosta(tapa, kirjanpito().openRecordset(lause + saapuneidenJarjestys, jet::RecordsetType::Snapshot, arvot),
            saapuneidenPaperi());
}

void maksetut(const QString& tapa)
{
    // Payments are sorted by day, and within a day by voucher number as a number.
    const auto rs = kirjanpito().openRecordset(
        QStringLiteral("SELECT Laskuntunniste, [Suorituksen tositenumero], [Myyjän nimi], [Tavaran selostus], "
                       "Laskunnumero, Eräpäivä, Summa, Suorituspäivä, Suoritus, Alennus FROM Ostolaskut")
            + suoritusjaksolla + QStringLiteral(" ORDER BY [Suorituspäivä], Val([Suorituksen tositenumero])"),
        jet::RecordsetType::Snapshot, jakso());
    // Headings, widths and formats each have ten entries, one per selected column; the first
    // column has width 0. The screen title names the period.
    tulosta(tapa, rs,
            {gOtsikko, {}, {},
             QStringLiteral("Lstunn;Tosno;Myyjä;Tavara;LaskunNro;Eräpäivä;Summa;Suorituspäivä;Suoritus;Alennus"),
             QStringLiteral("0;1;2;2;2;2;2.2;2;2.2;1.8"), QStringLiteral("v;v;v;v;v;o;0.00;o;0.00;0.00")},
            QStringLiteral("Maksetut ostolaskut ") + pvm(gJaksonAlku).toString() + QStringLiteral(" - ")
                + pvm(gJaksonLoppu).toString());
}

void maksuerat(const QString& tapa)
{
    const auto rs = kirjanpito().openRecordset(
        QStringLiteral("SELECT Maksueränumero, Tositenumero, [Myyjän nimi], Maksutili, Suoritus, "
                       "[Suorituksen tositenumero] FROM Ostolaskut")
            + suoritusjaksolla
            + QStringLiteral(" ORDER BY [Suorituspäivä], [Maksueränumero], Val([Suorituksen tositenumero])"),
        jet::RecordsetType::Snapshot, jakso());
    // Six entries in each list. The heading "Summa" stands over the field Suoritus, the amount
    // paid, not over the invoice's own Summa. No screen title is passed.
    tulosta(tapa, rs,
            {gOtsikko, {}, {}, QStringLiteral("Erä;Tosno;Myyjä;Maksutili;Summa;SuorTosno"),
             QStringLiteral("2;2;5;2;3;2"), QStringLiteral("v;v;v;v;0.00;o")});
}

}  // namespace tulosta
