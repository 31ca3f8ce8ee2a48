#pragma once
// What the two payment-file windows (LM02 and SEPA credit transfer) share in their OK runs: the
// run flag, the reference-date checks and the choice of what happens to an existing target.
#include "ledger/ostolaskut.h"

#include <QString>
#include <QStringList>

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
// whether the run is appended to it; No to both leaves it alone.
enum class MaksutiedostonKohde { Uusi, Korvataan, Jatketaan, Peruttu };
MaksutiedostonKohde maksutiedostonKohde(const QString& tiedosto, const QString& otsikko);

// "Tallennetaanko maksut?" after a written file; Yes records the file's payments, the ledger rows
// (Reskontratunniste) maksetut, on the dates the reference date gives them (the recording reloads
// the open items) and unloads the on-screen payment list. A row marked since the file was written,
// on another workstation say, is not in the file and keeps its mark; a row of the file changed
// since (luetut holds it as the file read it) is named to the user instead of recorded.
void kysyJaTallennaMaksut(const QString& vertailupaiva, const QStringList& maksetut, const NaytetytMaksut& luetut);
