// The due-date reports: invoices due by a date or with a cash discount still valid then, overdue
// invoices, the one-day lists printed day by day, and the sums by day and by week.
#include "common/euro.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/jet/typedrows.h"
#include "platform/print/printers.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "platform/vb/serialday.h"
#include "reports/tulosta.h"

#include <algorithm>
#include <vector>

namespace tulosta {

namespace {

// The column order is the print order: the ";"-lists in eraantymispaiva give one entry per column
// here. Aikaa, Kassapäiviä and Kassa-ale are not copied from the ledger but filled by updates
// after the copy.
const Tyotaulu erapaiva{"erpaiva2.tmp", "Laskut",
                        "CREATE TABLE [Laskut] ([Tositenumero] TEXT (255), [Myyjän nimi] TEXT (255), "
                        "[Tavaran selostus] TEXT (255), [Laskun pvm] DATETIME, [Summa] DOUBLE, [Avoinna] DOUBLE, "
                        "[Eräpäivä] DATETIME, [Aikaa] LONG, [Kassasumma] DOUBLE, [Kassapäivä] DATETIME, "
                        "[Kassapäiviä] LONG, [Kassa-ale] DOUBLE)"};
const Tyotaulu eraantyneet{"eraanty2.tmp", "Laskut",
                           "CREATE TABLE [Laskut] ([Tositenumero] TEXT (255), [Myyjän nimi] TEXT (255), "
                           "[Tavaran selostus] TEXT (255), [Laskunnumero] TEXT (255), [Laskun pvm] DATETIME, "
                           "[Avoinna] DOUBLE, [Eräpäivä] DATETIME, [Myöhässä] LONG)"};
const Tyotaulu paivanLaskut{"erpaivi2.tmp", "Laskut",
                            "CREATE TABLE [Laskut] ([Tositenumero] TEXT (255), [Myyjän nimi] TEXT (255), "
                            "[Tavaran selostus] TEXT (255), [Laskunnumero] TEXT (255), [Laskun pvm] DATETIME, "
                            "[Avoinna] DOUBLE)"};
// Päivä is text because the first row may hold "Erääntynyt" instead of a day, and Kpl because it
// holds the count with its unit, as in "3 kpl".
const Tyotaulu paivasummat{"erpvsum.tmp", "Lista",
                           "CREATE TABLE [Lista] ([Päivä] TEXT (255), [Kpl] TEXT (255), [Summa] DOUBLE)"};
const Tyotaulu viikkosummat{"ervksum.tmp", "Lista",
                            "CREATE TABLE [Lista] ([Jakso] TEXT (255), [Kpl] TEXT (255), [Summa] DOUBLE)"};

// A prefix for the copying reports' conditions: it ends in a space so that each can add its own
// "AND ...". The parentheses keep that AND from binding to Tila = '2' alone.
const QString avoimina = QStringLiteral("WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 ");

// The open invoices' sum and count by due date: the days of the period one by one and those due
// before it, read from the ledger in one pass.
class Erasummat {
public:
    // The due dates are read as the stored day numbers: a date-time of the local clock for every
    // row would cost more than the rest of the report. Only stored dates meet the condition.
    Erasummat(const QDate& alku, const QDate& loppu)
        : alku_(alku), paivat_(std::size_t(std::max<qint64>(0, alku.daysTo(loppu) + 1)))
    {
        // The period's first day as a day number, the zero point for the slots of paivat_.
        const qint64 alkupaiva = qint64(vb::toDateSerial(alku));
        jet::forEachTypedRow(kirjanpito(),
                             QStringLiteral("SELECT Eräpäivä, Avoinna FROM Ostolaskut WHERE (Tila = '1' OR Tila = '2') "
                                            "AND Eräpäivä <= DateValue(?)"),
                             {pvm(loppu)}, jet::RowOrder::Any, [&](const jet::TypedRow& r) {
                                 // n counts days from the start of the period: with a start on the
                                 // 1st, an invoice due on the 3rd gets 2 and one due three days
                                 // before the start gets -3, which goes to eraantynyt. No upper
                                 // check is made here, because the statement's Eräpäivä <= loppu
                                 // is what keeps n inside the vector; loosening that condition
                                 // needs a check here.
                                 const qint64 n = vb::serialDay(r.number(0)) - alkupaiva;
                                 Summa& summa = n < 0 ? eraantynyt : paivat_[std::size_t(n)];
                                 // The running sum goes through KaksDes at every addition, as in
                                 // jakso, not just once at the end.
                                 summa.summa = KaksDes(summa.summa + r.number(1));
                                 ++summa.kpl;
                             });
    }
    // Both a day's slot and the total of a range; the zero defaults are what a day without
    // invoices shows.
    struct Summa {
        double summa = 0;
        int kpl = 0;
    };
    // Filled by the constructor with what fell due before the period; an invoice due on the first
    // day itself belongs to that day's slot.
    Summa eraantynyt;
    // Precondition: d lies between the first and last day given to the constructor, since the
    // index is not checked.
    Summa paiva(const QDate& d) const { return paivat_[std::size_t(alku_.daysTo(d))]; }
    // Adds up the days from a to b, both included, from the slots already read, without another
    // query. Both must lie in the period; when a is after b the loop does not run and the result
    // is zero.
    Summa jakso(const QDate& a, const QDate& b) const
    {
        Summa s;
        for (QDate d = a; d <= b; d = d.addDays(1)) {
            s.summa = KaksDes(s.summa + paiva(d).summa);
            s.kpl += paiva(d).kpl;
        }
        return s;
    }

private:
    QDate alku_;
    // One slot per day, both ends included: the 1st to the 7th gives seven. A period that ends
    // before it starts gives none, and then every row read falls before alku and goes to
    // eraantynyt.
    std::vector<Summa> paivat_;
};

QString kpl(int n)
{
    return QString::number(n) + QStringLiteral(" kpl");
}

// The heading of a day's block: "maanantaina 1.5.2023 erääntyvät laskut".
QString paivanOtsikko(const QDate& d)
{
    const QString nimi = vb::Format(QDateTime(d, QTime()), QStringLiteral("dddd"));
    // The weekday name gets the ending "na", so "maanantai" becomes "maanantaina"; a name that
    // already ends so gets only the space.
    return nimi + (nimi.endsWith(QStringLiteral("na")) ? QStringLiteral(" ") : QStringLiteral("na ")) + pvm(d).toString()
        + QStringLiteral(" erääntyvät laskut");
}

}  // namespace

// An invoice that meets both conditions, due by d and with its discount still valid, is copied
// once, as they are joined by OR in a single statement. The date is bound twice, once for each
// "?".
void eraantymispaiva(const QString& tapa, const QDate& d)
{
    jet::Database kanta =
        kopioi(erapaiva,
               QStringLiteral("Tositenumero, [Myyjän nimi], [Tavaran selostus], [Laskun pvm], Summa, Avoinna, "
                              "Eräpäivä, Kassasumma, Kassapäivä"),
               avoimina + QStringLiteral("AND (Eräpäivä <= DateValue(?) OR Kassapäivä >= DateValue(?))"),
               {pvm(d), pvm(d)});
    // The derived columns must be filled before rivit reads the rows for output. A Summa of 100
    // with a Kassasumma of 98 gives a Kassa-ale of 2.
    kanta.execute(QStringLiteral("UPDATE Laskut SET [Kassa-ale] = Summa - Kassasumma"));
    paivia(kanta, erapaiva, QStringLiteral("Kassapäiviä"), QStringLiteral("Kassapäivä - DateValue(?)"), d);
    // Negative once the due date has passed: with d on the 10th, an invoice due on the 5th gets -5
    // and one due on the 12th gets 2.
    paivia(kanta, erapaiva, QStringLiteral("Aikaa"), QStringLiteral("Eräpäivä - DateValue(?)"), d);
    const QString paiva = pvm(d).toString();
    // The two columns headed "z" with width 0 are Summa and Kassasumma, which the table needs for
    // computing Kassa-ale; their entries keep the three lists in step with the columns.
    tulosta(tapa, rivit(kanta, erapaiva),
            {QStringLiteral("Erääntymispäivä ") + paiva, QStringLiteral("- laskut, jotka erääntyvät ") + paiva
                 + QStringLiteral(" mennessä"),
             QStringLiteral("- laskut, joissa kassa-alennus voimassa ") + paiva,
             QStringLiteral("Tosno;Myyjä;Tavara;LaskunPvm;z;Avoinna;Eräpäivä;Aikaa;z;ale-pv;K-päiviä;K-ale"),
             QStringLiteral("1;2;2;1.8;0;2;1.8;1.5;0;1.8;1.5;1.5"), QStringLiteral("v;v;v;v;v;0.00;v;o;o;o;o;0.00")});
}

void eraantyneetLaskut(const QString& tapa, const QDate& d)
{
    jet::Database kanta = kopioi(eraantyneet,
                                 QStringLiteral("Tositenumero, [Myyjän nimi], [Tavaran selostus], Laskunnumero, "
                                                "[Laskun pvm], Avoinna, Eräpäivä"),
                                 avoimina + QStringLiteral("AND Eräpäivä <= DateValue(?)"), {pvm(d)});
    // Subtracted the other way round from Aikaa in eraantymispaiva, so that lateness is positive:
    // due on the 5th with d on the 10th gives 5. An invoice due on d itself is included and gets
    // 0.
    paivia(kanta, eraantyneet, QStringLiteral("Myöhässä"), QStringLiteral("DateValue(?) - Eräpäivä"), d);
    tulosta(tapa, rivit(kanta, eraantyneet),
            {pvm(d).toString() + QStringLiteral(" mennessä erääntyvät laskut"), {}, {},
             QStringLiteral("Tosno;Myyjä;Tavara;LaskunNro;LaskunPvm;Avoinna;Eräpäivä;Myöh"),
             QStringLiteral("1;3;3;3;1.8;2.5;1.8;1"), QStringLiteral("v;v;v;v;o;0.00;o;o")});
}

// Takes no output mode, as it draws straight on the current printer. gOtsikko, gJaksonAlku and
// gJaksonLoppu must be set before the call. The title and all the day blocks go into one print
// document.
void paivanLaskutPaperille()
{
    print::Printer& p = print::current();
    // Set before the positions below, which are in centimetres.
    p.setScaleMode(print::vbCentimeters);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(14);
    p.setFontBold(true);
    p.setCurrentX(1.5);
    p.setCurrentY(1.0);
    p.printLine(gOtsikko);
    p.printLine();
    p.setFontBold(false);
    for (QDate d = gJaksonAlku; d <= gJaksonLoppu; d = d.addDays(1)) {
        // Every day reuses the same work file, which kopioi empties and fills again, so a day's
        // rows must be printed before the next round. The recordset and the connection both go out
        // of scope at the end of the round.
        jet::Database kanta =
            kopioi(paivanLaskut,
                   QStringLiteral("Tositenumero, [Myyjän nimi], [Tavaran selostus], Laskunnumero, [Laskun pvm], Avoinna"),
                   avoimina + QStringLiteral("AND Eräpäivä = DateValue(?)"), {pvm(d)});
        const auto rs = rivit(kanta, paivanLaskut);
        // A day without open invoices gets no heading either.
        if (rs->recordCount() == 0) continue;
        se_RsPaperillePatka(*rs, paivanOtsikko(d), QString(), QString(),
                            QStringLiteral("Tosno;Myyjä;Tavara;LaskunNro;LaskunPvm;Avoinna"),
                            QStringLiteral("1.5;3.5;3.5;3.5;2;3"), QStringLiteral("v;v;v;v;o;0.00"), QString(), 0,
                            QString());
    }
    // Called once after the loop, so that the days follow one another in the same document; it is
    // reached even when no day had any rows.
    p.endDoc();
}

void paivanSummat(const QString& tapa, bool nollatkin)
{
    // The same globals bound the loop below, which keeps every paiva(d) inside the period read
    // here.
    const Erasummat summat(gJaksonAlku, gJaksonLoppu);
    jet::Database kanta = tyokanta(paivasummat);
    {
        // The inner block ends the appender and the transaction before rivit reads the table.
        jet::Transaction tapahtuma(kanta);
        jet::Appender lista(kanta, QStringLiteral("Lista"),
                            {QStringLiteral("Päivä"), QStringLiteral("Kpl"), QStringLiteral("Summa")});
        if (summat.eraantynyt.summa != 0 || nollatkin)
            lista.append({QStringLiteral("Erääntynyt"), kpl(summat.eraantynyt.kpl), summat.eraantynyt.summa});
        for (QDate d = gJaksonAlku; d <= gJaksonLoppu; d = d.addDays(1)) {
            const Erasummat::Summa s = summat.paiva(d);
            // The test is on the sum, not the count: a day whose invoices cancel out, such as 100
            // and -100, is left out unless nollatkin is set.
            if (s.summa != 0 || nollatkin) lista.append({pvm(d), kpl(s.kpl), s.summa});
        }
        tapahtuma.commit();
    }
    tulosta(tapa, rivit(kanta, paivasummat),
            {gOtsikko, {}, {}, QStringLiteral("Eräpäivä;Kpl;Summa"), QStringLiteral("3;2;3"),
             QStringLiteral("v;o;0.00")});
}

// Splits the period into calendar weeks from Monday to Sunday, where the first and last may be
// partial, and writes a row for each, including those with a zero sum.
void viikonSummat(const QString& tapa)
{
    const Erasummat summat(gJaksonAlku, gJaksonLoppu);
    jet::Database kanta = tyokanta(viikkosummat);
    {
        jet::Transaction tapahtuma(kanta);
        jet::Appender lista(kanta, QStringLiteral("Lista"),
                            {QStringLiteral("Jakso"), QStringLiteral("Kpl"), QStringLiteral("Summa")});
        lista.append({QStringLiteral("Erääntynyt"), kpl(summat.eraantynyt.kpl), summat.eraantynyt.summa});
        const auto lisaa = [&](const QDate& a, const QDate& b) {
            const Erasummat::Summa s = summat.jakso(a, b);
            lista.append({pvm(a).toString() + QStringLiteral(" ... ") + pvm(b).toString(), kpl(s.kpl), s.summa});
        };
        QDate alku = gJaksonAlku;
        // With 2 as the first day of the week, Monday is 1 and Sunday 7, so this is the Sunday of
        // the first week: from Wednesday the 3rd, 7 - 3 = 4 days on, the 7th.
        QDate loppu = alku.addDays(7 - vb::Weekday(alku, 2));
        // Strictly less, so that a week ending exactly on the last day is left to the call after
        // the loop and written once. Wednesday the 3rd to Tuesday the 16th gives 3 to 7 and 8 to
        // 14 here, then 15 to 16 below.
        while (loppu < gJaksonLoppu) {
            lisaa(alku, loppu);
            alku = loppu.addDays(1);
            loppu = alku.addDays(6);
        }
        // Ends at gJaksonLoppu instead of the week's Sunday, because later days have no slot in
        // summat. A period within one week gets just this row after the overdue one.
        lisaa(alku, gJaksonLoppu);
        tapahtuma.commit();
    }
    tulosta(tapa, rivit(kanta, viikkosummat),
            {gOtsikko, {}, {}, QStringLiteral("Jakso;Kpl;Summa"), QStringLiteral("5;2;3"), QStringLiteral("v;o;0.00")});
}

}  // namespace tulosta
