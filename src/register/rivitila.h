#pragma once
// The register-wide commands of the row view, on the open register: numbering new rows,
// inserting before a row, copying a row into the subset, deleting chosen rows, finding the next
// seller without an IBAN, replacing line breaks, filling IBANs from accounts and listing the
// sellers whose account and IBAN disagree.
#include "platform/jet/recordset.h"

#include <QList>

// Gives the recordset's current row the next free number when its field "numero" (any case) is
// empty; a table without that field is left alone.
void numeroiRivi(jet::Recordset& rs);
// An empty row in the place of the current one, the rows from there on one place later; the
// recordset stands on it, numbered.
void lisaaRiviEteen(jet::Recordset& rs);
// Appends a copy of the current row, field by field in order, to the subset table of the open
// register.
void kopioiRajattuun(const jet::Recordset& rs);
// Deletes the rows, each as the view showed it, all of them in one transaction or none (a refusal
// passes on, the recordset read again); then the row after the last deleted is current (the one
// before at the end).
void poistaRivit(jet::Recordset& rs, const QList<jet::Bookmark>& rivit);
// Moves to the next row after the current one with an empty or missing IBAN, from the start when
// none follows; stays when there is none.
void etsiSeuraavaIlmanIbania(jet::Recordset& rs);
// Every carriage return, line feed and tab of the text fields (not memos) becomes a blank, in
// one transaction: a row that cannot be saved leaves every row as it was and throws.
void korvaaRivinvaihdot(jet::Recordset& rs);
// Lists, in a text file opened for the user, the sellers of the company's register whose IBAN
// is not the one their domestic account gives.
void vertaaSuomitiliaJaIbania();
