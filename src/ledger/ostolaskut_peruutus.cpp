// The Ostolaskut module: the all-rows list, taking recorded payments back and deleting invoices.
#include "ledger/ostolaskut.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/ui/view_writes.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace {

const QString maksueranErotin = QStringLiteral(" / ");

QString tekstina(const QVariant& arvo)
{
    return arvo.isNull() ? QString() : arvo.toString();
}

// A first payment taken back: the invoice is open for its whole sum again, with no payment.
void avaaUudelleen(jet::Recordset& rs)
{
    rs.edit();
    rs.setValue(QStringLiteral("Tila"), ostolaskut::tilaAvoin);
    rs.setValue(QStringLiteral("Avoinna"), rs.value(QStringLiteral("Summa")));
    for (const char* kentta : {"Suoritus", "Maksuehdotus", "Maksueränumero", "Suorituksen tositenumero", "Maksutili",
                               "Ylikorko", "Alennus", "Suorituspäivä", "Monesko suoritus"})
        rs.setValue(QString::fromUtf8(kentta), QVariant());
    rs.update();
}

// A later payment n taken back: its row goes, and the history row of payment n - 1 is the
// invoice's current row again.
void palautaEdellinen(jet::Recordset& rs, double n)
{
    const QString laskuntunniste = tekstina(rs.value(QStringLiteral("Laskuntunniste")));
    rs.remove();
    rs.findFirst(QStringLiteral("Laskuntunniste = ") + jet::quoteText(laskuntunniste)
                 + QStringLiteral(" AND [Monesko suoritus] = ") + jet::quoteText(vb::Str(n - 1).trimmed()));
    if (rs.noMatch()) return;
    rs.edit();
    rs.setValue(QStringLiteral("Tila"), ostolaskut::tilaOsittainMaksettu);
    rs.setValue(QStringLiteral("Maksuehdotus"), QVariant());
    rs.update();
}

// A history row among the rows of the condition, read under the reversal's write lock: an invoice
// of them was paid again after the payment or batch was offered (by another workstation), and
// taking it back would reopen that row beside the invoice's current row.
bool maksettuSittemmin(jet::Recordset& kaikki, const QString& ehto)
{
    kaikki.findFirst(ehto + QStringLiteral(" AND Tila = ") + jet::quoteText(ostolaskut::tilaHistoria));
    return !kaikki.noMatch();
}

QString myohempiaMaksuja(const QString& peruttava, const QString& laskuille)
{
    return peruttava + QStringLiteral(" ei palautettu avoimeksi, koska ") + laskuille
        + QStringLiteral(" on tallennettu myöhempiä maksuja. Palauta ensin myöhemmät maksut avoimiksi.");
}

// Taking back one payment: what the recording did, all of it or nothing; the next payment voucher
// then continues from the greatest in the ledger.
void peruutaMaksu(jet::Recordset& rs)
{
    {
        jet::Transaction tapahtuma(rs, jet::Transaction::Mode::Immediate);
        const QVariant monesko = rs.value(QStringLiteral("Monesko suoritus"));
        const double n = vb::Val(tekstina(monesko));
        if (tekstina(monesko) == QLatin1String("1"))
            avaaUudelleen(rs);
        else if (n > 1)
            palautaEdellinen(rs, n);
        tapahtuma.commit();
    }
    se_KirjoitaTiedosto(gYrityksenHakemisto + QStringLiteral("suortosn.oma"), QString());
}

using Epaonnistuneet = std::vector<std::exception_ptr>;

// One payment of a reversal under the ledger's write lock. A failure is kept, to be reported once
// the lock is let go, so that no other workstation waits on the report; the other payments still
// go back.
void peruutaLukossa(jet::Recordset& rs, Epaonnistuneet& epaonnistuneet)
{
    try {
        peruutaMaksu(rs);
    } catch (...) {
        epaonnistuneet.push_back(std::current_exception());
    }
}

// The reversal under the ledger's write lock, on the all-rows list read under it, so that what it
// checks stays true until it commits. A reversal refused gives its reason, which rolls it back and
// is shown once the lock is let go, as are the payments that failed.
void peruutaJaPaivita(const std::function<QString(jet::Recordset&, Epaonnistuneet&)>& peruuta)
{
    QString kielto;
    Epaonnistuneet epaonnistuneet;
    {
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
        const auto kaikki = ostolaskut::avaaKaikki(kanta);
        const ui::BusyCursor kello;
        kielto = peruuta(*kaikki, epaonnistuneet);
        if (kielto.isEmpty()) tapahtuma.commit();
    }
    if (!kielto.isEmpty()) ui::MsgBox(kielto, ui::vbExclamation);
    for (const std::exception_ptr& virhe : epaonnistuneet)
        trapped(1134, "Ostolaskut", "PeruutaMaksu", [&] { std::rethrow_exception(virhe); });
    NaytaAvoimetLaskut();
}

const QString laskuaEiPoistettu = QStringLiteral("Laskua ei poistettu.");

