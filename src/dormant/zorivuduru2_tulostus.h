#pragma once
// Small routines for printing straight to the printer: a new page that keeps the font, a line of
// two texts, a text of several lines, a value shrunk or split to fit its column, a text wrapped to
// the paper; printouts of an array and of a database's structure; and address labels for a
// character printer.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>
#include <optional>

namespace jet {
class Recordset;
}

namespace dormant {

// ---- starting a job ----

// Prepares a print job on the system's default printer, in centimetres with the font kept; only
// when the data root's "kysytulo.oma" has chkKysyTulostin "1" the printer dialog comes first,
// whose printer and (except for the program code QE) copies are taken. False when the printer
// cannot be used or the dialog was cancelled.
bool ex_fe_AloitaTulostus();

// ---- page and lines ----

// A new page in centimetres with its corner header, the font kept; with an argument the font is
// only applied again.
void se_UusiSivuFonttiSailyttaen(const std::optional<QVariant>& vainFontti = std::nullopt);
void se_TulostinSenttimetreihin();
// Two texts on the current line at their x (cm), then one line step down.
void se_Print2(const QString& teksti1, float x1, const QString& teksti2, float x2);
// Each line of the text (parted by CR LF) printed as se_Print prints it.
void se_PrintRivitetty(const QString& teksti);
// The value at the current position in the largest font, down to 8 points, in which it fits the
// width; a value that needs a smaller font is split on two lines at a blank of its first half
// (at the half when that has none). Never below 1 point.
void se_TulostaSaraanMahtuenFonttiaPienentaen(const QVariant& arvo, double leveys);
// The text wrapped at blanks into the room between the current x and the page's right edge,
// every line printed at x, each further line 1.2 line heights lower; a word wider than the room
// is cut, at least one character a line.
void se_TulostaPaperilleMahtuen(const QString& teksti, double x);

// ---- printouts of their own ----

// The elements (0, i) of the array as lines "i: element" under the title and today's date. The
// outer list is the first dimension; the second dimension counts from `alaraja`.
void se_TulostaTaulukkoRiveina(const QList<QVariantList>& taulukko, const QString& otsikko, qint32 alaraja = 0);
// The database's tables on a page, then a page per table listing its fields with their types.
void se_TulostaTietokannanRakenne(const QString& tietokanta);

// The current printer's properties, one "Printer.<label> = <value>" line each in the printer
// object's order, written to the file and shown in the user's editor. A property the printer
// cannot report, or one without a counterpart here (the device context, the port, the zoom and
// the like), leaves out its line.
void se_TulostinOminaisuudetTekstiksi(const QString& tiedosto);

// ---- labels ----

// Four address lines a record (the fields numbered by elements 1 to 4 of `kentat`) in the DOS
// code page, filled to the label height, written to the file or device at the path. Before more
// than 12 labels it offers alignment labels. Traps nothing.
void se_rsTarratMatriisille(jet::Recordset& rs, const QString& polku, qint16 riveja, const QList<qint16>& kentat);

}  // namespace dormant
