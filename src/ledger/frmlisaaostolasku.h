#pragma once
// "Lisää ostolasku": the window in which a purchase invoice is typed in, a stored open invoice is
// edited ("Korjaa ostolaskua") or only the postings of a stored invoice are corrected ("Korjaa
// tiliöintiä"). A top-level window of its own, not a child of the main frame: it stands at the
// left edge of the screen and the main frame fills the rest, so that in new-invoice mode the
// open items stay in sight; while an invoice is edited the frame is hidden.
//
// Two tabs: "Laskun tiedot" with the invoice's boxes and the message type, and "Tiliöinti" with
// the postings, whose controls this window builds and TiliointiNakyma (tiliointi_ikkunat.h)
// brings to life over the program instance's work rows. The buttons left of the tabs save, clear,
// leave, read a bank barcode and store the seller in the register.
//
// Keys: the window sees them before its controls. Down and Enter move to the next control and Up
// to the previous one, except in the posting grid, which keeps its keys.
#include "ledger/ostolaskunsyotto.h"
#include "platform/jet/database.h"
#include "platform/ui/loaded_window.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TiliointiNakyma;

class frmLisaaOstolasku : public QWidget, public ui::LoadedWindow<frmLisaaOstolasku> {
    Q_OBJECT
    friend class ui::LoadedWindow<frmLisaaOstolasku>;

public:
    enum class Tila { Uusi, Korjaus, VainTiliointi };

    // Called when an entry opened from the all-rows window closes, before the open items reload:
    // notes that window's current row and column and gives back what shows the window again at
    // them once the open items are back.
    using PaluuKaikkiin = std::function<std::function<void()>()>;

    // Opens the window: for a new invoice, or for the ledger row of `reskontratunniste` (the
    // current row of the caller's list) to edit it or to correct its postings. `kaikista` is
    // given when that list is the all-rows window's. An entry window already open is brought to
    // the front instead, keeping what it holds.
    static void avaa(Tila tila, const QString& reskontratunniste = {}, PaluuKaikkiin kaikista = {});

    // Clears for the next invoice; tapa 0 clears the boxes as well as the postings. The id
    // counters stay.
    void folTyhjenna(int tapa);
    // Unloads the window and brings the caller's list back at its row and column.
    void folPoistu();
    // Fills the window from the source invoice.
    void AlustaKorjattava();
    void AlustaLstViestinTyyppi();
    // The due date and the cash discount from the seller card's payment terms, when the invoice
    // date holds a date; run when that box is left and after a seller is chosen by name.
    void LaskeErapaiva();

    // While the window opens.
    bool ladataan() const { return ladataan_; }
    // The chart-of-accounts database named by the company settings existed at opening.
    bool tilikarttaSaatavilla() const { return tilikartta_; }
    // The window's next ids of Ostolaskut: Laskuntunniste and Reskontratunniste.
    QString& seuraavaLaskuntunniste() { return seuraavaLaskuntunniste_; }
    QString& seuraavaReskontratunniste() { return seuraavaReskontratunniste_; }
    // The edited invoice as the window read it, and its ids (empty for a new invoice).
    const ostolaskunsyotto::Korjattava& lahde() const { return lahde_; }
    const QString& lahteenLaskuntunniste() const { return lahde_.laskuntunniste; }
    const QString& lahteenReskontratunniste() const { return lahde_.reskontratunniste; }
    // Proposes the next voucher number in its box; the proposal is remembered, so that a save can
    // tell it from a number the user typed.
    void ehdotaTositenumero();
    const QString& ehdotettuTositenumero() const { return ehdotettuTositenumero_; }
    // The ledger, open while the window is.
    jet::Database& kirjanpito() { return kirjanpito_; }
    TiliointiNakyma& tiliointi() { return *tiliointi_; }

    QTabWidget* valilehdet() const { return valilehdet_; }
    // The next invoice starts as the first did: a tab shown again puts the focus on its first
    // control, not on the one that had it last (the posting grid, where the keys that led into it
    // on the first invoice would move one cell too far).
    void unohdaSivujenFokus();

protected:
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;
    void closeEvent(QCloseEvent* tapahtuma) override;

private:
    frmLisaaOstolasku();
    ~frmLisaaOstolasku() override;
    void purettaessa();

