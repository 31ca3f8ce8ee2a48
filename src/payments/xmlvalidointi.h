#pragma once
// Module XmlValidointi: a written payment file is offered to the family's separate XML validator
// program, which checks it and shows its findings on its own; this program only finds it, starts
// it with the file's path as its one argument and carries on. Where no validator is installed,
// its installation is offered until the user declines. The settings (validation off, a custom
// location) are the form state of frmXmlValidointi in the data root's "xmlvalid.oma".
//
// A validator counts as there only when no one but its owner (the user or root) can change it or
// its folder: a program started with the user's payment files must not be one that another
// account could have put in place.
#include <QString>
#include <QStringList>

// Offers the file at the given path to the validator, or its installation when none is found.
void ValidoiXml(const QString& tiedosto);
// Opens the validator window in settings mode, modal.
void se_XmlValidaattorinAsetukset();

namespace xmlvalidointi {

QString asetustiedosto();
// The saved settings: validation switched off, and the custom location.
bool alaValidoi();
QString omaSijainti();

// The user's marker that stops the installation offer, and its one line.
QString eiTarjotaTiedosto();
inline const QString eiTarjotaTeksti = QStringLiteral("Ei tarjota Kelvio Xml-validaattorin asennusta uudelleen");

// The standard places: P beside the program's folder, D at the root of the program folder's
// drive, C at the root of "c:".
QString paikkaP();
QString paikkaD();
QString paikkaC();
// Whether a validator at the path may be started.
bool kelpaa(const QString& polku);
// The first of the places that counts; empty when none does.
QString ensimmainen(const QStringList& paikat);
// The validator to start: the custom location when it counts, else the first of P, D, C.
QString kaytettava(const QString& oma);
// Starts it with the text as its one argument, or with none for an empty text.
void kaynnista(const QString& validaattori, const QString& parametri);

// The folder "zenvira" beside the data root, where the file dialog starts.
QString zenviraKansio();
// Opens the installer's download address; only an https address is opened.
void avaaAsennussivu();

}  // namespace xmlvalidointi
