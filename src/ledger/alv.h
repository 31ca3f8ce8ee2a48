#pragma once
// The company's VAT-rate accounts: for each VAT rate, the accounts that take the cash discounts
// and the overpaid interest posted at that rate. They live in the table "AlvTilit" of
// "perusalv.oma" in the company folder, which the main frame keeps open and the company settings
// window edits.

// Opens (or creates) "perusalv.oma", creates "AlvTilit" when it is missing and, when the table
// is empty and the company has its "perus.oma", fills it with the rates and the accounts the
// settings hold for them. A table with any row is left as it is.
void alv_AlustaPerusAlv();
