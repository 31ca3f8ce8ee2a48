/*
 * Edits one yes-or-no setting, whether a backup is asked about on quitting. The box starts from
 * kysytaankoVarmuus(), and tallenna writes the answer back.
 */
#include "backup/frmmaaritavarmuus.h"

#include "backup/tarjoavarmuus.h"
#include "core/asetukset.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QVBoxLayout>

frmMaaritaVarmuus::frmMaaritaVarmuus(QWidget* parent)
    : VarmuusasetusIkkuna(parent, QStringLiteral("frmMaaritaVarmuus"), QStringLiteral("Varmuuskopioinnin määritys"))
{
    chkKysyVarmuus_ = ui::control<QCheckBox>(this, QStringLiteral("chkKysyVarmuus"),
                                             QStringLiteral("kysy varmuuskopio aina lopetettaessa"));
    chkKysyVarmuus_->setChecked(kysytaankoVarmuus());

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(chkKysyVarmuus_);
    lopetaAsettelu(asettelu);
}

void frmMaaritaVarmuus::nayta(QWidget* parent)
{
    frmMaaritaVarmuus ikkuna(parent);
    ikkuna.exec();
}

void frmMaaritaVarmuus::tallenna()
{
    const bool kysytaan = chkKysyVarmuus_->isChecked();
    // One answer goes to three places, which must agree: a word in varmuusTiedosto(), the form's
    // controls in varmkysyTiedosto(), and the value set below, which the constructor reads.
    se_KirjoitaTiedosto(varmuusTiedosto(), kysytaan ? QStringLiteral("kyllä") : QStringLiteral("ei"));
    se_TallennaLomakkeenOletukset(varmkysyTiedosto(), this);
    asetaKysytaankoVarmuus(kysytaan);
}
