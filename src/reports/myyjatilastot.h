#pragma once
// Seller statistics: the company's seller register path and the column-fitting print that other
// printouts share.
#include <QString>
#include <QVariant>

// The full path of the open company's seller register: the path saved in "mykort.oma", else
// "myyja.qmk" in the company folder. Read anew at every call; the file need not exist. An empty
// text after a reported error.
QString Myyjakortisto();

// Prints the value at the printer's current position, cut from its end to the column width
// (in the printer's current scale), without ending the line. Null prints nothing.
void TulostaSaraanMahtuen(const QVariant& arvo, float leveys);
