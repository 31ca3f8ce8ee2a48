#include "ledger/frmmaksulistapapasetukset.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "ledger/ostolaskut.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString polku()
{
    return gYrityksenHakemisto + paperilista::asetustiedosto;
}

}  // namespace

frmMaksulistaPapAsetukset::frmMaksulistaPapAsetukset(QWidget* parent)
    : QDialog(parent),
      optVaaka_(ui::control<QRadioButton>(this, QStringLiteral("optVaaka"),
                                          QStringLiteral("vaaka-arkille normaalikokoisella fontilla"))),
      optPysty_(ui::control<QRadioButton>(this, QStringLiteral("optPysty"),
                                          QStringLiteral("pystyarkille pienellä fontilla"))),
      chkLsno_(ui::control<QCheckBox>(this, QStringLiteral("chkLsno"),
                                      QStringLiteral("Tulosta laskunnumero BIC koodin sijaan")))
{
    setObjectName(QStringLiteral("frmMaksulistaPapAsetukset"));
    ui::setCaption(this, QStringLiteral("Maksulistan paperiasetukset"));
    se_DebugOtsikko(this);
    auto* kehys =
        ui::framedColumn(this, QStringLiteral("fraTulostetaan"), QStringLiteral("Tulostetaan"), {optVaaka_, optPysty_});
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmMaksulistaPapAsetukset::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(kehys);
    asettelu->addWidget(chkLsno_);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);

    const paperilista::Asetukset oletus;
    optVaaka_->setChecked(oletus.vaaka);
    optPysty_->setChecked(!oletus.vaaka);
    chkLsno_->setChecked(oletus.laskunnumero);
    se_LueLomakkeenOletukset(polku(), this);
}

void frmMaksulistaPapAsetukset::nayta(QWidget* parent)
{
    frmMaksulistaPapAsetukset ikkuna(parent);
    ikkuna.exec();
}

void frmMaksulistaPapAsetukset::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(polku(), this);
    accept();
}
