#pragma once
// The register module's routines for the family's other programs: the DOS customer and product
// card files, the sibling product's register files, the earlier DOS open-invoice import and the
// model company's seller-name fix-up. Nothing in this program calls them.
#include <QString>

namespace dormant {

// Merges a DOS card file the user chooses into the open register: a customer file into a customer
// register ("asiakas"), a product file into a product register ("tuote"); six lines a card, twelve
// when ".kt2" stands anywhere in the path. The cards read before a failure stay.
void YhdistaDOSkortisto();
void YhdistaDOSasiakaskortisto(const QString& tiedosto);

// The open invoices of the DOS purchase-ledger program ("avoin.ore") as new open invoices of the
// open company, without the voucher number and the IBAN and BIC the live import adds.
void YhdistaDOSavoimetVanha();
// The seller names of the model company (folder "malli" under the data root) with one leading
// capital and the rest in lower case, in its register and its ledger; empty names stay.
void YhdenmukaistaMyyjienNimet();

}  // namespace dormant
