/*
 * Keeps a modal window open while a break lasts. pidaTauko builds it, puts the caller's caption on
 * it and blocks in exec until the dialog closes; the button closes it only after a confirmed
 * question.
 */
#include "shell/frmtauko.h"

#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "shell/aloitus.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmTauko::frmTauko(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmTauko"));
    ui::setCaption(this, QStringLiteral("Tauko"));

    auto* lblTauko = ui::control<QLabel>(this, QStringLiteral("lblTauko"), QStringLiteral("Olet kirjautunut tauolle."));
    auto* cmdLopetaTauko =
        ui::control<QPushButton>(this, QStringLiteral("cmdLopetaTauko"), QStringLiteral("Lopeta tauko"));
    cmdLopetaTauko->setDefault(true);
    ui::onClicked(cmdLopetaTauko, this, &frmTauko::cmdLopetaTauko_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblTauko);
    asettelu->addWidget(cmdLopetaTauko, 0, Qt::AlignHCenter);
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

// The dialog lives on the stack for one break, and its result is not passed on, so the caller
// learns only that the window has closed.
void frmTauko::pidaTauko(const QString& otsikko)
{
    frmTauko tauko;
    tauko.setWindowTitle(otsikko);
    se_DebugOtsikko(&tauko);
    tauko.exec();
}

void frmTauko::cmdLopetaTauko_Click()
{
    // The second button, No, is the default, so a stray Enter does not end the break. Any answer
    // but Yes leaves the window open.
    if (ui::MsgBox(QStringLiteral("Leimaanko tauon päättyneeksi?"), ui::vbYesNo | ui::vbDefaultButton2,
                   QStringLiteral("Aikaleima tauolta"))
        == ui::vbYes)
        accept();
}

// A break ends by "Lopeta tauko", which asks first, or by the close box; Esc is no way out.
void frmTauko::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
