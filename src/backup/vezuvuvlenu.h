#pragma once
// Showing a text file in the editor the user chose in the per-user settings, and finding the
// family's separate notes program. The program's other floors reach se_AvaaTiedostoEditoriin
// through se_NaytaTiedosto, which start-up points here.
#include <QString>

// Shows the file: in a new notes window, or in the chosen outside editor with the path as its
// one argument; where that editor cannot be started, in a new notes window after all. Returns at
// once, except when a modal window is open: the notes window is then modal too, and the call
// returns when it has closed.
void se_AvaaTiedostoEditoriin(const QString& tiedosto);

// The outside editor to start: the separate notes program, the user's own program, or
// "NOTEPAD" (the configured text editor) when the chosen one is not an existing file.
QString notepad();

// The separate notes program's full path, or an empty text when it is not installed: the first
// found in "ravarade" of the user-local folder (on Windows also "c:\ravarade"), in "ravarade"
// beside the data root and on its drive, in the data root (also under the older name
// "kelvio-m.exe"), beside this program and on the PATH. A file that users other than its owner
// may change is passed over.
QString fe_KelvioMuistio();
