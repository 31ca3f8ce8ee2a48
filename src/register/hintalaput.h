#pragma once
// Label sheets: the records of a recordset printed onto sheets of adhesive labels laid out in a
// grid, up to five text lines per label, each with its own font and format, and an optional Code
// 39 or EAN-13 bar code under them. All measures are millimetres from the printable area's top
// left corner.
#include "platform/print/printer.h"

#include <QString>

#include <array>

namespace jet {
class Recordset;
}

// How a label line's text is formed, by the position in the window's format list.
enum class TarranMuoto : int {
    Vasen = 0,  // the value as it is, left-aligned
    Oikea = 1,  // the value as it is, ending at the print area's right edge
    Rahamaara = 2,  // the value as an amount with two decimals
    Rahayksikko = 3,  // the amount and the company's currency word
    Euroa = 4,  // the amount and " euroa"
    Euro = 5,  // the amount and " €"
};

struct TarranRivi {
    QString lahde;  // the source as shown: a field's name or a fixed text; empty prints no line
    int kentta = -1;  // the position of the chosen field, -1 for a fixed text
    int muoto = -1;  // a TarranMuoto, -1 when none is chosen
    print::Font fontti;
};

struct TarraArkki {
    bool kutakin = false;  // every record its own labels; else labels of the current record only
    double arkkia = 1;  // sheets of the current record
    double tarraa = 1;  // labels of each record
    double rinnan = 3;  // labels across
    double alekkain = 6;  // labels down
    double tarranKorkeus = 42.3;
    double tarranLeveys = 70;
    double alueenLeveys = 70;  // the lines' room on a label
    double ylareuna = 0;
    double vasenReunus = 0;
    std::array<TarranRivi, 5> rivit;
    int viivakoodinKentta = -1;  // the field encoded under the lines, -1 for no bar code
    bool ean13 = false;  // EAN-13, else Code 39
    double viivakoodinKorkeus = 1.8;  // cm, of the EAN-13 bars
};

// The text of a label line for the value's text under the format.
QString tarranTeksti(const QString& arvo, int muoto);

// Prints the labels: of the current record on whole sheets, or of every record from the first;
// a test print stops when the first sheet is full. "Ei tulostettavaa." for a recordset without
// records; the print job starts through the printer question and ends here. A failure ends the
// job and is reported.
void tulostaTarrat(jet::Recordset& rs, const TarraArkki& arkki, bool testi);
