#pragma once
// Form value files by back colour, the places of the frame window's child windows, and F2
// editing in a grid: routines of the family-shared module VezuVuvYhteinen. Nothing in this
// program calls them.
//
// The frame window is the program's main window whose centre is a multiple-document area; its
// child windows are taken in the order they were opened.
#include "platform/ui/form_state.h"

#include <QString>

namespace dormant {

// Back colours as the old colour numbers; option buttons keep "True"/"False".
void se_TallennaLomakkeenArvotYhteinen(const QString& tiedosto, const ui::Window& lomake);
void se_LueLomakkeenArvotYhteinen(const QString& tiedosto, const ui::Window& lomake);

// The five lines of every child window in the company folder's file, and back; without a file
// the payroll program gives its windows fixed places.
void se_TallennaMdiLastenPaikat(const QString& tiedostonimi);
void se_LueMdiLastenPaikat(const QString& tiedostonimi);

// F2 without Shift in a grid with the focus opens the current cell's editor on its text.
void se_GridF2Muokkaus(int nappain, int vaihto);

}  // namespace dormant
