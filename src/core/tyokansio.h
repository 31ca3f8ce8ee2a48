#pragma once
// Folders for work files.
#include "platform/os/runlock.h"

#include <QString>

#include <memory>

// A folder for work files in the workstation's folder for temporary files (fe_TempHakemisto),
// removed with what it holds when it goes: no other run, of this workstation or of another, meets
// a work file of this one. The folders that runs ended by a kill left there are removed whenever
// one is made: only those the program's mark proves its own. Error 76 naming the folder and what
// is wrong with it when it cannot be made.
std::unique_ptr<os::WorkFolder> uusiTyokansio();

// This program run's own folder for its work files, made at first use and removed with them when
// the run ends. With a trailing separator.
QString ajonTyokansio();
