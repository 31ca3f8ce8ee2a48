#include "payments/frmxmlvalidointi.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "payments/xmlvalidointi.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* lomake = "frmXmlValidointi";

QPushButton* nappi(QWidget* vanhempi, const QString& nimi, const QString& otsikko)
{
    return ui::control<QPushButton>(vanhempi, nimi, otsikko);
}

}  // namespace

frmXmlValidointi::frmXmlValidointi(Tila tila, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QString::fromUtf8(lomake));
    chkAlaValidoi_ = ui::control<QCheckBox>(this, QStringLiteral("chkAlaValidoi"),
                                            QStringLiteral("Älä käynnistä XML-validaattoria"));
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(tarjous());
    asettelu->addWidget(asetukset());
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
    asetaTila(tila);
}

QWidget* frmXmlValidointi::tarjous()
{
    tarjous_ = new QWidget(this);
    auto* teksti = ui::control<QLabel>(tarjous_, QStringLiteral("lblTarjous"),
                                       QStringLiteral("Luomasi aineisto olisi hyvä tarkistaa, mutta koneellasi ei ole "
                                                      "Kelvio Xml-validaattoria. Asennetaanko se nyt?"));
    teksti->setWordWrap(true);
    teksti->setMinimumWidth(420);
    auto* cmdKylla = nappi(tarjous_, QStringLiteral("cmdKylla"), QStringLiteral("&Kyllä"));
    auto* cmdEi = nappi(tarjous_, QStringLiteral("cmdEi"), QStringLiteral("Ei"));
    auto* cmdEiKysyMyohemmin =
        nappi(tarjous_, QStringLiteral("cmdEiKysyMyohemmin"), QStringLiteral("Ei, älä kysy myöhemminkään"));
    cmdKylla->setDefault(true);
    ui::onClicked(cmdKylla, this, &frmXmlValidointi::cmdKylla_Click);
    ui::onClicked(cmdEi, this, &frmXmlValidointi::cmdEi_Click);
    ui::onClicked(cmdEiKysyMyohemmin, this, &frmXmlValidointi::cmdEiKysyMyohemmin_Click);
    auto* asettelu = new QVBoxLayout(tarjous_);
    asettelu->setContentsMargins(0, 0, 0, 0);
    asettelu->addWidget(teksti);
    asettelu->addLayout(ui::buttonRow({cmdKylla, cmdEi, cmdEiKysyMyohemmin}));
    return tarjous_;
}

QWidget* frmXmlValidointi::asetukset()
{
    asetukset_ = new QWidget(this);
    auto* otsake =
        ui::control<QLabel>(asetukset_, QStringLiteral("lblSijainti"), QStringLiteral("XML-validaattorin sijainti:"));
    txtXmlValidaattorinSijainti_ = ui::control<QLineEdit>(asetukset_, QStringLiteral("txtXmlValidaattorinSijainti"));
    txtXmlValidaattorinSijainti_->setMinimumWidth(420);
    otsake->setBuddy(txtXmlValidaattorinSijainti_);
    auto* cmdSelaa = nappi(asetukset_, QStringLiteral("cmdSelaa"), QStringLiteral("Selaa"));
    auto* vihje = ui::control<QLabel>(
        asetukset_, QStringLiteral("lblVihje"),
        QStringLiteral(
            "(Perustilanteessa jätä tyhjäksi. Täytä vain, jos XML-validaattori ei käynnisty ok vakiosijainnista)"));
    vihje->setWordWrap(true);
    auto* cmdAsenna =
        nappi(asetukset_, QStringLiteral("cmdAsenna"), QStringLiteral("Asenna tai päivitä XML-validaattori"));
    cmdKaynnista_ = nappi(asetukset_, QStringLiteral("cmdKaynnista"), QStringLiteral("Käynnistä XML-validaattori"));
    auto* cmdTallenna = nappi(asetukset_, QStringLiteral("cmdTallenna"), QStringLiteral("Tallenna"));
    auto* cmdPeruuta = nappi(asetukset_, QStringLiteral("cmdPeruuta"), QStringLiteral("Peruuta"));
    cmdTallenna->setDefault(true);
    ui::onClicked(cmdSelaa, this, &frmXmlValidointi::cmdSelaa_Click);
    ui::onClicked(cmdAsenna, this, [] { xmlvalidointi::avaaAsennussivu(); });
    ui::onClicked(cmdKaynnista_, this, &frmXmlValidointi::cmdKaynnista_Click);
    ui::onClicked(cmdTallenna, this, &frmXmlValidointi::cmdTallenna_Click);
    ui::onClicked(cmdPeruuta, this, &QDialog::reject);

    auto* polku = new QHBoxLayout;
    polku->addWidget(txtXmlValidaattorinSijainti_);
    polku->addWidget(cmdSelaa);
    auto* asettelu = new QVBoxLayout(asetukset_);
    asettelu->setContentsMargins(0, 0, 0, 0);
    asettelu->addWidget(chkAlaValidoi_);
    asettelu->addWidget(otsake);
    asettelu->addLayout(polku);
    asettelu->addWidget(vihje);
    asettelu->addLayout(ui::buttonRow({cmdAsenna, cmdKaynnista_}));
    asettelu->addLayout(ui::buttonRow({cmdTallenna, cmdPeruuta}));
    return asetukset_;
}

