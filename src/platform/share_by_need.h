#pragma once
// Sharing a width among columns by what each needs, for the grids on screen and the columns on
// paper alike.
#include <QList>

namespace platform {

// The widths of columns that share `total`, given what each needs in the same unit. When every
// need fits in an even share, every column gets the even share; otherwise a column that needs no
// more than an even share of what is left gets what it needs, and the columns that need more
// share the rest evenly, so that a long text is not cut while a short one stands wide.
QList<double> shareByNeed(const QList<double>& needs, double total);

}  // namespace platform
