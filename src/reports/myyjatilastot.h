#pragma once
// Seller statistics: the column-fitting print that other printouts share.
#include <QVariant>

// Prints the value at the printer's current position, cut from its end to the column width
// (in the printer's current scale), without ending the line. Null prints nothing.
void TulostaSaraanMahtuen(const QVariant& arvo, float leveys);
