#pragma once
// The fetch dialog of the multi-bank hand-over: the result file's name, the banks, which
// material, the master certificate, the longest wait and the period. OK checks the fields, keeps
// the settings and hides the dialog for the fetch to read; "Ohita" takes the material already on
// disk, "Keskeytä" (also Esc and the close box) imports nothing.
#include "payments/monipankkiasetukset_ikkunat.h"
#include "platform/ui/loaded_window.h"

#include <QDialog>

class frmMonipankkiNoutoYksiYritys : public QDialog, public ui::LoadedWindow<frmMonipankkiNoutoYksiYritys> {
    Q_OBJECT
public:
    void valmistele(const QString& otsikko, const QString& tulostiedosto);

    QString tulostiedosto() const { return rajaukset_.tulostiedosto(); }
    // The selected banks in list order, joined with "+".
    QString pankit() const { return rajaukset_.pankit(); }
    QString tila() const { return rajaukset_.tila(); }
    QString alkaen() const { return rajaukset_.alkaen(); }
    QString paattyen() const { return rajaukset_.paattyen(); }
    QString ytunnus(const QString& yrityksen) const { return asetukset_.ytunnus(yrityksen); }

    void reject() override;

private:
    friend class ui::LoadedWindow<frmMonipankkiNoutoYksiYritys>;
    frmMonipankkiNoutoYksiYritys();
    void Form_Load();
    void cmdOK_Click();
    void cmdOhita_Click();
    void cmdKeskeyta_Click();
    bool kentatKelpaavat();

    NoudonRajaukset rajaukset_;
    MonipankinAsetukset asetukset_;
};
