#include "ledger/frmpvmero.h"

#include "core/asetukset.h"
#include "ledger/pvmero.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmPvmEro::frmPvmEro(QWidget* parent)
    : QDialog(parent),
      chkLaskunPvm_(ui::control<QCheckBox>(this, QStringLiteral("chkLaskunPvm"),
                                           QStringLiteral("Tarkistetaan, että ostolaskun päivämäärä on "))),
      txtLaskunPvmEro_(ui::control<QLineEdit>(this, QStringLiteral("txtLaskunPvmEro"))),
      chkSuoritusPvm_(ui::control<QCheckBox>(this, QStringLiteral("chkSuoritusPvm"),
                                             QStringLiteral("Tarkistetaan, että suorituspäivä on "))),
      txtSuoritusPvmEro_(ui::control<QLineEdit>(this, QStringLiteral("txtSuoritusPvmEro")))
{
    setObjectName(QStringLiteral("frmPvmEro"));
    ui::setCaption(this, QStringLiteral("Päivämäärätarkistuksen määritys"));
    auto* rivit = new QGridLayout;
    rivi(rivit, 0, chkLaskunPvm_, txtLaskunPvmEro_);
    rivi(rivit, 1, chkSuoritusPvm_, txtSuoritusPvmEro_);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmPvmEro::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(rivit);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));

    for (QCheckBox* valinta : {chkLaskunPvm_, chkSuoritusPvm_}) valinta->setChecked(true);
    for (QLineEdit* paivia : {txtLaskunPvmEro_, txtSuoritusPvmEro_}) paivia->setText(pvmero::oletusraja);
    se_LueLomakkeenOletukset(pvmero::polku(), this);
}

void frmPvmEro::rivi(QGridLayout* asettelu, int paikka, QCheckBox* valinta, QLineEdit* paivia)
{
    paivia->setMaximumWidth(60);
    const QString nimi = QStringLiteral("lblPaivanSisalla") + QString::number(paikka + 1);
    asettelu->addWidget(valinta, paikka, 0);
    asettelu->addWidget(paivia, paikka, 1);
    asettelu->addWidget(ui::control<QLabel>(this, nimi, QStringLiteral("päivän sisällä kuluvasta päivästä")), paikka,
                        2);
}

void frmPvmEro::nayta(QWidget* parent)
{
    frmPvmEro ikkuna(parent);
    ikkuna.exec();
}

void frmPvmEro::cmdOK_Click()
{
    for (QLineEdit* paivia : {txtLaskunPvmEro_, txtSuoritusPvmEro_})
        if (paivia->text().isEmpty()) paivia->setText(pvmero::tyhjanRaja);
    se_TallennaLomakkeenOletukset(pvmero::polku(), this);
    accept();
}
