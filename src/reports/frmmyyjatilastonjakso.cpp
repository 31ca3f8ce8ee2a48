#include "reports/frmmyyjatilastonjakso.h"

#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

frmMyyjatilastonJakso::frmMyyjatilastonJakso()
    : Jaksokysely(QStringLiteral("frmMyyjatilastonJakso"), QString(), QString()),
      txtOtsikko_(ui::control<QLineEdit>(this, QStringLiteral("txtOtsikko"))),
      optNumerojarjestys_(ui::control<QRadioButton>(this, QStringLiteral("optNumerojarjestys"),
                                                    QStringLiteral("myyjänumeron mukaan"))),
      optAakkosjarjestys_(ui::control<QRadioButton>(this, QStringLiteral("optAakkosjarjestys"),
                                                    QStringLiteral("myyjän nimen mukaan aakkostettuna")))
{
    jaksorivit(QStringLiteral("pää&ttyen päivään"), QStringLiteral("esim. 1.5.2002"), QStringLiteral("esim. 31.5.2002"));
    txtOtsikko_->setMinimumWidth(ui::twipsToPixels(4500));
    rivi(QStringLiteral("lblOtsikko"), QStringLiteral("Ot&sikko"), txtOtsikko_);
    optNumerojarjestys_->setChecked(true);
    kokoa({ui::framedColumn(this, QStringLiteral("fraJarjestys"), QStringLiteral("Tulostusjärjestys"),
                            {optNumerojarjestys_, optAakkosjarjestys_})});
}
