/*
 * Reads the open rows of one or two databases into a single vector, sorts pointers to them by due
 * date and writes them with a running balance to a work table. By choice, a second table then sums
 * the same sorted rows per day or per week, and one of the tables goes to the output. Amounts
 * carry their sign from the queries on, sales plus and purchases minus, so the balance is a plain
 * sum. The grouping routines walk the rows once from front to back and depend on the sort. The
 * tables are filled in one transaction, which ends before the chosen one is opened for reading.
 */
#include "reports/rahoitusennuste.h"

#include "common/tyotiedostot.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/jet/typedrows.h"
#include "platform/os/files.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/serialday.h"
#include "platform/vb/strings.h"
#include "reports/tulosta.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A due date as the engine's day number (days since 30.12.1899); undated rows sort first.
constexpr qint64 eiPaivaa = std::numeric_limits<qint64>::min();

// The amount is signed: an open sale of 100 is held as 100, an open purchase of 40 as -40.
struct Rivi {
    qint64 paiva = eiPaivaa;
    bool myynti = false;
    QString selite;
    double summa = 0;
};

// The Julian day of the day numbers' day 0, 30.12.1899.
constexpr qint64 nollapaiva = 2415019;

// A null date becomes the marker of undated rows. 1.1.1900 has the Julian day 2415021 and so gives
// 2.
qint64 paivanumero(const QDate& pvm)
{
    return pvm.isNull() ? eiPaivaa : pvm.toJulianDay() - nollapaiva;
}

QDate paivamaara(qint64 paiva)
{
    return paiva == eiPaivaa ? QDate() : QDate::fromJulianDay(paiva + nollapaiva);
}

bool paivanaTallennettu(const jet::TypedRow& r, int kentta)
{
    // True only when a date field really holds a date; then the day can be taken from the number
    // without building a date-time.
    return r.fieldType(kentta) == jet::DaoType::Date && !r.holdsText(kentta);
}

qint64 ostonErapaiva(const jet::TypedRow& r)
{
    if (r.isNull(0)) return eiPaivaa;
    if (paivanaTallennettu(r, 0)) return vb::serialDay(r.number(0));
    return paivanumero(r.value(0).toDateTime().date());
}

// The sales program may keep its due dates as text: an empty one makes an undated row instead of
// stopping the run, any other is read as CDate reads it and fails as a query's conversion fails.
// Read here rather than in the statement, which would turn every stored date into text and back.
qint64 myynninErapaiva(const jet::TypedRow& r)
{
    if (r.isNull(0)) return eiPaivaa;
    if (paivanaTallennettu(r, 0)) return vb::serialDay(r.number(0));
    const QVariant arvo = r.value(0);
    // A date-time that did not come by the quick way above is still taken as a date and never goes
    // through text.
    if (arvo.typeId() == QMetaType::QDateTime) return paivanumero(arvo.toDateTime().date());
    const QString teksti = arvo.toString();
    // Text of mere spaces counts as empty too, so it has to be tested before CDate sees it.
    if (vb::Trim(teksti).isEmpty()) return eiPaivaa;
    try {
        return paivanumero(vb::CDate(teksti).date());
    } catch (const vb::Error&) {
        jet::raise(jet::errTypeMismatchInCriteria);
    }
}

using Erapaiva = qint64 (*)(const jet::TypedRow&);

// lause: "SELECT <due date>, <text>, <amount> FROM …".
void lue(const QString& polku, const QString& lause, bool myynti, Erapaiva erapaiva, std::vector<Rivi>& rivit)
{
    // Leaving here adds nothing to the list, so the other side's rows are unaffected. A path that
    // names a folder is passed over as well.
    if (polku.isEmpty() || !QFileInfo(os::nativePath(polku)).isFile()) return;
    const jet::Database kanta = jet::Database::open(os::nativePath(polku), jet::OpenMode::ReadOnly);
    jet::forEachTypedRow(kanta, lause, {}, jet::RowOrder::Table, [&](const jet::TypedRow& r) {
        // Fields are taken by position: the date function reads field 0, the text is 1 and the
        // amount 2. Both statements must keep that order.
        rivit.push_back({erapaiva(r), myynti, r.text(1), r.number(2)});
    });
}

// Undated rows first, then by due date; rows of one date keep the order they were read in. The
// keys are sorted apart from the rows, which stay where they were read.
using Jarjestys = std::vector<const Rivi*>;

Jarjestys erapaivanMukaan(const std::vector<Rivi>& rivit)
{
    std::vector<std::pair<qint64, std::size_t>> avaimet;
    avaimet.reserve(rivit.size());
    // The index is the second sort key, so a plain sort keeps rows of one date in reading order:
    // days 5, 3, 5 sort as (3,1), (5,0), (5,2).
    for (std::size_t i = 0; i < rivit.size(); ++i) avaimet.emplace_back(rivit[i].paiva, i);
    std::sort(avaimet.begin(), avaimet.end());
    Jarjestys jarjestetyt;
    jarjestetyt.reserve(rivit.size());
    // These pointers lead into the caller's vector, which must outlive the result and must not
    // grow after this.
    for (const auto& avain : avaimet) jarjestetyt.push_back(&rivit[avain.second]);
    return jarjestetyt;
}

