#pragma once
// For the statement of a death test, whose process ends without the fixture's destructor.
#include "support/testenv.h"

#include <QString>

#include <cstdlib>

// Removes the folder (the test's temporary data root) when the process exits.
inline void removeAtExit(const QString& folder)
{
    static QString path;
    path = folder;
    std::atexit([] { removeWholly(path); });
}
