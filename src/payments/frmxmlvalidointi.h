#pragma once
// The XML validator window in its two modes. Offered when no validator is found: "&Kyllä" opens
// the installer's page, "Ei" switches validation off, "Ei, älä kysy myöhemminkään" also stops the
// offer for this user. In settings mode: the custom location, validation off, starting the
// validator by hand, and installing or updating it.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class frmXmlValidointi : public QDialog {
    Q_OBJECT
public:
    enum class Tila { Tarjous, Asetukset };

    explicit frmXmlValidointi(Tila tila, QWidget* parent = nullptr);

private:
    QWidget* tarjous();
    QWidget* asetukset();
    void Form_Load();
    void asetaTila(Tila tila);

    void cmdKylla_Click();
    void cmdEi_Click();
    void cmdEiKysyMyohemmin_Click();
    void cmdTallenna_Click();
    void cmdSelaa_Click();
    void cmdKaynnista_Click();
    void tallennaIlmanValidointia();

    QWidget* tarjous_;
    QWidget* asetukset_;
    QCheckBox* chkAlaValidoi_;
    QLineEdit* txtXmlValidaattorinSijainti_;
    QPushButton* cmdKaynnista_;
};
