#include "payments/frmsepatilisiirto.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "ledger/ostolaskut.h"
#include "payments/lmp.h"
#include "payments/maksutiedosto.h"
#include "payments/monipankkiyhteys.h"
#include "payments/sepa.h"
#include "payments/sepatilisiirto.h"
#include "platform/os/environment.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/ui/wrapping_check_box.h"
#include "platform/vb/datetime.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char* lomake = "frmSEPAtilisiirto";
const QString otsikko = sepaTiedostonOtsikko();
const QString crlf = QStringLiteral("\r\n");
const QString tiedostonPohja = QStringLiteral("maksut-*.xml");
const QString nappiinAsetus = QStringLiteral("Aseta tiedostonimeksi ");
// Where the file name's path sits on a button that puts it into the box.
constexpr const char* polkuOminaisuus = "tiedostonimi";

QString sepaOma()
{
    return gYrityksenHakemisto + QStringLiteral("sepa.oma");
}

// The multi-bank program's send folder on the drive root, in the form the desktop shows.
QString monipankinPolku()
{
    return QDir::toNativeSeparators(
        QDir(os::driveRoot()).filePath(QStringLiteral("kelviomp/lahetettavat/") + tiedostonPohja));
}

QString yrityksenPolku()
{
    return gYrityksenHakemisto + tiedostonPohja;
}

QVBoxLayout* ryhmanAsettelu(QGroupBox* ryhma, std::initializer_list<QWidget*> osat)
{
    auto* asettelu = new QVBoxLayout(ryhma);
    for (QWidget* osa : osat) asettelu->addWidget(osa);
    return asettelu;
}

QLabel* ohjeteksti(QWidget* vanhempi, const QString& nimi, const QString& teksti)
{
    auto* ohje = ui::control<QLabel>(vanhempi, nimi, teksti);
    ohje->setWordWrap(true);
    return ohje;
}

// Every "**" by today as yyyy-mm-dd, else every "*" by now as yyyy-mm-dd-hhnnss.
QString aikaleimalla(const QString& nimi)
{
    QString tulos = nimi;
    const QDateTime nyt = vb::Now();
    if (tulos.contains(QLatin1String("**")))
        return tulos.replace(QLatin1String("**"), nyt.toString(QStringLiteral("yyyy-MM-dd")));
    return tulos.replace(u'*', nyt.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

}  // namespace

frmSEPAtilisiirto::frmSEPAtilisiirto()
    : Maksutiedostoikkuna(lomake, QStringLiteral("SEPA-tilisiirto / SEPA Credit Transfer"))
{
    lblTili_ = ui::control<QLabel>(this, QStringLiteral("lblTili"));
    auto* vasen = new QVBoxLayout;
    vasen->addWidget(tiedostonNimi());
    vasen->addWidget(tiedostonimenTarjoaminen());
    vasen->addWidget(vertailupaiva());
    vasen->addStretch();
    auto* oikea = new QVBoxLayout;
    oikea->addWidget(maksajanTunnistetiedot());
    oikea->addWidget(merkisto());
    oikea->addWidget(eraKirjaus());
    oikea->addWidget(naytaLopuksi());
    oikea->addStretch();
    auto* sarakkeet = new QHBoxLayout;
    sarakkeet->addLayout(vasen, 1);
    sarakkeet->addLayout(oikea, 1);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(lblTili_);
    asettelu->addLayout(sarakkeet);
    asettelu->addWidget(valinnat());
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmSEPAtilisiirto::cmdOK_Click);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    Form_Load();
}

QWidget* frmSEPAtilisiirto::tiedostonNimi()
{
    auto* ryhma = new QWidget(this);
    auto* asettelu = new QGridLayout(ryhma);
    asettelu->setContentsMargins(0, 0, 0, 0);
    auto* otsake = ui::control<QLabel>(ryhma, QStringLiteral("lblTiedostonNimi"),
                                       QStringLiteral("Luotavan tiedoston hakemistopolku ja nimi"));
    txtTiedostonNimi_ = tekstikentta(ryhma, QStringLiteral("txtTiedostonNimi"));
    txtTiedostonNimi_->setMinimumWidth(420);
    otsake->setBuddy(txtTiedostonNimi_);
    auto* cmdSelaa = ui::control<QPushButton>(ryhma, QStringLiteral("cmdSelaa"), QStringLiteral("&Selaa"));
    ui::onClicked(cmdSelaa, this, &frmSEPAtilisiirto::cmdSelaa_Click);
    auto* ohje =
        ui::control<QLabel>(ryhma, QStringLiteral("lblAikaleima"),
                            QStringLiteral("Aikaleima tiedostonimeen:") + crlf
                                + QStringLiteral("Tähti tiedostonimessä korvautuu päivämäärällä ja kellonajalla:")
                                + crlf + QStringLiteral("* = vvvv-kk-pp-hhnnss") + crlf
                                + QStringLiteral("Jos tähtiä kaksi, korvautuu vain päivämäärällä") + crlf
                                + QStringLiteral("** = vvvv-kk-pp"));
    asettelu->addWidget(otsake, 0, 0, 1, 2);
    asettelu->addWidget(txtTiedostonNimi_, 1, 0);
    asettelu->addWidget(cmdSelaa, 1, 1);
    asettelu->addWidget(ohje, 2, 0, 1, 2);
    return ryhma;
}

