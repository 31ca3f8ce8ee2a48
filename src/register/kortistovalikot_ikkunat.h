#pragma once
// What the register's grid windows share: their column captions and their own-printout menu.
#include <QString>

class QMenu;
class QMenuBar;

namespace jet {
class Recordset;
}

// The caption of field i: "Oletusmaksuehto" for "Vapaa1" as the 18th field, a name ending in
// "mk" with the company's currency word in place of "mk", else the name.
QString kortistonSarakeotsikko(const jet::Recordset& rs, int kentta);

// The menu "Om&atuloste" with its ten own printouts, items named nimi_0 to nimi_9, captioned by
// the printout files' "txtMenuNimi" where one is set.
QMenu* omatulostevalikko(QMenuBar* palkki, const QString& nimi);
