#pragma once
// The IBAN calculator: converts one Finnish account, Finnish IBAN or foreign IBAN at a time into
// a block of results on top of a list, and may watch the clipboard and convert every account
// copied anywhere. The list and the window's settings stay in "sepaksi.txt" (the open company's
// folder, else the data root) from one use to the next, the list only while "Säilytä tulokset
// seuraavaan kertaan" is ticked.
#include "platform/ui/loaded_window.h"

#include <QDialog>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

class frmSepaksi : public QDialog, public ui::LoadedWindow<frmSepaksi> {
    Q_OBJECT
public:
    // Shows the calculator beside the other windows (the menu entry "&IBAN-laskuri...").
    static frmSepaksi* avaa();

    // 0 saves the window into the results file, 2 saves it and opens it in the user's editor,
    // 1 reads it back.
    void tallennasepaarvot(int tapa);

    // Esc closes as "&Poistu" does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class ui::LoadedWindow<frmSepaksi>;
    frmSepaksi();
    void rakennaNapit(QGridLayout* asettelu);
    void Form_Load();

    void Muunna();
    void lisaaTulos();
    void cmdLeikepoydalta_Click();
    void cmdLeikepoydalle_Click();
    void chkLeikeP_Click();
    void Timer1_Timer();
    void katsoLeikepoyta();

    QLineEdit* txtTili_;
    QPlainTextEdit* txtTulos_;
    QCheckBox* chkSailyta_;
    QCheckBox* chkTallennaLevylle_;
    QCheckBox* chkLeikeP_;
    QLabel* Label2_;
    QLabel* lblLeikep_;
    QTimer* Timer1_;
    QString viimeisinLeike_;
};
