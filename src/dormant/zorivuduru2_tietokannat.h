#pragma once
// Whole-table routines of the family-shared module ZoriVudUru2: a recordset copied into a table,
// a database rebuilt into a new file, a table refilled in sorted order, the currency field of
// the company information ensured, and whether a query gives rows. Nothing in this program calls
// them.
//
// Table and field names from the caller are taken only as the database has them, quoted by the
// database layer; a name it lacks is an error. A sort direction is "ASC", "DESC" or empty.
#include <QString>

namespace jet {
class Recordset;
}

namespace dormant {

// Creates the table anew with the recordset's fields and copies every row into it.
void se_KopioiRsTauluksi(jet::Recordset& rs, const QString& tietokanta, const QString& taulu);
// Rebuilds the source into a new file with every table but the system's, "zz" tables too; a row
// that cannot be read is left out, counted and told, and the rest of its table is copied.
void se_PelastaTietokanta2(const QString& lahde, const QString& kohde);
// Refills the target with the work table's rows in the order of one or two fields, and drops the
// work table; all in one step, so a failure leaves the target as it was.
void se_PalautaTauluAakkostettunaQek(const QString& tietokanta, const QString& kohdetaulu, const QString& tyotaulu,
                                     const QString& kentta1, const QString& suunta1, const QString& kentta2,
                                     const QString& suunta2);
// Gives OmatTiedot a currency field "Rahayksikkö" when no field's name begins with "Rahayksikk";
// the Db form also empties the first row's new field.
void VarmistaRahayksikkoKenttaDb(const QString& tietokanta);
void VarmistaRakayksikkoKentta(const QString& tietokanta);
// Whether the query or table gives at least one row; read on a read-only connection.
bool fe_OnkoTietueita(const QString& tietokanta, const QString& kysely);

}  // namespace dormant
