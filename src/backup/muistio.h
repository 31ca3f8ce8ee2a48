#pragma once
// The notes window's editing rules without the window: how a text file is read and written,
// where a search lands, and what the status line, the title and the dialog filter say.
//
// The window holds line breaks as LF, as the text box of this platform does; files and the
// clipboard hold CR LF. Positions and lengths that the user reads in the status line count a
// line break as the two characters it is in the file.
#include <QString>

namespace muistio {

// The text between the window and its files or the clipboard.
QString ikkunanTeksti(const QString& tiedostonTeksti);  // CR LF -> LF
QString tiedostonTeksti(const QString& ikkunanTeksti);  // LF -> CR LF

// The whole file in Windows-1252, for the window. Throws the run-time's file errors.
QString lueTiedosto(const QString& polku);
// Replaces the file as a whole with the text in Windows-1252 and CR LF line ends; a text that
// does not end with a line break gets one, so that a file read and saved stays the same bytes.
// Throws the run-time's file errors; the old file stays when the new one cannot be written.
void kirjoitaTiedosto(const QString& polku, const QString& teksti);
// The first character of the text that Windows-1252 has no byte for; empty when none.
QString ensimmainenTallentumaton(const QString& teksti);

enum Suunta { Eteenpain = 0, Taaksepain = 1 };

// Where the search text is found from the selection on: forward from the character after the
// selection, else from the start; backward the last occurrence that ends before the selection
// start, else the last one in the text. -1 when the text holds none (or the search text is
// empty).
qsizetype etsi(const QString& teksti, const QString& haettava, Suunta suunta, qsizetype valinnanAlku,
               qsizetype valinnanPituus, bool samaKirjasinkoko);

// Where the caret is, as the status line counts: line, line count and column from 1; the
// caret's place from 1 and the text's length count each line break as its two characters.
struct Sijainti {
    qsizetype rivi = 1;
    qsizetype riveja = 1;
    qsizetype sarake = 1;
    qsizetype kohta = 1;
    qsizetype pituus = 0;
};

QString alaohje(const Sijainti& sijainti, const QString& tiedosto, bool muutettu, const QString& viesti);

// The window's title for the current file (empty for none).
QString otsikkorivi(const QString& tiedosto);

// The name of the dialogs' filter for a file extension.
QString suodatinNimi(const QString& paate);

}  // namespace muistio
