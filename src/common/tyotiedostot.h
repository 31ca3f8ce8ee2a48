#pragma once
// The work files of a report or a list (work tables, lists to show): each lives in this run's own
// work folder (core/tyokansio.h) under the name its routine gives it, so that a run on another
// workstation, or another run on this one, never opens, empties or removes it.
#include "platform/jet/database.h"
#include "platform/os/runlock.h"

#include <QString>

#include <memory>

// The native path of this run's work file `nimi`.
QString tyotiedosto(const QString& nimi);

// This run's work database `nimi` made anew, without tables: what an earlier report of the run
// left under the name goes first. Its writes are not waited for to reach the disk.
jet::Database uusiTyokanta(const QString& nimi);

// A file that will replace a shared one (a journal, a rebuilt database) is built beside it in a
// folder of the run's own, ".<name>.uusi-" and six random letters and digits, which the run holds
// while it lives and which goes with what it holds. The folders that runs ended by a kill left
// beside the file go first; those of runs still at work stay.
std::unique_ptr<os::WorkFolder> kansioViereen(const QString& tiedosto);