// An invoice's rows of Ostolaskut, whole and in a stable order, and the question about the row the
// user stands on among them: what a deletion asks about and then deletes.
struct LaskunRivit {
    std::vector<QVariantList> rivit;
    QString kysymys;
};

QString rivinTeksti(const QVariantList& rivi)
{
    QStringList arvot;
    for (const QVariant& arvo : rivi) arvot << (arvo.isNull() ? QStringLiteral("\x01") : arvo.toString());
    return arvot.join(u'\x02');
}

// The invoice's rows as the ledger holds them now, read from one state of it. Error 3167 when the
// invoice has no rows left, 3197 when the row (known by its ledger id) is no longer among them.
LaskunRivit laskunRivit(jet::Database& kanta, const QVariant& laskuntunniste, const QVariant& reskontratunniste)
{
    jet::Transaction luku(kanta);
    const auto rs = kanta.openRecordset(QStringLiteral("SELECT * FROM Ostolaskut WHERE Laskuntunniste = ?"),
                                        jet::RecordsetType::Snapshot, {tekstina(laskuntunniste)});
    QList<int> kentat;
    for (int i = 0; i < rs->fieldCount(); ++i) kentat << i;
    const int nimi = rs->fieldIndex(QStringLiteral("Myyjän nimi"));
    const int summa = rs->fieldIndex(QStringLiteral("Summa"));
    const int tunniste = rs->fieldIndex(QStringLiteral("Reskontratunniste"));
    LaskunRivit lasku;
    rs->forEachRecord(kentat, [&](QVariantList& arvot) {
        if (lasku.kysymys.isEmpty() && tekstina(arvot[tunniste]) == tekstina(reskontratunniste))
            lasku.kysymys = QStringLiteral("Poistetaanko ostolasku: ") + tekstina(arvot[nimi]) + QStringLiteral(", ")
                + vb::Format(arvot[summa], QStringLiteral("### ### ##0.00"));
        lasku.rivit.push_back(std::move(arvot));
    });
    luku.commit();
    if (lasku.rivit.empty()) jet::raise(jet::errRecordDeleted);
    if (lasku.kysymys.isEmpty()) jet::raise(jet::errChangedByAnother);
    std::ranges::sort(lasku.rivit, {}, rivinTeksti);
    return lasku;
}

void poistaLaskunRivit(jet::Database& kanta, const QVariant& laskuntunniste)
{
    const QVariantList tunniste{tekstina(laskuntunniste)};
    kanta.execute(QStringLiteral("DELETE * FROM Ostolaskut WHERE Laskuntunniste = ?"), tunniste);
    kanta.execute(QStringLiteral("DELETE * FROM Tiliöintirivit WHERE Laskuntunniste = ?"), tunniste);
}

}  // namespace

