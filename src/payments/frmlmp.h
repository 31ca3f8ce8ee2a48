#pragma once
// "LMP-tiedoston luonti": the reference date, the payment-date rule, the target file and the
// three batch fields of an LM02 payment file for the marked open items, paid from the account
// gMaksutili that the caller has chosen. OK writes the file and offers to record the payments.
// The window's values are kept in "lmp.oma" of the company folder.
#include "payments/lmp.h"
#include "platform/ui/loaded_window.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class frmLMP : public QDialog, public ui::LoadedWindow<frmLMP> {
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
    friend class ui::LoadedWindow<frmLMP>;
    frmLMP();
    QWidget* tiedostonNimi();
    QWidget* vertailupaiva();
    QWidget* erantiedot();
    void Form_Load();

    void cmdOK_Click();
    void cmdPeruuta_Click();
    void kirjoitaTiedosto();
    // The file with the hourglass pointer: missing folders made, the window's values saved.
    LmpTulos kirjoita(const QString& pvm, const QString& tiedosto, bool jatketaan);

    QLabel* lblRy_;
    QLabel* lblTili_;
    QLineEdit* txtLmpTiedostonNimi_;
    QLineEdit* txtErapaiva_;
    QRadioButton* optMpVertailupaivana_;
    QRadioButton* optMpErapaivana_;
    QRadioButton* optMpKassa_;
    QLineEdit* txtPalvelutunnus_;
    QLineEdit* txtNimiTarkenne_;
    QLineEdit* txtMaksajanTunnus_;
    QCheckBox* chkNotepadiin_;
};
