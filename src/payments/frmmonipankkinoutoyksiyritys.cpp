#include "payments/frmmonipankkinoutoyksiyritys.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "payments/monipankkiyhteys.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr const char* lomake = "frmMonipankkiNoutoYksiYritys";

}  // namespace

frmMonipankkiNoutoYksiYritys::frmMonipankkiNoutoYksiYritys()
    : QDialog(nullptr,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      rajaukset_(this),
      asetukset_(this, QStringLiteral("Master varmenteen Y-tunnus"))
{
    setObjectName(QString::fromUtf8(lomake));
    ui::setCaption(this, QStringLiteral("Aineiston nouto Kelvio Monipankista / rajaukset"));
    setModal(true);
    auto* cmdOK =
        ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK - Nouda Kelvio Monipankilla"));
    auto* cmdOhita = ui::control<QPushButton>(this, QStringLiteral("cmdOhita"),
                                              QStringLiteral("Ohita - Tuodaan levyllä jo oleva aineisto"));
    auto* cmdKeskeyta = ui::control<QPushButton>(this, QStringLiteral("cmdKeskeyta"),
                                                 QStringLiteral("Keskeytä - Älä tuo mitään aineistoa"));
    cmdOK->setDefault(true);
    ui::onClicked(cmdOK, this, &frmMonipankkiNoutoYksiYritys::cmdOK_Click);
    ui::onClicked(cmdOhita, this, &frmMonipankkiNoutoYksiYritys::cmdOhita_Click);
    ui::onClicked(cmdKeskeyta, this, &frmMonipankkiNoutoYksiYritys::cmdKeskeyta_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(rajaukset_.lomakeosa());
    asettelu->addLayout(asetukset_.varmenne());
    asettelu->addLayout(asetukset_.odotus());
    asettelu->addLayout(rajaukset_.aikarajaus());
    auto* napit = new QVBoxLayout;
    for (QPushButton* nappi : {cmdOK, cmdOhita, cmdKeskeyta}) napit->addWidget(nappi);
    asettelu->addLayout(napit);
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

void frmMonipankkiNoutoYksiYritys::Form_Load()
{
    const QString vaihe = MonipankinAsetukset::lukuvaihe();
    trapped(
        0, lomake, "Form_Load",
        [&] {
            se_DebugOtsikko(this);
            rajaukset_.alusta();
            asetukset_.lue();
        },
        &vaihe);
}

void frmMonipankkiNoutoYksiYritys::valmistele(const QString& otsikko, const QString& tulostiedosto)
{
    ui::setCaption(this, otsikko);
    rajaukset_.txtTiedostonimi->setText(tulostiedosto);
}

// Closing the dialog imports nothing, as "Keskeytä" does.
void frmMonipankkiNoutoYksiYritys::reject()
{
    cmdKeskeyta_Click();
}

void frmMonipankkiNoutoYksiYritys::cmdOhita_Click()
{
    gPeruttu = true;
    gEiTuotavaa = false;
    ui::restorePointer();
    pura();
}

void frmMonipankkiNoutoYksiYritys::cmdKeskeyta_Click()
{
    gPeruttu = true;
    gEiTuotavaa = true;
    ui::restorePointer();
    pura();
}

bool frmMonipankkiNoutoYksiYritys::kentatKelpaavat()
{
    if (gNoutoYritysluettelosta) asetukset_.pakotaVarmenne();
    if (!asetukset_.varmenneKelpaa()) return false;
    if (!rajaukset_.kelpaavat()) return false;
    if (pankit().isEmpty()) {
        ui::MsgBox(QStringLiteral("Valitse ainakin yksi pankki."));
        return false;
    }
    return true;
}

void frmMonipankkiNoutoYksiYritys::cmdOK_Click()
{
    trapped(0, lomake, "cmdOK_Click", [&] {
        if (!kentatKelpaavat()) return;
        asetukset_.tallenna();
        gPeruttu = false;
        gEiTuotavaa = false;
        hide();
    });
}
