#pragma once
// The chart of accounts of the family's bookkeeping program, kept in that program's database
// (the company setting "txtTilikartta"): its accounts read in account-number order as text, the
// balance columns that keep an account from being deleted, the VAT convention of its codes, the
// account picker's lines and search, and how a picked account reaches a posting row.
//
// This program never creates the chart's database; it reads it and edits its rows.
#include <QString>
#include <QStringList>

#include <optional>

namespace jet {
class Database;
class Recordset;
}  // namespace jet

// The chart's rows, account numbers sorted as text (100, 1000, 101).
extern const QString tilikarttakysely;

// The chart database the company's settings name.
QString tilikartanPolku();

// The bookkeeping program's balance columns: names ending in "debet" or "redit", as written.
bool onSaldosarake(const QString& kentta);
// Whether a balance column of the current row holds a number other than 0 (Null is 0).
bool onSaldoja(const jet::Recordset& rs);
// Sets every balance column of the current row to 0.
void nollaaSaldot(jet::Recordset& rs);

// What the VAT code of an account means for a posting on it:
//   "AMN" + code, "AON" + code  a cost account whose gross amount splits into net and VAT at the
//                               rate of the code in ALVkannat;
//   "MA" + code, "OA" + code    the VAT account of an "AMN" resp. "AON" account of that code.
// Anything else ("RHV…" of reverse-charge invoices, an empty code) splits nothing.
struct TilinAlv {
    QString laji;  // the code's first three characters, upper case
    QString koodi;  // the code from its fourth character
    std::optional<double> prosentti;  // the rate of the code, when ALVkannat has it
    QString alvTili;  // the VAT account of the code; empty when the chart has none
    bool jaetaan() const;  // the amount on the account splits into net and VAT
};
// Looks the account up in the chart; an account the chart lacks splits nothing.
TilinAlv tilinAlv(jet::Database& kartta, const QString& tili);
// The same in the chart database at the path; nothing splits when the file is missing.
TilinAlv tilinAlv(const QString& karttaPolku, const QString& tili);

// A line of the account picker: number and VAT code each cut or padded to six characters, then
// the account's name.
QString tilikartanRivi(const jet::Recordset& rs);
// The account number of a picker line: its text up to the first blank.
QString rivinTili(const QString& rivi);

// Finds the next (or, backwards, the previous) line containing the text, letters compared in
// lower case, from the program-wide search position, and on a miss once more over the whole
// list from its start (or end). The position moves past the match, or back to 0 when nothing
// matches. Gives the match's index, -1 when none.
int etsiTilikartasta(const QStringList& rivit, const QString& teksti, bool eteenpain);

// The side of a posting row an account goes to, and the column of that side in the entry
// window's posting grid.
struct Tilipuoli {
    QString kentta;
    int sarake;
};
extern const Tilipuoli debetiksi;
extern const Tilipuoli kreditiksi;

// Where the account picker writes the account it hands over: the posting grid of invoice entry.
class Tiliointikohde {
public:
    virtual ~Tiliointikohde() = default;
    // The grid stands on its line for a new row.
    virtual bool ollaanLisaysrivilla() = 0;
    // Appends a posting row with the account in the field, stores it and moves the grid to the
    // last row, the window's own new-row handling held off meanwhile.
    virtual void lisaaRivi(const QString& kentta, const QString& tili) = 0;
    // Stores the edit the grid holds.
    virtual void tallennaMuokkaus() = 0;
    // Puts the account into the field of the current posting row; false when there is none.
    virtual bool asetaNykyiseen(const QString& kentta, const QString& tili) = 0;
    // The entry window's net posting after a change in the column.
    virtual void HoidaNettokirjaus(int sarake) = 0;
};

// Writes the account to the current posting row, or to a new one when the grid stands on its
// new-row line or has no current row.
void kirjaaTiliKohteeseen(Tiliointikohde& kohde, const Tilipuoli& puoli, const QString& tili);
