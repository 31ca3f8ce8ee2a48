#pragma once
// The checks of invoice entry and the save: date shorthands, Finnish and RF references, the
// duplicate warning and question, the voucher number already in use, and folTallenna, which writes
// the invoice row and its posting rows in one transaction under a save-in-progress marker.
//
// Logic only: the window passes the boxes' texts and "today"; every message goes through the
// prompt service.
#include "ledger/ostolaskunsyotto.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class Tiliointityo;

namespace jet {
class Database;
}

namespace ostolaskuntallennus {

// ---- date boxes ----

// The date a box's text stands for: a date as typed, or built from a shorthand. In the invoice
// date box a bare day 1-31 ("15", "15.") is the latest such day up to today; in the other boxes
// "+n" counts days from the invoice date and a bare day is the next such day from the invoice
// date. Both take DDMMYY and DDMMYYYY. nullopt when the text gives no date.
std::optional<QDate> pvmLyhenteesta(const QString& teksti, bool laskunPvm, const QString& laskunPvmTeksti,
                                    const QDate& tanaan);

// The check on leaving a date box: an empty text is accepted; a shorthand is written back as its
// date (D.M.YYYY); a text that gives no date is refused with its message unless the focus goes
// to "&Poistu" or "T&yhjennä" (poistutaan); a year outside 1900-2900 must be confirmed. A shown
// message raises gPvmEroKysytty.
bool PvmTarkistus(QString& teksti, bool laskunPvm, const QString& laskunPvmTeksti, const QDate& tanaan,
                  bool poistutaan);

// ---- reference ----

// The check on leaving the reference box: blanks and leading zeros go (the text is written back);
// an RF reference must carry valid ISO 11649 check digits, any other a valid 7-3-1 check digit
// (empty passes; no message when poistutaan). A shown message raises gPvmEroKysytty.
bool ViiteTarkistus(QString& teksti, bool poistutaan);

// ---- duplicates and voucher numbers ----

// What makes two invoices the same: seller name, due date, reference and sum.
struct Tunnusmerkit {
    QString nimi;
    QString erapaiva;  // as typed
    QString viite;
    QString summa;  // as typed
};
// Whether Ostolaskut has a row (any state) with all four; with tyhjaEraOnNull an empty due date
// matches rows without one.
bool onSamaLasku(jet::Database& kanta, const Tunnusmerkit& lasku, bool tyhjaEraOnNull);
// The warning after the name, the due date or the reference was typed (new invoices only).
void VaroitaSamastaLaskusta(const Tunnusmerkit& lasku);
// The question before saving; true when the user does not want a twin saved. The ledger is read
// through the connection given (the entry window keeps one open), or one opened for the look-up.
bool EiTallennetaSamaaLaskua(const Tunnusmerkit& lasku);
bool EiTallennetaSamaaLaskua(const Tunnusmerkit& lasku, jet::Database& kanta);

// "tosnotar.oma": whether voucher numbers are checked (key chkTarkistetaan; on when missing).
inline const QString tosnotarTiedosto = QStringLiteral("tosnotar.oma");
// Whether the voucher number is stored in Ostolaskut or held by a save in progress; read through
// the connection given, or one opened for the look-up.
bool TositenumeroJoKaytossa(const QString& tositenumero);
bool TositenumeroJoKaytossa(const QString& tositenumero, jet::Database& kanta);

// ---- saving ----

// How the entry window saves: a new invoice, a rewrite of an edited one, or its postings only.
enum class Tallennuslaji { Uusi, Korjaus, VainTiliointi };

// The invoice as the window's boxes hold it, by the boxes' names (txtMyyjanNimi, txtSumma, …),
// with the message type's item text.
struct Lasku {
    QHash<QString, QString> tekstit;
    QString viestinTyyppi;
    // The voucher number the program proposed for the box; the user may have typed another.
    QString ehdotettuTosite;
    // The entry's check found the voucher number free; the save checks it again where no other
    // workstation can store it meanwhile.
    bool tositeVapaana = false;
    QString teksti(const char* nimi) const { return tekstit.value(QString::fromLatin1(nimi)); }
};

struct Tunnisteet {
    QString laskuntunniste;
    QString reskontratunniste;
};

// Every work row with a negative amount gets its sides exchanged and the amount turned positive.
void kvo_kaannaDKjosNeg(Tiliointityo& rivit);

// The question whether to save with a voucher number already in use; true for Yes.
bool kysyKaytossaOlevasta(const QString& tositenumero);

// Saves the invoice and the work rows (negative amounts turned to the other side first) in one
// transaction on the ledger connection the entry window keeps, whose pages it has read already. A new invoice's voucher number is settled inside it: the program's proposal that
// another workstation took meanwhile (the voucher counter, read again, has reached it) gives way
// to the next number, and the user is told so; where numbers are checked, a number stored
// meanwhile is put to the user through tallennetaankoSilti after the transaction is given up, the
// save done again on Yes. When no next number can be given the failure is reported and nothing is
// saved. The voucher counter is written before the commit. A new invoice takes ids one above both
// the window's counters and the largest stored ones, and the counters follow; an edited invoice
// (`lahde`, as the window read it) keeps its ids and the user's note (muistio) of its row, and
// loses its payment mark; it is refused with a message when its row or posting rows changed in
// any way since the window read them, or its row is gone or no longer open and unpaid (postings
// only: when its posting rows changed or its row is gone). False after a refusal or a reported
// failure: nothing of the save is stored and the marker is gone.
bool folTallenna(jet::Database& kanta, const Lasku& lasku, Tiliointityo& rivit, Tallennuslaji tapa,
                 Tunnisteet& laskurit, const ostolaskunsyotto::Korjattava& lahde = {},
                 const std::function<bool(const QString& tositenumero)>& tallennetaankoSilti = kysyKaytossaOlevasta);

// The save-in-progress markers "kesken_ostolaskuntallennus_<n>.tmp" of the company folder: the
// voucher number of the save on the first line, the program that writes it on the second. The
// markers of programs known to have ended on this machine are removed when met and not listed.
QString kirjoitaKeskenMerkki(const QString& tositenumero);
QStringList keskenMerkit();

}  // namespace ostolaskuntallennus
