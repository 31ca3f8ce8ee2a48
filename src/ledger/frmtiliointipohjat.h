#pragma once
// The posting templates: the rows of "Tiliöintipohjat" in the company's ledger, in their stored
// order, edited in place in a grid. Every entry into a company opens it; invoice entry copies the
// rows of a chosen template into a new invoice's postings.
//
// Typing "." or "," into a text cell repeats the value of the row above (on the first row the cell
// is only emptied); a "Summa" that is not a number is stored as 0. Enter or the right arrow in the
// last column goes on to the first column of the next row.
#include "ledger/lapsi_ikkunat.h"
#include "platform/ui/loaded_window.h"

class frmTiliointipohjat : public LapsiIkkuna, public ui::LoadedWindow<frmTiliointipohjat> {
    Q_OBJECT
public:
    // Opens the window on the ledger of the open company.
    static void nayta();

private:
    friend class ui::LoadedWindow<frmTiliointipohjat>;
    frmTiliointipohjat();
    bool Form_Load() override;
    bool grd_BeforeColUpdate(int rivi, int sarake, QVariant& arvo);
    void mnuMuokkaaLisaa_Click();
    void mnuMuokkaaKopioi_Click();
    void mnuMuokkaaLiita_Click();
};
