// The journals' menu entries: each asks its period in its dialog and runs the journal.
#include "reports/paivakirjat.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "ledger/frmkustpyhteenveto.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/error.h"
#include "reports/frmostolaskupaivakirja.h"
#include "reports/frmostolpvkkontta.h"
#include "reports/frmsuorituspaivakirja.h"
#include "reports/frmsuorpvktileittain.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

// Runs each menu entry along the same path: load the dialog, show it modally, copy its fields into
// a selection struct and hand that to the journal's writer. A cancelled dialog or a false from the
// writer ends the run there, so nothing is shown or printed. A written journal goes on to
// paivakirjanLopetus, except the cost-centre summaries, which ask about paper themselves.
// Cancelling is signalled through the global gPeruttu.
const char* const moduuli = "Paivakirjat";

// The dialog, loaded once and kept; false when the user cancelled it.
template <class Kysely>
bool kysy(Kysely* kysely, const QString& otsikko = {})
{
    // An empty title leaves the caption alone. Entries that share one kept dialog must pass theirs
    // each time, or the previous entry's title would still show.
    if (!otsikko.isEmpty()) ui::setCaption(kysely, otsikko);
    kysely->exec();
    // The answer is gPeruttu, not the result of exec(), so it has to be read before another window
    // can change it.
    return !gPeruttu;
}

// Serves both by-account journals. They share the dialog, the table and the printout; only the
// title and the flag differ.
void tilipaivakirja(const char* rutiini, const QString& otsikko, bool kustannuspaikoittain)
{
    trapped(1116, moduuli, rutiini, [&] {
        frmOstolPvkKontta* kysely = frmOstolPvkKontta::lataa();
        if (!kysy(kysely, otsikko)) return;
        // Filled by position in the struct's order. The first four are all strings, so a swapped
        // pair would still compile.
        const TilipaivakirjanValinnat valinnat{kysely->txtTiedosto()->text(), kysely->txtAlku()->text(),
                                               kysely->txtLoppu()->text(), kysely->txtTositenumero()->text(),
                                               kustannuspaikoittain};
        if (!kirjoitaTilipaivakirja(valinnat)) return;
        paivakirjanLopetus(valinnat.tiedosto, laskupaivakirjanTaulu, LaskuPvkPaperille, valinnat.alku, valinnat.loppu);
    });
}

// The field name and the printout must be passed as a matching pair; nothing here checks that they
// belong together.
void kustannuspaikkayhteenveto(const char* rutiini, const QString& otsikko, const QString& kentta,
                               Paivakirjatuloste tulosta)
{
    trapped(1116, moduuli, rutiini, [&] {
        frmKustpYhteenveto* kysely = frmKustpYhteenveto::lataa();
        if (!kysy(kysely, otsikko)) return;
        // With optDebet unchecked the centre is taken from the credit side's row.
        const KustannuspaikkojenValinnat valinnat{kysely->txtTiedosto()->text(), kysely->txtAlku()->text(),
                                                  kysely->txtLoppu()->text(), kentta, kysely->optDebet()->isChecked()};
        if (!kirjoitaKustannuspaikkayhteenveto(valinnat)) return;
        // No journal window opens for this summary, so the choice of paper is made here. The file
        // is already in place and stays whatever the answer.
        if (ui::MsgBox(QStringLiteral("Tulostetaanko kustannuspaikkayhteenveto paperille?"),
                       ui::vbYesNo | ui::vbQuestion)
            != ui::vbYes)
            return;
        // Created after the answer, so it spans the printing and not the wait for the user.
        ui::BusyCursor odota;
        tulosta(valinnat.tiedosto, valinnat.alku, valinnat.loppu);
    });
}

}  // namespace

void Laskupaivakirja()
{
    trapped(1116, moduuli, "Laskupaivakirja", [] {
        frmOstolaskupaivakirja* kysely = frmOstolaskupaivakirja::lataa();
        if (!kysy(kysely)) return;
        const LaskupaivakirjanValinnat valinnat = kysely->valinnat();
        if (!kirjoitaLaskupaivakirja(valinnat)) return;
        paivakirjanLopetus(valinnat.tiedosto, laskupaivakirjanTaulu, LaskuPvkPaperille, valinnat.alku, valinnat.loppu);
    });
}

void LaskupaivakirjaTileittain()
{
    tilipaivakirja("LaskupaivakirjaTileittain", QStringLiteral("Ostolaskupäiväkirja tileittäin"), false);
}

void LaskupaivakirjaTileittainKustannuspaikoittain()
{
    tilipaivakirja("LaskupaivakirjaTileittainKustannuspaikoittain",
                   QStringLiteral("Ostolaskupäiväkirja tileittäin kustannuspaikoittain"), true);
}

void KustannuspaikkayhteenvetoOstorKp()
{
    kustannuspaikkayhteenveto("KustannuspaikkayhteenvetoOstorKp",
                              QStringLiteral("Kustannuspaikkayhteenveto OstorKp-kentän mukaan"),
                              QStringLiteral("Ostor kp"), KustannuspaikkayhteenvetoOrPaperille);
}

void KustannuspaikkayhteenvetoKirjanpKp()
{
    kustannuspaikkayhteenveto("KustannuspaikkayhteenvetoKirjanpKp",
                              QStringLiteral("Kustannuspaikkayhteenveto KirjanpKp-kentän mukaan"),
                              QStringLiteral("Kirjanp kp"), KustannuspaikkayhteenvetoKpPaperille);
}

void Suorituspaivakirja()
{
    // Declared outside the try block so that the handler can still read how far the writer got.
    int paikka = 0;
    try {
        frmSuorituspaivakirja* kysely = frmSuorituspaivakirja::lataa();
        if (!kysy(kysely)) return;
        const SuorituspaivakirjanValinnat valinnat = kysely->valinnat();
        if (!kirjoitaSuorituspaivakirja(valinnat, paikka)) return;
        // Marks the closing steps: a failure in the journal window or the printout is reported
        // with "paikka = 28", one in the dialog with "paikka = 0".
        paikka = 28;
        paivakirjanLopetus(valinnat.tiedosto, suorituspaivakirjanTaulu, SuorPvkPaperille, valinnat.alku,
                           valinnat.loppu);
    } catch (...) {
        // Comes first in the handler, while the exception is still the current one; the report
        // follows it.
        vb::captureCurrentException();
        ui::restorePointer();
        se_VirheRaportti(1115, QString::fromUtf8(moduuli),
                         QStringLiteral("Suorituspaivakirja, paikka = %1").arg(paikka));
    }
}

void SuorituspaivakirjaTileittain()
{
    trapped(1115, moduuli, "SuorituspaivakirjaTileittain", [] {
        frmSuorPvkTileittain* kysely = frmSuorPvkTileittain::lataa();
        if (!kysy(kysely)) return;
        const SuoritustenTilipaivakirjanValinnat valinnat{kysely->txtTiedosto()->text(), kysely->txtAlku()->text(),
                                                          kysely->txtLoppu()->text(),
                                                          kysely->txtTositenumero()->text()};
        if (!kirjoitaSuorituspaivakirjaTileittain(valinnat)) return;
        paivakirjanLopetus(valinnat.tiedosto, suorituspaivakirjanTaulu, SuorPvkPaperille, valinnat.alku,
                           valinnat.loppu);
    });
}
