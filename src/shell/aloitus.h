#pragma once
// Start-up: the entry routine, the data root, the environment checks, version and debug mode,
// the start password check, and the routines that run around an open company: entering one
// from the command line, leaving it, and quitting from the company list.
#include "core/otsikko_ikkunat.h"

#include <QString>
#include <QStringList>

namespace os {
class InstanceGuard;
}

// The program's entry routine; returns the exit code. The arguments are the command line
// without the program: a company folder's name and a separator enter that company at once.
int Main(const QStringList& arguments);

// When another instance of the program runs, asks whether to go over to it (that one comes to
// the front), to close it (it leaves its company as on quitting) or to end this start; false
// ends this start. This instance then answers later starts through the guard.
bool jatketaankoEdellisenRinnalla(os::InstanceGuard& vahti);

// The data root without its trailing separator (a file-system root keeps it). Found once per
// run from "ainehake.oma" beside the program, which may name the folder as "*" (the user's
// documents folder), "*name" (a folder in the profile folder), a path with %VARIABLES% or a
// plain path; the program folder when the file or the folder it names is missing.
QString fe_apppath();
// The path with every %NAME% replaced by that variable's value (up to ten "%"-separated fields),
// its "\" separators turned into "/".
QString fe_MuodostaHakemistopolkuEnv(const QString& polku);
// An environment variable's value; an empty text when it is unset.
QString GetEnvVar(const QString& nimi);

// Warns once when the data root holds characters that trouble paths in settings and SQL.
void se_TarkistaAsennuspolku();
// Warns when the system's short date is not the day.month.year form the program reads and
// writes.
void se_TarkistaPvmMuoto();

void se_AsetaVersio();
// Debug mode is the existence of "debug.oma" in the per-user folder.
bool fe_DebugTila();
void se_TallennaDebugTila(bool paalla);
void se_VaihdaDebugTila();

// Asks the start password when one is set; false ends the program.
bool SaaKaynnistaa();

// Enters the company whose folder is the folder part of the path (the data root followed by
// the command-line argument). Touches no busy marker.
void Pikakaynnistys(const QString& polku);
// Leaves the open company and ends the program: the time stamp ends, the child windows and the
// frame unload (the frame's unload offers the backup).
void Lopeta();
// Ends the program from the company list at once, without a question.
void LopetaYrLuett();

// What entering a company has done so far, so that an entry that fails or is cancelled can be
// undone.
struct Sisaantulo {
    bool merkkiKirjoitettu = false;  // this workstation's busy marker
    bool leimaAloitettu = false;  // the visit's start time stamp
};

// When an entry, a change of work mode or the set-up of a new company has left no frame on
// screen, ends the stamp it started, removes the busy marker it wrote and shows the company
// list: the program never runs without a window.
void palaaJosEiIkkunaa(const Sisaantulo& sisaantulo);

// The steps every entry into a company takes once its ledger is chosen: the start time stamp,
// the default print date, the default queries and the seller register's upgrade.
void aloitaKaynti(Sisaantulo& sisaantulo);
// Leaving a company lets go of every file of it: the time-stamp database (open across a break
// while the company stays entered), the recordsets of its databases the program keeps and the
// connection its look-ups keep, so that another workstation may remove, compact or restore a
// company that nobody is in.
void lopetaKaynti();
// Ends the visit (lopetaKaynti) and shows the company list once the windows of the company left
// are gone, and with them what they kept of its files: no box of the list waits for the user while
// this program has anything of the company open. Inside a handler, which may be one of those
// windows' own, that is when control is back in the event loop; before the loop has started, at once.
void palaaYritysluetteloon();
// Today's date as the open company's default print date of reports ("tulpvm.oma").
void kirjoitaTulostuspaiva();

// The program's own title. While no company is open, boxes without a title of their own carry it.
QString ohjelmanOtsikko();
