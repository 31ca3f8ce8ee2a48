#pragma once
// The work files of a report or a list (work tables, lists to show): each lives in this run's own
// work folder (core/tyokansio.h) under the name its routine gives it, so that a run on another
// workstation, or another run on this one, never opens, empties or removes it.
#include "platform/jet/database.h"

#include <QString>

// The native path of this run's work file `nimi`.
QString tyotiedosto(const QString& nimi);

// Removes this run's work database `nimi`, with what SQLite keeps beside it; nothing there is no
// failure.
void poistaTyokanta(const QString& nimi);
// This run's work database `nimi` made anew, without tables: what an earlier report of the run
// left under the name goes first. Its writes are not waited for to reach the disk.
jet::Database uusiTyokanta(const QString& nimi);
