/*
 * Edits the print-date settings of the current company. Opening the dialog fills its controls from
 * the company's file, and OK writes them back to the same file; cancelling writes nothing. Reading
 * and saving both pass the whole dialog, so the controls must exist before Form_Load runs.
 */
#include "shell/frmtulostuspaiva.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "shell/aloitus.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The name is joined straight to the folder, so gYrityksenHakemisto must end with a path
// separator. It is built at each call and so follows the company folder in force.
QString tulpvmOma()
{
    return gYrityksenHakemisto + QStringLiteral("tulpvm.oma");
}

}  // namespace

frmTulostuspaiva::frmTulostuspaiva(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTulostuspaiva"));
    ui::setCaption(this, QStringLiteral("Tulostuspäivän määritys"));

    auto* chkTulostetaan = ui::control<QCheckBox>(this, QStringLiteral("chkTulostetaan"),
                                                  QStringLiteral("Tulostetaan paperille tulostuspäivä"));
    // Ticked before Form_Load runs, so that a saved value can still replace this default.
    chkTulostetaan->setChecked(true);
    txtTulostuspaiva_ = ui::control<QLineEdit>(this, QStringLiteral("txtTulostuspaiva"));
    auto* lblYtunnus =
        ui::control<QLabel>(this, QStringLiteral("lblYtunnus"), QStringLiteral("sekä Y-tunnus perustiedoista"));
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmTulostuspaiva::cmdOK_Click);

    auto* asettelu = new QGridLayout(this);
    asettelu->addWidget(chkTulostetaan, 0, 0);
    asettelu->addWidget(txtTulostuspaiva_, 0, 1);
    asettelu->addWidget(lblYtunnus, 1, 0, 1, 2);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}), 2, 0, 1, 2);
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

void frmTulostuspaiva::nayta(QWidget* parent)
{
    frmTulostuspaiva tulostuspaiva(parent);
    tulostuspaiva.exec();
}

void frmTulostuspaiva::Form_Load()
{
    se_DebugOtsikko(this);
    se_LueLomakkeenOletukset(tulpvmOma(), this);
    // Today's date fills in only when reading the file left the box empty, so the test must come
    // after the reading.
    if (txtTulostuspaiva_->text().isEmpty())
        txtTulostuspaiva_->setText(vb::Format(vb::Date(), QStringLiteral("Short Date")));
}

void frmTulostuspaiva::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(tulpvmOma(), this);
    accept();
}
