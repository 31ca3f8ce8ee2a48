#pragma once
// Routines of the family-shared module ZoriVudUru2 that the common subsystem owns.
#include <QString>
#include <optional>

// Prepares a print job: asks for the printer and copies unless the user has switched the
// question off, and sets the printer up for drawing in centimetres. False when the user
// cancelled or no printer can be used.
bool fe_AloitaTulostus();
// Tells the user that no printer can be used, and gives back the normal pointer.
void tulostintaEiLoydy();

// The per-user folder and the worker name of the time stamps. The path routines report their
// failures and return an empty text.

// The user-local folder, without a trailing separator: the folder typed in the per-user
// settings, or else the os layer's drive root (a drive letter chosen there stands for it too).
// With a show flag (the menu passes "valikosta") the default choice first shows the system
// folder in a box.
QString fe_LokaaliLevyasema(const std::optional<QString>& nayta = std::nullopt);
// "<user-local>\ravarade\", created when missing.
QString fe_AikaleimaTyontekijakansio();
QString fe_AikaleimaTyontekijanNimitiedosto();
QString fe_AikaleimaTyontekijanKysymistiedosto();
// At start-up: writes "xx" as the worker name on the first start, else asks for the name when
// the user has asked to be asked every time.
void se_AikaleimaKysyTyontekijamaaritys();
