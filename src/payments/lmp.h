#pragma once
// Module LMP: the domestic LM02 payment file.
#include <QString>

namespace jet {
class Recordset;
}

// Payment table: lmpapudb.tmp in the company folder, table Maksulista, from the marked rows of the
// open items gAvoimetRs (read through a clone). No IBAN is checked; an invoice without a domestic
// account gets the one its Finnish IBAN holds.
void Lmp(const QString& vertailupaiva);
// The same from the given open items.
void Lmp(const jet::Recordset& avoimet, const QString& vertailupaiva);
