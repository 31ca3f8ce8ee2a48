#pragma once
// Start checks, the product pages and small window and dialog routines of the family-shared
// module ZoriVudUru2. Nothing in this program calls them.
#include "platform/ui/form_state.h"

#include <QString>

class QIODevice;

namespace dormant {

// Sets gKaynnistysvirhe when the data root is a network path; always false.
bool OnkoVirheitaKaynnistyksessa();
// Whether today's date in the system's short date form holds two "."; else a message.
bool fe_OnkoWindowsinPaivamaaramuotoSuomalainen();
// The maker's page for the running program (mode 1: the updates page) in the browser.
void se_AvaaTuotesivu(int tapa);

void se_TrimmaaTekstikentat(const ui::Window& lomake);
// The notice window with the text and caption, shown without blocking; both empty hide it.
void se_NaytaIlmoitusikkuna(const QString& teksti, const QString& otsikko);
void se_PiilotaIlmoitusikkuna();
// "Poistetaanko rivi?": true unless the user answers Yes.
bool fe_PeruttiinkoRivinPoisto();
// The Delete key (46) only after the question: 46 on Yes, 0 on No; other keys as they are.
int fe_RivinPoistoNappain(int nappain);
// Whether two of the window's lstVuokrapaikat lists (12, or 7) hold the same place; told once.
bool fe_VuokrapaikkaKahdesti(const ui::Window& lomake);
bool fe_VuokrapaikkaKahdesti7(const ui::Window& lomake);
// The correction-reason dialog; the chosen reason's code line into the open file.
void se_KirjoitaOikaisuperuste(QIODevice& tiedosto);
// Down and Up (or Up and Down) to the focused control, so that it draws itself anew.
void se_NuoliAlasYlos();
void se_NuoliYlosAlas();

}  // namespace dormant
