/*
 * Edits the automatic backup's two settings, whether it is made and into which folder. The
 * constructor fills the controls from automaattinenVarmuus(), nayta runs the dialog modally, and
 * tallenna overrides the base class's method to write the choices back.
 */
#include "backup/frmmaaritaautovarmuusyhteinen.h"

#include "backup/tarjoavarmuus.h"
#include "core/asetukset.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmMaaritaAutoVarmuusYhteinen::frmMaaritaAutoVarmuusYhteinen(QWidget* parent)
    : VarmuusasetusIkkuna(parent, QStringLiteral("frmMaaritaAutoVarmuusYhteinen"),
                          QStringLiteral("Määritä automaattinen varmuuskopiointi"))
{
    chkTeeAutomaattinenVarmuuskopio_ =
        ui::control<QCheckBox>(this, QStringLiteral("chkTeeAutomaattinenVarmuuskopio"),
                               QStringLiteral("Tee automaattinen varmuuskopio aina yrityksestä poistuttaessa"));
    auto* lblHakemistoon = ui::control<QLabel>(this, QStringLiteral("lblHakemistoon"), QStringLiteral("hakemistoon"));
    txtHakemistoon_ = ui::control<QLineEdit>(this, QStringLiteral("txtHakemistoon"));
    txtHakemistoon_->setMinimumWidth(360);
    // The controls start from the setting in force, not from the form file that tallenna writes.
    const AutomaattinenVarmuus asetus = automaattinenVarmuus();
    chkTeeAutomaattinenVarmuuskopio_->setChecked(asetus.tehdaan);
    txtHakemistoon_->setText(asetus.hakemistoon);

    auto* kansio = new QHBoxLayout;
    kansio->addSpacing(20);
    kansio->addWidget(lblHakemistoon);
    kansio->addWidget(txtHakemistoon_, 1);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(chkTeeAutomaattinenVarmuuskopio_);
    asettelu->addLayout(kansio);
    lopetaAsettelu(asettelu);
}

void frmMaaritaAutoVarmuusYhteinen::nayta(QWidget* parent)
{
    frmMaaritaAutoVarmuusYhteinen ikkuna(parent);
    ikkuna.exec();
}

void frmMaaritaAutoVarmuusYhteinen::tallenna()
{
    se_TallennaLomakkeenOletukset(varmautoTiedosto(), this);
    // The values go by position, on or off first and then the folder. Spaces around the folder are
    // dropped here, so " /varmuus " becomes "/varmuus", while the form handed to the line above
    // still holds the text as typed.
    asetaAutomaattinenVarmuus({chkTeeAutomaattinenVarmuuskopio_->isChecked(), txtHakemistoon_->text().trimmed()});
}
