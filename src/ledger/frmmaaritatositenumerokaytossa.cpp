#include "ledger/frmmaaritatositenumerokaytossa.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "ledger/ostolaskuntallennus.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

QString tiedosto()
{
    return gYrityksenHakemisto + ostolaskuntallennus::tosnotarTiedosto;
}

}  // namespace

frmMaaritaTositenumeroKaytossa::frmMaaritaTositenumeroKaytossa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMaaritaTositenumeroKaytossa"));
    ui::setCaption(this, QStringLiteral("Määritä tositenumeron tarkistus"));
    auto* chkTarkistetaan =
        ui::control<QCheckBox>(this, QStringLiteral("chkTarkistetaan"),
                               QStringLiteral("Tarkistetaan ostolaskua syötettäessä, onko tositenumero jo käytössä"));
    chkTarkistetaan->setChecked(true);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmMaaritaTositenumeroKaytossa::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(chkTarkistetaan);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    if (fe_OnkoTiedosto(tiedosto())) se_LueLomakkeenOletukset(tiedosto(), this);
}

void frmMaaritaTositenumeroKaytossa::nayta(QWidget* parent)
{
    frmMaaritaTositenumeroKaytossa ikkuna(parent);
    ikkuna.exec();
}

void frmMaaritaTositenumeroKaytossa::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(tiedosto(), this);
    accept();
}
