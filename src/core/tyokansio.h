#pragma once
// The program run's own folder for work files.
#include <QString>

// This program run's own folder for its work files, made in the folder for temporary files at
// first use and removed with them when the run ends: no other run, of this workstation or of
// another, meets a work file of this one. With a trailing separator.
QString ajonTyokansio();
