#pragma once
// The backup by hand: this ledger database, this company or all companies copied into a dated
// folder under a base folder, or a backup program of the user's own run. The dialog remembers
// its choices in "varmuusi.oma" of the data root, written only by its two run buttons.
#include "backup/varmuusyhteinen.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class frmVarmuusYhteinen : public QDialog {
    Q_OBJECT
public:
    // For the company folder gYrityksenHakemisto and the ledger gKasiteltavaTietokanta. Opened
    // by the offer on leaving a company (lopetettaessa), a run keeps the company's time-stamp row.
    frmVarmuusYhteinen(QWidget* parent, bool lopetettaessa);
    // Shows the dialog modally.
    static void nayta(QWidget* parent, bool lopetettaessa);

private:
    void rakennaTapa();
    void rakennaKopiointi();
    QWidget* rakennaLaajuus();
    QWidget* rakennaAlikansiot();
    void rakennaSuoritus();
    void rakennaLevyke();
    QWidget* rakennaResurssienhallinta();
    void asettele(QWidget* laajuus, QWidget* alikansiot, QWidget* resurssienhallinta);

    void Form_Load();
    void AvaaValittu();
    void PaivitaHakePaneelit();
    QString tarkistaPolku(short tapa);
    bool saakoAjaa();
    Varmuusvalinnat valinnat() const;
    Varmuuslaajuus laajuus() const;

    void cmdTeeVarmuuskopio_Click();
    void cmdTestaa_Click();
    void cmdTarkistaHakemisto_Click();
    void cmdSelaaVarmuuspuunPolku_Click();
    void cmdSelaaOhjelma_Click();
    void cmdSelaaTiedosto_Click();
    void valitseTiedosto(QLineEdit* laatikko, const QString& otsikko, const QString& suodatin,
                         const QString& oletusPaate);

    bool lopetettaessa_;
    QRadioButton* optKopioimallaHakemistoon_;
    QRadioButton* optSuorittamalla_;
    QRadioButton* optLevykkeelle_;
    QLineEdit* txtVarmuuspuunPolku_;
    QCheckBox* chkAlaTarkistaHakemistopolkua_;
    QCheckBox* chkTallennaPalleKysymatta_;
    QRadioButton* optTamaTilikausi_;
    QRadioButton* optTamaYritys_;
    QRadioButton* optKaikkiYritykset_;
    QRadioButton* optKaikkiKelvioOhjelmat_;
    std::array<QRadioButton*, 5> optHake_;
    std::array<QLabel*, 5> pnlHake_;
    QLineEdit* txtOhjelma_;
    QLineEdit* txtArgumentit_;
    // What AvaaValittu shows for each method.
    QList<QWidget*> kopiointiosa_;
    QList<QWidget*> suoritusosa_;
    QList<QWidget*> levykeosa_;
};
