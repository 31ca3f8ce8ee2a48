#pragma once
// The send dialog of the multi-bank hand-over: the bank to send with, the master certificate
// and the longest wait. OK keeps the settings and hides the dialog for the sender to read;
// "Peruuta", Esc and the close box set gPeruttu and unload it. A click on the file's label shows
// the file to be sent.
#include "payments/monipankkiasetukset_ikkunat.h"
#include "platform/ui/loaded_window.h"

#include <QDialog>

class QComboBox;
class QLabel;

class frmMonipankkiLahetaYksiYritys : public QDialog, public ui::LoadedWindow<frmMonipankkiLahetaYksiYritys> {
    Q_OBJECT
public:
    // Shows the file and selects the bank; "Nordea" stays selected when the list has no such bank.
    void valmistele(const QString& otsikko, const QString& tiedosto, const QString& pankki);
    QString pankki() const;
    QString ytunnus(const QString& yrityksen) const { return asetukset_.ytunnus(yrityksen); }

    void reject() override;

protected:
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override;

private:
    friend class ui::LoadedWindow<frmMonipankkiLahetaYksiYritys>;
    frmMonipankkiLahetaYksiYritys();
    void Form_Load();
    void cmdOK_Click();

    QLabel* lblLahetettava_;
    QComboBox* lstPankki_;
    MonipankinAsetukset asetukset_;
};
