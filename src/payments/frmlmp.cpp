#include "payments/frmlmp.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "ledger/ostolaskut.h"
#include "payments/lmp.h"
#include "payments/maksutiedosto.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr const char* lomake = "frmLMP";
const QString otsikko = lmpTiedostonOtsikko();

QString lmpOma()
{
    return gYrityksenHakemisto + QStringLiteral("lmp.oma");
}

}  // namespace

frmLMP::frmLMP() : Maksutiedostoikkuna(lomake, QStringLiteral("LMP-tiedoston luonti"))
{
    auto* rahayksikko = new QHBoxLayout;
    rahayksikko->addWidget(ui::control<QLabel>(this, QStringLiteral("lblRahayksikko"), QStringLiteral("Rahayksikkö:")));
    lblRy_ = ui::control<QLabel>(this, QStringLiteral("lblRy"));
    rahayksikko->addWidget(lblRy_);
    rahayksikko->addStretch();
    lblTili_ = ui::control<QLabel>(this, QStringLiteral("lblTili"));

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(rahayksikko);
    asettelu->addWidget(lblTili_);
    asettelu->addWidget(tiedostonNimi());
    asettelu->addWidget(vertailupaiva());
    asettelu->addWidget(erantiedot());
    chkNotepadiin_ = ui::control<QCheckBox>(this, QStringLiteral("chkNotepadiin"),
                                            QStringLiteral("Näytä LMP-tiedosto lopuksi Muistiossa (Notepad)"));
    chkNotepadiin_->setChecked(true);
    asettelu->addWidget(chkNotepadiin_);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmLMP::cmdOK_Click);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

QWidget* frmLMP::tiedostonNimi()
{
    auto* ryhma = new QWidget(this);
    auto* asettelu = new QVBoxLayout(ryhma);
    asettelu->setContentsMargins(0, 0, 0, 0);
    auto* otsake = ui::control<QLabel>(ryhma, QStringLiteral("lblLmpTiedostonNimi"),
                                       QStringLiteral("Lmp-tiedoston hakemistopolku ja nimi"));
    txtLmpTiedostonNimi_ = tekstikentta(ryhma, QStringLiteral("txtLmpTiedostonNimi"));
    txtLmpTiedostonNimi_->setMinimumWidth(460);
    otsake->setBuddy(txtLmpTiedostonNimi_);
    asettelu->addWidget(otsake);
    asettelu->addWidget(txtLmpTiedostonNimi_);
    return ryhma;
}

QWidget* frmLMP::erantiedot()
{
    auto* ryhma =
        ui::control<QGroupBox>(this, QStringLiteral("fraErantiedot"), QStringLiteral("Erätietueen lisätiedot:"));
    auto* asettelu = new QGridLayout(ryhma);
    const auto rivi = [&](int n, const QString& nimi, const QString& otsake, const QString& vihje, int enintaan) {
        auto* kentta = tekstikentta(ryhma, nimi, enintaan);
        auto* label = ui::control<QLabel>(ryhma, QStringLiteral("lblErantiedot_%1").arg(n), otsake);
        label->setBuddy(kentta);
        auto* ohje = ui::control<QLabel>(ryhma, QStringLiteral("lblVihje_%1").arg(n), vihje);
        ohje->setWordWrap(true);
        ohje->setMinimumWidth(300);
        asettelu->addWidget(label, n, 0);
        asettelu->addWidget(kentta, n, 1);
        asettelu->addWidget(ohje, n, 2);
        return kentta;
    };
    txtPalvelutunnus_ = rivi(0, QStringLiteral("txtPalvelutunnus"), QStringLiteral("Maksajan Y-tunnus"),
                             QStringLiteral("9 numeroa: Y-tunnus etunollin ilman viivaa"), 9);
    txtNimiTarkenne_ = rivi(1, QStringLiteral("txtNimiTarkenne"), QStringLiteral("Maksajan nimitarkenne"),
                            QStringLiteral("35 merkkiä: vapaamuotoinen, ei pakollinen"), 35);
    txtMaksajanTunnus_ = rivi(2, QStringLiteral("txtMaksajanTunnus"), QStringLiteral("Maksajan palvelutunnus"),
                              QStringLiteral("10 merkkiä:pankin kanssa sovittu, esim. 9 merkkiä maksajan Y-tunnusta "
                                             "etunollin ja yksi tyhjämerkki"),
                              10);
    asettelu->setColumnStretch(2, 1);
    return ryhma;
}

