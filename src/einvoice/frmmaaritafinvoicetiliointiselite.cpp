#include "einvoice/frmmaaritafinvoicetiliointiselite.h"

#include "core/asetukset.h"
#include "core/otsikko_ikkunat.h"
#include "einvoice/finvoice.h"
#include "platform/ui/window_helpers.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

frmMaaritaFinvoiceTiliointiselite::frmMaaritaFinvoiceTiliointiselite(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMaaritaFinvoiceTiliointiselite"));
    ui::setCaption(this, QStringLiteral("Määritä Finvoicen sisäänluvussa tuleva tiliöintiselite"));
    auto* kehys = ui::control<QGroupBox>(this, QStringLiteral("fraSelite"),
                                         QStringLiteral("Jos tiliöintipohja löytyy, otetaan selitteeksi"));
    auto* optMyyjanNimi =
        ui::control<QRadioButton>(kehys, QStringLiteral("optMyyjanNimi"), QStringLiteral("myyjäyrityksen nimi"));
    auto* optTiliointipohjanSelite = ui::control<QRadioButton>(kehys, QStringLiteral("optTiliointipohjanSelite"),
                                                               QStringLiteral("tiliöintipohjan selite"));
    optMyyjanNimi->setChecked(true);
    auto* valinnat = new QVBoxLayout(kehys);
    valinnat->addWidget(optMyyjanNimi);
    valinnat->addWidget(optTiliointipohjanSelite);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmMaaritaFinvoiceTiliointiselite::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(kehys);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    se_DebugOtsikko(this);
    se_LueLomakkeenOletukset(fintpselOma(), this);
}

void frmMaaritaFinvoiceTiliointiselite::nayta(QWidget* parent)
{
    frmMaaritaFinvoiceTiliointiselite selite(parent);
    selite.exec();
}

void frmMaaritaFinvoiceTiliointiselite::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(fintpselOma(), this);
    accept();
}
