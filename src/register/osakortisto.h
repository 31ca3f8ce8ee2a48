#pragma once
// The subset "zzRajattu" of the open register: where it lives, filling it by a condition on the
// register table, emptying it, and the condition the simple selection dialog writes from a field,
// an operator and a typed value.
#include "platform/jet/database.h"
#include "platform/jet/types.h"

#include <QString>
#include <QStringList>

// A workstation's subset is its own: "zzRajattu" is a table of this run's own work database, never
// of the register file that other workstations open too.
QString rajatunKanta();
jet::Database avaaRajattu();
// The subset anew and empty, with the fields of the open register table gKortistoTaulu.
void luoRajattuTyhjana();

// The operators the simple selection offers, "=" first.
const QStringList& rajausOperaattorit();

// "[field] op value": the field quoted as a name, the value as a number for a Double field and as
// a text literal otherwise, so that a typed value can never change the statement. Throws
// vb::Error 3075 when a Double field's value is no number.
QString rajausehto(const jet::FieldDef& kentta, const QString& operaattori, const QString& arvo);

// Copies the register table's rows that meet the condition into the subset, after the rows there
// (liita) or in their place. Emptying and copying are one transaction: a condition the database
// refuses is reported and leaves the subset as it was. False when it was refused.
bool RajausSQL(const QString& ehto, bool liita);

// Deletes every row of the subset.
void tyhjennaRajattu();
