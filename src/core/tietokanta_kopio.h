#pragma once
// The copy behind fe_OnnistuikoKopioiRsTauluksi, its failures passed to the caller, for the
// family's routines that report them under their own names.
#include <QString>

namespace jet {
class Recordset;
}

// Creates the table anew with the recordset's fields (texts 255 characters, no numbering or
// rules of the source) and copies every row into it by field name, in one transaction.
void kopioiRsTauluksi(jet::Recordset& rs, const QString& tietokanta, const QString& taulu);
