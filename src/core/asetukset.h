#pragma once
// Settings files: small Windows-1252 text files of "key = value" lines ended by CR LF. Every
// routine opens and closes its file within the call; nothing is cached. A file is replaced as a
// whole by writing a new copy beside it and renaming it over the old one, so a failed write
// never leaves a half-written settings file; a settings path that is a link to a file gets the
// new content in the file it leads to, and one that leads to anything but a regular file (a
// pipe, a device) is not written at all. Readers take at most the first 4 MiB of a file, and a
// longer file is not rewritten with a changed key (error 7), so that nothing of it is cut off.
//
// Keys are found trimmed and without regard to case, and only at the very start of a line with
// one blank on each side of "=". Reading accepts LF, CR LF and CR line ends and "\" or "/" in
// paths.
#include "platform/ui/form_state.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace os {
class CopyBatch;
}

// The value of the first line for the key, trimmed; an empty text when the key is absent or the
// file cannot be read. The section is not used.
QString fe_LueAsetus(const QString& tiedosto, const QString& lohko, const QString& avain);
// As fe_LueAsetus, but a file that exists and cannot be read is reported.
QString fe_LueIni(const QString& tiedosto, const QString& lohko, const QString& avain);
// The value of the key in the open company's "perus.oma"; payer identifiers are padded with
// blanks to 10 characters.
QString gPT(const QString& avain);
// Puts the line "key = value" in place of the file's first line for the key, or appends it.
// The section only goes into the error report.
void se_IniKirjoita(const QString& tiedosto, const QString& lohko, const QString& avain, const QString& arvo);
// Every writer of a settings file, a change of keys and a save of a whole form alike, holds the
// file's turn (os::SettingsLock) for its write; a turn not had within the lock wait is error 70
// naming the file, and nothing is written. A change reads the lines in its turn: given them (none
// when there is no file; `oli` tells whether anything has the name), `muutos` changes them and
// gives whether they are written back. Failures raise. True when written.
bool changeSettingsLines(const QString& tiedosto, const std::function<bool(QStringList& rivit, bool oli)>& muutos);
// The key's value in the lines as fe_LueAsetus finds it, and its line put in place as
// se_IniKirjoita puts it.
QString settingsValue(const QStringList& rivit, const QString& avain);
void setSettingsValue(QStringList& rivit, const QString& avain, const QString& arvo);
// The workstation's folder for temporary files, with a trailing separator: TEMP, else TMP, else the
// system's (TMPDIR when set, else /tmp), the first of them that is a folder this run can write and
// is neither the home folder, the data root nor a company folder. Error 76 naming each folder tried and what is wrong
// with it when none is.
QString fe_TempHakemisto();

// One-value files: the text and CR LF as the whole file (failures are passed over), and the
// first line back (an empty text when the file is missing, empty or unreadable).
void se_KirjoitaTiedosto(const QString& tiedosto, const QString& teksti);
// As se_KirjoitaTiedosto, but a failure raises.
void kirjoitaYksiArvo(const QString& tiedosto, const QString& teksti);
QString fe_LueEnsimmainenRivi(const QString& tiedosto);
// The bytes as the whole content of a file of the data root or the user's own folder, written as
// the settings files are: only a regular file is replaced (anything else in its place, a pipe
// among them, raises 75 at once), and a link to a file outside those folders is refused (70).
// `kahva` gets the number under which the file was open for writing.
void kirjoitaKokonaan(const QString& tiedosto, const QByteArray& tavut, int* kahva = nullptr);
// The same for many files written together: each on the disk, then in its place, at the batch's
// put().
void kirjoitaKokonaan(os::CopyBatch& era, const QString& tiedosto, const QByteArray& tavut);

// Whether the company of the folder may be entered: when the busy check is on and its busy
// marker is there, the user is asked first whether to go on (default No).
bool jatketaankoVarattuunYhtioon(const QString& hakemisto);
// Removes the busy marker of the company of the folder (fe_PoistaTiedosto of the marker's name).
bool poistaVarattumerkki(const QString& hakemisto, short hiljaa = 0);