// Purchases arrive as minus amounts and are turned back here: a row of -40 adds 40 to ostot.
struct Summat {
    double myynti = 0;
    double ostot = 0;
    void lisaa(const Rivi& r)
    {
        (r.myynti ? myynti : ostot) += r.myynti ? r.summa : -r.summa;
    }
};

// A table of sums per day or per week with the running balance; its first field holds the period.
class Summataulu {
public:
    // The table is created while the appender's arguments are worked out, because the appender
    // needs an existing table. The field names listed here must match those in luotu().
    Summataulu(jet::Database& kanta, const QString& nimi, const QString& jakso, const QString& jaksonTyyppi)
        : taulu_(kanta, luotu(kanta, nimi, jakso, jaksonTyyppi),
                 {jakso, QStringLiteral("Myynti"), QStringLiteral("Ostot"), QStringLiteral("Erotus"),
                  QStringLiteral("Ennuste")})
    {
    }

    void lisaa(const QVariant& jakso, const Summat& s)
    {
        const double myynti = KaksDes(s.myynti);
        const double ostot = KaksDes(s.ostot);
        const double erotus = KaksDes(myynti - ostot);
        // The balance carries over from call to call, so periods must be added in date order. With
        // 10 from before, sales of 100 and purchases of 40 give a difference of 60 and a balance
        // of 70.
        ennuste_ = KaksDes(ennuste_ + erotus);
        taulu_.append({jakso, myynti, ostot, erotus, ennuste_});
    }

private:
    static QString luotu(jet::Database& kanta, const QString& nimi, const QString& jakso, const QString& jaksonTyyppi)
    {
        kanta.execute(QStringLiteral("CREATE TABLE [%1] ([%2] %3, [Myynti] DOUBLE, [Ostot] DOUBLE, [Erotus] DOUBLE, "
                                     "[Ennuste] DOUBLE)")
                          .arg(nimi, jakso, jaksonTyyppi));
        return nimi;
    }

    jet::Appender taulu_;
    double ennuste_ = 0;
};

QString paivaTekstina(const QDate& d)
{
    return tulosta::pvm(d).toString();
}

// A date alone: a date-time of the local clock would look up the time zone at every row.
QVariant pvmArvo(qint64 paiva)
{
    return paiva == eiPaivaa ? QVariant() : QVariant(paivamaara(paiva));
}

// The outer loop has no step of its own: the inner one takes at least the row it started from.
// Days without rows get no line, and undated rows make one line with an empty date at the top.
void paivittain(jet::Database& kanta, const Jarjestys& rivit)
{
    Summataulu taulu(kanta, QStringLiteral("Päiväennuste"), QStringLiteral("Pvm"), QStringLiteral("DATETIME"));
    for (std::size_t i = 0; i < rivit.size();) {
        Summat s;
        const qint64 paiva = rivit[i]->paiva;
        for (; i < rivit.size() && rivit[i]->paiva == paiva; ++i) s.lisaa(*rivit[i]);
        taulu.lisaa(pvmArvo(paiva), s);
    }
}

void viikoittain(jet::Database& kanta, const Jarjestys& rivit)
{
    Summataulu taulu(kanta, QStringLiteral("Viikkoennuste"), QStringLiteral("Jakso"), QStringLiteral("TEXT (255)"));
    const auto ensimmainen =
        std::find_if(rivit.begin(), rivit.end(), [](const Rivi* r) { return r->paiva != eiPaivaa; });
    // With no dated row there is no week to begin from, so everything goes on one line without a
    // period.
    if (ensimmainen == rivit.end()) {
        Summat s;
        for (const Rivi* r : rivit) s.lisaa(*r);
        taulu.lisaa(QString(), s);
        return;
    }
    const QDate viimeinen = paivamaara(rivit.back()->paiva);
    const QDate alussa = paivamaara((*ensimmainen)->paiva);
    // Weekday counts from Monday as 1 here, so a Wednesday gives 7 - 3 = 4 days to Sunday, and a
    // Sunday stays where it is.
    QDate sunnuntai = alussa.addDays(7 - vb::Weekday(alussa, 2));
    auto rivi = rivit.begin();
    // Each call goes on from the row where the last one stopped, so the end dates must be given in
    // rising order.
    const auto summaa = [&](const QDate& loppu) {
        Summat s;
        const qint64 viimeinenPaiva = paivanumero(loppu);
        for (; rivi != rivit.end() && (*rivi)->paiva <= viimeinenPaiva; ++rivi) s.lisaa(**rivi);
        return s;
    };
    // Undated rows are summed into this first line, as their marker is below every real day.
    taulu.lisaa(QStringLiteral(" ... ") + paivaTekstina(sunnuntai), summaa(sunnuntai));
    // A week without rows still gets a line. If the first Sunday is the 7th and the last due date
    // Wednesday the 17th, the lines are 8 to 14 and 15 to 17.
    while (sunnuntai < viimeinen) {
        const QDate alku = sunnuntai.addDays(1);
        sunnuntai = sunnuntai.addDays(7);
        const QDate loppu = std::min(sunnuntai, viimeinen);
        taulu.lisaa(paivaTekstina(alku) + QStringLiteral(" ... ") + paivaTekstina(loppu), summaa(loppu));
    }
}

