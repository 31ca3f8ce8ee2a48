#pragma once
// "Hintalaput tuotteille- tarrat asiakkaille": the label-sheet window. Its caller binds the
// recordset to print and sets the calling mode, which names the window's settings file
// "hl" + mode + ".oma" in the company folder, read after the shared "hintalap.oma".
#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
struct TarraArkki;

namespace jet {
class Recordset;
}

class hintalaput : public QDialog {
    Q_OBJECT
public:
    hintalaput();
    // The recordset to print, on the record whose labels the same-record mode prints.
    void setDat(std::shared_ptr<jet::Recordset> rs) { dat_ = std::move(rs); }
    // The calling mode: "mk", "pk" or "SQL" with a stored query's number. Setting it
    // initialises the window.
    void setLblAction(const QString& tapa);

    void Tallennaformi();
    void ValitseFonttiHintalappuun(int rivi);
    // The window's settings as the label printer takes them.
    TarraArkki arkki() const;

private:
    void AlustaFormi();
    void AsetaKirjoitin();
    void cmdTulosta_Click(int index);
    QString asetustiedosto() const;

    std::shared_ptr<jet::Recordset> dat_;
    QLabel* lblAction_;
    QLabel* lblAlaOhje_;
    QRadioButton* optKutakin_;
    QLineEdit* txtArkkia_;
    QLineEdit* txtTarraa_;
    QLineEdit* txtRinnan_;
    QLineEdit* txtAlekkain_;
    QLineEdit* txtTarranKorkeus_;
    QLineEdit* txtTarranLeveys_;
    QLineEdit* txtTulostusAlueenLeveys_;
    QLineEdit* txtYlaReuna_;
    QLineEdit* txtVasenReunus_;
    QList<QComboBox*> cboRivi_;
    QList<QComboBox*> cboMuoto_;
    QList<QLineEdit*> txtFontSize_;
    QList<QCheckBox*> optBold_;
    QList<QCheckBox*> chkFontItalic_;
    QList<QComboBox*> cboFontName_;
    QComboBox* cboViivakoodiinTieto_;
    QComboBox* cboViivaKoodi_;
    QLineEdit* txtViivakoodinKorkeus_;
    QLabel* lblTwipsPerPixelX_;
    QLabel* lblTwipsPerPixelY_;
    QLabel* lblDOTinInches_;
    QLabel* lblDPI_;
};

// "tarrat &arkille" of the register windows: the window on a copy of the caller's recordset in the
// calling mode (the current work mode unless given), the printer's font kept around it.
void tarratArkille(std::shared_ptr<jet::Recordset> rs, const QString& tapa = {});
