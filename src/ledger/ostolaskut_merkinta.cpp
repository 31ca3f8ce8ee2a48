// The Ostolaskut module: marking open items for payment.
#include "ledger/ostolaskut.h"

#include "common/iban.h"
#include "common/paivamaarat.h"
#include "common/tekstit.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

#include <optional>

namespace {

// Merkitse writes 'x' over whatever mark the row has, even an amount. MerkitseSailyttaen writes it
// just where the mark is empty, and Poista sets the mark to NULL.
enum class Muutos { Merkitse, MerkitseSailyttaen, Poista };
enum class Rajaus { Kaikki, Eraantyvat, KassaVoimassa, KassaEraantyy };

// One marking command as data: the routine name and place number handed to trapped, what to do to
// the mark, and which rows it concerns. The title may stay null for Rajaus::Kaikki alone, because
// that choice asks no date.
struct Merkintakomento {
    const char* rutiini;
    int paikka;
    Muutos muutos;
    Rajaus rajaus;
    const char* otsikko = nullptr;  // of the date question
};

QString kehote(Rajaus rajaus)
{
    switch (rajaus) {
    case Rajaus::Eraantyvat: return QStringLiteral("Anna erääntymispäivä");
    case Rajaus::KassaVoimassa: return QStringLiteral("Anna kassa-alennuksen vertailupäivä");
    case Rajaus::KassaEraantyy: return QStringLiteral("Anna se päivä, jona kassa-alen pitää erääntyä");
    case Rajaus::Kaikki: break;
    }
    return {};
}

// The SQL condition that goes with the question from kehote; its one "?" takes the date the user
// gave. A row whose date is NULL meets none of these comparisons and so keeps its mark.
QString ehto(Rajaus rajaus)
{
    switch (rajaus) {
    case Rajaus::Eraantyvat: return QStringLiteral("[Eräpäivä] <= ?");
    case Rajaus::KassaVoimassa: return QStringLiteral("[Kassapäivä] >= ?");
    case Rajaus::KassaEraantyy: return QStringLiteral("[Kassapäivä] = ?");
    case Rajaus::Kaikki: break;
    }
    return {};
}

// The date of a command; nullopt when the user answers nothing or cancels. An answer that is no
// date comes back in the box to be mended.
std::optional<QDate> kysyPaiva(const QString& teksti, const QString& otsikko)
{
    // The box opens with today's date, so accepting it unchanged picks today.
    QString vastaus = vb::dateText(QDateTime(vb::Date(), QTime()));
    for (;;) {
        const std::optional<QString> annettu = ui::prompts().input(teksti, otsikko, vastaus);
        if (!annettu || annettu->trimmed().isEmpty()) return std::nullopt;
        vastaus = *annettu;
        if (const std::optional<QDateTime> paiva = vb::parseDate(fe_PpkkvvPaivamaaraksi(vastaus.trimmed())))
            return paiva->date();
    }
}

// Builds one UPDATE from the command and runs it on the ledger, then shows the open items again.
// For MerkitseSailyttaenEraantyneet the condition becomes "[Eräpäivä] <= ? AND Trim('' &
// [Maksuehdotus]) = ''". A condition with a "?" must add its value to arvot in the same order.
void merkitse(const Merkintakomento& komento)
{
    trapped(komento.paikka, "Ostolaskut", komento.rutiini, [&] {
        QVariantList arvot;
        QStringList ehdot;
        if (komento.rajaus != Rajaus::Kaikki) {
            const std::optional<QDate> paiva = kysyPaiva(kehote(komento.rajaus), QString::fromUtf8(komento.otsikko));
            // Backing out of the date question ends the command before any SQL is run.
            if (!paiva) return;
            ehdot << ehto(komento.rajaus);
            arvot << QDateTime(*paiva, QTime());
        }
        // Joining with '' turns NULL into an empty string, so NULL, empty and blank marks all
        // count as unmarked. A plain comparison with '' would pass over the NULL ones, which is
        // what Poista leaves behind.
        if (komento.muutos == Muutos::MerkitseSailyttaen) ehdot << QStringLiteral("Trim('' & [Maksuehdotus]) = ''");
        QString lause = komento.muutos == Muutos::Poista ? QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = NULL")
                                                         : QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = 'x'");
        if (!ehdot.isEmpty()) lause += QStringLiteral(" WHERE ") + ehdot.join(QStringLiteral(" AND "));
        {
            // The inner block ends the busy cursor before the list is shown again.
            const ui::BusyCursor kello;
            ostolaskut::avaaKirjanpito().execute(lause, arvot);
        }
        NaytaAvoimetLaskut();
    });
}

}  // namespace

// No date is asked and there is no WHERE, so existing marks are replaced too.
void MerkitseKaikki()
{
    merkitse({"MerkitseKaikki", 1090, Muutos::Merkitse, Rajaus::Kaikki});
}
void MerkitseSailyttaenKaikki()
{
    merkitse({"MerkitseSailyttaenKaikki", 1092, Muutos::MerkitseSailyttaen, Rajaus::Kaikki});
}
void MerkintaPoistaKaikki()
{
    merkitse({"MerkintaPoistaKaikki", 1091, Muutos::Poista, Rajaus::Kaikki});
}

