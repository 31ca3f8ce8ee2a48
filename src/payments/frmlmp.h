#pragma once
// "LMP-tiedoston luonti": the reference date, the payment-date rule, the target file and the
// three batch fields of an LM02 payment file for the marked open items, paid from the account
// gMaksutili that the caller has chosen. OK writes the file and offers to record the payments.
// The window's values are kept in "lmp.oma" of the company folder.
#include "payments/lmp.h"
#include "payments/maksutiedosto_ikkunat.h"
#include "platform/ui/loaded_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class frmLMP : public Maksutiedostoikkuna, public ui::LoadedWindow<frmLMP> {
    Q_OBJECT
public:
    // Unloads a window left loaded and shows a fresh one modally.
    static void avaa();

    // "&Peruuta", Esc and the close box hide the window.
    void reject() override;

private:
    friend class ui::LoadedWindow<frmLMP>;
    frmLMP();
    QWidget* tiedostonNimi();
    QWidget* erantiedot();
    void Form_Load();

    void cmdOK_Click();
    void cmdPeruuta_Click();
    void kirjoitaTiedosto();
    // The file with the hourglass pointer: missing folders made, the window's values saved.
    LmpTulos kirjoita(const QString& pvm, const QString& tiedosto, const Kohdetiedosto& kohde);

    QLabel* lblRy_;
    QLabel* lblTili_;
    QLineEdit* txtLmpTiedostonNimi_;
    QLineEdit* txtPalvelutunnus_;
    QLineEdit* txtNimiTarkenne_;
    QLineEdit* txtMaksajanTunnus_;
    QCheckBox* chkNotepadiin_;
};
