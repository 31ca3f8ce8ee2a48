#include "ledger/frmmaaritaviestintyyppi.h"

#include "core/asetukset.h"
#include "ledger/ostolaskunsyotto.h"
#include "platform/ui/window_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

frmMaaritaViestinTyyppi::frmMaaritaViestinTyyppi(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMaaritaViestinTyyppi"));
    ui::setCaption(this, QStringLiteral("Määritä viestin oletustyyppi"));
    auto* lista = ui::control<QComboBox>(this, QStringLiteral("lstViestinTyyppi"));
    lista->addItems(ostolaskunsyotto::viestityypit());
    lista->setCurrentIndex(0);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmMaaritaViestinTyyppi::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(
        ui::control<QLabel>(this, QStringLiteral("lblViestinTyyppi"), QStringLiteral("Suomen viestin oletustyyppi")));
    asettelu->addWidget(lista);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    se_LueLomakkeenOletukset(ostolaskunsyotto::viestityyppiPolku(), this);
}

void frmMaaritaViestinTyyppi::nayta(QWidget* parent)
{
    frmMaaritaViestinTyyppi ikkuna(parent);
    ikkuna.exec();
}

void frmMaaritaViestinTyyppi::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(ostolaskunsyotto::viestityyppiPolku(), this);
    accept();
}