// The given day is included: with 15 March, items due on the 14th and 15th are marked and one due
// on the 16th is not.
void MerkitseEraantyneet()
{
    merkitse({"MerkitseEraantyneet", 1093, Muutos::Merkitse, Rajaus::Eraantyvat, "Merkitse erääntyvät"});
}

void MerkitseSailyttaenEraantyneet()
{
    merkitse({"MerkitseSailyttaenEraantyneet", 1095, Muutos::MerkitseSailyttaen, Rajaus::Eraantyvat,
              "Merkitse erääntyvät säilyttäen"});
}

void MerkintaPoistaEraantyneet()
{
    merkitse({"MerkintaPoistaEraantyneet", 1094, Muutos::Poista, Rajaus::Eraantyvat, "Poista merkintä erääntyvistä"});
}

// Takes the items whose cash discount date is the given day or later, so the discount can still be
// had on that day.
void MerkitseKassaAle()
{
    merkitse({"MerkitseKassaAle", 1096, Muutos::Merkitse, Rajaus::KassaVoimassa, "Merkitse maksettaviksi"});
}

void MerkitseSailyttaenKassaAle()
{
    merkitse({"MerkitseSailyttaenKassaAle", 1098, Muutos::MerkitseSailyttaen, Rajaus::KassaVoimassa,
              "Merkitse maksettaviksi säilyttäen"});
}

void MerkintaPoistaKassaAle()
{
    merkitse({"MerkintaPoistaKassaAle", 1097, Muutos::Poista, Rajaus::KassaVoimassa, "Poista merkintä"});
}

// Takes the items whose cash discount date is exactly the day given. Today is just the suggested
// answer, and another day may be typed. The place number is the same as in MerkitseKassaAle, so
// the routine name is what tells the two apart in trapped.
void MerkitseKassaAleTanaan()
{
    merkitse({"MerkitseKassaAleTanaan", 1096, Muutos::Merkitse, Rajaus::KassaEraantyy, "Merkitse maksettaviksi"});
}

void MerkitseSailyttaenKassaAleTanaan()
{
    merkitse({"MerkitseSailyttaenKassaAleTanaan", 1098, Muutos::MerkitseSailyttaen, Rajaus::KassaEraantyy,
              "Merkitse maksettaviksi säilyttäen"});
}

void MerkintaPoistaKassaAleTanaan()
{
    merkitse({"MerkintaPoistaKassaAleTanaan", 1097, Muutos::Poista, Rajaus::KassaEraantyy, "Poista merkintä"});
}

namespace {

// Marks "v" the row whose IBAN is not valid as the row is stored now, read again under the
// ledger's write lock; its line of the report, none when it is valid now.
std::optional<QString> merkitseLukossa(jet::Recordset& rs)
{
    // The lock is taken before the edit begins, so the IBAN checked below is the one the mark is
    // written beside. Leaving without a commit, as for a valid IBAN, writes nothing.
    jet::Transaction tapahtuma(rs, jet::Transaction::Mode::Immediate);
    rs.edit();
    const QString iban = rs.value(QStringLiteral("IBAN")).toString();
    // Spaces are removed for the check alone; the report shows the IBAN as it is stored.
    if (fe_TarkistaIBAN(fe_IlmanValilyonteja(iban))) {
        rs.cancelUpdate();
        return std::nullopt;
    }
    // The "v" replaces any mark the row had, including an "x" or an amount.
    rs.setValue(QStringLiteral("Maksuehdotus"), QStringLiteral("v"));
    const QString nimi = rs.value(QStringLiteral("Myyjän nimi")).toString();
    rs.update();
    tapahtuma.commit();
    return nimi + QStringLiteral("/ ") + iban + QStringLiteral("\r\n");
}

// A row changed by another workstation since the walk read it is marked by what it holds now: the
// refused edit has let go of what the walk read, and the row is read again.
std::optional<QString> merkitseVirheellinenIban(jet::Recordset& rs)
{
    // One retry is allowed. The first errChangedByAnother leads to a second round, by which time
    // the failed transaction has been closed by the unwinding; a second one, or any other error,
    // goes on to the caller.
    for (int kerta = 0;; ++kerta) {
        try {
            return merkitseLukossa(rs);
        } catch (const vb::Error& virhe) {
            if (virhe.number() != jet::errChangedByAnother || kerta > 0) throw;
        }
    }
}

// The row's line of the report when its IBAN is not valid. Another workstation's change of it is
// neither written over nor a reason to stop the walk; a row deleted meanwhile is passed over.
std::optional<QString> tarkastaIban(jet::Recordset& rs)
{
    // The check runs first on the values the walk has read, so the write lock is taken just for
    // rows that look invalid. The try covers both the reading and the marking, as a deletion may
    // show up in either.
    try {
        if (fe_TarkistaIBAN(fe_IlmanValilyonteja(rs.value(QStringLiteral("IBAN")).toString()))) return std::nullopt;
        return merkitseVirheellinenIban(rs);
    } catch (const vb::Error& virhe) {
        if (virhe.number() != jet::errRecordDeleted) throw;
        return std::nullopt;
    }
}

}  // namespace

