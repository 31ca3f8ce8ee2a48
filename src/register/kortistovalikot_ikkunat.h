#pragma once
// What the register's windows share: the grids' column captions, the own-printout menu and the
// selection dialogs' choice between appending to the subset and replacing it.
#include <QString>

class QGroupBox;
class QMenu;
class QRadioButton;
class QWidget;
class QMenuBar;

namespace jet {
class Recordset;
}

// The caption of field i: "Oletusmaksuehto" for "Vapaa1" as the 18th field, a name ending in
// "mk" with the company's currency word in place of "mk", else the name.
QString kortistonSarakeotsikko(const jet::Recordset& rs, int kentta);

// The menu "Om&atuloste" with its ten own printouts, items named nimi_0 to nimi_9, captioned by
// the printout files' "txtMenuNimi" where one is set; an item prints from the window ikkuna.
QMenu* omatulostevalikko(QMenuBar* palkki, const QString& nimi, const QString& ikkuna);

// The frame of "&Liitä jatkoksi" (chosen, handed back in optLiita) and "&Aseta ainoaksi".
QGroupBox* liitaTaiAinoa(QWidget* ikkuna, const QString& nimi, const QString& otsikko, QRadioButton*& optLiita);
