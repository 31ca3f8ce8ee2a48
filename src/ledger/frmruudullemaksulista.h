#pragma once
// "Maksulista ruudulle": the marked payments with the amounts the recording will use, their sums
// under the amount columns, and the ways on from the list: print it, copy it, make a payment
// file from it or record it. A child window of the main frame beside the open items; one at a
// time.
#include "common/frmruudulle.h"
#include "ledger/ostolaskut.h"
#include "platform/ui/loaded_window.h"

class QPushButton;

class frmRuudulleMaksulista : public Ruutuikkuna, public ui::LoadedWindow<frmRuudulleMaksulista> {
    Q_OBJECT
public:
    explicit frmRuudulleMaksulista(QWidget* parent = nullptr);

    // The panel under the buttons over the window less the strip of the sum boxes (at most 32768
    // twips wide), and the sum boxes under the visible columns. A window of 900 twips or less
    // leaves the panel where it is.
    void asettele();
    // The payments the list shows, which "Hyväksy!" records.
    void naytaMaksut(NaytetytMaksut naytetyt) { naytetyt_ = std::move(naytetyt); }

protected:
    void resizeEvent(QResizeEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmRuudulleMaksulista>;
    void purettaessa();
    QPushButton* nappi(const QString& nimi, const QString& otsikko, void (frmRuudulleMaksulista::*toiminto)());
    void Form_Resize();
    void grdRuudulle_ColResize();
    void cmdPaperille_Click();
    void cmdLeikepoydalle_Click();
    void cmdLmp_Click();
    void cmdSepa_Click();
    void cmdHyvaksy_Click();
    void cmdPoistu_Click();

    QWidget* napit_;
    NaytetytMaksut naytetyt_;
};
