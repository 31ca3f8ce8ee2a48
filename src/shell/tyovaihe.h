#pragma once
// The work modes of an open company's frame: purchase invoices ("ol") and the seller register
// ("mk"). Every start of a mode shows the frame anew, captioned with the company's name.
#include <QString>

// Purchase-invoice mode: the frame with the ledger's windows.
void KaynnistaOstolaskutila();
// Seller-register mode on the register database; with naytaJatka the frame offers the button
// that goes on to create a new company's ledger.
void KaynnistaMyyjakortisto(const QString& polku, bool naytaJatka);
// The register step of a new company: the frame in seller-register mode with that button.
void KaynnistaMyyjakortistoVelhosta();
