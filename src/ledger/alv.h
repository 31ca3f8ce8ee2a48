#pragma once
// The company's VAT-rate accounts: for each VAT rate, the accounts that take the cash discounts
// and the overpaid interest posted at that rate. They live in the table "AlvTilit" of
// "perusalv.oma" in the company folder, which the main frame keeps open and the company settings
// window edits.
#include <QString>

// Opens (or creates) "perusalv.oma", creates "AlvTilit" when it is missing and, when the table
// is empty and the company has its "perus.oma", fills it with the rates and the accounts the
// settings hold for them. A table with any row is left as it is.
void alv_AlustaPerusAlv();

// The VAT-itemised journal of the invoices of the report on screen, in the run's work file
// "~alvpvk.tmp": each invoice's postings scaled to the open part ("Avoimet ostolaskut per pvm")
// or the paid part ("Maksetut ostolaskut", where the paying account stands for the payables
// account: that of the report row's own ledger row when the report gives its reskontratunniste,
// else that of the invoice). Mode "tapahtumittain" gives the rows, any other the totals per account; target
// "paperi" prints, any other copies to the clipboard. Without a report on screen, or with an
// empty one, nothing happens.
void alv_AlvPaivakirja(const QString& tapa, const QString& kohde);
