#pragma once
// The work modes of an open company's frame: purchase invoices ("ol"), the seller register ("mk")
// and the quick card view of any table of a database ("pk"). Every start of a mode shows the
// frame anew, captioned with the company's name.
#include <QString>

// Purchase-invoice mode: the frame with the ledger's windows.
void KaynnistaOstolaskutila();
// Seller-register mode on the register database; with naytaJatka the frame offers the button
// that goes on to create a new company's ledger.
void KaynnistaMyyjakortisto(const QString& polku, bool naytaJatka);
// The register step of a new company: its register opened or created, the frame in
// seller-register mode with that button, and the tip beside it.
void KaynnistaMyyjakortistoVelhosta();
// The quick card view of a table of the open company's ledger; called with no frame loaded.
void KaynnistaPikakortistoTasta();
// The quick card view of a table of a database the user picks; unloads the frame first.
void KaynnistaPikakortistoValitusta();
// The open company's name (gYrityksenNimi) into the loaded frame's caption and the application
// title, as the running work mode words it.
void otsikoiYritys();
