#pragma once
// The search of a recordset by field, operator and value: the criterion the search dialog
// builds, the user's own filter split into its condition and order, and the criterion that finds
// a result row again in the recordset it came from. A value the user typed never changes the
// statement: it is quoted, or read as the number or date its field holds.
#include "platform/jet/recordset.h"

#include <QString>

// The two uses of a criterion, which compare date fields differently.
enum class Hakukaytto { Tulosjoukko, Etsinta };

// "[F] OP 'V'", "[F] OP V" or "'' & [F] OP 'V'" by the field's type, the operator and the use.
// Throws vb::Error 3075 when a number or date field compared as such gets a value that is no
// number or date.
QString hakuehto(const jet::FieldDef& kentta, const QString& operaattori, const QString& arvo, Hakukaytto kaytto);

// A filter as the user writes it: a condition, optionally followed by "ORDER BY" and a sort
// list. Throws vb::Error 3075 for anything else (a second statement, a ";").
struct Suodatin {
    QString ehto;
    QString jarjestys;
};
Suodatin jaaSuodatin(const QString& suodatin);

// The criterion that finds a row equal in every field to the current row of the recordset.
QString kaikkiKentatEhto(const jet::Recordset& rivi);
// The criterion that finds the row of the same ledger identifier as the current row.
QString reskontratunnisteEhto(const jet::Recordset& rivi);
