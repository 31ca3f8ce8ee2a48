#include "ledger/frmjarjestakaikki.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/ui/window_helpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const char* const lomake = "frmJarjestaKaikki";
}

frmJarjestaKaikki::frmJarjestaKaikki(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      lstKentta_(ui::control<QComboBox>(this, QStringLiteral("lstKentta")))
{
    setObjectName(QString::fromUtf8(lomake));
    ui::setCaption(this, QStringLiteral("Järjestä kaikkien reskontratapahtumien ikkuna"));
    auto* ohje = ui::control<QLabel>(this, QStringLiteral("Label1"),
                                     QStringLiteral("Valitse kenttä, jonka mukaan järjestetään"));
    ohje->setBuddy(lstKentta_);
    auto* suunta = ui::control<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Valitse järjestämissuunta"));
    optAsc_ = ui::control<QRadioButton>(suunta, QStringLiteral("optAsc"), QStringLiteral("Pienimmästä suurimpaan"));
    optDesc_ = ui::control<QRadioButton>(suunta, QStringLiteral("optDesc"), QStringLiteral("Suurimmasta pienimpään"));
    optAscNumero_ = ui::control<QRadioButton>(suunta, QStringLiteral("optAscNumero"),
                                              QStringLiteral("Pienimmästä suurimpaan numeerisesti"));
    optDescNumero_ = ui::control<QRadioButton>(suunta, QStringLiteral("optDescNumero"),
                                               QStringLiteral("Suurimmasta pienimpään numeerisesti"));
    auto* vaihtoehdot = new QVBoxLayout(suunta);
    for (QRadioButton* vaihtoehto : {optAsc_, optDesc_, optAscNumero_, optDescNumero_})
        vaihtoehdot->addWidget(vaihtoehto);
    optAscNumero_->setChecked(true);

    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmJarjestaKaikki::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ohje);
    asettelu->addWidget(lstKentta_);
    asettelu->addWidget(suunta);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

std::optional<frmJarjestaKaikki::Valinta> frmJarjestaKaikki::kysy(QWidget* parent)
{
    frmJarjestaKaikki dialogi(parent);
    // Closing the window otherwise than by OK cancels.
    gPeruttu = true;
    if (dialogi.exec() != QDialog::Accepted) return std::nullopt;
    return dialogi.valinta();
}

void frmJarjestaKaikki::Form_Load()
{
    trapped(0, lomake, "Form_Load", [this] {
        const jet::Database kanta = ostolaskut::avaaKirjanpito();
        for (const jet::FieldDef& kentta : kanta.fields(ostolaskut::taulu)) lstKentta_->addItem(kentta.name);
        lstKentta_->setCurrentIndex(0);
    });
}

void frmJarjestaKaikki::cmdOK_Click()
{
    if (lstKentta_->currentIndex() < 0) return;
    gPeruttu = false;
    accept();
}

frmJarjestaKaikki::Valinta frmJarjestaKaikki::valinta() const
{
    using ostolaskut::Jarjestys;
    const Jarjestys jarjestys = optAsc_->isChecked() ? Jarjestys::Nouseva
        : optDesc_->isChecked()                      ? Jarjestys::Laskeva
        : optAscNumero_->isChecked()                 ? Jarjestys::NousevaNumeerisesti
                                                     : Jarjestys::LaskevaNumeerisesti;
    return {lstKentta_->currentText(), jarjestys};
}
