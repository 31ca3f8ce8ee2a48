#pragma once
// Entering a company from the command line, leaving it, and quitting from the company list:
// the routines of the start-up module that run around an open company.
#include <QString>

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
    bool leimaAloitettu = false;     // the visit's start time stamp
};

// When an entry, a change of work mode or the set-up of a new company has left no frame on
// screen, ends the stamp it started, removes the busy marker it wrote and shows the company
// list: the program never runs without a window.
void palaaJosEiIkkunaa(const Sisaantulo& sisaantulo);

// The steps every entry into a company takes once its ledger is chosen: the start time stamp,
// the default print date and the default queries.
void aloitaKaynti(Sisaantulo& sisaantulo);
