// The open-items reports: the invoices open now with the days left for the cash discount and to
// the due date, and the invoices open at a past date with the amount open then.
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/appender.h"
#include "platform/jet/collation.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/jet/typedrows.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "reports/tulosta.h"

#include <QByteArrayView>

#include <array>
#include <optional>
#include <string>
#include <utility>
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
enum PerPvm { Laskuntunniste, Reskontratunniste, Tila, Tositenumero, MyyjanNimi, TavaranSelostus, Laskunnumero,
              LaskunPvm, Summa, Kassasumma, Kassapaiva, Avoinna, Erapaiva, Suorituspaiva, Alennus, Suoritus };

// A ledger field as the report reads it: Null, a number (a date as its serial) or a text in UTF-8,
// kept from the statement while the rest of its invoice is read; its room serves the next rows.
struct Kentta {
    enum class Laji { Null, Luku, Teksti };
    Laji laji = Laji::Null;
    double luku = 0;
    std::string teksti;

    bool onNull() const { return laji == Laji::Null; }
    // As a number; Null as 0.
    double arvo() const { return laji == Laji::Teksti ? QByteArrayView(teksti).toDouble() : luku; }
    // A date; none for Null or a text.
    std::optional<double> pvm() const
    {
        if (laji != Laji::Luku) return std::nullopt;
        return luku;
    }
    bool on(char merkki) const { return laji == Laji::Teksti && teksti.size() == 1 && teksti[0] == merkki; }
};

// A field in its stored type: a text field as its text, another field as its number, unless
// another program stored a text there, which is read as the layer reads it.
void lue(Kentta& k, const jet::TypedRow& r, int i)
{
    k.laji = Kentta::Laji::Null;
    if (r.isNull(i)) return;
    const jet::DaoType tyyppi = r.fieldType(i);
    QByteArrayView teksti;
    if (tyyppi == jet::DaoType::Text || tyyppi == jet::DaoType::Memo) {
        teksti = r.utf8(i);
    } else if (!r.holdsText(i)) {
        k.laji = Kentta::Laji::Luku;
        k.luku = r.number(i);
        return;
    } else {
        QVariant arvo = r.value(i);
        if (arvo.typeId() == QMetaType::QDateTime) arvo = vb::toDateSerial(arvo.toDateTime());
        if (arvo.typeId() == QMetaType::Double) {
            k.laji = Kentta::Laji::Luku;
            k.luku = arvo.toDouble();
            return;
        }
        teksti = r.utf8(i);
    }
    k.laji = Kentta::Laji::Teksti;
    k.teksti.assign(teksti.data(), std::size_t(teksti.size()));
}

// The report's fields of one ledger row, in the order of perPvmKentat.
using Rivi = std::array<Kentta, 16>;

const Kentta& kentta(const Rivi& r, PerPvm k)
{
    return r[std::size_t(k)];
}

void lue(Rivi& rivi, const jet::TypedRow& r, PerPvm k)
{
    lue(rivi[std::size_t(k)], r, int(k));
}

// The rows of the states 1 to 4 dated by D, an invoice's rows one after another with its newest
// (the largest Reskontratunniste as a number, the last column) first. The states are picked from
// the rows rather than by the statement: nearly every row has one of them, and a condition on the
// state would read the rows through the state index.
QString perPvmLuku()
{
    QStringList kentat;
    for (const QString& k : perPvmKentat) kentat << u'[' + k + u']';
    return QStringLiteral("SELECT %1, Val([Reskontratunniste]) FROM Ostolaskut WHERE [Laskun pvm] <= ? "
                          "ORDER BY Laskuntunniste, Val([Reskontratunniste]) DESC")
        .arg(kentat.join(QStringLiteral(", ")));
}

// Invoice by invoice, the current row (or rows, where the newest number repeats) with the amount
// open at D: the sum less the payments and cash discounts made by D; a current row without a
// payment keeps the ledger's open amount. An invoice belongs to the report when it was paid off
// after D or is open now.
class AvoinnaPaivana {
public:
    AvoinnaPaivana(jet::Appender& taulu, double D) : taulu_(taulu), D_(D) {}