void frmLMP::Form_Load()
{
    trapped(283, lomake, "Form_Load", [&] {
        se_DebugOtsikko(this);
        se_LueLomakkeenOletukset(lmpOma(), this);
        lblRy_->setText(gPT(QStringLiteral("lstRahayksikko")));
        vertailupaivaksiTanaan();
        if (!maksutilinIndeksi()) return;
        txtLmpTiedostonNimi_->setText(maksutilinAsetus(QStringLiteral("txtLmpNimi")));
        txtPalvelutunnus_->setText(maksutilinAsetus(QStringLiteral("txtPalvelutunnus")));
        txtMaksajanTunnus_->setText(maksutilinAsetus(QStringLiteral("txtMaksajanTunnus")));
        lblTili_->setText(QStringLiteral("Tililtä ") + maksutilinAsetus(QStringLiteral("txtPankki")) + u' '
                          + maksutilinAsetus(QStringLiteral("txtTilinumero")));
    });
}

void frmLMP::avaa()
{
    pura();
    QPointer<frmLMP> ikkuna = lataa();
    ikkuna->exec();
}

void frmLMP::reject()
{
    cmdPeruuta_Click();
}

void frmLMP::cmdPeruuta_Click()
{
    trapped(282, lomake, "cmdPeruuta_Click", [&] { hide(); });
}

void frmLMP::cmdOK_Click()
{
    const MaksutiedostoKaynnissa kaynnissa;
    trapped(281, lomake, "cmdOK_Click", [&] { kirjoitaTiedosto(); });
}

LmpTulos frmLMP::kirjoita(const QString& pvm, const QString& tiedosto, const Kohdetiedosto& kohde)
{
    const ui::BusyCursor odota;
    const QString kansio = fe_PaljasHakemisto(tiedosto);
    if (!fe_VoikoSiirtyaHakemistoon(kansio)) se_LuoKokoPolku(kansio);
    se_TallennaLomakkeenOletukset(lmpOma(), this);
    return KirjoitaLmpTiedosto(pvm, tiedosto, kohde.tapa == MaksutiedostonKohde::Jatketaan,
                               {txtPalvelutunnus_->text(), txtNimiTarkenne_->text(), txtMaksajanTunnus_->text()},
                               kohde);
}

void frmLMP::kirjoitaTiedosto()
{
    const std::optional<QString> pvm = hyvaksyttyVertailupaiva(otsikko);
    if (!pvm || !tiedostonNimiAnnettu(txtLmpTiedostonNimi_, QStringLiteral("LMP"))) return;
    const QString tiedosto = txtLmpTiedostonNimi_->text();
    const Kohdetiedosto kohde = maksutiedostonKohde(tiedosto, otsikko);
    if (kohde.tapa == MaksutiedostonKohde::Peruttu) return;
    const LmpTulos tulos = kirjoita(*pvm, tiedosto, kohde);
    switch (tulos.loppu) {
    case LmpLoppu::NollaTaiNegatiivinen: pura(); return;
    case LmpLoppu::MaksajanTiliVirheellinen:
    case LmpLoppu::EiTaulua:
    case LmpLoppu::EiTallennettu: hide(); return;
    case LmpLoppu::Valmis: break;
    }
    hide();
    LmpTiedostonJalkeen(tulos, *pvm, tiedosto, chkNotepadiin_->isChecked());
}
