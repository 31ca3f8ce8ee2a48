#pragma once
// "Kaikki reskontratapahtumat": every row of the ledger in every state, open, paid and history
// rows alike, in one grid over all the fields of Ostolaskut, newest invoice first. It is the
// ledger's repair tool: cells are corrected in place, rows added at the new-row line and deleted
// with the Delete key or the menu, whole invoices deleted, the list re-sorted and searched, and
// the bank account fields filled or checked in bulk.
//
// Typing "." or "," into a cell repeats the value of the row above (on the first row the cell is
// only emptied); an IBAN that is not valid is stored only when the user says so; Enter or the
// right arrow in the last column goes on to the first column of the next row.
//
// Reloading the open items unloads the window, since its rows may then be out of date. An invoice's
// postings corrected from here bring it back at its row and column when entry closes.
#include "ledger/lapsi_ikkunat.h"
#include "platform/ui/loaded_window.h"

class frmKaikki : public LapsiIkkuna, public ui::LoadedWindow<frmKaikki> {
    Q_OBJECT
public:
    // Shows every row of the ledger newest invoice first, loading the window when it is not.
    static void nayta();

protected:
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmKaikki>;
    frmKaikki();
    bool Form_Load() override;
    void sidoLahteeseen(const QString& lahde);
    void rakennaMuokkaa();

    bool grd_BeforeColUpdate(int rivi, int sarake, QVariant& arvo);
    bool poistaValitutRivit();
    void mnuMuokkaaKorjaaTiliointia_Click();
    void mnuMuokkaaPoistaKokoLasku_Click();
    void mnuMuokkaaJarjesta_Click();
    void mnuMuokkaaEtsi_Click();
    void mnuEtsiNull_Click();
    void mnuIbanJaBic_Click();
    void mnuVertaaSuomitiliIBAN_Click();
};

// Shows the all-rows window anew at the row and column, without asking about IBANs while it
// loads: what leaving invoice entry does after the open items were reloaded, when entry was opened
// from this window.
void NaytaFrmKaikki(const LapsiIkkuna::GridPaikka& paikka);
