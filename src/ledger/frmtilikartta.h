#pragma once
// The chart editor: the accounts of the chart of accounts in a grid, edited in place and stored
// in the bookkeeping program's database, with inserting, deleting and copying from its own
// "&Muokkaa" menu. One editor at a time, a child of the main frame.
#include "ledger/lapsi_ikkunat.h"
#include "platform/ui/loaded_window.h"

class frmTilikartta : public LapsiIkkuna, public ui::LoadedWindow<frmTilikartta> {
    Q_OBJECT
public:
    // Shows the editor of the chart the settings name, loading it when it is not loaded. A chart
    // that cannot be found is told to the user and no editor stays.
    static void nayta();

private:
    friend class ui::LoadedWindow<frmTilikartta>;
    frmTilikartta();
    bool Form_Load() override;
    void mnuMuokkaaLisaa_Click();
    void mnuMuokkaaPoista_Click();
    void mnuMuokkaaKopioi_Click();
};
