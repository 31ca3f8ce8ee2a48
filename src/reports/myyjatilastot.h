#pragma once
// Seller statistics: the purchase invoices of a period grouped by seller, each seller under its
// name with its rows and its sums, the grand totals last, in a page layout of their own; and the
// invoiced and open amount of every seller with something open. Only sellers with a card in the
// company's register are taken. The ledger and the register are copied whole into the work file
// ~myytila.tmp of the company folder, made anew at each report and left in place.
//
// The column-fitting print here is shared with other printouts.
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace jet {
class Recordset;
}

// Prints the value at the printer's current position, cut from its end to the column width
// (in the printer's current scale), without ending the line. Null prints nothing.
void TulostaSaraanMahtuen(const QVariant& arvo, float leveys);

// The menu entries: the period dialog first (the invoice lists), then straight to the current
// printer. MyyjienAvoimetSaldot prints with "paperi" and shows any other mode on screen.
void MyyjienKaikkiLaskut();
void MyyjienAvoimetLaskut();
void MyyjienAvoimetSaldot(const QString& tapa);

namespace myyjatilastot {

inline const char* const moduuli = "MyyjaTilastot";

// The page header of the invoice lists: the title, "Sivu n" at the right, the column titles
// between rules. Only the rows (for the field names), the titles, the widths and the formats are
// used.
void se_RsPaperilleOtsikkoMyTi(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                               const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                               const QString& muodot, const QString& varattu, qint16 fonttikoko,
                               const QString& fonttinimi);
// The rows under that header (only those at the given absolute positions, when given), a new
// page and its header whenever a page is full; the position stays on the last row's line.
void se_RsPaperillePatka(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                         const QString& varattu, qint16 fonttikoko, const QString& fonttinimi,
                         const std::vector<int>* rivit = nullptr);
// A rule a line lower, from x to the right edge.
void PaperilleViiva(double x);

struct Laskulista {
    bool avoimet = false;  // open and part-paid invoices of sellers with an open amount; else all
    QString alku;  // the period's first and last day, as dates are typed
    QString loppu;
    QString otsikko;  // at the top of every page
    bool nimijarjestys = false;  // sellers by name; else by number (as text)
};
// Prints the list and ends the job; an empty list prints nothing and says nothing.
void tulostaLaskut(const Laskulista& lista);

// Every seller's number, name, invoiced and open amount over the open invoices, by number.
std::shared_ptr<jet::Recordset> avoimetSaldot();

}  // namespace myyjatilastot
