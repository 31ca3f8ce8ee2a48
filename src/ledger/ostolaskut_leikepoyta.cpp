// The Ostolaskut module: one-off payments from a table on the clipboard.
#include "ledger/ostolaskut.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tietokanta.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/numbers.h"

#include <QRegularExpression>

namespace {

// Asks the three questions in turn and gives true once each is answered Yes. The first other
// answer ends the asking, and the import then stops before the clipboard or the ledger is touched.
bool jatketaanko()
{
    const QString otsikko = QStringLiteral("TYÖKALU KERTALUONTEISIEN MAKSUJEN TUONTIIN. LIITETÄÄN LEIKEPÖYDÄLTÄ");
    const char* const kysymykset[] = {
        "Leikepöydällä tulee olla 4 tietoa/maksu: nimi, IBAN, Viitenumero ja summa. Käyttö omalla vastuulla "
        "Jatketaanko?",
        "Toimintoa ei ole testattu. Käyttö omalla vastuulla Jatketaanko silti?",
        "Aloitetaan, paina Kyllä",
    };
    for (const char* kysymys : kysymykset)
        if (ui::MsgBox(QString::fromUtf8(kysymys), ui::vbYesNo | ui::vbQuestion, otsikko) != ui::vbYes) return false;
    return true;
}

// One payee as a new open invoice.
void lisaaMaksu(jet::Database& kanta, jet::Recordset& ostot, const QStringList& kentat, double tosite)
{
    // QDateTime turns an invalid time beside a valid date into midnight, so both dates are stored
    // without a time of day.
    const QDateTime tanaan(vb::Date(), QTime());
    const double summa = fe_yleisval(kentat.value(3));
    ostot.addNew();
    ostot.setValue(QStringLiteral("Tila"), ostolaskut::tilaAvoin);
    ostot.setValue(QStringLiteral("Laskuntunniste"), VapaaLaskuntunniste(kanta));
    ostot.setValue(QStringLiteral("Reskontratunniste"), VapaaReskontratunniste(kanta));
    ostot.setValue(QStringLiteral("Myyjän nimi"), kentat.value(0));
    ostot.setValue(QStringLiteral("IBAN"), kentat.value(1));
    ostot.setValue(QStringLiteral("Viitenumero"), kentat.value(2));
    ostot.setValue(QStringLiteral("Summa"), summa);
    // Nothing has been paid yet, so the open amount starts equal to the total.
    ostot.setValue(QStringLiteral("Avoinna"), summa);
    ostot.setValue(QStringLiteral("Tavaran selostus"), QStringLiteral("Palautus"));
    ostot.setValue(QStringLiteral("Laskunnumero"), QString());
    ostot.setValue(QStringLiteral("Laskun pvm"), tanaan);
    ostot.setValue(QStringLiteral("Eräpäivä"), tanaan);
    ostot.setValue(QStringLiteral("Tositenumero"), tositeTekstina(tosite));
    ostot.update();
}

// Blanks around a line go; a tab at either end stays a field separator.
QString ilmanReunavaleja(const QString& rivi)
{
    // Only spaces are cut, since trimming tabs would shift the fields. A line " \tFI\t123\t50 "
    // becomes "\tFI\t123\t50", which splits into an empty name with the IBAN still at index 1.
    qsizetype alku = 0;
    qsizetype loppu = rivi.size();
    while (alku < loppu && rivi[alku] == u' ') ++alku;
    while (loppu > alku && rivi[loppu - 1] == u' ') --loppu;
    return rivi.mid(alku, loppu - alku);
}

}  // namespace

void TuoKertamaksutLeikepoydalta()
{
    if (!jatketaanko()) return;
    trapped(0, "Ostolaskut", "TuoKertamaksutLeikepoydalta", [] {
        const ui::BusyCursor kello;
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        // The transaction is open before the voucher counter is read and is committed after the
        // counter is written. An exception on the way leaves the commit undone, so the payments of
        // one paste go in together.
        jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
        double tosite = tositelaskurinArvo();
        const auto ostot = kanta.openRecordset(ostolaskut::taulu, jet::RecordsetType::Table);
        static const QRegularExpression rivinvaihto(QStringLiteral("\r\n|\r|\n"));
        for (const QString& rivi : ui::clipboard().text().split(rivinvaihto)) {
            const QString maksu = ilmanReunavaleja(rivi);
            if (maksu.isEmpty()) continue;
            // The number advances after the empty-line check, so blank lines use up no voucher
            // number. With nothing to import, the counter is written back as it was read.
            tosite = seuraavaTosite(tosite);
            lisaaMaksu(kanta, *ostot, maksu.split(u'\t'), tosite);
        }
        kirjaaTositelaskuri(tositelaskuri, tositeTekstina(tosite));
        tapahtuma.commit();
    });
    // By now the lambda has ended, and its transaction, recordset and connection are closed before
    // the list is shown again.
    NaytaAvoimetLaskut();
}
