#include "register/frmmaaritamyyjakortisto.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/window_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString mykortOma()
{
    return gYrityksenHakemisto + QStringLiteral("mykort.oma");
}

}  // namespace

frmMaaritaMyyjakortisto::frmMaaritaMyyjakortisto(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMaaritaMyyjakortisto"));
    ui::setCaption(this, QStringLiteral("Määritä myyjäkortisto"));
    auto* lblPolku =
        ui::control<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Myyjäkortiston polkumääritys"));
    txtPolku_ = ui::control<QLineEdit>(this, QStringLiteral("txtPolku"));
    txtPolku_->setMinimumWidth(420);
    lblPolku->setBuddy(txtPolku_);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmMaaritaMyyjakortisto::cmdOK_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblPolku);
    asettelu->addWidget(txtPolku_);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

void frmMaaritaMyyjakortisto::nayta(QWidget* parent)
{
    frmMaaritaMyyjakortisto maaritys(parent);
    maaritys.exec();
}

void frmMaaritaMyyjakortisto::Form_Load()
{
    se_DebugOtsikko(this);
    se_LueLomakkeenOletukset(mykortOma(), this);
    if (txtPolku_->text().isEmpty()) txtPolku_->setText(gYrityksenHakemisto + QStringLiteral("myyja.qmk"));
}

void frmMaaritaMyyjakortisto::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(mykortOma(), this);
    accept();
}
