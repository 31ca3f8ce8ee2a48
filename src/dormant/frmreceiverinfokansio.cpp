/*
 * Asks for a folder in a small dialog and hands the typed text to the caller. kysyIlmoituskansio()
 * builds the window, runs it and reads its box before the window goes out of scope.
 */
#include "dormant/frmreceiverinfokansio.h"

#include "core/globals.h"
#include "dormant/finvoiceyhteiset_receiverinfo.h"
#include "platform/ui/window_helpers.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dormant {

frmReceiverInfoKansio::frmReceiverInfoKansio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReceiverInfoKansio"));
    ui::setCaption(this, QStringLiteral("Vastaanottoilmoitusten kansio"));
    auto* asettelu = new QVBoxLayout(this);
    auto* lomake = new QFormLayout;
    txtKansio = ui::control<QLineEdit>(this, QStringLiteral("txtKansio"));
    txtKansio->setMinimumWidth(360);
    ui::addLabelledRow(lomake, QStringLiteral("lblKansio"), QStringLiteral("&Kansio:"), txtKansio);
    asettelu->addLayout(lomake);
    const ui::DialogButtons napit = ui::okCancelButtons<QDialog>(this, &QDialog::accept);
    asettelu->addLayout(ui::buttonRow({napit.ok, napit.cancel}));
}

namespace receiverinfo {

QString kysyIlmoituskansio()
{
    frmReceiverInfoKansio ikkuna(QApplication::activeWindow());
    // Set on both outcomes, so a value from an earlier window cannot linger. OK with an empty box
    // also returns an empty string, and only gPeruttu tells that from a cancel. The path is not
    // checked here.
    gPeruttu = ikkuna.exec() != QDialog::Accepted;
    return gPeruttu ? QString() : ikkuna.txtKansio->text();
}

}  // namespace receiverinfo
}  // namespace dormant
