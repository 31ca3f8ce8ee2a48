#pragma once
// "SEPA-tilisiirto / SEPA Credit Transfer": the marked open items become a SEPA credit transfer
// file paid from the account gMaksutili that the caller has chosen. OK writes the file (new,
// overwritten or appended), offers to record the payments and to print them, and hands the file
// to the validator and the multi-bank program. The window's values are kept in "sepa.oma" of the
// company folder.
#include "payments/maksutiedosto_ikkunat.h"
#include "platform/ui/loaded_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSEPAtilisiirto : public Maksutiedostoikkuna, public ui::LoadedWindow<frmSEPAtilisiirto> {
    Q_OBJECT
public:
    // Unloads a window left loaded and shows a fresh one modally.
    static void avaa();

    // "&Peruuta", Esc and the close box hide the window.
    void reject() override;

private:
    friend class ui::LoadedWindow<frmSEPAtilisiirto>;
    frmSEPAtilisiirto();
    QWidget* tiedostonNimi();
    QWidget* tiedostonimenTarjoaminen();
    QWidget* maksajanTunnistetiedot();
    QWidget* merkisto();
    QWidget* eraKirjaus();
    QWidget* naytaLopuksi();
    QWidget* valinnat();
    void Form_Load();
    void lataaPerustiedot();
    void lataaMaksutili();

    void cmdOK_Click();
    void cmdPeruuta_Click();
    void cmdSelaa_Click();
    void asetaTiedostonimeksi(const QPushButton* nappi);
    void kirjoitaTiedosto();
    bool syotteetKelpaavat();
    // The box's name with its file name lower-cased (shown so); the name with the stars replaced.
    QString kohdetiedosto();

    QLabel* lblTili_;
    QLineEdit* txtTiedostonNimi_;
    QRadioButton* optTdNimiEdKerrasta_;
    QRadioButton* optTdNimiPerustiedoista_;
    QPushButton* cmdTdNimeksiMpPolku_;
    QPushButton* cmdTdNimeksiFirmanPolku_;
    QLineEdit* txtMaksajanYtunnus_;
    QLineEdit* txtMaksajanNimi_;
    QLineEdit* txtMaksajanIBAN_;
    QLineEdit* txtMaksajanBIC_;
    QLineEdit* txtSEPAmaksupalvelutunnus_;
    QRadioButton* optMerkistoUTF8_;
    QRadioButton* optMerkistoAanPilkutPos_;
    QRadioButton* optBatchFalse_;
    QRadioButton* optBatchTrue_;
    QRadioButton* optNettiselaimessa_;
    QRadioButton* optMuistiossa_;
    QRadioButton* optEiMissaan_;
    QCheckBox* chkTulostaPaperille_;
    QCheckBox* chkAlaKaytaXMLValidaattoria_;
    QCheckBox* chkFIBICmukaan_;
    QCheckBox* chkAlaHuomautaUlkomIBAN_;
};
