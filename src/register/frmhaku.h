#pragma once
// "Haku": the search of the open register recordset gKortistoRs for the window that set the
// search-context key gHakuKohde. The find buttons move the recordset to the next match and keep
// the dialog open; "Näytä tulosjoukko" and the free SQL condition list every match in the result
// window. Each key remembers its last search in the company folder.
#include "platform/ui/loaded_window.h"
#include "register/korajaus.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class frmHaku : public QDialog, public ui::LoadedWindow<frmHaku> {
    Q_OBJECT
public:
    // Fills the lists from the open recordset and restores the key's last search.
    void alusta();
    // Shows the dialog modally, filled anew first when it was filled for another key.
    void naytaModaalisesti();

protected:
    // Esc and the frame's closing act as "Peruuta".
    void reject() override;

private:
    friend class ui::LoadedWindow<frmHaku>;
    frmHaku();
    void ladattaessa();
    void rakennaHaku();
    void rakennaSql();
    QString tilatiedosto() const;
    QString ehto(Hakukaytto kaytto) const;
    void naytaTulosjoukko(const QString& suodatin);

    void cmdEtsi_Click(int indeksi);
    void cmdOK_Click();
    void cmdSQL_Click();
    void cmdPeruuta_Click();
    void lstSQL_DblClick();

    QString tag_;  // the key the lists were filled for
    QComboBox* lstKentta_ = nullptr;
    QComboBox* lstOperaattori_ = nullptr;
    QLineEdit* txtEhto_ = nullptr;
    QPlainTextEdit* txtSQL_ = nullptr;
    QListWidget* lstSQL_ = nullptr;
};

// Unloads the dialog, so that it reads its key's last search again, and shows it modally.
void NaytaHakuIkkuna();
