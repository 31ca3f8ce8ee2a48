/*
 * Asks in a modal dialog how many labels lie across and down a sheet, then passes both numbers to
 * AkTarrat for printing. nayta() keeps the dialog on the stack and returns when it closes; the
 * boxes start at 3 and 7.
 */
#include "register/frmtarrat.h"

#include "core/errortrap.h"
#include "core/numerot.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/numbers.h"
#include "register/korstulosta.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmTarrat::frmTarrat()
{
    setObjectName(QStringLiteral("frmTarrat"));
    ui::setCaption(this, QStringLiteral("Tarrat"));
    auto* kysymys = ui::control<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Montako tarraa on arkilla?"));
    auto* maarat = new QFormLayout;
    txtSaroja_ = ui::control<QLineEdit>(this, QStringLiteral("txtSaroja"));
    txtRiveja_ = ui::control<QLineEdit>(this, QStringLiteral("txtRiveja"));
    txtSaroja_->setText(QStringLiteral("3"));
    txtRiveja_->setText(QStringLiteral("7"));
    ui::addLabelledRow(maarat, QStringLiteral("Label2"), QStringLiteral("rinnakkain"), txtSaroja_);
    ui::addLabelledRow(maarat, QStringLiteral("Label3"), QStringLiteral("allekkain"), txtRiveja_);
    const ui::DialogButtons napit = ui::okCancelButtons(this, &frmTarrat::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(kysymys);
    asettelu->addLayout(maarat);
    asettelu->addLayout(ui::buttonRow({napit.ok, napit.cancel}));
    se_DebugOtsikko(this);
}

void frmTarrat::nayta()
{
    frmTarrat tarrat;
    tarrat.exec();
}

void frmTarrat::cmdOK_Click()
{
    trapped(0, "frmTarrat", "cmdOK_Click", [&] {
        // Both counts are read before anything closes, so text that fails to convert keeps
        // printing from starting.
        const qint32 sarakkeita = vb::CLng(fe_yleisval(txtSaroja_->text()));
        const qint32 riveja = vb::CLng(fe_yleisval(txtRiveja_->text()));
        // accept() hides the dialog but exec() returns only after this handler ends, so the dialog
        // object still exists while AkTarrat runs.
        accept();
        AkTarrat(sarakkeita, riveja);
    });
}
