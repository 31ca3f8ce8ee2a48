#pragma once
// The seller register database: its table layout, its creation, the next free seller number and
// the words by which the register windows adapt to the seller register or the quick card view.
#include "platform/jet/types.h"

#include <QList>
#include <QString>

namespace jet {
class Database;
class Recordset;
}  // namespace jet

// The 37 fields of "Myyjät" in their order: text fields of 255 characters,
// "Muistio1" to "Muistio5" memos.
const QList<jet::FieldDef>& myyjienKentat();
// Creates the table with the seller fields in the database.
void luoMyyjaTaulu(jet::Database& kanta, const QString& taulu);

// The full path of the open company's seller register: the path saved in "mykort.oma", else
// "myyja.qmk" in the company folder. Read anew at every call; the file need not exist. An empty
// text after a reported error.
QString Myyjakortisto();

// Creates a register database file with "Myyjät"; no file may be at the path. A failure leaves no
// file behind.
void luoKortistotiedosto(const QString& polku);

// The next free seller number in the field of the table: the largest number at the start of a
// non-empty value plus one, "1001" when no row has a value; an empty text after a reported error.
QString VapaaMyyjanumero(const QString& tietokanta, const QString& taulu, const QString& kentta);
// The same on an open database, for a caller that stores the number inside its own write
// transaction.
QString vapaaMyyjanumero(jet::Database& kanta, const QString& taulu, const QString& kentta);
// Gives the recordset's current row (or the row being added or edited) the next free number of
// the table in the field and stores the row, inside one write transaction taken at once, so that
// two workstations never give the same number. Returns the number; failures reach the caller.
QString tallennaVapaaMyyjanumero(jet::Recordset& rs, const QString& taulu, const QString& kentta);

// Opens gKortistoRs as a dynaset on the table, its row count complete.
void avaaKortistonRs(jet::Database& kanta, const QString& taulu);

// The register-mode words gKortistoSana, gKortistoOletustaulu and gKortistoPaate for gTyovaihe.
void AsetaSanat();

// Creates the register database at the path (no file may be there) with "Myyjät", and opens
// gKortistoRs on the mode's default table, or on "Myyjät" when the new file has no such table.
void LuoUusiTietokanta(const QString& tietokanta);
