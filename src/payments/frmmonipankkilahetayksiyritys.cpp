#include "payments/frmmonipankkilahetayksiyritys.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "payments/monipankkiyhteys.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/window_helpers.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr const char* lomake = "frmMonipankkiLahetaYksiYritys";
const QString tiedostonEtuliite = QStringLiteral("Lähetettävä tiedosto: ");

}  // namespace

frmMonipankkiLahetaYksiYritys::frmMonipankkiLahetaYksiYritys()
    : QDialog(nullptr,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint),
      asetukset_(this)
{
    setObjectName(QString::fromUtf8(lomake));
    ui::setCaption(this, QStringLiteral("Aineiston lähetys Kelvio Monipankilla / rajaukset"));
    setModal(true);
    lblLahetettava_ = ui::control<QLabel>(this, QStringLiteral("lblLahetettava"));
    lblLahetettava_->setCursor(Qt::PointingHandCursor);
    lblLahetettava_->installEventFilter(this);
    lstPankki_ = ui::control<QComboBox>(this, QStringLiteral("lstPankki"));
    lstPankki_->addItems(monipankki::pankit());
    auto* pankkirivi = new QHBoxLayout;
    auto* otsake = ui::control<QLabel>(this, QStringLiteral("lblPankki"), QStringLiteral("Pankki"));
    otsake->setBuddy(lstPankki_);
    pankkirivi->addWidget(otsake);
    pankkirivi->addWidget(lstPankki_);
    pankkirivi->addStretch();
    auto* cmdOK =
        ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK - Lähetä Kelvio Monipankilla"));
    auto* cmdPeruuta =
        ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"), QStringLiteral("Peruuta - Älä lähetä"));
    cmdOK->setDefault(true);
    ui::onClicked(cmdOK, this, &frmMonipankkiLahetaYksiYritys::cmdOK_Click);
    ui::onClicked(cmdPeruuta, this, &frmMonipankkiLahetaYksiYritys::reject);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblLahetettava_);
    asettelu->addLayout(pankkirivi);
    asettelu->addLayout(asetukset_.varmenne());
    asettelu->addLayout(asetukset_.odotus());
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

void frmMonipankkiLahetaYksiYritys::Form_Load()
{
    const QString vaihe = MonipankinAsetukset::lukuvaihe();
    trapped(
        0, lomake, "Form_Load",
        [&] {
            se_DebugOtsikko(this);
            lstPankki_->setCurrentText(monipankki::oletuspankki);
            asetukset_.lue();
        },
        &vaihe);
}

void frmMonipankkiLahetaYksiYritys::valmistele(const QString& otsikko, const QString& tiedosto, const QString& pankki)
{
    ui::setCaption(this, otsikko);
    lblLahetettava_->setText(tiedostonEtuliite + tiedosto);
    const int rivi = lstPankki_->findText(pankki, Qt::MatchExactly);
    if (rivi >= 0) lstPankki_->setCurrentIndex(rivi);
}

QString frmMonipankkiLahetaYksiYritys::pankki() const
{
    return lstPankki_->currentText();
}

void frmMonipankkiLahetaYksiYritys::reject()
{
    gPeruttu = true;
    pura();
}

bool frmMonipankkiLahetaYksiYritys::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    if (kohde == lblLahetettava_ && tapahtuma->type() == QEvent::MouseButtonRelease)
        se_NaytaTiedosto(lblLahetettava_->text().mid(tiedostonEtuliite.size()).trimmed());
    return QDialog::eventFilter(kohde, tapahtuma);
}

void frmMonipankkiLahetaYksiYritys::cmdOK_Click()
{
    trapped(0, lomake, "cmdOK_Click", [&] {
        if (!asetukset_.varmenneKelpaa()) return;
        asetukset_.tallenna();
        gPeruttu = false;
        hide();
    });
}
