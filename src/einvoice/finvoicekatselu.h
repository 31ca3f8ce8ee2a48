#pragma once
// What the e-invoice viewer does without its window: one line per message of a bank's delivery,
// the messages cut out into files of their own, the file names they get and the paper list.
// A delivery is read through FinvoiceRivit, so a compact file lists and cuts out like a
// pretty-printed one; each list line carries the place of its own message.
#include <QString>
#include <QList>
#include <QStringList>

#include <functional>

// The list line of every message that has any of the fields: seller names (joined by ", "),
// buyer, invoice number, invoice date and amount (InvoiceTotalVatIncludedAmount, or
// EpiInstructedAmount when asked), joined by " > ". `viestit` gets the message each line stands
// for, its place (from 1) among all the delivery's messages as the cut-out counts them, since a
// message without those fields has no line (nor have fields before the first message). A file
// with a bare line feed is repaired first: its "_rivitetty" copy is written and then put over the
// file as a whole, or, for a file that may not be written over, listed in its place.
QStringList HaeFinvoicetListalle(const QString& aineisto, bool epiInstructedAmount, QList<int>* viestit = nullptr);

// The cut-out file name of a list line: invoice number, buyer and seller joined by "-", the
// 7-bit Finnish letters and the path characters mapped, made safe and ".xml" appended.
QString fvtdnimi(const QString& rivi);
// A name that stays a plain file of the folder it is put in: every character other than a
// letter, digit, "-", "_" or "." becomes "_", leading dots go, at most 100 characters remain.
QString laillinentiedostonimi(const QString& nimi);
// The names of a list, each a second time made unique by "-2", "-3", … before ".xml", letter
// case not counting.
QStringList yksilollisetNimet(const QStringList& nimet);

// Header modes of a cut-out message: the message's own header lines with the viewer's own
// only when it has none (0 and 4), the viewer's own always (2), the message's own only (3).
namespace otsaketapa {
inline constexpr int omaJosPuuttuu = 0;
inline constexpr int aina = 2;
inline constexpr int viestin = 3;
inline constexpr int erotus = 4;
}  // namespace otsaketapa

// Cuts the n-th message (from 1) of the material out into the folder under the name. The folder
// is made when missing and the presentation files are written into it when missing.
void ErotaFinvoice(int n, const QString& tiedostonNimi, const QString& hakemisto, const QString& aineisto,
                   int otsakkeet);
// Cuts messages out in one reading of the material: message n goes under nimi(n), and a message
// whose name is empty is passed over; the reading stops after the message `viimeinen`. Every line
// holding "<Finvoice" begins the next message; a message left unclosed ends there.
void ErotaFinvoicet(const QString& aineisto, const QString& hakemisto, int otsakkeet,
                    const std::function<QString(int n)>& nimi, int viimeinen);

// Cuts the message of every list line (`viestit`, as HaeFinvoicetListalle gives them) out into
// the folder under the name fvtdnimi gives its line, made unique; the names, in the order of the
// lines.
QStringList ErotaLuettelonLaskut(const QStringList& rivit, const QList<int>& viestit, const QString& aineisto,
                                 const QString& hakemisto);

// The viewer's work folder, with its trailing separator: opened from the company list ("1") a
// folder of the user's own inside the temporary folder, made when missing (the viewer writes
// files of fixed names there); from the open items ("2") the company's "finvoice" folder.
QString katselunTyohakemisto(const QString& tapa);

// The list on paper: seller, buyer, number, date and amount of every list line, the material
// file's path in the heading.
void TulostaFinvoiceluettelo(const QStringList& rivit, const QString& aineisto);
