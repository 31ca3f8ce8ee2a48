#pragma once
// The cash-flow forecast: the open receivables of the sales-invoicing program's database and the
// open debts of a purchase ledger in one list by due date with the running balance ("Ennuste"),
// per invoice, per day or per week. Either database may be missing; then the other side stands
// alone. The rows go into the work file ~rahenn.tmp of the company folder, made anew each run.
#include <QString>

struct Rahoitusennuste {
    enum class Tapa { Laskuittain, Paivittain, Viikottain };
    QString myynti;  // the sales database; a path naming no file leaves the side out
    QString ostot;  // the purchase ledger
    Tapa tapa = Tapa::Paivittain;
    QString tulostus;  // "paperi", "ruutu" or "leike"
};

// Builds the forecast and sends it to the output; nothing is shown when neither side has a row.
// Failures throw: a file that is not a database of ours among them.
void TulostaRahoitusennuste(const Rahoitusennuste& ennuste);
