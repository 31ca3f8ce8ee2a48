#pragma once
// The CSV merge engine of the register import and the insertion of an empty record in front of
// the current one. A CSV line holds ";"-separated fields, each optionally in double quotes
// with inner double quotes written twice; there is no header line.
#include <QList>
#include <QString>

namespace jet {
class Recordset;
}

// Field n (from 1) of the line; the empty text for n of 0 or less or past the last field. The
// fields are separated by ";" whatever separator is passed.
QString fe_CsvKentta(const QString& rivi, int n, const QString& erotin = QStringLiteral(";"));

// Which columns of the file fill one field of the recordset: column numbers from 1, 0 for none.
struct CsvLiitos {
    int sarake1 = 0;
    int sarake2 = 0;
};

// The merge itself, run once the mapping dialog has been accepted: every line of the file (in
// Windows-1252) becomes a new record of the recordset, field i filled as liitokset[i] says
// (a field without an entry takes no column). Text and memo fields get the first column and a
// non-empty second one after a blank, trimmed (text cut to the field's size first); other
// fields the number of the first column. Auto-numbered fields are left alone. The lines go in
// all together or, after a failure (reported), none of them.
void yhdistaCsvTiedosto(jet::Recordset& rs, const QString& tiedosto, const QList<CsvLiitos>& liitokset);

// Inserts an empty record in front of the current one and leaves the recordset on it: the current
// and every later record move one place towards the end, keeping their values, so that a view of
// another workstation that shows one finds it again (jet::Recordset::insertEmptyBefore); in a
// table numbered by a counter the values move and the counter values stay in their places.
// Nothing changes when the recordset has no record; a failure (reported) leaves the records as
// they were.
void se_RsLisaaEteen(jet::Recordset& rs);
