#pragma once
// The fetch dialog of the several-company fetch: the result file's name, the companies, the
// banks, which material, the master certificate, the longest wait and the period. OK checks what
// would go into the parameter string, keeps the settings and hides the dialog for the fetch to
// read; "Peruuta" (also Esc and the close box) sets gPeruttu.
#include "payments/monipankkiasetukset_ikkunat.h"
#include "platform/ui/loaded_window.h"

#include <QDialog>

class QListWidget;

namespace dormant {

class frmMonipankkiNoutoTaloyhtiot : public QDialog, public ui::LoadedWindow<frmMonipankkiNoutoTaloyhtiot> {
    Q_OBJECT
public:
    void valmistele(const QString& otsikko, const QString& tulostiedosto);

    QString tulostiedosto() const { return rajaukset_.tulostiedosto(); }
    // The business ids of the selected companies in list order, joined with "+".
    QString valitutYtunnukset() const;
    // The ids for the parameter string: the typed master certificate's when its box is ticked.
    QString ytunnus(const QString& yritysten) const { return asetukset_.ytunnus(yritysten); }
    QString pankit() const { return rajaukset_.pankit(); }
    QString tila() const { return rajaukset_.tila(); }
    QString alkaen() const { return rajaukset_.alkaen(); }
    QString paattyen() const { return rajaukset_.paattyen(); }

    void reject() override;

private:
    friend class ui::LoadedWindow<frmMonipankkiNoutoTaloyhtiot>;
    frmMonipankkiNoutoTaloyhtiot();
    void Form_Load();
    void cmdOK_Click();

    QListWidget* lstTaloyhtio_;
    NoudonRajaukset rajaukset_;
    MonipankinAsetukset asetukset_;
};

}  // namespace dormant
