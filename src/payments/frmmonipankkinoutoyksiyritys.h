#pragma once
// The fetch dialog of the multi-bank hand-over: the result file's name, the banks, which
// material, the master certificate, the longest wait and the period. OK checks the fields, keeps
// the settings and hides the dialog for the fetch to read; "Ohita" takes the material already on
// disk, "Keskeytä" (also Esc and the close box) imports nothing.
#include "payments/monipankkiasetukset_ikkunat.h"
#include "platform/ui/loaded_window.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;

class frmMonipankkiNoutoYksiYritys : public QDialog, public ui::LoadedWindow<frmMonipankkiNoutoYksiYritys> {
    Q_OBJECT
public:
    void valmistele(const QString& otsikko, const QString& tulostiedosto);

    QString tulostiedosto() const;
    // The selected banks in list order, joined with "+".
    QString pankit() const;
    QString tila() const;
    QString alkaen() const;
    QString paattyen() const;
    QString ytunnus(const QString& yrityksen) const { return asetukset_.ytunnus(yrityksen); }

    void reject() override;

private:
    friend class ui::LoadedWindow<frmMonipankkiNoutoYksiYritys>;
    frmMonipankkiNoutoYksiYritys();
    QLayout* rajaukset();
    QLayout* aikarajaus();
    void Form_Load();
    void cmdOK_Click();
    void cmdOhita_Click();
    void cmdKeskeyta_Click();
    bool kentatKelpaavat();
    bool jaksoKelpaa();

    QLineEdit* txtTiedostonimi_;
    QListWidget* lstPankki_;
    QComboBox* lstStatus_;
    QLineEdit* txtAlkaen_;
    QLineEdit* txtPaattyen_;
    MonipankinAsetukset asetukset_;
};
