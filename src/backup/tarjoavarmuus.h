#pragma once
// The backups of leaving a company: the automatic copy of the company folder into a month or a
// day folder, and then, when so set, the offer of a backup by hand in the backup dialog. Their
// two switches are read once per program run by the load steps of their settings dialogs (the
// cloud-mode writes included) and then changed only by those dialogs.
#include <QDate>
#include <QString>

// "kysy varmuuskopio aina lopetettaessa": "varmuus.oma", where "ei" turns the offer off, and
// "varmkysy.oma", whose value wins when it is there. Cloud mode turns it off.
bool kysytaankoVarmuus();
void asetaKysytaankoVarmuus(bool kysytaan);

// "varmauto.oma": whether to copy automatically, and the base folder. Cloud mode turns it off
// and writes "ei" into "varmuus.oma".
struct AutomaattinenVarmuus {
    bool tehdaan = true;
    QString hakemistoon;
};
AutomaattinenVarmuus automaattinenVarmuus();
void asetaAutomaattinenVarmuus(const AutomaattinenVarmuus& asetus);

// The settings files of the data root.
QString varmuusTiedosto();  // "varmuus.oma"
QString varmkysyTiedosto();  // "varmkysy.oma"
QString varmautoTiedosto();  // "varmauto.oma"

// The open company's automatic target under the base folder: the month folder the first time in
// a month, the day-of-month folder after it.
QString automaattisenVarmuudenKohde(const QString& perushakemisto, const QDate& paiva);
// Copies the open company's folder into its automatic target in the run; a target inside the
// company folder is refused.
class Kopiointiajo;
void kopioiAutomaattisesti(Kopiointiajo& ajo);

// Called by the frame's unload while a company is being left: the automatic backup when it is
// on, then, when so set, the question (No by default) whether to make a backup by hand, which on
// Yes opens the backup dialog for the company being left.
void TarjoaVarmuus();
// The automatic backup under its wait window.
void VarmuuskopiointiAutomaattisesti();