    QWidget* rakennaNapit();
    QWidget* rakennaLaskunTiedot();
    QWidget* rakennaViestit(QWidget* sivu);
    QWidget* rakennaTiliointi();
    void asetteleLaskunRivit(QWidget* sivu, QGridLayout* ruudukko);
    void kytkeNapit();
    QLineEdit* laatikko(const QString& nimi) const;
    // Every text box: the single-line boxes of "Laskun tiedot" and the message.
    QList<QWidget*> tekstilaatikot() const;
    void asetaKuuntelija();

    void Form_Load();
    void asetaMuokattavuus();
    void sijoita();
    void palautaKehys();
    void valitseOletusviestityyppi();
    void lstViestinTyyppi_Click();
    void cmdLukitseTosNoKentta_Click();
    void cmdMaakoodiVinkki_Click();
    void cmdTyhjenna_Click();
    void cmdPoistu_Click();
    void siirraFokus(bool eteenpain);
    bool pikavalinta(int nappain);
    void poistuttiin(const QString& nimi);

    // The seller, due date, cash discount and barcode (frmlisaaostolasku_myyja.cpp).
    void kytkeMyyjahaku();
    void cmdHaeNimella_Click();
    void cmdHaeNumerolla_Click();
    void naytaHakutulos(const QList<QStringList>& rivit);
    void valitseHakutulos(int rivi);
    void HakutulosLaatikoihin();
    void taytaMyyja(const ostolaskunsyotto::Myyjakortti& kortti, bool kaikki);
    void myyjakohtainenviite();
    void txtMyyjanNumero_Change();
    void txtKalePros_Change();
    void txtKassaAle_Change();
    void txtSumma_Change();
    void muunnaRahamaara(QLineEdit* laatikko);
    bool txtTili_LostFocus();
    bool txtIBAN_LostFocus();
    // A value its check rejects is kept when the user accepts it at the question, and is not
    // asked about again; refused, the user is back in the box with the value selected.
    bool hyvaksytaanko(QLineEdit* laatikko, bool kelpaa, const QString& kysymys);
    void cmdMuodostaIBANBIC_Click();
    void cmdTallennaMyyja_Click();
    void cmdPaivitaMyyja_Click();
    void cmdLueViivakoodi_Click();
    void asetaTeksti(const QString& nimi, const QString& teksti);
    QString teksti(const QString& nimi) const;

    // The save buttons (frmlisaaostolasku_tallennus.cpp): "Talle&nna, poistu" and the pair
    // cmdTallennaJatka, index 0 "&Tallenna, jatka" and 1 "Tallenna + jatka lisäten &seur.kk".
    void cmdTallennaPoistu_Click();
    void cmdTallennaJatka_Click(int indeksi);
    // The checks of the boxes as they are left (frmlisaaostolasku_tallennus.cpp).
    void kytkeTarkistukset();

    QTabWidget* valilehdet_;
    QComboBox* lstViestinTyyppi_;
    QLabel* lblViesti_;
    QPlainTextEdit* txtViesti_;
    QPushButton* cmdLukitseTosNoKentta_;
    QTableView* grdTiliointi_;
    TiliointiNakyma* tiliointi_ = nullptr;

    bool ladataan_ = false;
    // The program empties the boxes for the next invoice.
    bool tyhjennetaan_ = false;
    // The boxes are the program's to write, as the window opens or clears: the handlers of the
    // user's typing do nothing.
    bool ohjelmaKirjoittaa() const { return ladataan_ || tyhjennetaan_; }
    // The program itself writes the seller number box: no template is chosen for it.
    bool numeroOhjelmalta_ = false;
    // One discount box writes the other: the other's handler does nothing meanwhile.
    bool kassaAleKirjoitetaan_ = false;
    // The values of the account and IBAN boxes the user accepted at their questions, by box.
    QHash<QString, QString> hyvaksytyt_;
    // The rows of the last name search; the grid of the result panel shows them.
    QList<QStringList> hakutulos_;
    ostolaskunsyotto::Myyjahaku haku_;  // the cards of the result, read again when one is chosen
    bool tilikartta_ = false;
    QString seuraavaLaskuntunniste_;
    QString seuraavaReskontratunniste_;
    QString ehdotettuTositenumero_;
    ostolaskunsyotto::Korjattava lahde_;
    PaluuKaikkiin kaikista_;
    jet::Database kirjanpito_;

    // The main frame's placement before the window opened, given back when it closes.
    QPointer<QWidget> kehys_;
    QRect kehyksenPaikka_;
    Qt::WindowStates kehyksenTila_;
};
