#pragma once
// The company list's contents, built without its window: every folder of the data root is a
// company, with the name and currency of its "perus.oma" and the oldest due date of the open
// invoices of the ledger named after the folder. Converted companies (a "TILA" in "muunnett.oma")
// come last; within each group the order of the names, by the Finnish collation.
#include "platform/jet/database.h"

#include <QtGlobal>

struct Yritysluettelo {
    // The table "Yritysluettelo" ([Yrityksen nimi], Hakemisto, Rahayksikko, [Vanhin avoin
    // eräpäivä]) in the temporary list database "yrlu0000.tmp" of the run's own work folder, or
    // the next free number when that file is held.
    jet::Database kanta;
    qsizetype yrityksia = 0;
};

// Builds the list anew. A ledger that cannot be read is reported and leaves its company's date
// empty; the other companies stay listed.
Yritysluettelo rakennaYritysluettelo();
