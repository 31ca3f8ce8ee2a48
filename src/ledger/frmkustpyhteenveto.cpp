#include "ledger/frmkustpyhteenveto.h"

#include "common/paivamaarat.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

frmKustpYhteenveto::frmKustpYhteenveto(QWidget* parent)
    : QDialog(parent),
      txtAlku_(ui::control<QLineEdit>(this, QStringLiteral("txtAlku"))),
      txtLoppu_(ui::control<QLineEdit>(this, QStringLiteral("txtLoppu"))),
      txtTositenumero_(ui::control<QLineEdit>(this, QStringLiteral("txtTositenumero"))),
      txtTiedosto_(ui::control<QLineEdit>(this, QStringLiteral("txtTiedosto"))),
      optDebet_(ui::control<QRadioButton>(this, QStringLiteral("optDebet"), QStringLiteral("debet-viennin riville"))),
      optKredit_(
          ui::control<QRadioButton>(this, QStringLiteral("optKredit"), QStringLiteral("kredit-viennin riville"))),
      optMolempiin_(
          ui::control<QRadioButton>(this, QStringLiteral("optMolempiin"), QStringLiteral("kaikille riveille")))
{
    setObjectName(QStringLiteral("frmKustpYhteenveto"));
    ui::setCaption(this, QStringLiteral("Kustannuspaikkayhteenveto"));
    auto* kentat = new QFormLayout;
    ui::addLabelledRow(kentat, QStringLiteral("lblAlku"), QStringLiteral("Alkaen"), txtAlku_);
    ui::addLabelledRow(kentat, QStringLiteral("lblLoppu"), QStringLiteral("Päättyen"), txtLoppu_);
    ui::addLabelledRow(kentat, QStringLiteral("lblTositenumero"), QStringLiteral("Ensimmäinen tositenumero"),
                       txtTositenumero_);
    ui::addLabelledRow(kentat, QStringLiteral("lblTiedosto"), QStringLiteral("tiedoston nimi"), txtTiedosto_);
    txtTiedosto_->setMinimumWidth(300);
    auto* puoli = ui::framedColumn(this, QStringLiteral("fraPuoli"),
                                   QStringLiteral("Kustannuspaikka on syötetty tiliöinnissä"),
                                   {optDebet_, optKredit_, optMolempiin_});
    optKredit_->setChecked(true);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmKustpYhteenveto::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(kentat);
    asettelu->addWidget(puoli);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    txtTiedosto_->setText((gYrityksenHakemisto + QStringLiteral("ostolask.qnp")).toLower());
    se_DebugOtsikko(this);
}

void frmKustpYhteenveto::cmdOK_Click()
{
    fe_PpkkvvTekstikenttaan(txtAlku_);
    fe_PpkkvvTekstikenttaan(txtLoppu_);
    if (vb::IsDate(txtAlku_->text()) && vb::IsDate(txtLoppu_->text())) {
        gPeruttu = false;
        accept();
        return;
    }
    ui::MsgBox(QStringLiteral("Anna alkaen- ja päättyen-kohtiin kelvollinen päivämäärä, esim. ")
               + vb::dateText(QDateTime(vb::Date(), QTime())));
}

void frmKustpYhteenveto::reject()
{
    gPeruttu = true;
    QDialog::reject();
}
