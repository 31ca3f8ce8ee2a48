#pragma once
// "SEPA-tilisiirto / SEPA Credit Transfer": the marked open items become a SEPA credit transfer
// file paid from the account gMaksutili that the caller has chosen. OK writes the file (new,
// overwritten or appended), offers to record the payments and to print them, and hands the file
// to the validator and the multi-bank program. The window's values are kept in "sepa.oma" of the
// company folder.
#include "platform/ui/loaded_window.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSEPAtilisiirto : public QDialog, public ui::LoadedWindow<frmSEPAtilisiirto> {
    Q_OBJECT
public:
    // Unloads a window left loaded and shows a fresh one modally.
    static void avaa();

    // The digits of the company's business id, cut to nine and zero-filled to nine.
    static QString MuodostaMaksajanLiiketunnus();

    // "&Peruuta", Esc and the close box hide the window.
    void reject() override;

protected:
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmSEPAtilisiirto>;
    frmSEPAtilisiirto();
    QWidget* tiedostonNimi();
    QWidget* tiedostonimenTarjoaminen();
    QWidget* vertailupaiva();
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
    // The reference date, or nothing after the user has been told and the focus is back.
    std::optional<QString> hyvaksyttyVertailupaiva();
    // The box's name with its file name lower-cased (shown so); the name with the stars replaced.
    QString kohdetiedosto();

    QLabel* lblTili_;
    QLineEdit* txtTiedostonNimi_;
    QRadioButton* optTdNimiEdKerrasta_;
    QRadioButton* optTdNimiPerustiedoista_;
    QPushButton* cmdTdNimeksiMpPolku_;
    QPushButton* cmdTdNimeksiFirmanPolku_;
    QLineEdit* txtErapaiva_;
    QRadioButton* optMpVertailupaivana_;
    QRadioButton* optMpErapaivana_;
    QRadioButton* optMpKassa_;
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