QWidget* frmSEPAtilisiirto::tiedostonimenTarjoaminen()
{
    auto* osa = new QWidget(this);
    auto* ryhma =
        ui::control<QGroupBox>(osa, QStringLiteral("fraTiedostonimi"), QStringLiteral("Tiedostonimen tarjoaminen"));
    optTdNimiEdKerrasta_ =
        ui::control<QRadioButton>(ryhma, QStringLiteral("optTdNimiEdKerrasta"),
                                  QStringLiteral("Muista edelliskerran tiedostonimi, pankkitililstä riippumatta"));
    optTdNimiEdKerrasta_->setChecked(true);
    optTdNimiPerustiedoista_ =
        ui::control<QRadioButton>(ryhma, QStringLiteral("optTdNimiPerustiedoista"),
                                  QStringLiteral("Tarjoa tiedostonimeksi perustiedoissa tilille määritettyä nimeä"));
    ryhmanAsettelu(ryhma, {optTdNimiEdKerrasta_, optTdNimiPerustiedoista_});
    cmdTdNimeksiMpPolku_ = ui::control<QPushButton>(osa, QStringLiteral("cmdTdNimeksiMpPolku"));
    cmdTdNimeksiFirmanPolku_ = ui::control<QPushButton>(osa, QStringLiteral("cmdTdNimeksiFirmanPolku"));
    auto* asettelu = new QVBoxLayout(osa);
    asettelu->setContentsMargins(0, 0, 0, 0);
    asettelu->addWidget(ryhma);
    for (QPushButton* nappi : {cmdTdNimeksiMpPolku_, cmdTdNimeksiFirmanPolku_}) {
        ui::onClicked(nappi, this, [this, nappi] { asetaTiedostonimeksi(nappi); });
        asettelu->addWidget(nappi);
    }
    return osa;
}

QWidget* frmSEPAtilisiirto::maksajanTunnistetiedot()
{
    auto* ryhma =
        ui::control<QGroupBox>(this, QStringLiteral("fraMaksaja"), QStringLiteral("Maksajan tunnistetiedot:"));
    auto* asettelu = new QGridLayout(ryhma);
    int n = 0;
    const auto rivi = [&](const QString& nimi, const QString& otsake, int enintaan) {
        auto* kentta = tekstikentta(ryhma, nimi, enintaan);
        auto* label = ui::control<QLabel>(ryhma, QStringLiteral("lblMaksaja_%1").arg(n), otsake);
        label->setBuddy(kentta);
        asettelu->addWidget(label, n, 0);
        asettelu->addWidget(kentta, n, 1);
        ++n;
        return kentta;
    };
    txtMaksajanYtunnus_ = rivi(QStringLiteral("txtMaksajanYtunnus"), QStringLiteral("Maksajan Y-tunnus"), 9);
    txtMaksajanNimi_ = rivi(QStringLiteral("txtMaksajanNimi"), QStringLiteral("Maksajan nimi"), 35);
    txtMaksajanIBAN_ = rivi(QStringLiteral("txtMaksajanIBAN"), QStringLiteral("Maksajan IBAN"), 35);
    txtMaksajanBIC_ = rivi(QStringLiteral("txtMaksajanBIC"), QStringLiteral("Maksajan BIC"), 35);
    txtSEPAmaksupalvelutunnus_ =
        rivi(QStringLiteral("txtSEPAmaksupalvelutunnus"), QStringLiteral("SEPA-aineiston maksupalvelutunnus"), 32767);
    asettelu->addWidget(ohjeteksti(ryhma, QStringLiteral("lblPalvelutunnusVihje"),
                                   QStringLiteral("yleensä 0 + Y-tunnus ilman väliviivaa ja + merkkiä")),
                        n, 1);
    asettelu->setColumnStretch(1, 1);
    return ryhma;
}

