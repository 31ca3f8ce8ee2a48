/*
 * Gives settings dialogs a common frame: the constructor sets name and caption, the derived class
 * adds its rows, and lopetaAsettelu then puts the buttons below them. OK calls the derived class's
 * tallenna and closes the dialog.
 */
#include "backup/varmuusasetus_ikkunat.h"

#include "core/otsikko_ikkunat.h"
#include "platform/ui/window_captions.h"
#include "platform/ui/window_helpers.h"

#include <QVBoxLayout>

VarmuusasetusIkkuna::VarmuusasetusIkkuna(QWidget* parent, const QString& nimi, const QString& otsikko)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(nimi);
    ui::setCaption(this, otsikko);
    se_DebugOtsikko(this);
}

void VarmuusasetusIkkuna::lopetaAsettelu(QVBoxLayout* asettelu)
{
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &VarmuusasetusIkkuna::cmdOK_Click);
    asettelu->addSpacing(8);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    // The layout fixes the dialog's size, which the title bar's caption would not otherwise count.
    asettelu->addStrut(ui::captionWidth(windowTitle()));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

void VarmuusasetusIkkuna::cmdOK_Click()
{
    // Saving comes first, so an error thrown by tallenna skips accept().
    tallenna();
    accept();
}