namespace ostolaskut {

std::shared_ptr<jet::Recordset> avaaKaikki(jet::Database& kanta)
{
    return kanta.openRecordset(kaikkiLahde, jet::RecordsetType::Dynaset);
}

QString kaikkiJarjestyksessa(const jet::Database& kanta, const QString& kentta, Jarjestys jarjestys)
{
    const QString nimi = kanta.quotedField(taulu, kentta);
    const std::optional<jet::FieldDef> maare = jet::fieldNamed(kanta.fields(taulu), kentta);
    const bool arvoltaan = maare->type == jet::DaoType::Double || maare->type == jet::DaoType::Date;
    const bool numeerisesti =
        jarjestys == Jarjestys::NousevaNumeerisesti || jarjestys == Jarjestys::LaskevaNumeerisesti;
    const bool laskeva = jarjestys == Jarjestys::Laskeva || jarjestys == Jarjestys::LaskevaNumeerisesti;
    const QString avain = numeerisesti && !arvoltaan ? QStringLiteral("Val('' & ") + nimi + u')' : nimi;
    return QStringLiteral("SELECT * FROM Ostolaskut ORDER BY ") + avain
        + (laskeva ? QStringLiteral(" DESC") : QString());
}

void etsiSeuraavaPuuttuvaPaivays(jet::Recordset& rs)
{
    if (rs.recordCount() == 0) return;
    if (rs.hasCurrentRecord())
        rs.findNext(puuttuvaPaivaysEhto);
    else
        rs.findFirst(puuttuvaPaivaysEhto);
    if (rs.noMatch()) rs.moveFirst();
}

QStringList peruttavatMaksuerat(jet::Database& kanta)
{
    // A batch is left out when any of its rows is a history row, also under another payment date
    // of the same batch (a payment file's run dates its invoices one by one): taking it back would
    // reopen a history row beside the invoice's current row.
    const auto erat = kanta.openRecordset(
        QStringLiteral("SELECT Maksueränumero, Suorituspäivä, Max(Val([Tila])) AS SuurinTila FROM Ostolaskut "
                       "WHERE Maksueränumero <> NULL GROUP BY Maksueränumero, Suorituspäivä "
                       "ORDER BY Val([Maksueränumero]) DESC"),
        jet::RecordsetType::Snapshot);
    QSet<QString> jatketut;
    for (int rivi = 0; rivi < erat->recordCount(); ++rivi)
        if (erat->valueAt(rivi, 2).toDouble() >= 4) jatketut << erat->valueAt(rivi, 0).toString();
    QStringList tarjottavat;
    for (int rivi = 0; rivi < erat->recordCount(); ++rivi) {
        const QString numero = erat->valueAt(rivi, 0).toString();
        if (jatketut.contains(numero)) continue;
        tarjottavat << numero + maksueranErotin + vb::Format(erat->valueAt(rivi, 1));
    }
    return tarjottavat;
}

QString maksueranNumero(const QString& peruttavaEra)
{
    return peruttavaEra.section(maksueranErotin, 0, 0);
}

void poistaLasku(jet::Database& kanta, const QVariant& laskuntunniste)
{
    jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
    poistaLaskunRivit(kanta, laskuntunniste);
    tapahtuma.commit();
}

bool kysyJaPoistaLasku(jet::Database& kanta, const jet::Recordset& rivi)
{
    QVariant laskuntunniste;
    QVariant reskontratunniste;
    std::optional<LaskunRivit> luetut;
    const auto lue = [&] {
        laskuntunniste = rivi.value(QStringLiteral("Laskuntunniste"));
        reskontratunniste = rivi.value(QStringLiteral("Reskontratunniste"));
        luetut = laskunRivit(kanta, laskuntunniste, reskontratunniste);
    };
    if (!runOrTellRefusal(lue, laskuaEiPoistettu)) return true;
    if (ui::MsgBox(luetut->kysymys, ui::vbYesNo) != ui::vbYes) return false;
    runOrTellRefusal(
        [&] {
            jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
            if (laskunRivit(kanta, laskuntunniste, reskontratunniste).rivit != luetut->rivit)
                jet::raise(jet::errChangedByAnother);
            poistaLaskunRivit(kanta, laskuntunniste);
            tapahtuma.commit();
        },
        laskuaEiPoistettu);
    return true;
}

void poistaMaksetut(jet::Database& kanta, const QDate& paiva)
{
    const QString maksetut = QStringLiteral(
        "Laskuntunniste IN (SELECT Laskuntunniste FROM Ostolaskut WHERE Tila = '3' AND Suorituspäivä <= ?)");
    const QVariantList paivays{QDateTime(paiva, QTime())};
    jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
    // The postings first, while the rows that name their invoices are still there.
    kanta.execute(QStringLiteral("DELETE * FROM Tiliöintirivit WHERE ") + maksetut, paivays);
    kanta.execute(QStringLiteral("DELETE * FROM Ostolaskut WHERE ") + maksetut, paivays);
    tapahtuma.commit();
}

}  // namespace ostolaskut

void PeruutaMaksu(jet::Recordset& rs)
{
    trapped(1134, "Ostolaskut", "PeruutaMaksu", [&] { peruutaMaksu(rs); });
}

void PeruutaMaksuReskontratunnisteella(const QString& reskontratunniste)
{
    peruutaJaPaivita([&](jet::Recordset& kaikki, Epaonnistuneet& epaonnistuneet) -> QString {
        if (maksettuSittemmin(kaikki, QStringLiteral("Reskontratunniste = ") + jet::quoteText(reskontratunniste)))
            return myohempiaMaksuja(QStringLiteral("Maksua"), QStringLiteral("laskulle"));
        if (ostolaskut::siirryRiviin(kaikki, reskontratunniste)) peruutaLukossa(kaikki, epaonnistuneet);
        return {};
    });
}

void PeruutaMaksuera(const QString& maksuera)
{
    peruutaJaPaivita([&](jet::Recordset& kaikki, Epaonnistuneet& epaonnistuneet) -> QString {
        const QString ehto = QStringLiteral("Maksueränumero = ") + jet::quoteText(maksuera);
        if (maksettuSittemmin(kaikki, ehto))
            return myohempiaMaksuja(QStringLiteral("Maksuerää ") + maksuera, QStringLiteral("sen laskuille"));
        // The batch's rows are found first: taking a later payment back deletes its row.
        QList<jet::Bookmark> rivit;
        for (kaikki.findFirst(ehto); !kaikki.noMatch(); kaikki.findNext(ehto)) rivit << kaikki.bookmark();
        for (const jet::Bookmark rivi : rivit) {
            kaikki.setBookmark(rivi);
            peruutaLukossa(kaikki, epaonnistuneet);
        }
        return {};
    });
}

void PoistaOstolasku()
{
    trapped(1099, "Ostolaskut", "PoistaOstolasku", [] {
        if (!gAvoimetRs || gAvoimetRs->recordCount() == 0 || !gAvoimetRs->hasCurrentRecord()) return;
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        if (ostolaskut::kysyJaPoistaLasku(kanta, *gAvoimetRs)) NaytaAvoimetLaskut();
    });
}
