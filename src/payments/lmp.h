#pragma once
// Module LMP: the domestic LM02 payment file. Per payment date the file holds a batch record
// LM0200, one LM0210 per payment with its LM0219 message continuations, and a batch total
// LM0290. Every record is 300 characters of Windows-1252, one byte each, ended by CR LF; a
// character the code page lacks is written as "?".
#include "ledger/ostolaskut.h"
#include "payments/maksutiedosto.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace jet {
class Recordset;
}

// Payment table: lmpapudb.tmp in the program run's work folder (maksulistanTiedosto), table
// Maksulista, from the marked rows of the open items gAvoimetRs (read through a clone). No IBAN is
// checked; an invoice without a domestic account gets the one its Finnish IBAN holds.
void Lmp(const QString& vertailupaiva);
// The same from the given open items.
void Lmp(const jet::Recordset& avoimet, const QString& vertailupaiva);

// The batch fields as typed in the window.
struct LmpErantiedot {
    QString palvelutunnus;  // written zero-filled to 9
    QString nimiTarkenne;  // written in 35
    QString maksajanTunnus;  // written in 10
};

enum class LmpLoppu {
    Valmis,  // the file is in place
    MaksajanTiliVirheellinen,  // the paying account has errors: told, nothing written
    NollaTaiNegatiivinen,  // a payment of zero or less: told, nothing written
    EiTaulua,  // the payment table could not be built: reported, nothing written
    EiTallennettu,  // the target was taken meanwhile and the user let the file go: told
};

struct LmpTulos {
    LmpLoppu loppu = LmpLoppu::Valmis;
    double yhteissumma = 0;  // of the written payments
    QStringList maksetut;  // the ledger rows (Reskontratunniste) of the written payments
    NaytetytMaksut luetut;  // the rows the table was built from, as they were read
    std::shared_ptr<Maksuvaraus> varaus;  // the written rows, reserved until recorded or let go
};

// Builds the payment table from gAvoimetRs (Lmp) and writes the file from it: for each payment
// date in ascending order one batch of that date's rows in table order. A payment whose account
// has errors is told and left out. The target is written whole beside itself and put in place
// only when the run completes, over nothing or over the file the run saw only (sijoitaMaksutiedosto);
// appending, this run's records are added under the file's lock to its end as it is then. A run
// that stops, also by an error thrown to the caller, leaves it as it was. `kohde` is what the
// window saw of the target before its questions; without it the run looks at its start.
LmpTulos KirjoitaLmpTiedosto(const QString& vertailupaiva, const QString& tiedosto, bool jatketaan,
                             const LmpErantiedot& erantiedot, const std::optional<Kohdetiedosto>& kohde = {});
// The caption of the LM02 window and its questions.
QString lmpTiedostonOtsikko();

// After a written file: the total, the question "Tallennetaanko maksut?" and on Yes the recording
// of the written payments only (TallennaMaksutLmp with their ledger rows: a payment left out keeps
// its mark) with the reload of the open items; then the file in the user's editor when asked.
void LmpTiedostonJalkeen(const LmpTulos& tulos, const QString& vertailupaiva, const QString& tiedosto,
                         bool naytaTiedosto);

// What the payment-file runs (LM02 and SEPA) ask of the payment lists, set by them; reset with the
// program's state. An empty one closes nothing and accepts every date.
struct LmpKytkennat {
    // Unloads the on-screen payment list.
    std::function<void()> suljeRuudulleMaksulista;
    // TarkistaPvmEro: whether the date text of the kind ("suoritus") is accepted.
    std::function<bool(const QString& pvm, const QString& laji)> tarkistaPvmEro;
};
LmpKytkennat& lmpKytkennat();