// The forecast's rows in due-date order with the running balance, each field bound as it is.
void ennusteenRivit(jet::Database& kanta, const QString& taulu, const Jarjestys& rivit)
{
    jet::Appender ennusteet(kanta, taulu,
                            {QStringLiteral("Pvm"), QStringLiteral("Tyyppi"), QStringLiteral("Selite"),
                             QStringLiteral("Summa"), QStringLiteral("Ennuste")});
    const QString myynti = QStringLiteral("myynti");
    const QString osto = QStringLiteral("osto");
    double e = 0;
    for (const Rivi* r : rivit) {
        e = KaksDes(e + r->summa);
        // Undated rows come first, so when the date is skipped no earlier row has set one.
        if (r->paiva != eiPaivaa) ennusteet.setNumber(0, double(r->paiva));
        ennusteet.setText(1, r->myynti ? myynti : osto);
        ennusteet.setText(2, r->selite);
        ennusteet.setNumber(3, r->summa);
        ennusteet.setNumber(4, e);
        ennusteet.appendSet();
    }
}

}  // namespace

void TulostaRahoitusennuste(const Rahoitusennuste& ennuste)
{
    std::vector<Rivi> luetut;
    lue(ennuste.myynti,
        QStringLiteral("SELECT [Eräpäivä], [Asiakkaan nimi], [Avoinna mk] FROM Reskontra "
                       "WHERE Tila = '1' OR Tila = '2' OR Tila = '7'"),
        true, myynninErapaiva, luetut);
    lue(ennuste.ostot,
        QStringLiteral("SELECT [Eräpäivä], [Myyjän nimi], -1*Avoinna FROM Ostolaskut "
                       "WHERE Tila = '1' OR Tila = '2'"),
        false, ostonErapaiva, luetut);
    // Both sides must be read before this, since the sorted list points into luetut.
    const Jarjestys rivit = erapaivanMukaan(luetut);
    const QString nimi = QStringLiteral("~rahenn.tmp");
    // The forecast on screen reads the work file until its window closes.
    if (QFileInfo::exists(tyotiedosto(nimi))) tulosta::suljeRuutu();
    jet::Database kanta = uusiTyokanta(nimi);
    kanta.execute(QStringLiteral("CREATE TABLE [Rahoitusennuste] ([Pvm] DATETIME, [Tyyppi] TEXT(255), [Selite] "
                                 "TEXT(255), [Summa] DOUBLE, [Ennuste] DOUBLE)"));
    // By now an earlier forecast's window has been closed and the work file holds the new, empty
    // table.
    if (rivit.empty()) return;
    QString taulu = QStringLiteral("Rahoitusennuste");
    // These are the settings for the list by invoice; the other two modes replace headings, widths
    // and formats below. Each list has five parts, one for each field of the table.
    tulosta::Paperille paperi{QStringLiteral("Rahoitusennuste"), {}, {},
                              QStringLiteral("Pvm;Myynti/Osto;Asiakas/Myyjä;Avoinna;Ennuste"),
                              QStringLiteral("2;2;6;3;3"), QStringLiteral("v;v;v;0.00;r")};
    {
        jet::Transaction tapahtuma(kanta);
        // The rows by invoice are written in every mode, also when a day or week table is the one
        // shown.
        ennusteenRivit(kanta, taulu, rivit);
        if (ennuste.tapa == Rahoitusennuste::Tapa::Paivittain) {
            paivittain(kanta, rivit);
            taulu = QStringLiteral("Päiväennuste");
            paperi.sarakeotsikot = QStringLiteral("Pvm;Myynti;Ostot;Erotus;Ennuste");
        } else if (ennuste.tapa == Rahoitusennuste::Tapa::Viikottain) {
            viikoittain(kanta, rivit);
            taulu = QStringLiteral("Viikkoennuste");
            paperi.sarakeotsikot = QStringLiteral("Viikko;Myynti;Ostot;Erotus;Ennuste");
        }
        if (ennuste.tapa != Rahoitusennuste::Tapa::Laskuittain) {
            paperi.leveydet =
                QString::fromLatin1(ennuste.tapa == Rahoitusennuste::Tapa::Paivittain ? "2;3;3;3;3" : "4;3;3;3;3");
            paperi.muodot = QStringLiteral("v;0.00;0.00;0.00;r");
        }
        // The appenders lived inside the routines called above and are gone by now. An exception
        // before this line skips the commit.
        tapahtuma.commit();
    }
    tulosta::tulosta(ennuste.tulostus, kanta.openRecordset(taulu, jet::RecordsetType::Table), paperi,
                     QStringLiteral("Rahoitusennuste"));
}
