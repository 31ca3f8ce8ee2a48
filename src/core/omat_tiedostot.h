#pragma once
// The files the program keeps in the data root and in a company folder: the folders the
// workstations share hold these and the users' own files, never a file one run works in. The list
// is the one the database layer makes and removes files there by.

#include <QString>

// Whether the name is one the program keeps in a company folder or the data root: the ledgers and
// their copies, the register, settings and stamp files, form layouts, journals, the error log and
// the marks and hand-over files of a swap.
bool onOhjelmanOmaNimi(const QString& nimi);

// Whether the folder (a native path) is one the workstations share: the data root, a company
// folder of it, the open company's folder. Compared by identity, not by the text of the path.
bool onJaettuKansio(const QString& kansio);

// Gives the database layer the list, so that it makes and removes database files in the shared
// folders only under those names or under names of a run's own (or where the user chose).
void kerroOmatTiedostonimet();
