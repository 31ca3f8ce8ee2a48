/*
 * Asks for one password in a masked box and leaves the checking to the caller. The caller runs the
 * dialog, reads annettu after OK and then calls unohda; in the other order annettu would return an
 * empty text.
 */
#include "shell/frmsalasana.h"

#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"
#include "shell/aloitus.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Customised window hints with only the title leave out the close button, which together with the
// empty reject keeps OK the way out.
frmSalasana::frmSalasana(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSalasana"));
    ui::setCaption(this, QStringLiteral("KELVIO OSTORESKONTRA"));

    txtSalasana_ = ui::control<QLineEdit>(this, QStringLiteral("txtSalasana"));
    txtSalasana_->setEchoMode(QLineEdit::Password);
    txtSalasana_->setMinimumWidth(220);
    auto* kentat = new QFormLayout;
    ui::addLabelledRow(kentat, QStringLiteral("lblSalasana"), QStringLiteral("Salasana"), txtSalasana_);

    auto* cmdOK = ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdOK->setDefault(true);
    ui::onClicked(cmdOK, this, &QDialog::accept);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(kentat);
    asettelu->addLayout(ui::buttonRow({cmdOK}));
    setFixedSize(sizeHint());
    se_DebugOtsikko(this);
}

QString frmSalasana::annettu() const
{
    return txtSalasana_->text();
}

void frmSalasana::unohda()
{
    txtSalasana_->clear();
}
