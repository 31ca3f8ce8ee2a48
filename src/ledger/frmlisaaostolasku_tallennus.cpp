// The save buttons of invoice entry. The checks and the save itself come with their own part of
// the ledger; until then the buttons store nothing.
#include "ledger/frmlisaaostolasku.h"

void frmLisaaOstolasku::cmdTallennaPoistu_Click() {}

void frmLisaaOstolasku::cmdTallennaJatka_Click(int) {}