QWidget* frmSEPAtilisiirto::merkisto()
{
    auto* ryhma = ui::control<QGroupBox>(this, QStringLiteral("fraMerkisto"), QStringLiteral("UTF-8 koodaus"));
    optMerkistoUTF8_ = ui::control<QRadioButton>(ryhma, QStringLiteral("optMerkistoUTF8"),
                                                 QStringLiteral("Muunna aidoksi UTF-8 merkistöksi"));
    optMerkistoAanPilkutPos_ = ui::control<QRadioButton>(ryhma, QStringLiteral("optMerkistoAanPilkutPos"),
                                                         QStringLiteral("Muunna åäö -> aao "));
    optMerkistoAanPilkutPos_->setChecked(true);
    ryhmanAsettelu(ryhma, {optMerkistoUTF8_, optMerkistoAanPilkutPos_});
    return ryhma;
}

QWidget* frmSEPAtilisiirto::eraKirjaus()
{
    auto* ryhma = ui::control<QGroupBox>(this, QStringLiteral("fraBatchBooking"),
                                         QStringLiteral("Näytetään tiliotteessa (BatchBooking)"));
    optBatchFalse_ = ui::control<QRadioButton>(ryhma, QStringLiteral("optBatchFalse"),
                                               QStringLiteral("jokainen maksu erikseen (False)"));
    optBatchFalse_->setChecked(true);
    optBatchTrue_ = ui::control<QRadioButton>(ryhma, QStringLiteral("optBatchTrue"),
                                              QStringLiteral("maksupäivän yhteissumma (True)"));
    ryhmanAsettelu(
        ryhma,
        {optBatchFalse_, optBatchTrue_,
         ohjeteksti(ryhma, QStringLiteral("lblBatchHuom"),
                    QStringLiteral("HUOM! Nämä valinnat eivät vaikuta tiliotteella näkymiseen, jos pankin kanssa tehty "
                                   "sopimus maksujen erittelystä tiliotteelle ohittaa BatchBooking arvon"))});
    return ryhma;
}

QWidget* frmSEPAtilisiirto::naytaLopuksi()
{
    auto* ryhma = ui::control<QGroupBox>(this, QStringLiteral("fraNayta"), QStringLiteral("Näytä tiedosto lopuksi"));
    optNettiselaimessa_ =
        ui::control<QRadioButton>(ryhma, QStringLiteral("optNettiselaimessa"), QStringLiteral("nettiselaimessa"));
    optNettiselaimessa_->setChecked(true);
    optMuistiossa_ = ui::control<QRadioButton>(ryhma, QStringLiteral("optMuistiossa"), QStringLiteral("Muistiossa"));
    optEiMissaan_ = ui::control<QRadioButton>(ryhma, QStringLiteral("optEiMissaan"), QStringLiteral("ei missään"));
    auto* asettelu = new QHBoxLayout(ryhma);
    for (QRadioButton* vaihtoehto : {optNettiselaimessa_, optMuistiossa_, optEiMissaan_})
        asettelu->addWidget(vaihtoehto);
    asettelu->addStretch();
    return ryhma;
}

QWidget* frmSEPAtilisiirto::valinnat()
{
    auto* osa = new QWidget(this);
    chkTulostaPaperille_ = ui::control<QCheckBox>(osa, QStringLiteral("chkTulostaPaperille"),
                                                  QStringLiteral("Tulosta paperille selväkielisenä"));
    chkTulostaPaperille_->setChecked(true);
    chkAlaKaytaXMLValidaattoria_ = ui::control<QCheckBox>(osa, QStringLiteral("chkAlaKaytaXMLValidaattoria"),
                                                          QStringLiteral("Älä käynnistä XML validaattoria"));
    chkFIBICmukaan_ = ui::control<ui::WrappingCheckBox>(
        osa, QStringLiteral("chkFIBICmukaan"),
        QStringLiteral("kirjoitetaan tiedostoon myös saajan BIC, vaikka saajan IBAN olisi FI-alkuinen (valitse tämä, "
                       "jos käyttämäsi maksuliikenneohjelma sitä edellyttää)"));
    chkAlaHuomautaUlkomIBAN_ = ui::control<ui::WrappingCheckBox>(
        osa, QStringLiteral("chkAlaHuomautaUlkomIBAN"),
        QStringLiteral("Älä huomauta, vaikka tilinumero ei täsmäisi suomalaisen BBAN numeron kanssa (valitse tämä, jos "
                       "maksat maksuja ulkomaisille pankkitileille)"));
    auto* asettelu = new QVBoxLayout(osa);
    asettelu->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* valinta :
         {chkTulostaPaperille_, chkAlaKaytaXMLValidaattoria_, chkFIBICmukaan_, chkAlaHuomautaUlkomIBAN_})
        asettelu->addWidget(valinta);
    return osa;
}