// The control's index in its control array as text; an empty text for a plain control.
QString fe_KontrolliIndeksi(const ui::Control& kontrolli);
// Saves every value control of the window, one line each in control order, and restores them.
void se_TallennaLomakkeenOletukset(const QString& tiedosto, const ui::Window& lomake);
void se_LueLomakkeenOletukset(const QString& tiedosto, const ui::Window& lomake);

// Each saved line of a window's controls by the control's key, as se_TallennaLomakkeenOletukset
// would write it now.
using FormSnapshot = QHash<QString, QString>;
FormSnapshot formSnapshot(const ui::Window& lomake);
// Writes into the file as it is now only the lines of the controls changed since the window showed
// `luettu`, and of those the file has no line for: what another workstation saved meanwhile into
// the rest of the file stays. Failures show the box se_TallennaLomakkeenOletukset shows.
void saveChangedFormLines(const QString& tiedosto, const ui::Window& lomake, const FormSnapshot& luettu);

// The walk of the two routines above with its variants as options: which controls take part,
// whether a line's key is the control's name or its "Tag" (with "(index)" for an array member
// either way), and what a line's value is.
struct FormLines {
    enum class Key { Name, Tag };
    enum class Value { Plain, BackColour };
    // The controls that take part; empty: text boxes, check boxes, option buttons, combo boxes
    // and list boxes when writing, every control when reading.
    std::function<bool(const ui::Control&)> takes;
    Key key = Key::Name;
    // Writing: the back colour of every kind but option buttons, which keep "True"/"False".
    // Reading: the back colour for every kind but combo boxes, check boxes and option buttons.
    Value value = Value::Plain;
    // Line breaks of multi-line text boxes stand as "¿" in a line.
    bool lineBreakMarks = true;
    // Writing: a single-line text box's line without control characters, trimmed.
    bool tidySingleLines = true;
    // Reading: a line that begins with "=" (a key of negative length) is an error, not a blank key.
    bool strictKeys = false;
    // Reading: how a matched control takes its value; empty: by its kind as restoreFormValue does.
    std::function<void(ui::Control&, const QString&)> apply;
};
QStringList formLines(const ui::Window& lomake, const FormLines& tapa);
// Applies the lines in order: each to the first control whose key it names (case counts).
void restoreFormLines(const ui::Window& lomake, const QStringList& rivit, const FormLines& tapa);
void restoreFormValue(ui::Control& kontrolli, const QString& arvo, const FormLines& tapa);
// The line of a control's key, " = " and its value.
QString formKey(const ui::Control& kontrolli, FormLines::Key avain);
// The lines of a settings file as the readers take them, and a settings file replaced by lines.
QStringList settingsLines(const QString& tiedosto);
void writeSettingsLines(const QString& tiedosto, const QStringList& rivit, int* numero = nullptr);

// Column widths (twips) and visibility of the window's first grid. Reading brings columns that
// the file does not mention up visible and 1500 twips wide.
void se_TallennaGridLeveydet(const ui::Window& lomake, const QString& tiedosto);
void se_LueGridLeveydet(const ui::Window& lomake, const QString& tiedosto);
// Shows again every hidden or near-zero column of the window's first grid of each kind.
void se_AvaaGridSarat(const ui::Window& lomake);
// The same file for one given grid; reading hides columns the file does not mention.
void se_TallennaGridLeveydetControlTrueDBgrid(const ui::Grid& grid, const QString& tiedosto);
void se_LueGridLeveydetControlTrueDBgrid(ui::Grid grid, const QString& tiedosto);
// What se_LueGridLeveydetControlTrueDBgrid does, its failures passed to the caller: a column
// number beyond 40 in the file, or a grid of more columns, is error 9.
void readGridWidths(ui::Grid grid, const QString& tiedosto);

// The window's state, height, left, top and width, one line each. Nothing reads them back.
void se_TallennaIkkunanPaikka(const ui::Window& lomake, const QString& tiedosto);
// Those five lines of the window as it is placed now.
QStringList windowPlacementLines(const ui::Window& lomake);
