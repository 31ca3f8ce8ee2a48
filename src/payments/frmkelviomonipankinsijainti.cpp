#include "payments/frmkelviomonipankinsijainti.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "payments/monipankkiyhteys.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString sijaintiOma()
{
    return monipankki::kayttajanTiedosto(monipankki::sijaintitiedosto);
}

}  // namespace

frmKelvioMonipankinSijainti::frmKelvioMonipankinSijainti(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmKelvioMonipankinSijainti"));
    ui::setCaption(this, QStringLiteral("Kelvio Monipankin sijainti"));
    auto* otsake =
        ui::control<QLabel>(this, QStringLiteral("lblPolkuNimi"),
                            QStringLiteral("Kelvio Zezadizuva on asennettu sijaintiin (polku + tiedostonimi)"));
    txtPolkuNimi_ = ui::control<QLineEdit>(this, QStringLiteral("txtPolkuNimi"));
    txtPolkuNimi_->setMinimumWidth(480);
    otsake->setBuddy(txtPolkuNimi_);
    auto* cmdSelaa = ui::control<QPushButton>(this, QStringLiteral("cmdSelaa"), QStringLiteral("Selaa.."));
    ui::onClicked(cmdSelaa, this, &frmKelvioMonipankinSijainti::cmdSelaa_Click);
    auto* polku = new QHBoxLayout;
    polku->addWidget(txtPolkuNimi_);
    polku->addWidget(cmdSelaa);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmKelvioMonipankinSijainti::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(otsake);
    asettelu->addLayout(polku);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    se_DebugOtsikko(this);
    se_LueLomakkeenOletukset(sijaintiOma(), this);
}

void frmKelvioMonipankinSijainti::nayta(QWidget* parent)
{
    frmKelvioMonipankinSijainti sijainti(parent);
    sijainti.exec();
}

void frmKelvioMonipankinSijainti::cmdOK_Click()
{
    se_TallennaLomakkeenOletukset(sijaintiOma(), this);
    accept();
}

// The path keeps its letter case, and programs without the ".exe" ending can be chosen too.
void frmKelvioMonipankinSijainti::cmdSelaa_Click()
{
    trapped(0, "frmKelvioMonipankinSijainti", "cmdSelaa_Click", [&] {
        const QString valittu = fe_AvaaTiedosto(
            fe_PaljasHakemisto(txtPolkuNimi_->text()), QStringLiteral("Valitse Kelvio Monipankin sijainti"), QString(),
            QStringLiteral("Sovellukset (*.exe)|*.exe|Kaikki tiedostot (*.*)|*.*||"));
        if (!valittu.isEmpty()) txtPolkuNimi_->setText(valittu);
    });
}
