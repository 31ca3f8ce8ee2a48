#pragma once
// The journals handed to the family's bookkeeping program. A journal is a small database file
// holding one table of narrow, fixed columns, which that program reads: the purchase-invoice
// journal (one line per posting row of the period's invoices), its sums by account, by account
// and cost centre, the cost-centre summary, and the payment journal with its sums by account. Each journal asks its period, writes the file,
// shows it in the journal window and prints it when the user says so.
//
// A journal never leaves a half-written file: it writes a new file beside the target and puts it
// in the target's place only when the table is complete, and never over a file another
// workstation wrote there after the run looked (the user is told). It refuses the open ledger and the
// company's seller register as a target and asks before it replaces a file that is not a journal.
#include <QString>
#include <QtGlobal>

namespace jet {
class Recordset;
}

// The hand-over tables.
extern const QString laskupaivakirjanTaulu;  // "pvk01_laskupäiväkirja"
extern const QString suorituspaivakirjanTaulu;  // "pvk01_suorituspäiväkirja"

// The menu entries: each shows its dialog and runs the journal; errors are reported.
void Laskupaivakirja();
void LaskupaivakirjaTileittain();
void LaskupaivakirjaTileittainKustannuspaikoittain();
void KustannuspaikkayhteenvetoOstorKp();
void KustannuspaikkayhteenvetoKirjanpKp();
void Suorituspaivakirja();
void SuorituspaivakirjaTileittain();

// The printouts of a written hand-over file, with the period in their subtitle.
void LaskuPvkPaperille(const QString& tiedosto, const QString& alku, const QString& loppu);
void KustannuspaikkayhteenvetoOrPaperille(const QString& tiedosto, const QString& alku, const QString& loppu);
void KustannuspaikkayhteenvetoKpPaperille(const QString& tiedosto, const QString& alku, const QString& loppu);
void SuorPvkPaperille(const QString& tiedosto, const QString& alku, const QString& loppu);

// "****" into every empty (or Null) Debet and then every empty Kredit of a journal table, from
// its first row. Traps nothing.
void TaytaTyhjatTilit(jet::Recordset& rs);

// ---- the runs after their dialogs ----
// The period texts have passed the dialog's date test. Each writes the hand-over file and gives
// true, or false when the target was refused, the user declined to replace it or another
// workstation wrote it meanwhile; the journal window and the printout are left to the caller
// (paivakirjanLopetus). Failures throw, and the file at the target stays as it was.

struct LaskupaivakirjanValinnat {
    QString tiedosto;
    QString alku;
    QString loppu;
    QString tositelaji;
    bool seliteSellaisenaan = true;  // the posting's own texts, else seller and goods
};
bool kirjoitaLaskupaivakirja(const LaskupaivakirjanValinnat& valinnat);

struct TilipaivakirjanValinnat {
    QString tiedosto;
    QString alku;
    QString loppu;
    QString tositenumero;  // as typed
    bool kustannuspaikoittain = false;
};
bool kirjoitaTilipaivakirja(const TilipaivakirjanValinnat& valinnat);

struct KustannuspaikkojenValinnat {
    QString tiedosto;
    QString alku;
    QString loppu;
    QString kentta;  // "Ostor kp" or "Kirjanp kp"
    bool debet = false;  // the centre is on the debit side's row, else on the credit side's
};
bool kirjoitaKustannuspaikkayhteenveto(const KustannuspaikkojenValinnat& valinnat);

// What describes a payment's lines: the posting's own text (of the first posting with an amount,
// or of the posting on the purchase-debt account), or the seller and the goods.
enum class SuorituksenSelite { Sellaisenaan, Ostovelkarivilta, MyyjaTavara };

struct SuorituspaivakirjanValinnat {
    QString tiedosto;
    QString alku;
    QString loppu;
    QString tositelaji;
    SuorituksenSelite selite = SuorituksenSelite::MyyjaTavara;
};
// `paikka` tells how far the run got, for the report of a failure.
bool kirjoitaSuorituspaivakirja(const SuorituspaivakirjanValinnat& valinnat, int& paikka);

struct SuoritustenTilipaivakirjanValinnat {
    QString tiedosto;
    QString alku;
    QString loppu;
    QString tositenumero;  // as typed
};
bool kirjoitaSuorituspaivakirjaTileittain(const SuoritustenTilipaivakirjanValinnat& valinnat);

// A journal's printout of its file over the period.
using Paivakirjatuloste = void (*)(const QString& tiedosto, const QString& alku, const QString& loppu);

// The closing steps of a written journal: the journal window on the table and, when the user
// chose paper there, the printout.
void paivakirjanLopetus(const QString& tiedosto, const QString& taulu, Paivakirjatuloste tulosta, const QString& alku,
                        const QString& loppu);

// The first voucher number typed: the whole part of its number, 0 for none; error 6 beyond the
// 32-bit range.
qint32 ensimmainenTositenumero(const QString& teksti);