void frmSEPAtilisiirto::Form_Load()
{
    trapped(9536, lomake, "Form_Load", [&] {
        se_DebugOtsikko(this);
        lataaPerustiedot();
        vertailupaivaksiTanaan();
        lataaMaksutili();
    });
}

void frmSEPAtilisiirto::lataaPerustiedot()
{
    const QString ytunnus = sepa_IlmanValiviivaa(gPT(QStringLiteral("txtLYtunnus")));
    const QString nimi = gPT(QStringLiteral("txtNimi"));
    txtMaksajanYtunnus_->setText(ytunnus);
    txtMaksajanNimi_->setText(nimi);
    se_LueLomakkeenOletukset(sepaOma(), this);
    if (txtTiedostonNimi_->text().isEmpty())
        txtTiedostonNimi_->setText(monipankki::onOlemassa() ? monipankinPolku() : yrityksenPolku());
    const std::pair<QPushButton*, QString> napit[] = {{cmdTdNimeksiMpPolku_, monipankinPolku()},
                                                      {cmdTdNimeksiFirmanPolku_, yrityksenPolku()}};
    for (const auto& [nappi, polku] : napit) {
        nappi->setProperty(polkuOminaisuus, polku);
        ui::setCaption(nappi, nappiinAsetus + QString(polku).replace(u'&', QStringLiteral("&&")));
    }
    if (txtMaksajanYtunnus_->text().isEmpty()) txtMaksajanYtunnus_->setText(ytunnus);
    if (txtSEPAmaksupalvelutunnus_->text().isEmpty())
        txtSEPAmaksupalvelutunnus_->setText(u'0' + QString(txtMaksajanYtunnus_->text()).remove(u'-'));
    if (txtMaksajanNimi_->text().isEmpty()) txtMaksajanNimi_->setText(nimi);
}

void frmSEPAtilisiirto::lataaMaksutili()
{
    if (!maksutilinIndeksi()) return;
    const QString tiedosto = maksutilinAsetus(QStringLiteral("txtSEPAnimi"));
    if (optTdNimiPerustiedoista_->isChecked() && !tiedosto.trimmed().isEmpty()) txtTiedostonNimi_->setText(tiedosto);
    const QString iban = maksutilinAsetus(QStringLiteral("txtIBAN"));
    const QString bic = maksutilinAsetus(QStringLiteral("txtBIC"));
    txtMaksajanIBAN_->setText(iban);
    txtMaksajanBIC_->setText(bic);
    lblTili_->setText(QStringLiteral("Tililtä ") + iban + QStringLiteral(" / ") + bic);
    const QString palvelutunnus = maksutilinAsetus(QStringLiteral("txtSEPAmaksupalvelutunnus"));
    if (!palvelutunnus.trimmed().isEmpty()) txtSEPAmaksupalvelutunnus_->setText(palvelutunnus);
}

void frmSEPAtilisiirto::avaa()
{
    pura();
    QPointer<frmSEPAtilisiirto> ikkuna = lataa();
    ikkuna->exec();
}

void frmSEPAtilisiirto::reject()
{
    cmdPeruuta_Click();
}

void frmSEPAtilisiirto::cmdPeruuta_Click()
{
    trapped(9535, lomake, "cmdPeruuta_Click", [&] { hide(); });
}

void frmSEPAtilisiirto::cmdSelaa_Click()
{
    se_SyotaTiedosto(txtTiedostonNimi_, fe_PaljasHakemisto(txtTiedostonNimi_->text()),
                     QStringLiteral("Valitse luotavan xml-tiedoston polku ja syötä tiedostonimi"),
                     QStringLiteral("xml-tiedostot"),
                     QStringLiteral("xml-tiedostot (*.xml)|*.xml|kaikki tiedostot (*.*)|*.*||"));
}

