// The open-items reports: the invoices open now with the days left for the cash discount and to
// the due date, and the invoices open at a past date with the amount open then.
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/jet/typedrows.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/numbers.h"
#include "platform/vb/serialday.h"
#include "reports/tulosta.h"

#include <QHash>

#include <array>
#include <optional>
#include <vector>

namespace tulosta {

namespace {

const Tyotaulu avoimet{"avoimet2.tmp", "Avoimet",
                       "CREATE TABLE [Avoimet] ([Tositenumero] TEXT (255), [Myyjän nimi] TEXT (255), "
                       "[Tavaran selostus] TEXT (255), [Laskunnumero] TEXT (255), [Laskun pvm] DATETIME, "
                       "[Summa] DOUBLE, [Kassasumma] DOUBLE, [Kassapäivä] DATETIME, [Avoinna] DOUBLE, "
                       "[Eräpäivä] DATETIME, [Kassapäiviä] LONG, [Kassa-ale] DOUBLE, [Aikaa] LONG)"};

const QString perPvmTaulu = QStringLiteral("Avoimet-per-pvm");
const QStringList perPvmKentat{
    QStringLiteral("Laskuntunniste"), QStringLiteral("Reskontratunniste"), QStringLiteral("Tila"),
    QStringLiteral("Tositenumero"),   QStringLiteral("Myyjän nimi"),       QStringLiteral("Tavaran selostus"),
    QStringLiteral("Laskunnumero"),   QStringLiteral("Laskun pvm"),        QStringLiteral("Summa"),
    QStringLiteral("Kassasumma"),     QStringLiteral("Kassapäivä"),        QStringLiteral("Avoinna"),
    QStringLiteral("Eräpäivä"),       QStringLiteral("Suorituspäivä"),     QStringLiteral("Alennus"),
    QStringLiteral("Suoritus")};
const char* const perPvmLuonti =
    "CREATE TABLE [Avoimet-per-pvm] ([Laskuntunniste] TEXT (255), [Reskontratunniste] TEXT (255), [Tila] TEXT (255), "
    "[Tositenumero] TEXT (255), [Myyjän nimi] TEXT (255), [Tavaran selostus] TEXT (255), [Laskunnumero] TEXT (255), "
    "[Laskun pvm] DATETIME, [Summa] DOUBLE, [Kassasumma] DOUBLE, [Kassapäivä] DATETIME, [Avoinna] DOUBLE, "
    "[Eräpäivä] DATETIME, [Suorituspäivä] DATETIME, [Alennus] DOUBLE, [Suoritus] DOUBLE, [Mukaan] TEXT (1))";

// Field positions in perPvmKentat.
enum PerPvm { Laskuntunniste, Reskontratunniste, Tila, LaskunPvm = 7, Summa = 8, Avoinna = 11, Suorituspaiva = 13,
              Alennus = 14, Suoritus = 15 };

// A ledger field as the report reads it: Null, a number (a date as its serial) or a text.
struct Kentta {
    enum class Laji { Null, Luku, Teksti };
    Laji laji = Laji::Null;
    double luku = 0;
    QString teksti;

