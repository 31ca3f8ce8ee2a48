#pragma once
// The rebuild behind se_PelastaTietokanta, its failures passed to the caller, for the family's
// routines that report them under their own names.
#include <QString>

// Rebuilds the source into the new file, which is replaced when it exists: every table but the
// "MSys" ones and, unless kept, the "zz" work tables; every row that can be read. Rows that
// cannot be read are counted and told to the user. A new file that is the source itself, under
// a name the file system tells, is refused (3045) and left as it is. The new file is built
// beside the target and takes its place only when complete, so that an older target stays when
// the rebuild fails, and a target that is the source under a name no check can tell (another
// mount of its folder) is never removed before it has been read.
void pelastaTietokanta(const QString& lahde, const QString& kohde, bool tyotaulutMukaan);
