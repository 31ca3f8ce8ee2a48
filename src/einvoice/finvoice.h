#pragma once
// E-invoices and the seller register: the register kept in the layout the e-invoice import
// writes to.

// Brings the company's seller register to the current layout when its "Myyjät" is of an older
// one (ending at "Vapaa5", "SellerPartyIdentifier" or "Kieli"): a numbered copy of the register is
// made beside it, a new register is built with every table's rows, checked, and put in the
// register's place. Any failure is reported and leaves the register as it was.
void LisaaKentatMyyjakortistoon();
