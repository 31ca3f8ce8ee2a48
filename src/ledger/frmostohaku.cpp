#include "ledger/frmostohaku.h"

#include "core/globals.h"
#include "ledger/ostolaskut.h"
#include "platform/ui/window_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmOstohaku::frmOstohaku(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      txtEhto_(ui::control<QLineEdit>(this, QStringLiteral("txtEhto")))
{
    setObjectName(QStringLiteral("frmOstohaku"));
    ui::setCaption(this, QStringLiteral("Ostolaskun haku"));
    const char* const ohjeet[] = {
        "Hakeminen tapahtuu",
        "Laskun numerolla: Anna laskun numero, esim. 123",
        "Viitenumerolla: Anna plus (+) ja viitenumero ilman välejä, esim. +123",
        "Myyjän nimellä: Anna heittomerkki (') ja osa nimestä, esim. 'Oy Yritys",
        "Laskun summalla: Anna kahden desimaalin tarkkudella, esim. 2500,00",
        "Laskun summalla: <xxx tai >xxx, esim. <0 hakee hyvityslaskut",
        "Myyjänumerolla: Anna miinus (-) ja myyjänumero, esim -1023",
    };
    auto* asettelu = new QVBoxLayout(this);
    int numero = 1;
    for (const char* ohje : ohjeet)
        asettelu->addWidget(
            ui::control<QLabel>(this, QStringLiteral("Label%1").arg(numero++), QString::fromUtf8(ohje)));
    asettelu->addWidget(txtEhto_);
    const auto [cmdHae, cmdPeruuta] = ui::okCancelButtons(this, &frmOstohaku::cmdHae_Click, QStringLiteral("cmdHae"),
                                                          QStringLiteral("cmdPeruuta"), QStringLiteral("&Hae"));
    asettelu->addLayout(ui::buttonRow({cmdHae, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    // The close box and Esc cancel as "&Peruuta" does.
    gPeruttu = true;
}

void frmOstohaku::cmdHae_Click()
{
    gPeruttu = false;
    accept();
}

void HakuehtoAvoimille(QWidget* parent)
{
    frmOstohaku haku(parent);
    haku.exec();
    if (gPeruttu) return;
    NaytaAvoimetLaskut2(hakuehtoAvoimille(haku.txtEhto()->text()));
}
