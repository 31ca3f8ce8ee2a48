#pragma once
// A window's place from a position file: nothing when the file has no Height for it; else the
// window is made normal and takes Height, Left, Top, Width and last its state, so that a window
// saved maximised keeps its normal place behind. A value that is missing or no number stops
// the reading with error 13, what was set before it staying set. Whatever the file says, the
// window is kept within its room (its screen, or the frame's area) at a usable size.
#include "platform/ui/form_state.h"

#include <QString>

namespace dormant {

void lueIkkunanPaikka(ui::Window ikkuna, const QString& tiedosto);

}  // namespace dormant
