#pragma once
// The older backup of one company onto removable media and its restore. The ledger and the
// seller register are compressed beside themselves in the form of the older compression tools and
// copied with the company's settings and form-layout files onto the medium, one medium after
// another when one fills up, each with its information file, which lists the files the backup wrote
// there; the compressed files then go from the company. A medium is held by the backup writing it,
// and a second backup onto it meanwhile is refused. The restore expands the files a medium's
// information file lists (all of a medium of an older version) back into a company, and replaces nothing there
// until every file it takes has been read whole; then it replaces them all together
// (core/vaihto.h), each under the name of the company's file it matches whatever the letter case.
#include <QString>

#include <functional>
#include <optional>

// The modes of the backup: old backups on the medium overwritten without a question, or the user
// warned of them first.
inline const QString kAinaPaalle = QStringLiteral("ainapäälle");
inline const QString kVaroitaVanhasta = QStringLiteral("varoitaVanhasta");

// The backup of the company of gYrityksenHakemisto onto the removable medium.
void TeeLevykevarmuuskopio(const QString& tapa);
void TeeVarmuuskopioUusi(const QString& tapa);
// The same backup into a folder or onto the medium, as the user chooses in formVarmuuskopio;
// the company's name goes into the dialog's text. With no folder the company is the one selected
// in the company list, and with none selected there nothing is done.
void TeeVarmuuskopio(const QString& hakemisto, const QString& nimi);
// The same for the company selected in the company list.
void TeeVarmuuskopio2();

// Writes the medium's information file. Stage 1 begins a backup on the first medium, 0 ends it on
// the last, -1 checks whether the medium was changed and, when it was, counts the new one.
void TallennaVarmuuskopionTiedot(const QString& asema, short vaihe, const QString& tapa);
// Copies one file onto the medium with the questions of an old copy, a full medium and a failure;
// what is copied is read from `luettava` when given (a copy of the file taken beforehand).
void KopioiTiedostoLevykkeelle(const QString& tiedosto, const QString& asema, const QString& luettava = {});

// Restores backup media into the company folder.
void PalautaVarmuuskopio(const QString& hakemisto);
// Removes what restores that were killed left in the data root; each restore does so first.
void poistaKeskenJaaneetPalautukset();

// What the restore takes from the media.
struct Palautettavat {
    bool ostoreskontra = true;  // the ledger (kvo)
    bool myyjat = true;  // the seller register (qmk)
    bool maaritykset = true;  // the settings files (oma)
    bool lomakkeet = true;  // the form-layout files (lom)
};
// frmVarmuusPalautus: the choice, none when cancelled.
std::optional<Palautettavat> kysyPalautettavat();
// formVarmuuskopio: the target folder with its trailing separator, or the removable medium (empty
// when none is mounted); none when cancelled.
std::optional<QString> kysyVarmuuskopionKohde(const QString& teksti);

// The copy of one file onto the medium. A test puts in one that fills up like a diskette; an
// empty function restores the file system's.
using Levykekopioija = std::function<void(const QString& lahde, const QString& kohde)>;
void asetaLevykekopioija(Levykekopioija kopioija);
