#include "backup/frmmaaritavarmuus.h"

#include "backup/tarjoavarmuus.h"
#include "core/asetukset.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QVBoxLayout>

frmMaaritaVarmuus::frmMaaritaVarmuus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMaaritaVarmuus"));
    ui::setCaption(this, QStringLiteral("Varmuuskopioinnin määritys"));
    se_DebugOtsikko(this);
    chkKysyVarmuus_ = ui::control<QCheckBox>(this, QStringLiteral("chkKysyVarmuus"),
                                             QStringLiteral("kysy varmuuskopio aina lopetettaessa"));
    chkKysyVarmuus_->setChecked(kysytaankoVarmuus());
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmMaaritaVarmuus::cmdOK_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(chkKysyVarmuus_);
    asettelu->addSpacing(8);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMaaritaVarmuus::nayta(QWidget* parent)
{
    frmMaaritaVarmuus ikkuna(parent);
    ikkuna.exec();
}

void frmMaaritaVarmuus::cmdOK_Click()
{
    const bool kysytaan = chkKysyVarmuus_->isChecked();
    se_KirjoitaTiedosto(varmuusTiedosto(), kysytaan ? QStringLiteral("kyllä") : QStringLiteral("ei"));
    se_TallennaLomakkeenOletukset(varmkysyTiedosto(), this);
    asetaKysytaankoVarmuus(kysytaan);
    accept();
}
