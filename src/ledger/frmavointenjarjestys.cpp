#include "ledger/frmavointenjarjestys.h"

#include "common/paivamaarat.h"
#include "core/globals.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

frmAvointenJarjestys::frmAvointenJarjestys(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      txtVertailupaiva_(ui::control<QLineEdit>(this, QStringLiteral("txtVertailupaiva"))),
      optJarjEp_(ui::control<QRadioButton>(this, QStringLiteral("optJarjEp"), QStringLiteral("eräpäivän mukaan"))),
      optJarjLp_(ui::control<QRadioButton>(this, QStringLiteral("optJarjLp"), QStringLiteral("laskun päivän mukaan"))),
      optJarjTosno_(
          ui::control<QRadioButton>(this, QStringLiteral("optJarjTosno"), QStringLiteral("tositenumeron mukaan")))
{
    setObjectName(QStringLiteral("frmAvointenJarjestys"));
    ui::setCaption(this, QStringLiteral("Avoimet ostolaskut"));
    auto* ohje = ui::control<QLabel>(
        this, QStringLiteral("Label1"),
        QStringLiteral("Päivämäärä, jonka perusteella ohjelma laskee, montako päivää aikaa maksaa kukin lasku."));
    ohje->setWordWrap(true);
    ohje->setBuddy(txtVertailupaiva_);
    optJarjEp_->setChecked(true);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmAvointenJarjestys::cmdOK_Click);
    ui::onClicked(cmdPeruuta, this, [] { gPeruttu = true; });

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ohje);
    asettelu->addWidget(txtVertailupaiva_);
    for (QRadioButton* valinta : {optJarjEp_, optJarjLp_, optJarjTosno_}) asettelu->addWidget(valinta);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    txtVertailupaiva_->setText(vb::dateText(QDateTime(vb::Date(), QTime())));
    // Closing the window otherwise than by OK cancels.
    gPeruttu = true;
}

void frmAvointenJarjestys::cmdOK_Click()
{
    fe_PpkkvvTekstikenttaan(txtVertailupaiva_);
    gPeruttu = false;
    accept();
}
