#include "backup/frmmaaritaautovarmuusyhteinen.h"

#include "backup/tarjoavarmuus.h"
#include "core/asetukset.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmMaaritaAutoVarmuusYhteinen::frmMaaritaAutoVarmuusYhteinen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMaaritaAutoVarmuusYhteinen"));
    ui::setCaption(this, QStringLiteral("Määritä automaattinen varmuuskopiointi"));
    se_DebugOtsikko(this);
    chkTeeAutomaattinenVarmuuskopio_ =
        ui::control<QCheckBox>(this, QStringLiteral("chkTeeAutomaattinenVarmuuskopio"),
                               QStringLiteral("Tee automaattinen varmuuskopio aina yrityksestä poistuttaessa"));
    auto* lblHakemistoon = ui::control<QLabel>(this, QStringLiteral("lblHakemistoon"), QStringLiteral("hakemistoon"));
    txtHakemistoon_ = ui::control<QLineEdit>(this, QStringLiteral("txtHakemistoon"));
    txtHakemistoon_->setMinimumWidth(360);
    const AutomaattinenVarmuus asetus = automaattinenVarmuus();
    chkTeeAutomaattinenVarmuuskopio_->setChecked(asetus.tehdaan);
    txtHakemistoon_->setText(asetus.hakemistoon);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmMaaritaAutoVarmuusYhteinen::cmdOK_Click);

    auto* kansio = new QHBoxLayout;
    kansio->addSpacing(20);
    kansio->addWidget(lblHakemistoon);
    kansio->addWidget(txtHakemistoon_, 1);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(chkTeeAutomaattinenVarmuuskopio_);
    asettelu->addLayout(kansio);
    asettelu->addSpacing(8);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMaaritaAutoVarmuusYhteinen::nayta(QWidget* parent)
{
    frmMaaritaAutoVarmuusYhteinen ikkuna(parent);
    ikkuna.exec();
}

void frmMaaritaAutoVarmuusYhteinen::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(varmautoTiedosto(), this);
    asetaAutomaattinenVarmuus({chkTeeAutomaattinenVarmuuskopio_->isChecked(), txtHakemistoon_->text().trimmed()});
    accept();
}