// Walks the open items, marks the rows with an invalid IBAN and gathers their names and numbers
// into a report. The clipboard is replaced only when at least one was found; the open items are
// shown again in either case.
void TarkastaIBANit()
{
    trapped(0, "Ostolaskut", "TarkastaIBANit", [] {
        if (ui::MsgBox(QStringLiteral("Tarkistetaanko IBAN tilinumerot?"), ui::vbYesNo,
                       QStringLiteral("IBAN tilinumeroiden tarkistus"))
            != ui::vbYes)
            return;
        const ui::BusyCursor kello;
        QString raportti = QStringLiteral("Tunnistamattomat IBAN tilit:\r\n");
        int virheellisia = 0;
        if (gAvoimetRs && gAvoimetRs->recordCount() > 0) {
            // The clone has a position of its own, so the walk does not move the current row of
            // the shared recordset.
            const auto rs = gAvoimetRs->clone();
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                if (const std::optional<QString> rivi = tarkastaIban(*rs)) {
                    raportti += *rivi;
                    ++virheellisia;
                }
            }
        }
        raportti += QStringLiteral("Virheellisiä IBAN tilinumeroista %1\r\n").arg(virheellisia);
        if (virheellisia > 0) {
            ui::clipboard().clear();
            ui::clipboard().setText(raportti);
            ui::MsgBox(
                QStringLiteral("Löytyi %1 laskua, joissa virheellinen IBAN. Merkitty maksuun -kenttään v-kirjain ja "
                               "kopioitu leikepöydälle")
                    .arg(virheellisia),
                ui::vbOKOnly, QStringLiteral("TUNNISTAMATTOMIA IBAN TILINUMEROITA"));
        }
        NaytaAvoimetLaskut();
    });
}

// Asks for consent to each marked payment that exceeds its open amount; the first refusal gives
// false. With no open items it gives true, leaving it to OnkoMaksettavia, which the payment
// commands call next, to say that there is nothing to pay.
bool SaaMaksaaYlikorkoineen()
{
    return trapped(1142, "Ostolaskut", "SaaMaksaaYlikorkoineen", false, [] {
        if (!gAvoimetRs || gAvoimetRs->recordCount() == 0) return true;
        // This is the shared recordset itself and not a clone, so its current row moves with the
        // walk.
        jet::Recordset& rs = *gAvoimetRs;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QVariant merkki = rs.value(QStringLiteral("Maksuehdotus"));
            if (!ostolaskut::onMerkitty(merkki)) continue;
            const double m = ostolaskut::merkinnanArvo(merkki);
            const double avoinna = fe_NullNollaksi(rs.value(QStringLiteral("Avoinna")));
            // With 100.00 open, a mark of 100.00 passes silently and one of 103.50 asks about
            // 3.50. The second test lets zero and negative amounts through, such as -10 against an
            // open -20, where no excess is being paid.
            if (m <= avoinna || m <= 0) continue;
            const QString kysymys = QStringLiteral("Myyjän ") + rs.value(QStringLiteral("Myyjän nimi")).toString()
                + QStringLiteral(" laskua on avoinna ") + vb::Format(avoinna, QStringLiteral("0.00"))
                + QStringLiteral(" euroa,\nmutta merkitty maksettavaksi ") + vb::Format(m, QStringLiteral("0.00"))
                + QStringLiteral(" euroa.\n\nHaluatko siis maksaa ylikorkoa ")
                + vb::Format(KaksDes(m - avoinna), QStringLiteral("0.00")) + QStringLiteral(" euroa?");
            // The default button is No, so pressing Enter does not approve the extra payment.
            if (ui::MsgBox(kysymys, ui::vbYesNo | ui::vbDefaultButton2) != ui::vbYes) return false;
        }
        return true;
    });
}

// Looks for the first marked row, reading by row number so that no current row has to move. The
// message comes both when nothing is marked and when no open items have been loaded.
bool OnkoMaksettavia()
{
    if (gAvoimetRs) {
        const auto rs = gAvoimetRs->clone();
        const int merkinta = rs->fieldIndex(QStringLiteral("Maksuehdotus"));
        for (int rivi = 0; rivi < rs->recordCount(); ++rivi)
            if (ostolaskut::onMerkitty(rs->valueAt(rivi, merkinta))) return true;
    }
    ui::MsgBox(QStringLiteral("Ei maksettavia"));
    return false;
}

void NollaaSuorituksenTositenumero()
{
    trapped(0, "Ostolaskut", "NollaaSuorituksenTositenumero", [] {
        if (ui::MsgBox(
                QStringLiteral(
                    "Aloitetaanko suorituksen tositenumerointi taas 1:stä? (Esimerkiksi tilikaudenvaihdetilanne)"),
                ui::vbYesNo)
            != ui::vbYes)
            return;
        // The question promises numbering from 1, and the file is given 0, the number before it.
        se_KirjoitaTiedosto(gYrityksenHakemisto + QStringLiteral("suortosn.oma"), QStringLiteral("0"));
    });
}