void frmXmlValidointi::Form_Load()
{
    trapped(0, lomake, "Form_Load", [&] {
        se_DebugOtsikko(this);
        se_LueLomakkeenOletukset(xmlvalidointi::asetustiedosto(), this);
    });
}

// The check box stays in both modes: in the offer it sits under the question.
void frmXmlValidointi::asetaTila(Tila tila)
{
    const bool tarjotaan = tila == Tila::Tarjous;
    ui::setCaption(this,
                   tarjotaan ? QStringLiteral("Kelvio Xml-validaattorin asennus")
                             : QStringLiteral("XML-validaattorin sijainti ja käyttäminen"));
    if (tarjotaan) static_cast<QVBoxLayout*>(tarjous_->layout())->insertWidget(1, chkAlaValidoi_);
    tarjous_->setVisible(tarjotaan);
    asetukset_->setVisible(!tarjotaan);
    cmdKaynnista_->setVisible(!xmlvalidointi::kaytettava(txtXmlValidaattorinSijainti_->text()).isEmpty());
}

void frmXmlValidointi::cmdKylla_Click()
{
    trapped(0, lomake, "cmdKylla_Click", [&] {
        xmlvalidointi::avaaAsennussivu();
        hide();
        ui::MsgBox(QStringLiteral("Kun olet loppuunsaattanut Kelvio Xml-validaattorin asennuksen, paina OK."));
        reject();
    });
}

void frmXmlValidointi::tallennaIlmanValidointia()
{
    chkAlaValidoi_->setChecked(true);
    se_TallennaLomakkeenOletukset(xmlvalidointi::asetustiedosto(), this);
    accept();
}

void frmXmlValidointi::cmdEi_Click()
{
    trapped(0, lomake, "cmdEi_Click", [&] { tallennaIlmanValidointia(); });
}

void frmXmlValidointi::cmdEiKysyMyohemmin_Click()
{
    trapped(0, lomake, "cmdEiKysyMyohemmin_Click", [&] {
        se_KirjoitaTiedosto(xmlvalidointi::eiTarjotaTiedosto(), xmlvalidointi::eiTarjotaTeksti);
        tallennaIlmanValidointia();
    });
}

void frmXmlValidointi::cmdTallenna_Click()
{
    trapped(0, lomake, "cmdTallenna_Click", [&] {
        se_TallennaLomakkeenOletukset(xmlvalidointi::asetustiedosto(), this);
        accept();
    });
}

void frmXmlValidointi::cmdSelaa_Click()
{
    se_ValitseTiedosto(txtXmlValidaattorinSijainti_, xmlvalidointi::zenviraKansio(),
                       QStringLiteral("Valitse KelvioXMLValidaattorin sijainti"),
                       QStringLiteral("KelvioXMLValidaattori.exe"), QStringLiteral("exe"));
}

void frmXmlValidointi::cmdKaynnista_Click()
{
    trapped(0, lomake, "cmdKaynnista_Click", [&] {
        const QString validaattori = xmlvalidointi::kaytettava(txtXmlValidaattorinSijainti_->text());
        if (validaattori.isEmpty())
            ui::MsgBox(QStringLiteral("Kelvio XML validaattoria ei löytynyt"), ui::vbQuestion,
                       QStringLiteral("XML validaattorin sijaintia ei tunnistettu"));
        else
            xmlvalidointi::kaynnista(validaattori, {});
    });
}
