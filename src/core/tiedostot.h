#pragma once
// The small file, folder, path and dialog routines every subsystem leans on. Paths are texts as
// the routines write them: "\" and "/" both separate folders, and a drive letter stands for the
// os layer's drive root. Most of these routines turn a failure into a neutral result; the
// copying, listing, folder-path and dialog routines report it through the error reporter.
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace os {
class NameForm;
}

// Existence, creation, navigation
bool fe_OnkoTiedosto(const QString& tiedosto);  // a plain file, or any for a wildcard mask
bool fe_OnkoHakemisto(const QString& hakemisto);
// Drops one final separator from the caller's text; false also when the folder already existed.
bool fe_LuoHakemisto(QString& hakemisto);
// Makes a folder that must be new. Whether the name was free is the making's own answer, never a
// look taken before it: another workstation may make the same folder a moment after that look,
// and a folder that could not be made because something has its name is theirs, not this one's.
enum class UusiHakemisto { Luotu, OnJo, EiLuotu };
UusiHakemisto luoUusiHakemisto(const QString& hakemisto);
// Run just before luoUusiHakemisto makes its folder: tests make two programs meet there.
std::function<void(const QString& hakemisto)>& ennenHakemistonLuontia();
void se_LuoKokoPolku(const QString& polku);
bool fe_VoikoSiirtyaHakemistoon(const QString& hakemisto);

// Path parts
QString fe_HakemistoOsa(const QString& polku);  // up to and including the last separator or drive colon
QString fe_TiedostonNimiOsa(const QString& polku);  // after the last separator or drive colon
QString fe_PaljasHakemisto(const QString& polku);  // before the last separator
QString fe_PaljasTiedosto(const QString& polku);  // after the last separator
QString fe_eiext(const QString& polku);  // without the file name's extension
QString ilmanLoppuerottimia(QString polku);  // without any separators at its end
QString loppuerottimella(QString polku);  // with a separator at its end, the system's when it had none

// Copying, deleting, listing, size
void se_KopioiTiedosto(const QString& lahde, const QString& kohde);
void se_KopioiTiedosto2(const QString& lahde, const QString& kohde, bool korvaa);
void se_KopioiHakemisto(const QString& lahde, const QString& kohde);
// Removals say whose file they remove. True when the file is gone or was never there; on a failure
// false, after the failure box unless hiljaa = 1.
// A file of the program's own: the name `nimi` directly inside `kansio`, of the form `muoto`, as
// os::removeOwnFile removes it (a link or anything but a regular file there stays).
bool fe_PoistaTiedosto(const QString& kansio, const os::NameForm& muoto, const QString& nimi, short hiljaa = 0);
// The file the user chose in a dialog, as os::removeChosenFile removes it (a link as the link).
bool fe_PoistaValittuTiedosto(const QString& tiedosto, short hiljaa = 0);
// With a mask the first matching file name; with an empty text the next one, "" at the end.
QString fe_dir(const QString& peite);
double fe_TiedostonKoko(const QString& tiedosto);

// Open and save dialogs: the chosen path, "" when cancelled. A start text "?path" proposes
// that file in its folder, "*name\" proposes the name with no folder, any other text is the
// folder. The extension argument of the open dialogs may be a whole "A|*.a|B|*.b" filter.
QString fe_AvaaTiedosto(const QString& alku, const QString& otsikko, const QString& suodatinNimi, const QString& paate);
QString fe_TallennaNimella(const QString& alku, const QString& otsikko, const QString& suodatinNimi,
                           const QString& paate);
QString fe_TallennaTiedosto(const QString& ehdotettuNimi, const QString& alkuhakemisto, const QString& otsikko,
                            const QString& suodatinNimi, const QString& paate);
// The text box (a control whose user property is its text) proposes the file and receives the
// chosen path; a cancelled dialog leaves it as it was. A default extension is added to a name
// typed without one.
void se_ValitseTiedosto(QObject* tekstilaatikko, const QString& alkuhakemisto, const QString& otsikko,
                        const QString& suodatinNimi, const QString& paate, const QString& oletusPaate = {});
void se_SyotaTiedosto(QObject* tekstilaatikko, const QString& alkuhakemisto, const QString& otsikko,
                      const QString& suodatinNimi, const QString& paate);

// Starting documents and programs: the shell's result number, above 32 when started.
int fe_AvaaAsiakirja(const QString& asiakirja);
int fe_SuoritaOhjelma(const QString& ohjelma, const QString& parametrit);
// The same with the arguments as they are, each one whole, blanks and all.
int fe_SuoritaOhjelma(const QString& ohjelma, const QStringList& argumentit);
void se_AvaaResurssienhallinta(const QString& hakemisto);

// Shows a text file the program has written for the user to read: in the editor chosen in the
// per-user settings once start-up has installed the showing routine, else in the text editor.
void se_NaytaTiedosto(const QString& tiedosto);
// The same; the flag is not used.
void se_NaytaTiedostoOhjelmalla(const QString& tiedosto, bool lippu);
// Installs the showing routine; an empty function restores the text editor.
void asetaTiedostonNayttaja(std::function<void(const QString&)> nayttaja);

// Windows and controls
int fe_NayttojenMaara();
void se_KeskitaLomake(QWidget* lomake);
void se_SovitaKontrolli(QWidget* kontrolli, QWidget* sailio);
void se_VenytaKontrolli(QWidget* kontrolli, QWidget* sailio);

// The text as the OEM code page can hold it, trailing blanks removed; it is written out in
// that code page (os::encode with CodePage::Dos850).
QString fe_AnsiOemiksi(const QString& teksti);
