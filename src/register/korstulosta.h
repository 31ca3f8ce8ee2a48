#pragma once
// The register's own printouts: the user's own column layouts "aktulos0.oma" to "aktulos9.oma",
// printed from the row view or the subset window, the address labels of the subset, and the
// print of a value right-aligned in a column that the label sheets share.
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace jet {
class Recordset;
}

// Own printout number n (0 to 9) from the window named ikkuna ("frmRivitila" prints the
// register in its current order, any other window the subset): the definition dialog filled
// from the printout's file, then the print, a test print (after which the dialog comes back) or
// only the saving. Every close but "&Peruuta" saves the dialog to the file.
void OmatulosteAk(const QString& ikkuna, int n);
// The own printout dialog on its definition file: shown again after a test print, the definition
// stored by every button but "&Peruuta"; a print names the menu entry through `nimea` and prints
// a fresh copy of `tulostettavat`. The dialog's field lists are those of gKortistoRs. Traps nothing.
void OmaTuloste(const QString& tiedosto, const std::function<void(const QString&)>& nimea,
                const std::function<std::shared_ptr<jet::Recordset>()>& tulostettavat);

// Prints the value so that it ends at the right edge of a column of the given width (in the
// printer's scale) that starts at the current position, after cutting it from its end until it
// fits; the value is cut in place. Nothing for a Null value or a width not above 0. The line is
// not ended. False after a failure, which has ended the job and been reported.
bool TulostaOikeaanReunaan(QVariant& arvo, double leveys);

// The address labels: the subset (or the register when the subset window is not open) on A4
// sheets of sarakkeita x riveja labels.
void AkTarrat(int sarakkeita, int riveja);
// Four lines per label, the first four fields each cut to the label width less 1.8 cm, labels
// filled row by row, a new sheet when one is full. "Ei tulostettavaa." for no records.
void TarratPaperille(jet::Recordset& rs, int sarakkeita, int riveja);
