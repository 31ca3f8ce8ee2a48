#include "register/frmmyyjanavoimet.h"

#include "common/paivamaarat.h"

#include <QLineEdit>

void frmMyyjanAvoimet::nayta()
{
    lataa()->exec();
}

frmMyyjanAvoimet::frmMyyjanAvoimet()
    : MyyjanValitsin(QStringLiteral("frmMyyjanAvoimet"), QStringLiteral("Myyjän avoimet"))
{
    txtPvm_ = lisaaPaivamaara(QStringLiteral("txtPvm"), QStringLiteral("päivämäärä (ylipäivien laskentaan)"));
    asennaNappaimet();
}

void frmMyyjanAvoimet::cmdOK_Click()
{
    fe_PpkkvvTekstikenttaan(txtPvm_);
    hyvaksy();
}
