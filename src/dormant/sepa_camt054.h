#pragma once
// A bank's notification of incoming payments (camt.054) read into a temporary database in the
// run's own work folder (common/tyotiedostot.h), one row for each booked credit with a structured
// reference. The file is parsed as XML and laid out one element a line in "camt054.tmp" of the
// same folder; the readers then scan those lines for the tags, each value within the entry or
// transaction it belongs to. A later call of the run reuses the same files: close the earlier
// recordset first.
#include <QString>
#include <memory>

namespace jet {
class Recordset;
}

namespace dormant {

// Writes the run's work file "camt054.tmp": a leaf element as <Name attr="value">text</Name>, a
// container's start and end tags on lines of their own, names without namespace prefixes. An
// empty file gives an empty "camt054.tmp"; a file that is no well-formed XML is an error (with
// its line and column), as are a document type declaration, elements nested deeper than a
// notification's go and anything but a regular file (a named pipe is not waited on). Traps nothing.
void SEPA_ISOsaapuvatRiveiksi(const QString& polku);

// Table Saapuneet of "~isosaap.tmp": booking date, value date, payer, reference, amount. No
// recordset after a reported failure; an empty file is one. A booked credit whose entry says
// so by its own indicator and status (a text, or a code inside it in later versions) gives one
// row for each of its credit transactions with a structured reference, the payer empty when the
// debtor has no name; a transaction without an amount in its details or of its own takes its
// entry's when it is the only one the entry holds and counts. A date given with its time of day
// keeps its date part. Left out and reported with the rows returned: a transaction whose amount
// is in another currency or cannot be told, the transactions a batch counts beyond those the
// entry details, and a credit entry whose status cannot be read.
std::shared_ptr<jet::Recordset> SEPA_ISOsaapuvatToRs(const QString& polku);
// Table Saapuneet of "~isoiban.tmp": the notification's IBAN, then the same five columns. An
// empty file gives an empty table.
std::shared_ptr<jet::Recordset> SEPA_ISOsaapuvatToRsIBAN(const QString& polku);

}  // namespace dormant
