#pragma once
// The copy of a markka company into a new company folder with every stored amount in euro and
// its settings pointing to the new folder and saying euro; the markka company stays as it was
// and is marked as converted. The new company is put together in a hidden folder of the data
// root and takes the chosen folder's place only when every step has succeeded, so that a failure
// leaves neither a half-converted company nor the mark.
#include <QString>

#include <optional>

// The conversion of the company in the company list's selected row, with its questions.
void KopioiEuroiksi(const QString& nimi, const QString& hakemisto);
// The proposed name of the new folder for the company of gYrityksenHakemisto: the first four
// characters of its folder name + "euro", then "eur1" to "eur9"; empty when all of them are taken.
QString EuroHakemistoEhdotus();
// Why the name cannot be the new company's folder (the message for the user), or nothing; the
// folder is made, reserved for the conversion, when it can be, and stays so until the conversion
// (or the next reservation) ends.
QString varaaEuroHakemisto(const QString& nimi);
// Removes what conversions that were killed left in the data root: a conversion that had done its
// work and had its mark ready is finished (its new company put in place and the markka company
// marked), any other loses its reserved folder while it is empty; the hidden folder of the work
// goes last. Each conversion does so first.
void poistaKeskenJaaneetMuunnokset();
// Whether the folder of the data root is reserved for a conversion under way or killed: no
// company yet.
bool onKeskenOlevaMuunnos(const QString& kansio);
// The dialog that asks for the new folder and reserves it: its name, none when cancelled
// (gPeruttu tells too).
std::optional<QString> kysyEuroHakemisto(const QString& ehdotus);

// The conversion of the company folder `vanha` into the reserved, empty folder `uusi`: true when
// done and marked; otherwise the failure is reported and both the new folder and the work are gone.
bool MuunnaYritysEuroiksi(const QString& vanha, const QString& uusi);

// The amounts of every ledger (*.kvo) of the folder, each ledger in one transaction.
void MuunnaOstoreskontratietokannat(const QString& hakemisto);
// The settings files of the new folder written from the old folder's: the old folder's path
// replaced by the new one's and the currency set to euro.
void VaihdaPerustietojenHakemistopolku(const QString& vanha, const QString& uusi);
// The family's customer (*.qak) and product (*.qtk) registers of the folder.
void MuunnaAsiakaskortistot(const QString& hakemisto);
void MuunnaTuotekortistot(const QString& hakemisto);
