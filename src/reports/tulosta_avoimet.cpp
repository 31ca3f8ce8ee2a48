// The open-items reports: the invoices open now with the days left for the cash discount and to
// the due date, and the invoices open at a past date with the amount open then.
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/jet/forward.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/ui/prompt.h"
#include "platform/vb/numbers.h"
#include "reports/tulosta.h"

#include <QHash>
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

QDate paiva(const QVariant& arvo)
{
    return arvo.isNull() ? QDate() : arvo.toDateTime().date();
}

using Rivi = QVariantList;

// Whether the invoice of these rows belongs to the report at D: paid off after D, or open now.
bool mukana(const std::vector<Rivi>& rivit, const QDate& D)
{
    for (const Rivi& r : rivit) {
        const QDate maksettu = paiva(r[Suorituspaiva]);
        if (!r[Avoinna].isNull() && r[Avoinna].toDouble() == 0 && maksettu.isValid() && maksettu > D) return true;
        const QString tila = r[Tila].toString();
        if (!r[Avoinna].isNull() && r[Avoinna].toDouble() != 0 && (tila == u"1" || tila == u"2")) return true;
    }
    return false;
}

// The invoice's current row (the largest Reskontratunniste) with the amount open at D: the sum
// less the payments and cash discounts made up to D. A current row without a payment keeps the
// ledger's open amount.
std::vector<Rivi> avoinnaPaivana(const std::vector<Rivi>& rivit, const QDate& D)
{
    double suurin = -1e300;
    for (const Rivi& r : rivit) suurin = std::max(suurin, vb::Val(r[Reskontratunniste].toString()));
    std::optional<double> maksettu;
    for (const Rivi& r : rivit) {
        const QDate pvm = paiva(r[Suorituspaiva]);
        if (!pvm.isValid() || pvm > D) continue;
        maksettu = maksettu.value_or(0) + fe_NullNollaksi(r[Suoritus]) + fe_NullNollaksi(r[Alennus]);
    }
    std::vector<Rivi> jaljella;
    for (Rivi r : rivit) {
        if (vb::Val(r[Reskontratunniste].toString()) != suurin) continue;
        if (!r[Suorituspaiva].isNull())
            r[Avoinna] = KaksDes(fe_NullNollaksi(r[Summa]) - maksettu.value_or(0));
        r << QStringLiteral("x");
        jaljella.push_back(r);
    }
    return jaljella;
}

// The ledger's rows of the states 1 to 4 by invoice, the invoices in the order first met. The
// states are picked here rather than in the statement: nearly every row has one of them, and a
// condition on the state would read the rows through the state index and sort them back into
// table order.
std::vector<std::vector<Rivi>> laskuittain()
{
    std::vector<std::vector<Rivi>> laskut;
    QHash<QString, std::size_t> paikat;
    QStringList kentat;
    for (const QString& k : perPvmKentat) kentat << u'[' + k + u']';
    jet::forEachRow(kirjanpito(),
               QStringLiteral("SELECT ") + kentat.join(QStringLiteral(", ")) + QStringLiteral(" FROM Ostolaskut"),
               {}, [&](const QVariantList& r) {
                   if (ostolaskut::tilanNumero(r[Tila].toString()) == 0) return;
                   const QString tunniste = r[Laskuntunniste].toString();
                   auto paikka = paikat.constFind(tunniste);
                   if (paikka == paikat.constEnd()) {
                       paikka = paikat.insert(tunniste, laskut.size());
                       laskut.emplace_back();
                   }
                   laskut[*paikka].push_back(r);
               });
    return laskut;
}

const QString perPvmTiedosto = QStringLiteral("avperpvm.tmp");

void teePerPvmTaulu(const QDate& D)
{
    const std::vector<std::vector<Rivi>> laskut = laskuittain();
    jet::Database kanta = uusiTyokanta(perPvmTiedosto);
    kanta.execute(QString::fromUtf8(perPvmLuonti));
    jet::Transaction tapahtuma(kanta);
    {
        jet::Appender taulu(kanta, perPvmTaulu, perPvmKentat + QStringList{QStringLiteral("Mukaan")});
        for (const std::vector<Rivi>& lasku : laskut) {
            // Rows without a date and the invoices dated after D are left out.
            std::vector<Rivi> ajalla;
            for (const Rivi& r : lasku) {
                const QDate pvm = paiva(r[LaskunPvm]);
                if (pvm.isValid() && pvm <= D) ajalla.push_back(r);
            }
            if (ajalla.empty() || !mukana(ajalla, D)) continue;
            for (const Rivi& r : avoinnaPaivana(ajalla, D)) taulu.append(r);
        }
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
