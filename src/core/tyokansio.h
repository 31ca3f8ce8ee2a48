#pragma once
// Folders for work files.
#include "platform/os/runlock.h"

#include <QString>

#include <memory>

// A folder for work files in the folder for temporary files, removed with what it holds when it
// goes: no other run, of this workstation or of another, meets a work file of this one. The
// folders that runs ended by a kill left there are removed whenever one is made. Error 76 when it
// cannot be made.
std::unique_ptr<os::WorkFolder> uusiTyokansio();

// This program run's own folder for its work files, made at first use and removed with them when
// the run ends. With a trailing separator.
QString ajonTyokansio();
