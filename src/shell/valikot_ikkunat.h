#pragma once
// The help menu that the program's two main windows, the company list and the frame, carry; the
// menus and items of every window are built with core's valikot helpers.
#include "core/valikko_ikkunat.h"

class QMainWindow;

namespace valikot {

// The "&Ohje" menu; the company list also offers the locale report.
void lisaaOhjevalikko(QMainWindow* ikkuna, bool maaAsetukset);

}  // namespace valikot
