#pragma once
// "Avoimet ostolaskut": the company's open purchase invoices in a grid over the open-items
// recordset gAvoimetRs, the open and marked totals under their columns, and the menus from which
// the rest of the ledger is reached. The user types notes and payment marks into the last two
// columns; everything else is changed through the commands.
//
// Its own menus ("&Muokkaa", "Mää&ritä", "Mak&su", "T&ulosta", "Suosikit (&f)") stand among the
// frame's while it is the active child window; the items whose windows belong to the shell are
// connected by the shell when the window is loaded.
#include "ledger/lapsi_ikkunat.h"
#include "ledger/ostolaskut.h"

#include <QPointer>

#include <optional>
#include <utility>

class QLabel;
class QMenu;
class QPushButton;

namespace jet {
class Recordset;
}
namespace ui {
class Window;
}

// The marked total of the open items the window shows, kept as marks change: a change of a row
// takes off what the row added and adds what it adds now, so that a click on a mark costs no pass
// over every open item. After any other write to the ledger since the total was last known
// (another window's, another workstation's), it is counted again over the open items.
class Maksuunsumma {
public:
    // The total the open items were counted to.
    void laskettu(const jet::Recordset& avoimet, double summa);
    // Before a change of the row: what it adds now.
    void ennen(const jet::Recordset& avoimet, int rivi);
    // After the change: the total with what the row adds now; false when another write came
    // between and the total is to be counted again over the open items.
    bool jalkeen(const jet::Recordset& avoimet, int rivi);
    double summa() const { return summa_; }
    // What the open items' change stamp was when the total was last known.
    std::pair<qint64, qint64> leima() const { return leima_; }

private:
    double summa_ = 0;
    double rivilta_ = 0;  // what the changing row added before
    bool ajantasalla_ = false;  // no other write between the last known total and the change
    std::pair<qint64, qint64> leima_;
};

class frmAvoimet : public LapsiIkkuna {
    Q_OBJECT
public:
    // The loaded window, nullptr when none is loaded.
    static frmAvoimet* ladattu();
    // Shows gAvoimetRs and its totals in the window, which is loaded (its load runs) when it is not.
    static void nayta(double avoinnaYhteensa, double maksuunYhteensa);
    static void unload();

    // Shows gAvoimetRs: binds the grid, locks every column but the note and the mark, puts the
    // open total under "Avoinna", shows the window maximised and the marked total.
    void naytaAvoimet(double avoinnaYhteensa, double maksuunYhteensa);
    // The marked total of gAvoimetRs into pnlMaksuunYht, kept as the marks change.
    void AvoimetMaksuunYhteensa();
    // The open and marked totals counted again over the open items as they are now, and the rows
    // shown again, so that the totals and the rows agree: after another workstation's write.
    void laskeSummatUudelleen();
    // Writes what is being typed into the grid's current row to the ledger.
    void kirjoitaMuokkaus();

    // The captions of the stored queries' entries: "Kysely  n (määrittämättä)", or " n - " and the
    // query's title when its file has one.
    void UudistaKyselyMenut();

    // The grid's columns in their order; the last two (the note and the mark) are typed into.
    static QList<ui::GridColumn> sarakkeet();

protected:
    void resizeEvent(QResizeEvent* tapahtuma) override;
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;
    void closeEvent(QCloseEvent* tapahtuma) override;

private:
    frmAvoimet();
    ~frmAvoimet() override;
    bool Form_Load() override;
    void rakennaValikot();
    void rakennaMuokkaa();
    void rakennaMaarita();
    void rakennaMaksu();
    void rakennaTulosta();
    void rakennaKyselyt(QMenu* tulosta);
    void nimeaKyselyt();
    void rakennaSuosikit();
    QWidget* rakennaYlapaneeli();
    QWidget* rakennaAlapaneeli();

    void asetaMaksunappi();
    void sijoitaSummapaneelit();
    void naytaSummat(const ostolaskut::AvoimetSummat& summat);
    // After a change of the row's mark or note: the marked total kept, or both counted again.
    void muutoksenJalkeen(int rivi);
    void grd_ColResize();
    void grd_DblClick();
    void mnuMuokkaaKorjaa_Click();
    void mnuMuokkaaLisaa_Click();
    void cmdLisaa_Click();
    // Opens the current row's invoice for correcting its postings.
    void KorjaaTiliointia();
    // The ledger-entry id of the grid's row, with the recordset moved there and what is being
    // typed in the row written first; none when the grid stands on no row.
    std::optional<QString> nykyinenReskontratunniste();
    void etsiSeuraava(const QString& ehto);
    void mnuMuokkaaEtsi_Click();
    void sarakeleveydet(void (*toiminto)(const ui::Window&, const QString&));
    void tallennaLeveydet();

    static QPointer<LapsiIkkuna> ladattu_;
    QWidget* alapaneeli_;
    QLabel* pnlAvoinnaYht_;
    QLabel* pnlMaksuunYht_;
    Maksuunsumma maksuun_;
    QPushButton* cmdMerkitseKaikki_;
    QPushButton* cmdMaksaMonipankilla_;
    bool tallennettu_ = false;
};
