#include "ledger/frmmaaritavaluutanpaikka.h"

#include "core/asetukset.h"
#include "ledger/ostolaskunsyotto.h"
#include "platform/ui/window_helpers.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

frmMaaritaValuutanPaikka::frmMaaritaValuutanPaikka(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMaaritaValuutanPaikka"));
    ui::setCaption(this, QStringLiteral("Määritä valuutan paikka ostolaskuslisäys-  ja -korjausikkunoissa"));
    auto* kehys = ui::control<QGroupBox>(this, QStringLiteral("fraValuutanPaikka"),
                                         QStringLiteral("Valuutta-tekstikentät sijaitsevat"));
    auto* alimpina = ui::control<QRadioButton>(kehys, QStringLiteral("optAlimpina"), QStringLiteral("alimpina"));
    auto* ennenSummaa =
        ui::control<QRadioButton>(kehys, QStringLiteral("optEnnenSummaa"), QStringLiteral("ennen Summaa"));
    alimpina->setChecked(true);
    auto* vaihtoehdot = new QVBoxLayout(kehys);
    vaihtoehdot->addWidget(alimpina);
    vaihtoehdot->addWidget(ennenSummaa);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmMaaritaValuutanPaikka::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(kehys);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    se_LueLomakkeenOletukset(ostolaskunsyotto::valuuttapaikkaPolku(), this);
}

void frmMaaritaValuutanPaikka::nayta(QWidget* parent)
{
    frmMaaritaValuutanPaikka ikkuna(parent);
    ikkuna.exec();
}

void frmMaaritaValuutanPaikka::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(ostolaskunsyotto::valuuttapaikkaPolku(), this);
    accept();
}
