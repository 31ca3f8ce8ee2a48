#pragma once
// Form value files in their variant forms, window position files, grid routines and form-layout
// files of the family-shared module ZoriVudUru2. Nothing in this program calls them.
//
// The sealed pair seals each line with a random key of the user's own, kept in the per-user
// folder where only the user can read it; lines scrambled by older versions under the
// installation's scrambling key are still read.
#include "platform/ui/form_state.h"

#include <QString>

namespace jet {
class Recordset;
}

namespace dormant {

// Only the controls named listKuusta and listKuuhun; reading selects the first matching month
// from the top for listKuusta and from the bottom for listKuuhun.
void se_LueLomakkeenArvotKuukausilistat(const QString& tiedosto, const ui::Window& lomake);
void se_TallennaLomakkeenArvotKuukausilistat(const QString& tiedosto, const ui::Window& lomake);
// The whole dialog as se_TallennaLomakkeenOletukset keeps it, each line sealed.
void se_LueLomakkeenOletuksetSalattuna(const QString& tiedosto, const ui::Window& lomake);
void se_TallennaLomakkeenOletuksetSalattuna(const QString& tiedosto, const ui::Window& lomake);
// Check boxes only, 0, 1 or 2.
void se_TallennaValintaruudut(const QString& tiedosto, const ui::Window& lomake);
// Every value control's value as it is, line breaks and all.
void se_TallennaFormiVanha(const QString& tiedosto, const ui::Window& lomake);
// Value controls keyed by their "Tag".
void se_TallennaLomakkeenTagArvot(const QString& tiedosto, const ui::Window& lomake);
// Text boxes keyed by their "Tag".
void se_LueLomakkeenTagTekstit(const QString& tiedosto, const ui::Window& lomake);
void se_TallennaLomakkeenTagTekstit(const QString& tiedosto, const ui::Window& lomake);

// A window's place from a position file, or the frame window's; a saved maximised window comes
// back maximised with its normal place behind.
void se_LueIkkunanPaikka(const ui::Window& lomake, const QString& tiedosto);
void se_LueMdiIkkunanPaikka(const ui::Window& kehys, const QString& tiedosto);
// The frame window's five lines with its normal size and place; the frame is left normal.
void se_TallennaMdiIkkunanPaikka(const ui::Window& kehys, const QString& tiedosto);

// Checks the current row's typed values against the types of the data's fields, column by
// column, and puts a correct number back as a number; true when any column was faulty.
bool fe_GridOnkoSyoteViallinen(ui::Grid grid, const jet::Recordset& tiedot);
// Column widths and visibility from a grid layout file; columns without a line are hidden.
void se_LueGridLeveydetControl(ui::Grid grid, const QString& tiedosto);
// Brings column n to the grid's left edge.
void se_KelaaKentta(ui::Grid grid, int n);

// "." or "," typed first in a cell takes the value of the row above: from the record before the
// current one (the last record on the new row), or from the row shown above.
void se_GridPisteellaKopiointi(ui::Grid grid, const jet::Recordset& tiedot);
void se_TrueGridPisteellaKopiointi(ui::Grid grid, const jet::Recordset& tiedot);
void se_GridPisteellaKopiointi2(ui::Grid grid);
void se_TrueGridPisteellaKopiointi2(ui::Grid grid);

// The folder that holds lomalk08.oma: the company folder's copy first, else the data root.
QString lomalk08polku();
// A bare layout file name in the company folder; the argument becomes the result.
QString fe_Verkkolomakesovitus(QString& tiedosto);
// Opens a layout file in the user's editor, creating it empty when the user so answers.
void se_MuokkaaSovitus(const QString& tiedosto);
// The open dialog for a layout file; the chosen path goes into the text box as chosen.
void se_ValitseSovitus(ui::Control tekstikentta, const QString& alkukansio, const QString& otsikko);

}  // namespace dormant
