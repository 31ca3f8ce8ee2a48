#pragma once
// The register module's routines for the family's other programs: the DOS customer and product
// card files, the sibling product's register files, the earlier DOS open-invoice import and the
// model company's seller-name fix-up. Nothing in this program calls them.
#include <QList>
#include <QString>
#include <QStringList>

namespace dormant {

// Merges a DOS card file the user chooses into the open register: a customer file into a customer
// register ("asiakas"), a product file into a product register ("tuote"); six lines a card, twelve
// when ".kt2" stands anywhere in the path. The cards read before a failure stay.
void YhdistaDOSkortisto();
void YhdistaDOSasiakaskortisto(const QString& tiedosto);
// Product cards through the field map the user gives in frmDOSkentat.
void YhdistaDOStuotekortisto(const QString& tiedosto);

// Merges a register of the sibling product Melvio into the open register: the user picks its
// ".rek" header, maps its fields in frmMelvioKentat, and every whole record of the data file
// beside the header becomes a new record. A cut-off last record with more than blanks in it is
// reported once the whole ones are saved.
void YhdistaMelvioKortisto();

// Where a DOS card holds one register field: its line (0: the field is not imported), its first
// character and its number of characters (either 0: the whole line).
struct DOSkentta {
    int rivi = 0;
    int alkaen = 0;
    int merkkia = 0;
};

// The field-map windows, shown modally over the open register's fields; both set gPeruttu.
// frmDOSkentat gives each field's place on a card of `rivit` lines; frmMelvioKentat, under the
// caption given, each field's source field of gMelvioKentat (from 1; 0 for none).
QList<DOSkentta> naytaDOSkentat(const QStringList& kentat, int rivit);
QList<int> naytaMelvioKentat(const QString& otsikko, const QStringList& kentat);

// The open invoices of the DOS purchase-ledger program ("avoin.ore") as new open invoices of the
// open company, without the voucher number and the IBAN and BIC the live import adds.
void YhdistaDOSavoimetVanha();
// The seller names of the model company (folder "malli" under the data root) with one leading
// capital and the rest in lower case, in its register and its ledger; empty names stay.
void YhdenmukaistaMyyjienNimet();

}  // namespace dormant
