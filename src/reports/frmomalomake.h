#pragma once
// "Omalomaketulostin": the card printer of a stored query's result. One card per record from the
// user's template, on the printer chosen at the start or on a named one; the settings of each of
// a query's twenty card forms in "omalomake-sql<n>-<k>.oma" of the company folder. Locked
// settings keep everything but the buttons from being changed.
#include "reports/omalomake.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace jet {
class Recordset;
}

class frmOmalomake : public QDialog {
    Q_OBJECT
public:
    frmOmalomake();
    ~frmOmalomake() override;

    // Prepares the window for the card form of the key ("sql" + query + "-" + entry) on a copy of
    // the result standing on the record whose card "Tulosta &yhdelle" prints: the field list, the
    // printer list, the settings, and the lock when they are locked.
    void valmistele(const QString& avain, std::shared_ptr<jet::Recordset> kopio);

    void cmdTulosta_Click(int tapa);
    void cmdLisaaYksi_Click();
    void cmdLisaaKaikki_Click();
    void Tallenna();
    // The settings as the printing takes them.
    omalomake::Asetukset asetukset() const;

private:
    QString asetustiedosto() const;
    void chkLukitse_Click();
    void lukitse(bool lukittu);
    void asetaPohjanFontti();

    QString lblTiedosto_;
    bool valmistellaan_ = false;
    std::shared_ptr<jet::Recordset> dat_;
    int muistettu_ = 0;

    QLineEdit* txtOtsikko_;
    QLineEdit* txtVasMarg_;
    QLineEdit* txtFonttikoko_;
    QCheckBox* chkLukitse_;
    QRadioButton* optSuhteutettu_;
    QRadioButton* optTasavalinen_;
    QList<QRadioButton*> arkit_;
    QRadioButton* opt2Desim_;
    QRadioButton* optOletustulostin_;
    QComboBox* cboTulostin_;
    QListWidget* lstKentat_;
    QPlainTextEdit* txtLomsov_;
    QPushButton* cmdLisaaYksi_;
    QPushButton* cmdLisaaKaikki_;
};
