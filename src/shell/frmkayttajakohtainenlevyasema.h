#pragma once
// The per-user settings of a shared data root ("ravarade.oma"): the user-specific folder, the
// editor for text files, the warning about another user in a company, the browser, and the
// cloud set-up in which the drive Z: is each user's own.
//
// The window is also where these settings live while the program runs: reading one loads the
// window hidden, which restores the stored values, and it stays loaded until it is closed.
// A setting changed and cancelled is so forgotten at the next reading.
#include "platform/ui/form_state.h"
#include "platform/ui/loaded_window.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// Loading the window (lataa) keeps it hidden; unloading it (pura) saves nothing.
class frmKayttajakohtainenLevyasema : public QDialog, public ui::LoadedWindow<frmKayttajakohtainenLevyasema> {
    Q_OBJECT
public:
    void reject() override;

private:
    friend class ui::LoadedWindow<frmKayttajakohtainenLevyasema>;
    explicit frmKayttajakohtainenLevyasema(QWidget* parent = nullptr);
    void rakennaLevyasema(QVBoxLayout* asettelu);
    void rakennaMuistio(QVBoxLayout* asettelu);
    void rakennaValinnat(QVBoxLayout* asettelu);
    void Form_Load();
    void naytaPilvitila();
    void valitsePilvenAsema();

    void cmdOK_Click();
    void cmdTestaaHakemistoPolku_Click();
    void cmdSelaaSijaanOhjelma_Click();
    void cmdKaynnistaSijaanOhjelma_Click();
    void cmdAsetaZVPilvi_Click();
    void cmdAvaaKelvioDivividuvur_Click();
    void cmdKaynnistaKelvioMuistio_Click();
    void optKelvioMuistio2_Click();
    void muistiotaEiLoytynyt();

    QRadioButton* optMuu_;
    QComboBox* lstLevyasema_;
    QComboBox* cboHakemistopolku_;
    QLabel* lblHakemistopolku_;
    QRadioButton* optNotepad_;
    QRadioButton* optEiValittu_;
    QLineEdit* txtMuistionSijaanOhjelma_;
    QCheckBox* chkKaytaChromea_;
    QPushButton* cmdAsetaZVPilvi_;
};

// A control of the per-user settings by its name, as the window holds it now.
ui::Control kayttajakohtainenAsetus(const QString& nimi);

// The cloud marker "pilvi.oma": modes 0 to 2 give its value ("zv" in cloud mode), mode 4 gives
// "ehkäzv" when the drive Z: is there to set up, and mode 5 sets cloud mode up, giving "zv" or
// "ei onnistunut". Any other mode gives an empty text; so does a failure, after its report.
QString fe_pilvi(short tila);
