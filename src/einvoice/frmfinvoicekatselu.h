#pragma once
// The e-invoice viewer "Finvoice laskujen katselu": the invoices of a bank's delivery, one line
// each, shown as a page, in the visualisation program or as text, cut out into files of their
// own, listed on paper and imported into purchase ledgers. Opened from the company list (mode
// "1", no company open) or from the open items (mode "2", the open company).
#include "einvoice/finvoice.h"
#include "platform/ui/loaded_window.h"

#include <QVariant>
#include <QWidget>

class frmFinvoicenPaivamaara;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmFinvoiceKatselu : public QWidget, public ui::LoadedWindow<frmFinvoiceKatselu> {
    friend class ui::LoadedWindow<frmFinvoiceKatselu>;

public:
    // Opens the viewer in the mode as both menus do: e-invoices are fetched first through the
    // multi-bank program when it is installed (nothing found: the viewer is not shown), the
    // fetched file becomes the material unless the fetch was skipped or brought none, and the
    // viewer is shown not modal. The viewer shown, nullptr when not.
    static frmFinvoiceKatselu* nayta(const QString& tapa);

    // The mode as the hidden label holds it, and its work folder.
    QString tapa() const;
    QString tyohakemisto() const { return tyohakemisto_; }

    void HaeFinvoicetListalle();
    // How NaytaFV shows the selected invoice.
    enum class Nayttotapa { Selain, KvfHeaderein, Muistio };
    void NaytaFV(Nayttotapa tapa);
    void erotafinvoicet();
    void AsetaPainikkeetVisible(bool paalla);

    // The earlier generation's stylesheet and DTD, for Finvoice 1.x messages; nothing calls them.
    void LuoXSLex(const QString& hakemisto2, const QVariant& tapa);
    void LuoDTDex(const QString& hakemisto2, const QVariant& tapa);

private:
    frmFinvoiceKatselu();
    void ladattaessa();
    void closeEvent(QCloseEvent* event) override;
    // What the hidden command label did when the opening menu wrote into it.
    void avaa(const QString& tapa);

    QWidget* rakennaAineisto();
    QWidget* rakennaPainikkeet();
    QWidget* rakennaSelain();
    QWidget* rakennaSumma();
    QString asetustiedosto() const;
    QString aineisto() const;
    QStringList listanRivit() const;
    // The message each list line stands for, and that of one line.
    QList<int> listanViestit() const;
    int rivinViesti(int rivi) const;
    // Cuts every listed invoice out into the work folder under its unique name; the names.
    QStringList erotaListanLaskut();
    // The selected invoice cut out into "~tmp-kelvio.xml" of the run's own work folder; empty when
    // no line is selected.
    QString erotaValittu(int otsakkeet);
    void kaynnistaKomento(const QString& tiedosto);
    bool asennaVisualisointiohjelma();
    QString valittuSelain() const;
    void avaaSelaimella(const QString& sivu);
    void asetaSelainvalinnat();

    void cmdTuoYksi_Click();
    void cmdTuoKaikki_Click();
    // The options of an import from the viewer: the dialog's, with the viewer's amount choice.
    FinvoiceAsetukset tuontiasetukset(const frmFinvoicenPaivamaara& valinnat) const;
    void tuoValittu(FinvoiceAsetukset& asetukset);
    // Mode "1": cuts every listed invoice out and routes each to its company.
    void tuoKaikkiKohdistaen(FinvoiceAsetukset& asetukset);
    void paivitaAvoimet();
    void paivitaYritysluettelo();
    void cmdValitse_Click();
    void cmdHae_Click();
    void cmdPaperille_Click();
    void cmdTallennaDTDjaXSL_Click();

    QLabel* lblTapa_;
    QLineEdit* txtFinvoicet_;
    QListWidget* lstLaskut_;
    QPushButton* cmdNayta_;
    QPushButton* cmdMuistioon_;
    QPushButton* cmdSelaimeenKvfHeaderein_;
    QPushButton* cmdPaperille_;
    QPushButton* cmdTuoYksi_;
    QPushButton* cmdTuoKaikki_;
    QPushButton* cmdTallennaYksittaisiksi_;
    QPushButton* cmdAsenna_;
    QRadioButton* optKomento_;
    QLineEdit* txtKomento_;
    QRadioButton* optEdge_;
    QRadioButton* optChrome_;
    QCheckBox* chkAllowFileAccess_;
    QRadioButton* optEpiInstructedAmount_;
    QString tyohakemisto_;
};
