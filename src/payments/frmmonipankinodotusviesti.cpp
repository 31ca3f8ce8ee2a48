#include "payments/frmmonipankinodotusviesti.h"

#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "payments/monipankkiyhteys.h"
#include "platform/os/environment.h"
#include "platform/ui/window_helpers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString otsikko = QStringLiteral("Odota: Siirretään tietoa Kelvio Monipankilla");

QLabel* tietorivi(QWidget* vanhempi, const QString& nimi)
{
    auto* rivi = ui::control<QLabel>(vanhempi, nimi);
    rivi->setWordWrap(true);
    rivi->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return rivi;
}

}  // namespace

frmMonipankinOdotusviesti::frmMonipankinOdotusviesti()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMonipankinOdotusviesti"));
    ui::setCaption(this, otsikko);
    setWindowModality(Qt::ApplicationModal);
    auto* viesti = ui::control<QLabel>(this, QStringLiteral("lblViesti"),
                                       QStringLiteral("Siirretään tietoa Kelvio Monipankilla..."));
    QFont suuri = viesti->font();
    suuri.setPointSizeF(suuri.pointSizeF() * 1.8);
    suuri.setBold(true);
    viesti->setFont(suuri);
    viesti->setAlignment(Qt::AlignCenter);
    lblParametrit_ = tietorivi(this, QStringLiteral("lblParametrit"));
    lblMoniPankinSijainti_ = tietorivi(this, QStringLiteral("lblMoniPankinSijainti"));
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(viesti);
    asettelu->addSpacing(12);
    asettelu->addWidget(lblParametrit_);
    asettelu->addWidget(lblMoniPankinSijainti_);
    setMinimumWidth(640);
    se_DebugOtsikko(this);
}

void frmMonipankinOdotusviesti::tayta(const QString& parametrit, const QString& sijainti)
{
    ui::setCaption(this,
                   otsikko + QStringLiteral(" / ") + QDir::toNativeSeparators(os::programFolder()) + u' '
                       + os::programName() + QStringLiteral(" Versio: ") + gVersio);
    lblParametrit_->setText(parametrit);
    lblMoniPankinSijainti_->setText(sijainti);
}

void frmMonipankinOdotusviesti::nayta()
{
    adjustSize();
    show();
    se_KeskitaLomake(this);
    QCoreApplication::processEvents();
}

void frmMonipankinOdotusviesti::reject() {}

void frmMonipankinOdotusviesti::closeEvent(QCloseEvent* tapahtuma)
{
    tapahtuma->ignore();
}

void se_OdotusviestinTiedot(const QString& parametrit)
{
    frmMonipankinOdotusviesti::lataa()->tayta(parametrit, monipankki::sijainti());
}
