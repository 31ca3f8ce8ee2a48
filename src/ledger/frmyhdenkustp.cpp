#include "ledger/frmyhdenkustp.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString tilatiedosto()
{
    return gYrityksenHakemisto + QStringLiteral("ykskustp.oma");
}

}  // namespace

frmYhdenKustp::frmYhdenKustp(QWidget* parent)
    : QDialog(parent),
      txtAlkaen_(ui::control<QLineEdit>(this, QStringLiteral("txtAlkaen"))),
      txtPaattyen_(ui::control<QLineEdit>(this, QStringLiteral("txtPaattyen"))),
      lstKustannuspaikat_(ui::control<QComboBox>(this, QStringLiteral("lstKustannuspaikat"))),
      optRuudulle_(ui::control<QRadioButton>(this, QStringLiteral("optRuudulle"), QStringLiteral("&Ruudulle"))),
      optKirjoittimelle_(
          ui::control<QRadioButton>(this, QStringLiteral("optKirjoittimelle"), QStringLiteral("&Kirjoittimelle"))),
      chkMyyjanNimi_(ui::control<QCheckBox>(this, QStringLiteral("chkMyyjanNimi"), QStringLiteral("Myyjän nimi"))),
      chkSelite_(ui::control<QCheckBox>(this, QStringLiteral("chkSelite"), QStringLiteral("Tiliöintirivin selite")))
{
    setObjectName(QStringLiteral("frmYhdenKustp"));
    ui::setCaption(this, QStringLiteral("Yhden kustannuspaikan tuloste"));
    auto* kentat = new QFormLayout;
    ui::addLabelledRow(kentat, QStringLiteral("lblAlkaen"), QStringLiteral("Alkaen päivämäärä"), txtAlkaen_);
    ui::addLabelledRow(kentat, QStringLiteral("lblPaattyen"), QStringLiteral("Päättyen päivämäärä"), txtPaattyen_);
    ui::addLabelledRow(kentat, QStringLiteral("lblKustannuspaikka"), QStringLiteral("Kustannuspaikka"),
                       lstKustannuspaikat_);
    lstKustannuspaikat_->setMinimumContentsLength(20);
    optRuudulle_->setChecked(true);
    chkMyyjanNimi_->setChecked(true);
    chkSelite_->setChecked(true);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmYhdenKustp::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(kentat);
    asettelu->addWidget(ui::framedColumn(this, QStringLiteral("fraTulostetaan"), QStringLiteral("Tulostetaan"),
                              {optRuudulle_, optKirjoittimelle_}));
    asettelu->addWidget(ui::framedColumn(this, QStringLiteral("fraNakyviin"), QStringLiteral("Tulostetaan näkyviin"),
                              {chkMyyjanNimi_, chkSelite_}));
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    se_LueLomakkeenOletukset(tilatiedosto(), this);
    se_DebugOtsikko(this);
}

void frmYhdenKustp::asetaKustannuspaikat(const QStringList& paikat)
{
    lstKustannuspaikat_->clear();
    lstKustannuspaikat_->addItems(paikat);
    lstKustannuspaikat_->setCurrentIndex(-1);
}

YksKustpValinnat frmYhdenKustp::valinnat() const
{
    return {txtAlkaen_->text(), txtPaattyen_->text(), lstKustannuspaikat_->currentText(), chkMyyjanNimi_->isChecked(),
            chkSelite_->isChecked()};
}

bool frmYhdenKustp::ruudulle() const
{
    return optRuudulle_->isChecked();
}

void frmYhdenKustp::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(tilatiedosto(), this);
    gPeruttu = false;
    accept();
}

void frmYhdenKustp::reject()
{
    gPeruttu = true;
    QDialog::reject();
}
