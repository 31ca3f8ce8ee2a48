#pragma once
// The open register: one register file, one table in it and one recordset gKortistoRs on that
// table, which the register windows share, with this run's subset table "zzRajattu"
// (osakortisto.h); and the file commands of the register windows: open, new, merge, save the
// subset elsewhere, quit.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QMdiArea;

namespace jet {
class Recordset;
}

// Takes gKortistoTaulu of gKortistoKanta into use: opens gKortistoRs on it (unless the caller
// has just opened it), re-creates "zzRajattu" empty with the table's fields and shows the
// register windows.
void OtaKortistoKayttoon(bool rsAvoinna);
// Shows the register windows side by side as columns, the row view last and active.
void NaytaLapsiIkkunat();
// Unloads the register windows.
void KoPoistaLapsiIkkunat();
// Binds the row and card views to gKortistoRs again, after it was opened anew.
void sidoKortistonIkkunat();
// The frame's visible child windows side by side as columns, each the full height.
void sijoitaSarakkeiksi(QMdiArea* alue);
// True when no register is open or the user agrees to close it.
bool SaaSulkea();

// The file commands. Opening and creating close the register windows only once a file has
// been chosen, so cancelling the file dialog changes nothing.
void TiedostoAvaa();
void AvaaKortisto();
void TiedostoUusi();
void UusiKortisto();
// Appends a table of another file to the open table, fields matched by name.
void YhdistaKortisto();
// Saves this run's "zzRajattu" as a table of a new file.
void TallennaToiseksiKortistoksi();
// Saves the rows the last search left in gKortistoRs's filter as a table of a new file.
void TallennaHakutulosKortistoksi();
// Leaves the company and ends the program.
void TiedostoLopeta();

// The seller card files of the family's DOS programs, in the OEM code page. Merging appends
// every card of a ".kt2" file (twelve lines a card) to the open register as a new seller, from
// the file the user chooses or the one named; the cards read before a failure stay. Writing
// puts the rows of a source into a ".kto" file, six lines of 255 characters a card: "rivitila"
// the open register, "rajattu" the subset window, "hakutulos" the search result window.
void YhdistaDOSkortisto();
void YhdistaDOSmyyjakortisto(const QString& tiedosto);
void TallennaDOSkortistoksi(const QString& lahde);
// The open invoices of the family's DOS purchase-ledger program ("avoin.ore", 24 lines an invoice
// in the OEM code page) as new open invoices of the open company, from the file the user chooses.
// The voucher number comes from line 16 and the IBAN and BIC from the seller's account unless
// `tositeJaPankki` is false, as in the earlier form. The invoices read before a failure stay; after
// a whole file the open items are shown anew.
void YhdistaDOSavoimet();
void tuoDOSavoimet(bool tositeJaPankki);

// The byte that ended a DOS text file (Ctrl-Z).
constexpr char dosTiedostonLoppu = 26;
// The file's lines, one character a byte of the OEM code page, up to the first Ctrl-Z. Anything
// but a regular file is refused (75) without waiting on it.
QStringList oemRivit(const QString& polku);
// A card line in the line buffer (of `pituus` characters where a file's layout sets another):
// cut or padded with blanks, in the characters the ANSI code page has ('?' for any other); as a
// register or ledger holds it, without trailing blanks.
constexpr int dosRivinPituus = 255;
QString ansiPuskuriin(const QString& oemRivi, int pituus = dosRivinPituus);
QString ansiArvoksi(const QString& oemRivi);
// Runs the writes of an import in one transaction on the recordset's database; what was saved
// before a failure is committed all the same, the record being built is dropped.
void tallennaKeskeytyvasti(jet::Recordset& rs, const std::function<void()>& kirjoita);

// The rows of a source of the ".kto" writing; none when it names no loaded window.
std::shared_ptr<jet::Recordset> kortistonLahde(const QString& lahde);

// The register open before a file command, taken into use again when the command is cancelled.
struct AvoinKortisto {
    QString kanta;
    QString taulu;
};

// Which tables of a file the table chooser offers: the register's ("zzRajattu" and tables
// beginning "MSys" left out) or the quick card view's (every table beginning "MSys" or "zz" left
// out).
enum class Taulunvalinta { Kortisto, Pikakortisto };

// The table chooser on the file gKortistoKanta: a "zzRajattu" an earlier version left in the
// file is deleted, the mode's default table (else the first) is offered first, and the chosen
// table is taken into use. A file without tables to offer is told and leaves no register open;
// cancelling takes `edellinen` into use again, or leaves none.
void valitseKortistonTaulu(Taulunvalinta valinta, const AvoinKortisto& edellinen);

// The table choosers frmAvaaTaulu and frmYhdistaTaulu, shown modally with the entry `valittu`
// selected. OK sets gKortistoTaulu (frmAvaaTaulu) or gYhdistettavaTaulu (frmYhdistaTaulu) to the
// chosen table; false when cancelled.
bool naytaAvaaTaulu(const QStringList& taulut, int valittu);
bool naytaYhdistaTaulu(const QStringList& taulut, int valittu);

// What the register needs of the program's frame, given by the frame: the area the register
// windows show in (nullptr while no frame is loaded), and leaving the company.
struct KortistonKehys {
    std::function<QMdiArea*()> ikkunaAlue;
    std::function<void()> lopeta;
};
void asetaKortistonKehys(KortistonKehys kehys);
QMdiArea* kortistonIkkunaAlue();