    bool onNull() const { return laji == Laji::Null; }
    // As a number; Null as 0.
    double arvo() const { return laji == Laji::Teksti ? teksti.toDouble() : luku; }
    // The day of a date; none for Null or a text.
    std::optional<qint64> paiva() const
    {
        if (laji != Laji::Luku) return std::nullopt;
        return vb::serialDay(luku);
    }
};

// A field in its stored type: a text field as its text, another field as its number, unless
// another program stored a text there, which is read as the layer reads it.
Kentta luettu(const jet::TypedRow& r, int i)
{
    Kentta k;
    if (r.isNull(i)) return k;
    const jet::DaoType tyyppi = r.fieldType(i);
    if (tyyppi == jet::DaoType::Text || tyyppi == jet::DaoType::Memo) {
        k.laji = Kentta::Laji::Teksti;
        k.teksti = r.text(i);
    } else if (!r.holdsText(i)) {
        k.laji = Kentta::Laji::Luku;
        k.luku = r.number(i);
    } else {
        QVariant arvo = r.value(i);
        if (arvo.typeId() == QMetaType::QDateTime) arvo = vb::toDateSerial(arvo.toDateTime());
        const bool luku = arvo.typeId() == QMetaType::Double;
        k.laji = luku ? Kentta::Laji::Luku : Kentta::Laji::Teksti;
        k.luku = luku ? arvo.toDouble() : 0;
        k.teksti = luku ? QString() : arvo.toString();
    }
    return k;
}

// The report's fields of one ledger row, in the order of perPvmKentat. Read in their stored types:
// a variant of every field, and a date-time of the local clock for every date, would cost more
// than the rest of the report.
using Rivi = std::array<Kentta, 16>;

const Kentta& kentta(const Rivi& r, PerPvm k)
{
    return r[std::size_t(k)];
}

// Whether the invoice of these rows belongs to the report at day D: paid off after D, or open now.
bool mukana(const std::vector<Rivi>& rivit, qint64 D)
{
    for (const Rivi& r : rivit) {
        const Kentta& avoinna = kentta(r, Avoinna);
        const std::optional<qint64> maksettu = kentta(r, Suorituspaiva).paiva();
        if (!avoinna.onNull() && avoinna.arvo() == 0 && maksettu && *maksettu > D) return true;
        const QString& tila = kentta(r, Tila).teksti;
        if (!avoinna.onNull() && avoinna.arvo() != 0 && (tila == u"1" || tila == u"2")) return true;
    }
    return false;
}

// The invoice's current row (the largest Reskontratunniste) with the amount open at D: the sum
// less the payments and cash discounts made up to D. A current row without a payment keeps the
// ledger's open amount.
void lisaaAvoinnaPaivana(jet::Appender& taulu, const std::vector<Rivi>& rivit, qint64 D)
{
    double suurin = -1e300;
    for (const Rivi& r : rivit) suurin = std::max(suurin, vb::Val(kentta(r, Reskontratunniste).teksti));
    std::optional<double> maksettu;
    for (const Rivi& r : rivit) {
        const std::optional<qint64> pvm = kentta(r, Suorituspaiva).paiva();
        if (!pvm || *pvm > D) continue;
        maksettu = maksettu.value_or(0) + kentta(r, Suoritus).arvo() + kentta(r, Alennus).arvo();
    }
    for (const Rivi& r : rivit) {
        if (vb::Val(kentta(r, Reskontratunniste).teksti) != suurin) continue;
        for (std::size_t i = 0; i < r.size(); ++i) {
            const Kentta& k = r[i];
            if (i == std::size_t(Avoinna) && !kentta(r, Suorituspaiva).onNull())
                taulu.setNumber(int(i), KaksDes(kentta(r, Summa).arvo() - maksettu.value_or(0)));
            else if (k.laji == Kentta::Laji::Luku)
                taulu.setNumber(int(i), k.luku);
            else
                taulu.setText(int(i), k.teksti);
        }
        taulu.setText(int(r.size()), QStringLiteral("x"));
        taulu.appendSet();
    }
}

// The ledger's rows of the states 1 to 4 by invoice, the invoices in the order first met. The
// states are picked here rather than in the statement: nearly every row has one of them, and a
// condition on the state would read the rows through the state index and sort them back into
// table order. Rows without a date and those dated after D are left out.
std::vector<std::vector<Rivi>> laskuittain(qint64 D)
{
    std::vector<std::vector<Rivi>> laskut;
    QHash<QString, std::size_t> paikat;
    QStringList kentat;
    for (const QString& k : perPvmKentat) kentat << u'[' + k + u']';
    jet::forEachTypedRow(
        kirjanpito(), QStringLiteral("SELECT ") + kentat.join(QStringLiteral(", ")) + QStringLiteral(" FROM Ostolaskut"),
        {}, [&](const jet::TypedRow& r) {
            if (ostolaskut::tilanNumero(r.text(Tila)) == 0) return;
            const QString tunniste = r.text(Laskuntunniste);
            auto paikka = paikat.constFind(tunniste);
            if (paikka == paikat.constEnd()) {
                paikka = paikat.insert(tunniste, laskut.size());
                laskut.emplace_back();
            }
            Rivi rivi;
            for (int i = 0; i < r.fieldCount(); ++i) rivi[std::size_t(i)] = luettu(r, i);
            const std::optional<qint64> pvm = kentta(rivi, LaskunPvm).paiva();
            if (pvm && *pvm <= D) laskut[*paikka].push_back(std::move(rivi));
        });
    return laskut;
}

const QString perPvmTiedosto = QStringLiteral("avperpvm.tmp");

void teePerPvmTaulu(const QDate& D)
{
    const qint64 paiva = qint64(vb::toDateSerial(D));
    const std::vector<std::vector<Rivi>> laskut = laskuittain(paiva);
    jet::Database kanta = uusiTyokanta(perPvmTiedosto);
    kanta.execute(QString::fromUtf8(perPvmLuonti));
    jet::Transaction tapahtuma(kanta);
    {
        jet::Appender taulu(kanta, perPvmTaulu, perPvmKentat + QStringList{QStringLiteral("Mukaan")});
        for (const std::vector<Rivi>& lasku : laskut)
            if (!lasku.empty() && mukana(lasku, paiva)) lisaaAvoinnaPaivana(taulu, lasku, paiva);
    }
    tapahtuma.commit();
}

}  // namespace

void avoimetLaskut(const QString& tapa, const QDate& d, const QString& jarjestys)
{
    jet::Database kanta = kopioi(avoimet,
                                 QStringLiteral("Tositenumero, [Myyjän nimi], [Tavaran selostus], Laskunnumero, "
                                                "[Laskun pvm], Summa, Kassasumma, Kassapäivä, Avoinna, Eräpäivä"),
                                 QStringLiteral("WHERE (Tila = '1' OR Tila = '2') AND Avoinna <> 0 AND CDate([Laskun "
                                                "pvm]) <= DateValue(?) ")
                                     + jarjestys,
                                 {pvm(d)});
    kanta.execute(QStringLiteral("UPDATE Avoimet SET [Kassa-ale] = Summa - Kassasumma"));
    paivia(kanta, avoimet, QStringLiteral("Kassapäiviä"), QStringLiteral("Kassapäivä - DateValue(?)"), d);
    paivia(kanta, avoimet, QStringLiteral("Aikaa"), QStringLiteral("Eräpäivä - DateValue(?)"), d);
    tulosta(tapa, rivit(kanta, avoimet),
            {QStringLiteral("Avoimet ostolaskut ") + pvm(d).toString(), {}, {},
             QStringLiteral("Tosno;Myyjä;Tavara;LaskunNro;LaskunPvm;z;z;z;Avoinna;Eräpäivä;K-päiviä;Kassa-ale;Aikaa"),
             QStringLiteral("1.2;2;1.8;2;2;0;0;0;2;2;1;2;1"),
             QStringLiteral("v;v;v;v;v;0.00;v;v;0.00;o;o;0.00;o")});
}

QString perPvmLomake()
{
    return gYrityksenHakemisto + QStringLiteral("frmAvPerPvm.oma");
}

QStringList perPvmJarjestykset()
{
    QStringList nimet;
    for (const jet::FieldDef& kentta : kirjanpito().fields(QStringLiteral("Ostolaskut")))
        if (perPvmKentat.contains(kentta.name, Qt::CaseInsensitive)) nimet << kentta.name;
    return nimet;
}

QString perPvmJarjestys()
{
    const QString nimi = fe_LueEnsimmainenRivi(gYrityksenHakemisto + perPvmJarjestysTiedosto).trimmed();
    for (const QString& kentta : perPvmKentat)
        if (kentta.compare(nimi, Qt::CaseInsensitive) == 0) return kentta;
    return QStringLiteral("Eräpäivä");
}

std::optional<QString> perPvmRajaus()
{
    if (fe_LueAsetus(perPvmLomake(), QString(), QStringLiteral("chkRajataan")) != u"1") return std::nullopt;
    return fe_LueAsetus(perPvmLomake(), QString(), QStringLiteral("txtRajaus")).replace(QChar(0x00BF), QStringLiteral("\r\n"));
}

namespace {

std::shared_ptr<jet::Recordset> perPvmRivit(bool myyjittain)
{
    // Read-only: the user's condition can read the work table and write nothing.
    jet::Database kanta = jet::Database::open(tyotiedosto(perPvmTiedosto), jet::OpenMode::ReadOnly);
    if (myyjittain)
        return kanta.openRecordset(QStringLiteral("SELECT [Myyjän nimi], Sum([Avoinna]) AS Avoin FROM "
                                                  "[Avoimet-per-pvm] GROUP BY [Myyjän nimi] ORDER BY [Myyjän nimi]"),
                                   jet::RecordsetType::Snapshot);
    QString lause = QStringLiteral("SELECT * FROM [Avoimet-per-pvm] ");
    if (const std::optional<QString> rajaus = perPvmRajaus()) lause += QStringLiteral("WHERE (") + *rajaus + QStringLiteral(") ");
    const QString kentta = perPvmJarjestys();
    if (kentta.compare(QStringLiteral("Tositenumero"), Qt::CaseInsensitive) == 0)
        lause += QStringLiteral("ORDER BY Val([Tositenumero]), Val([Laskuntunniste])");
    else
        lause += QStringLiteral("ORDER BY ") + kanta.quotedField(perPvmTaulu, kentta)
            + QStringLiteral(", Val([Laskuntunniste])");
    return kanta.openRecordset(lause, jet::RecordsetType::Snapshot);
}

}  // namespace

void avoimetPerPvm(const QString& tapa, const QDate& D, bool myyjittain)
{
    suljeRuutu();
    teePerPvmTaulu(D);
    const auto rs = perPvmRivit(myyjittain);
    const QString paiva = pvm(D).toString();
    const Paperille paperi = myyjittain
        ? Paperille{QStringLiteral("Avoimet ostolaskut myyjittäin per ") + paiva, {}, {},
                    QStringLiteral("Myyjän nimi;Avoinna"), QStringLiteral("7;5"), QStringLiteral("v;0.00")}
        : Paperille{QStringLiteral("Avoimet ostolaskut per ") + paiva, {}, {},
                    QStringLiteral("Lstunn;Rstunn;Tila;Tosno;Myyjä;Tavara;LaskunNro;LaskunPvm;z;z;z;Avoinna;Eräpäivä;"
                                   "Suorituspäivä;Alennus;Suoritus"),
                    QStringLiteral("0;0;0;1.2;3.5;2.8;3;2;0;0;0;2;2;0;0;0"),
                    QStringLiteral("v;v;v;v;v;v;v;v;0.00;v;v;0.00;o;o;0.00;o")};
    ui::restorePointer();
    tulosta(tapa, rs, paperi, QStringLiteral("Avoimet ostolaskut per pvm ") + paiva);
}

}  // namespace tulosta