    // The fields the sums need are read from every row, the others from the current rows alone.
    void lisaa(const jet::TypedRow& r)
    {
        lue(rivi_, r, Tila);
        const Kentta& tila = kentta(rivi_, Tila);
        if (!tila.on('1') && !tila.on('2') && !tila.on('3') && !tila.on('4')) return;
        lue(rivi_, r, Laskuntunniste);
        const std::string& tunniste = kentta(rivi_, Laskuntunniste).teksti;
        const double numero = r.number(int(rivi_.size()));
        if (!kesken_ || !samaLasku(tunniste)) {
            kirjoita();
            aloita(tunniste, numero);
        }
        for (const PerPvm k : {Avoinna, Suorituspaiva, Suoritus, Alennus}) lue(rivi_, r, k);
        laske(rivi_);
        if (numero != uusin_) return;
        for (const PerPvm k : {Reskontratunniste, Tositenumero, MyyjanNimi, TavaranSelostus, Laskunnumero, LaskunPvm,
                               Summa, Kassasumma, Kassapaiva, Erapaiva})
            lue(rivi_, r, k);
        if (uusimpia_ == uusimmat_.size()) uusimmat_.emplace_back();
        std::swap(rivi_, uusimmat_[uusimpia_++]);
    }
    // The last invoice.
    void valmis() { kirjoita(); }

private:
    // Ids the engine tells apart: the statement sorts them in its order, so that those it takes
    // for one come together.
    bool samaLasku(const std::string& tunniste) const
    {
        return jet::compareFinnishUtf8(tunniste_.data(), int(tunniste_.size()), tunniste.data(), int(tunniste.size()))
            == 0;
    }
    void aloita(const std::string& tunniste, double numero)
    {
        kesken_ = true;
        tunniste_ = tunniste;
        uusin_ = numero;
        uusimpia_ = 0;
        maksettu_ = 0;
        mukana_ = false;
    }
    void laske(const Rivi& r)
    {
        const Kentta& avoinna = kentta(r, Avoinna);
        const std::optional<double> maksupaiva = kentta(r, Suorituspaiva).pvm();
        if (!avoinna.onNull() && avoinna.arvo() == 0 && maksupaiva && *maksupaiva > D_) mukana_ = true;
        const Kentta& tila = kentta(r, Tila);
        if (!avoinna.onNull() && avoinna.arvo() != 0 && (tila.on('1') || tila.on('2'))) mukana_ = true;
        if (maksupaiva && *maksupaiva <= D_) maksettu_ += kentta(r, Suoritus).arvo() + kentta(r, Alennus).arvo();
    }
    void kirjoita()
    {
        if (!kesken_ || !mukana_) return;
        for (std::size_t n = 0; n < uusimpia_; ++n) {
            const Rivi& r = uusimmat_[n];
            for (std::size_t i = 0; i < r.size(); ++i) {
                const Kentta& k = r[i];
                if (i == std::size_t(Avoinna) && !kentta(r, Suorituspaiva).onNull())
                    taulu_.setNumber(int(i), KaksDes(kentta(r, Summa).arvo() - maksettu_));
                else if (k.laji == Kentta::Laji::Luku)
                    taulu_.setNumber(int(i), k.luku);
                else if (k.laji == Kentta::Laji::Teksti)
                    taulu_.setUtf8(int(i), k.teksti);
                else
                    taulu_.setText(int(i), QString());
            }
            taulu_.setUtf8(int(r.size()), "x");
            taulu_.appendSet();
        }
    }

    jet::Appender& taulu_;
    const double D_;
    bool kesken_ = false;
    std::string tunniste_;
    double uusin_ = 0;
    double maksettu_ = 0;
    bool mukana_ = false;
    Rivi rivi_;
    std::vector<Rivi> uusimmat_;
    std::size_t uusimpia_ = 0;
};

const QString perPvmTiedosto = QStringLiteral("avperpvm.tmp");

void teePerPvmTaulu(const QDate& D)
{
    const double paiva = vb::toDateSerial(D);
    jet::Database kanta = uusiTyokanta(perPvmTiedosto);
    kanta.execute(QString::fromUtf8(perPvmLuonti));
    jet::Transaction tapahtuma(kanta);
    {
        jet::Appender taulu(kanta, perPvmTaulu, perPvmKentat + QStringList{QStringLiteral("Mukaan")});
        AvoinnaPaivana laskut(taulu, paiva);
        jet::forEachTypedRow(kirjanpito(), perPvmLuku(), {paiva}, jet::RowOrder::Any,
                             [&](const jet::TypedRow& r) { laskut.lisaa(r); });
        laskut.valmis();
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
