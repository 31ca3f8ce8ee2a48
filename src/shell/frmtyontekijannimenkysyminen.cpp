#include "shell/frmtyontekijannimenkysyminen.h"

#include "common/zorivuduru2.h"
#include "platform/ui/window_helpers.h"
#include "shell/aloitus.h"
#include "shell/asetukset.h"
#include "shell/frmtyontekijannimi.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmTyontekijanNimenKysyminen::frmTyontekijanNimenKysyminen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmTyontekijanNimenKysyminen"));
    ui::setCaption(this, QStringLiteral("Aikaleiman työntekijännimen kysymisen määritys"));
    se_DebugOtsikko(this);

    auto* lblSelitys = ui::control<QLabel>(this, QStringLiteral("lblSelitys"), aikaleimanSelitys());
    lblSelitys->setWordWrap(true);
    lblSelitys->setMinimumWidth(420);
    auto* chkKysyAinaUudelleen = ui::control<QCheckBox>(
        this, QStringLiteral("chkKysyAinaUudelleen"),
        QStringLiteral("Kysy aikaleiman työntekijän nimi uudelleen jokaisella käynnistyskerralla"));

    auto* cmdOK = ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmTyontekijanNimenKysyminen::cmdOK_Click);
    auto* cmdPeruuta = ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("&Peruuta"));
    connect(cmdPeruuta, &QPushButton::clicked, this, &QDialog::reject);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblSelitys);
    asettelu->addSpacing(8);
    asettelu->addWidget(chkKysyAinaUudelleen);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);

    se_LueLomakkeenOletukset(fe_AikaleimaTyontekijanKysymistiedosto(), this);
}

void frmTyontekijanNimenKysyminen::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(fe_AikaleimaTyontekijanKysymistiedosto(), this);
    accept();
}
