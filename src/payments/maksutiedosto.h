#pragma once
// What the two payment-file windows (LM02 and SEPA credit transfer) share in their OK runs: the
// run flag, the reference-date checks and the choice of what happens to an existing target.
#include "ledger/ostolaskut.h"
#include "platform/os/lockedfile.h"
#include "platform/os/runlock.h"

#include <QString>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

// gMaksutiedostoKaynnissa for the length of a run, cleared on every way out of it, so that a later
// recording never skips the paying-account question on the account of a run that stopped.
class MaksutiedostoKaynnissa {
public:
    MaksutiedostoKaynnissa();
    ~MaksutiedostoKaynnissa();
    MaksutiedostoKaynnissa(const MaksutiedostoKaynnissa&) = delete;
    MaksutiedostoKaynnissa& operator=(const MaksutiedostoKaynnissa&) = delete;
};

// Whether the reference date may be used: a date ("Anna eräpäivä" with the title otherwise), a
// year from 1900 to 2900 or one the user confirms, and one the date plausibility check accepts
// as a payment date.
bool vertailupaivaKelpaa(const QString& pvm, const QString& otsikko);

// Where a run's file goes. An existing target asks whether it is overwritten and, when not,
// whether the run is appended to it; No to both leaves it alone. The run keeps what was under the
// name when it looked, before the questions.
enum class MaksutiedostonKohde { Uusi, Korvataan, Jatketaan, Peruttu };
struct Kohdetiedosto {
    MaksutiedostonKohde tapa = MaksutiedostonKohde::Uusi;
    os::FileSeen nahty;
};
Kohdetiedosto maksutiedostonKohde(const QString& tiedosto, const QString& otsikko);
// The target as a run that was told only whether it appends finds it at its start.
Kohdetiedosto kohdeAlussa(const QString& tiedosto, bool jatketaan);

// Puts a written run's file in place: `sijoita` puts it there as the choice says (overwriting only
// the file the run saw, appending to the file as it is), false when the name holds anything else
// than the run saw: a file another workstation wrote meanwhile. The questions of
// maksutiedostonKohde are then asked again about what is there now, with nothing held while they
// are asked; false, after telling the user that the file was not saved, when both are declined.
bool sijoitaMaksutiedosto(const QString& tiedosto, const QString& otsikko, Kohdetiedosto kohde,
                          const std::function<bool(const Kohdetiedosto&)>& sijoita);

// The ledger rows (Reskontratunniste) of a run's payment file, reserved for the run from before
// its file is written until it records them or gives up, so that another workstation's run at the
// same time leaves them out of its own file. The reservation is a work folder of the run in the
// company folder, holding the rows and the run's lock: a run that a kill ended reserves nothing.
class Maksuvaraus {
public:
    // Reserves those of the rows that no other run going on holds, under the ledger's write lock
    // (no question is asked there); an empty reservation without a company folder. A ledger whose
    // lock is not had within the wait is the engine's "in use" error naming it (3045): the run
    // stops there, as its file could pay rows another run reserves.
    explicit Maksuvaraus(const QStringList& rivit);
    ~Maksuvaraus();
    Maksuvaraus(const Maksuvaraus&) = delete;
    Maksuvaraus& operator=(const Maksuvaraus&) = delete;

    // Whether the row was reserved for this run; every row is without a company folder.
    bool varattu(const QString& rivi) const;
    // The rows another run held when the reservation was made.
    const QStringList& toisten() const { return toisten_; }
    // Gives the rows up: the run recorded its file, or let it go.
    void vapauta();

private:
    void varaa(const QStringList& rivit);

    std::unique_ptr<os::WorkFolder> kansio_;
    QSet<QString> omat_;
    QStringList toisten_;
    bool kaikki_ = false;
};

// Tells the user which invoices were left out of the run's file, the rows of another
// workstation's file not yet recorded; nothing when none were. `nimet` names each left-out row.
void kerroVaratut(const QStringList& nimet);

// "Tallennetaanko maksut?" after a written file; Yes records the file's payments, the ledger rows
// (Reskontratunniste) maksetut, on the dates the reference date gives them (the recording reloads
// the open items) and unloads the on-screen payment list. A row marked since the file was written,
// on another workstation say, is not in the file and keeps its mark; a row of the file changed
// since (luetut holds it as the file read it) is named to the user instead of recorded.
// The reservation of the file's rows, when given, is given up after the answer.
void kysyJaTallennaMaksut(const QString& vertailupaiva, const QStringList& maksetut, const NaytetytMaksut& luetut,
                          Maksuvaraus* varaus = nullptr);
