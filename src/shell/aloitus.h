#pragma once
// Start-up of the program.
#include <QStringList>

// The program's entry routine; returns the exit code.
int Main(const QStringList& arguments);
