#pragma once
// Time stamps of company visits in the company's "aikleima.oma", which the family's task
// tracking reads for working time, and the break that splits a visit in two.
#include <QString>

// "alkoi" starts the visit's stamp row and keeps it open (gAikaleimaKanta, gAikaleimaRs); any
// other text ends it, and removes this workstation's busy marker when the busy check is on and
// no break runs. Never reports: a stamp that cannot be written leaves no trace.
void se_KirjaaAikaleima(const QString& yritys, const QString& hakemisto, const QString& teksti);
// Asks to start a break, ends the running stamp, shows the break window until the user ends
// the break, then starts a new stamp.
void se_Tauko();
