#include "payments/monipankkiasetukset_ikkunat.h"

#include "core/asetukset.h"
#include "core/tiedostot.h"
#include "payments/monipankkiyhteys.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString tiedosto(const QString& nimi)
{
    return monipankki::kayttajanTiedosto(nimi);
}

// The box's file holds its value as a number: 0 clear, 1 ticked, 2 greyed.
int valintatila(const QString& teksti)
{
    const qint32 arvo = vb::CLng(vb::CDbl(teksti));
    if (arvo < 0 || arvo > 2) vb::raise(380);
    return arvo;
}

}  // namespace

MonipankinAsetukset::MonipankinAsetukset(QWidget* lomake, const QString& ytunnuksenOtsake)
{
    chkYtunnus = ui::control<QCheckBox>(
        lomake, QStringLiteral("chkYtunnus"),
        QStringLiteral("Yrityksellä ei ole monipankissa omaa asiakasvarmennetta, joten käytä varmennetta, joka löytyy "
                       "(esim. tili- tai isännöintitoimiston) Y-tunnuksella"));
    txtYtunnus = ui::control<QLineEdit>(lomake, QStringLiteral("txtYtunnus"));
    txtMaksimiOdotusaika = ui::control<QLineEdit>(lomake, QStringLiteral("txtMaksimiOdotusaika"));
    txtMaksimiOdotusaika->setText(QStringLiteral("120"));
    txtMaksimiOdotusaika->setMaximumWidth(60);

    auto* varmenne = new QVBoxLayout;
    varmenne->addWidget(chkYtunnus);
    auto* tunnus = new QHBoxLayout;
    if (!ytunnuksenOtsake.isEmpty()) {
        auto* otsake = ui::control<QLabel>(lomake, QStringLiteral("lblYtunnus"), ytunnuksenOtsake);
        otsake->setBuddy(txtYtunnus);
        tunnus->addWidget(otsake);
    }
    tunnus->addWidget(txtYtunnus);
    tunnus->addStretch();
    varmenne->addLayout(tunnus);
    varmenne_ = varmenne;

    auto* odotus = new QHBoxLayout;
    auto* ennen = ui::control<QLabel>(lomake, QStringLiteral("lblOdotus"),
                                      QStringLiteral("Odotetaan Kelvio Monipankin suoriutumista enintään"));
    ennen->setBuddy(txtMaksimiOdotusaika);
    odotus->addWidget(ennen);
    odotus->addWidget(txtMaksimiOdotusaika);
    odotus->addWidget(ui::control<QLabel>(lomake, QStringLiteral("lblSekuntia"), QStringLiteral("sekuntia")));
    odotus->addStretch();
    odotus_ = odotus;
}

QString MonipankinAsetukset::lukuvaihe()
{
    return QStringLiteral("Idea: Poista ") + tiedosto(monipankki::ytunnusvalintatiedosto) + QStringLiteral(" tiedosto");
}

void MonipankinAsetukset::lue()
{
    const auto luettu = [](const QString& nimi, QLineEdit* kentta) {
        if (fe_OnkoTiedosto(tiedosto(nimi))) kentta->setText(fe_LueEnsimmainenRivi(tiedosto(nimi)));
    };
    luettu(monipankki::odotustiedosto, txtMaksimiOdotusaika);
    luettu(monipankki::ytunnustiedosto, txtYtunnus);
    const QString valinta = tiedosto(monipankki::ytunnusvalintatiedosto);
    if (fe_OnkoTiedosto(valinta)) ui::Control(chkYtunnus).setCheckState(valintatila(fe_LueEnsimmainenRivi(valinta)));
}

void MonipankinAsetukset::tallenna() const
{
    se_KirjoitaTiedosto(tiedosto(monipankki::odotustiedosto), txtMaksimiOdotusaika->text());
    se_KirjoitaTiedosto(tiedosto(monipankki::ytunnustiedosto), txtYtunnus->text());
    se_KirjoitaTiedosto(tiedosto(monipankki::ytunnusvalintatiedosto),
                        QString::number(ui::Control(chkYtunnus).checkState()));
}

QString MonipankinAsetukset::ytunnus(const QString& yrityksen) const
{
    return chkYtunnus->isChecked() ? txtYtunnus->text() : yrityksen;
}

void MonipankinAsetukset::pakotaVarmenne()
{
    chkYtunnus->setChecked(true);
}

bool MonipankinAsetukset::varmenneKelpaa() const
{
    if (!chkYtunnus->isChecked() || monipankki::onYtunnus(txtYtunnus->text())) return true;
    ui::MsgBox(QStringLiteral("Master-varmenteen y-tunnus pitää antaa"), ui::vbOKOnly,
               QStringLiteral("ANNA MASTER VARMENTEEN Y-TUNNUS"));
    txtYtunnus->setFocus();
    return false;
}
