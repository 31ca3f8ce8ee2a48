#pragma once
// The rebuild behind se_PelastaTietokanta, its failures passed to the caller, for the family's
// routines that report them under their own names.
#include <QString>

// Rebuilds the source into the new file, which is replaced when it exists: every table but the
// "MSys" ones and, unless kept, the "zz" work tables; every row that can be read. Rows that
// cannot be read are counted and told to the user.
void pelastaTietokanta(const QString& lahde, const QString& kohde, bool tyotaulutMukaan);