void frmSEPAtilisiirto::asetaTiedostonimeksi(const QPushButton* nappi)
{
    txtTiedostonNimi_->setText(nappi->property(polkuOminaisuus).toString());
    optTdNimiEdKerrasta_->setChecked(true);
}

void frmSEPAtilisiirto::cmdOK_Click()
{
    const MaksutiedostoKaynnissa kaynnissa;
    trapped(9534, lomake, "cmdOK_Click", [&] { kirjoitaTiedosto(); });
}

bool frmSEPAtilisiirto::syotteetKelpaavat()
{
    const std::pair<QLineEdit*, const char*> pakolliset[] = {
        {txtMaksajanYtunnus_, "Syötä maksajan Y-tunnus ilman väliviivaa"},
        {txtSEPAmaksupalvelutunnus_, "Syötä SEPA-maksupalvelutunnus"},
        {txtMaksajanNimi_, "Syötä maksajan nimi"},
        {txtMaksajanBIC_, "Syötä maksajan BIC-pankkikoodi"}};
    for (const auto& [kentta, viesti] : pakolliset) {
        const QString arvo = kentta->text().trimmed();
        if (arvo.isEmpty()) {
            ui::MsgBox(QString::fromUtf8(viesti));
            kentta->setFocus();
            return false;
        }
        kentta->setText(arvo);
    }
    return true;
}

QString frmSEPAtilisiirto::kohdetiedosto()
{
    const QString nimi = txtTiedostonNimi_->text();
    txtTiedostonNimi_->setText(fe_HakemistoOsa(nimi) + fe_TiedostonNimiOsa(nimi).toLower());
    return aikaleimalla(txtTiedostonNimi_->text());
}

void frmSEPAtilisiirto::kirjoitaTiedosto()
{
    gSepaUTF8 = optMerkistoUTF8_->isChecked() ? QStringLiteral("ok") : QStringLiteral("ei");
    if (!syotteetKelpaavat()) return;
    const std::optional<QString> pvm = hyvaksyttyVertailupaiva(otsikko);
    if (!pvm) return;
    gFIBICmukaan = chkFIBICmukaan_->isChecked();
    if (!tiedostonNimiAnnettu(txtTiedostonNimi_, QStringLiteral("SEPA"))) return;
    const QString tiedosto = kohdetiedosto();
    const Kohdetiedosto kohde = maksutiedostonKohde(tiedosto, otsikko);
    if (kohde.tapa == MaksutiedostonKohde::Peruttu) return;
    SepaTulos tulos;
    {
        const ui::BusyCursor odota;
        const QString kansio = fe_PaljasHakemisto(tiedosto);
        if (!fe_VoikoSiirtyaHakemistoon(kansio)) se_LuoKokoPolku(kansio);
        se_TallennaLomakkeenOletukset(sepaOma(), this);
        tulos = KirjoitaSepaTiedosto({*pvm, tiedosto, kohde.tapa == MaksutiedostonKohde::Jatketaan,
                                      txtMaksajanNimi_->text(), txtMaksajanYtunnus_->text(),
                                      txtSEPAmaksupalvelutunnus_->text(), optBatchTrue_->isChecked(),
                                      chkAlaHuomautaUlkomIBAN_->isChecked(), kohde});
    }
    switch (tulos.loppu) {
    // As after any other error of the run, the window stays for another try.
    case SepaLoppu::TunnisteJaiSaamatta:
    case SepaLoppu::IbanKysymykseenEi: return;
    case SepaLoppu::NollaTaiNegatiivinen: pura(); return;
    case SepaLoppu::EiTaulua:
    case SepaLoppu::MaksajanIbanVirheellinen:
    case SepaLoppu::MaksuVirheellinen:
    case SepaLoppu::EiTallennettu: hide(); return;
    case SepaLoppu::EiMaksuja:
        hide();
        ui::MsgBox(QStringLiteral("Ei maksuja, joissa virheetön IBAN-tilinumero."));
        return;
    case SepaLoppu::Valmis: break;
    }
    hide();
    SepaTiedostonJalkeen(tulos, *pvm, tiedosto,
                         {chkTulostaPaperille_->isChecked(), !chkAlaKaytaXMLValidaattoria_->isChecked(),
                          optMuistiossa_->isChecked()      ? SepaNaytto::Muistiossa
                              : optEiMissaan_->isChecked() ? SepaNaytto::EiMissaan
                                                           : SepaNaytto::Nettiselaimessa});
}
