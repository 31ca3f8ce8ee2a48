#include "ledger/frmavointennakymisjarjestys.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/database.h"
#include "platform/ui/window_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const char* const lomake = "frmAvointenNakymisjarjestys";
}

frmAvointenNakymisjarjestys::frmAvointenNakymisjarjestys(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      lstKentta_(ui::control<QComboBox>(this, QStringLiteral("lstKentta")))
{
    setObjectName(QString::fromUtf8(lomake));
    ui::setCaption(this, QStringLiteral("Avointen ostolaskujen näkymisjärjestys"));
    auto* ohje =
        ui::control<QLabel>(this, QStringLiteral("Label1"),
                            QStringLiteral("Valitse kenttä, jonka mukaan järjestettynä näytän avoimet ostolaskut"));
    ohje->setBuddy(lstKentta_);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmAvointenNakymisjarjestys::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ohje);
    asettelu->addWidget(lstKentta_);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

void frmAvointenNakymisjarjestys::nayta(QWidget* parent)
{
    frmAvointenNakymisjarjestys jarjestys(parent);
    jarjestys.exec();
}

void frmAvointenNakymisjarjestys::Form_Load()
{
    trapped(6005, lomake, "Form_Load", [this] {
        const jet::Database kanta = ostolaskut::avaaKirjanpito();
        for (const jet::FieldDef& kentta : kanta.fields(ostolaskut::taulu)) lstKentta_->addItem(kentta.name);
        lstKentta_->setCurrentIndex(lstKentta_->findText(ostolaskut::jarjestysKentta(kanta)));
    });
}

void frmAvointenNakymisjarjestys::cmdOK_Click()
{
    trapped(6005, lomake, "cmdOK_Click", [this] {
        if (lstKentta_->currentIndex() >= 0)
            se_KirjoitaTiedosto(gYrityksenHakemisto + ostolaskut::jarjestysTiedosto, lstKentta_->currentText());
        accept();
        NaytaAvoimetLaskut();
    });
}
