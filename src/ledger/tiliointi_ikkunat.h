#pragma once
// The posting tab of invoice entry bound to its controls, found by name in the window:
// grdTiliointi (a table view over the work rows with a line for a new row), lstTilpohja,
// pnlDero, pnlKero, pnlD, pnlK, cmdNaytaKaikkiSarat, cmdNaytaTilikartta, cmdLiita and
// cmdLeikepoydalle; the routines read txtMyyjanNimi and txtSumma.
//
// The grid's events run the tab's routines (Tiliointi) and the tab shows what they leave: the
// rows, the totals with "DK-ero" grey when balanced and red otherwise, the list's text, the
// account names of the current row and the cell to go to. The account picker writes into the
// grid through Tiliointikohde; F9 anywhere in the window and the grid's right mouse button open it.
#include "ledger/tilikartta.h"
#include "ledger/tiliointi.h"

#include <QObject>

class QComboBox;
class QLabel;
class QTableView;
class QWidget;

namespace ui {
class RecordsetModel;
}

class TiliointiNakyma : public QObject, public Tiliointikohde {
    Q_OBJECT
public:
    TiliointiNakyma(QWidget* ikkuna, Tiliointityo& tyo);

    Tiliointi& tiliointi() { return tiliointi_; }
    QTableView* grd() const { return grdTiliointi_; }
    ui::RecordsetModel* malli() const { return malli_; }
    // While the window opens no column width is written.
    bool ladataan = false;

    void AlustaLstTiliointipohjat();
    void AlustaTiliointi();
    void AsetaTiliointipohja(const QString& numero);
    void AsetaTilioinninSummat();
    void HoidaNettokirjausTilPohjassa();
    void LaskeErot();
    void naytaTyhjaPohja();
    // Rows of a stored invoice appended to the work rows.
    void lisaaRivit(const QList<QVariantList>& rivit);
    // Column widths and visibility from "tilileve.oma".
    void lueLeveydet();
    // The account picker: nothing without a chart file; with naytaSyy the user is told why.
    void avaaTilikartta(bool naytaSyy);

    // Shows the rows, the totals, the list's text and the current row's accounts, and goes to
    // the cell the routines asked for.
    void nayta();

    bool ollaanLisaysrivilla() override;
    void lisaaRivi(const QString& kentta, const QString& tili) override;
    void tallennaMuokkaus() override;
    bool asetaNykyiseen(const QString& kentta, const QString& tili) override;
    void HoidaNettokirjaus(int sarake) override;

protected:
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

private:
    template <class W>
    W* ohjain(const char* nimi) const;
    void sidoRuudukko();
    void kytkeNapit();
    void kuunteleValilehtia();
    void naytaJalkeen();
    void naytaErot();
    void NaytaTilit();
    int nykyinenRivi() const;
    void poistaValitutRivit();
    void kopioiLeikepoydalle();
    void liitaLeikepoydalta();

    QWidget* ikkuna_;
    Tiliointi tiliointi_;
    QTableView* grdTiliointi_;
    ui::RecordsetModel* malli_;
    QComboBox* lstTilpohja_;
    QLabel* pnlDero_;
    QLabel* pnlKero_;
    QLabel* pnlD_;
    QLabel* pnlK_;
    bool asetetaanPohjaa_ = false;
    bool naytetaan_ = false;
};
