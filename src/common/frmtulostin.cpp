#include "common/frmtulostin.h"

#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "platform/os/files.h"
#include "platform/os/nameform.h"
#include "platform/os/process.h"
#include "platform/print/printers.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

const QString eiTulostimia = QStringLiteral("[No printers available]");
const QString kayttokelvotonOtsikko = QStringLiteral("TULOSTIN EI KÄYTETTÄVISSÄ");

bool onTulostinvirhe(const vb::Error& virhe)
{
    return virhe.number() == print::PrinterError;
}

void ilmoitaKayttokelvoton(const QString& teksti, const QString& tarkenne)
{
    ui::MsgBox(teksti + QStringLiteral("\r\nValitse toinen tulostin"), ui::vbExclamation,
               kayttokelvotonOtsikko + QStringLiteral(" (") + tarkenne + QStringLiteral(")"));
}

}  // namespace

namespace {

const QString tulostinlistanNimi = QStringLiteral("tulostimet.oma");

}  // namespace

QString tulostinlistanPolku()
{
    return gJuurenPolku + tulostinlistanNimi;
}

void poistaTulostinlista()
{
    os::removeOwnFile(gJuurenPolku, os::NameForm().text(tulostinlistanNimi), tulostinlistanNimi);
}

bool onUudelleenohjattu(const QString& laitenimi)
{
    const QString pienin = laitenimi.toLower();
    return pienin.contains(QStringLiteral("(redirected ")) || pienin.contains(QStringLiteral("(uudelleenohjattu "));
}

QString tulostinlistaTeksti(bool ilmanUudelleenohjattuja)
{
    QString teksti;
    for (const QString& nimi : print::system().printerNames())
        if (!ilmanUudelleenohjattuja || !onUudelleenohjattu(nimi)) teksti += nimi + QStringLiteral("\r\n");
    return teksti;
}

void kirjoitaTulostinlista(const QString& teksti)
{
    writeSettingsLines(tulostinlistanPolku(), tulosteapu::rivit(teksti));
}

void avaaTulostinlista()
{
    se_NaytaTiedosto(tulostinlistanPolku());
}

QStringList sallitutTulostimet(const QStringList& listanRivit, const QStringList& asennetut)
{
    QStringList sallitut;
    bool pikatila = false;
    for (const QString& rivi : listanRivit) {
        if (rivi.trimmed().isEmpty()) continue;
        if (!pikatila && sallitut.isEmpty() && rivi.trimmed().compare(QStringLiteral("pika"), Qt::CaseInsensitive) == 0)
            pikatila = true;
        else if (pikatila || asennetut.contains(rivi))
            sallitut.append(rivi);
    }
    return sallitut;
}

frmTulostin::frmTulostin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTulostin"));
    ui::setCaption(this, QStringLiteral("Valitse tulostin"));

    auto* Label1 =
        ui::control<QLabel>(this, QStringLiteral("Label1"),
                            QStringLiteral("Valitse tulostin. Valinta ei vaihda järjestelmän oletuskirjoitinta:"));
    lst_ = ui::control<QComboBox>(this, QStringLiteral("lst"));
    lst_->setMinimumContentsLength(40);
    lblRajattu_ = ui::control<QLabel>(this, QStringLiteral("lblRajattu"));
    lblRajattu_->setWordWrap(true);
    lblRajattu_->setCursor(Qt::PointingHandCursor);
    ui::onClick(lblRajattu_, [this] { lblRajattu_Click(); });
    lblRajattu_->hide();
    chkPiilotaRedirectPrinters_ = ui::control<QCheckBox>(this, QStringLiteral("chkPiilotaRedirectPrinters"),
                                                         QStringLiteral("Piilota (redirected -tulostimet"));
    chkPiilotaRedirectPrinters_->hide();
    lblKpl_ = ui::control<QLabel>(this, QStringLiteral("lblKpl"), QStringLiteral("Tulosteita kpl"));
    txtKpl_ = ui::control<QComboBox>(this, QStringLiteral("txtKpl"));
    txtKpl_->setEditable(true);
    lblVainYksiKopio_ =
        ui::control<QLabel>(this, QStringLiteral("lblVainYksiKopio"), QStringLiteral("(tulosteita aina 1 kpl)"));
    lblVainYksiKopio_->hide();
    auto* cmdOminaisuudet =
        ui::control<QPushButton>(this, QStringLiteral("cmdOminaisuudet"), QStringLiteral("Ominaisuudet..."));
    auto* ominaisuudetHuom = new QLabel(QStringLiteral("(HUOM! Tämän painikkeen painaminen ja ominaisuuksien "
                                                       "asettaminen saattaa vaihtaa Windowsin oletuskirjoittimen)"),
                                        this);
    ominaisuudetHuom->setWordWrap(true);
    auto* cmdNimet = ui::control<QPushButton>(this, QStringLiteral("cmdTulostimienNimetLeikeP"),
                                              QStringLiteral("Tulostimien nimet leikepöydälle"));
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmTulostin::cmdOK_Click, QStringLiteral("cmdOK"),
                                                         QStringLiteral("cmdPeruuta"), QStringLiteral("&Tulosta!"));

    auto* kopiot = new QGridLayout;
    kopiot->addWidget(lblKpl_, 0, 0);
    kopiot->addWidget(lblVainYksiKopio_, 0, 0);
    kopiot->addWidget(txtKpl_, 0, 1);
    kopiot->setColumnStretch(2, 1);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(Label1);
    asettelu->addWidget(lst_);
    asettelu->addWidget(lblRajattu_);
    asettelu->addWidget(chkPiilotaRedirectPrinters_);
    asettelu->addLayout(kopiot);
    asettelu->addWidget(cmdOminaisuudet, 0, Qt::AlignLeft);
    asettelu->addWidget(ominaisuudetHuom);
    asettelu->addWidget(cmdNimet, 0, Qt::AlignLeft);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));

    ui::onClicked(cmdOminaisuudet, this, &frmTulostin::cmdOminaisuudet_Click);
    ui::onClicked(cmdNimet, this, &frmTulostin::cmdTulostimienNimetLeikeP_Click);
    ui::onClicked(chkPiilotaRedirectPrinters_, this, &frmTulostin::chkPiilotaRedirectPrinters_Click);
    Form_Load();
    se_DebugOtsikko(this);
    connect(lst_, &QComboBox::currentIndexChanged, this, &frmTulostin::lst_Click);
    lst_Click();
}

void frmTulostin::Form_Load()
{
    trapped(2191, "frmTulostin", "Form_Load", [this] {
        for (int kpl = 1; kpl <= 100; ++kpl) txtKpl_->addItem(QString::number(kpl));
        se_LueLomakkeenOletukset(gYrityksenHakemisto + QStringLiteral("tulostin.oma"), this);
        if (txtKpl_->currentText().trimmed().isEmpty() || fe_yleisval(txtKpl_->currentText()) < 1)
            txtKpl_->setCurrentText(QStringLiteral("1"));
        rakennaLista();
        print::followDefaultPrinter();
        valitseNykyinen();
    });
}

void frmTulostin::rakennaLista()
{
    const QString asetukset = gJuurenPolku + QStringLiteral("kysytulo.oma");
    lst_->clear();
    if (fe_LueAsetus(asetukset, QString(), QStringLiteral("chkHaeTulostimetAPIlla")) == QStringLiteral("1")) {
        for (const print::PrinterInfo& tulostin : print::system().enumerate())
            if (!tulostin.name.trimmed().isEmpty()) lst_->addItem(tulostin.name);
        if (lst_->count() == 0) lst_->addItem(eiTulostimia);
    } else if (fe_OnkoTiedosto(tulostinlistanPolku())) {
        lblRajattu_->setText(QStringLiteral("(valittavissa olevat tulostimet rajattu, ks ") + tulostinlistanPolku()
                             + QStringLiteral(")"));
        lblRajattu_->show();
        lst_->addItems(sallitutTulostimet(settingsLines(tulostinlistanPolku()), print::system().printerNames()));
        chkPiilotaRedirectPrinters_->hide();
    } else {
        naytaAsennetut();
        const QStringList asennetut = print::system().printerNames();
        chkPiilotaRedirectPrinters_->setVisible(std::any_of(asennetut.begin(), asennetut.end(), onUudelleenohjattu));
    }
}

void frmTulostin::naytaAsennetut()
{
    lst_->clear();
    for (const QString& nimi : print::system().printerNames())
        if (!chkPiilotaRedirectPrinters_->isChecked() || !onUudelleenohjattu(nimi)) lst_->addItem(nimi);
}

// The entry of the current printer, else the entry given (none by default).
void frmTulostin::valitseNykyinen(int muutoin)
{
    const int nykyinen = lst_->findText(print::current().deviceName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    lst_->setCurrentIndex(nykyinen >= 0 ? nykyinen : muutoin);
}

void frmTulostin::lst_Click()
{
    trapped(2194, "frmTulostin", "lst_Click", [this] {
        if (lst_->currentIndex() >= 0) tarkistaKopiot(lst_->currentIndex());
    });
}

// Whether the chosen printer makes more than one copy decides between the copies box and the
// one-copy note. The current printer is put back: the choice counts only on OK.
void frmTulostin::tarkistaKopiot(int indeksi)
{
    const QString aiempi = print::current().deviceName();
    const int aiemmatKopiot = print::current().copies();
    const QString nimi = lst_->itemText(indeksi);
    print::makeCurrent(nimi);
    lblKpl_->show();
    txtKpl_->show();
    lblVainYksiKopio_->hide();
    try {
        print::current().setCopies(2);
    } catch (const vb::Error& virhe) {
        if (onTulostinvirhe(virhe)) {
            ilmoitaKayttokelvoton(QStringLiteral("Tulostinta '") + nimi + QStringLiteral("' (index: ")
                                      + QString::number(indeksi)
                                      + QStringLiteral(") ei löydy tai sille ei voi tulostaa."),
                                  QStringLiteral("lst_Click.1.2"));
            return;
        }
        print::current().setCopies(1);
        lblKpl_->hide();
        txtKpl_->hide();
        lblVainYksiKopio_->show();
    }
    print::makeCurrent(aiempi);
    if (aiemmatKopiot > 0) print::current().setCopies(aiemmatKopiot);
}

void frmTulostin::cmdOK_Click()
{
    trapped(2192, "frmTulostin", "cmdOK_Click", [this] {
        try {
            const QString valittu = lst_->currentText();
            // An entry of a fast allowed list need not be an installed printer; printing on some
            // other printer instead would go unnoticed.
            if (!valittu.isEmpty() && !print::isInstalled(valittu)) {
                ilmoitaKayttokelvoton(QStringLiteral("Tulostinta ei löydy tai sille ei voi tulostaa."),
                                      QStringLiteral("click.1"));
                return;
            }
            se_TallennaLomakkeenOletukset(gYrityksenHakemisto + QStringLiteral("tulostin.oma"), this);
            gPeruttu = false;
            print::makeCurrent(valittu);
            if (asetaKopiot()) accept();
        } catch (const vb::Error& virhe) {
            if (!onTulostinvirhe(virhe)) throw;
            ilmoitaKayttokelvoton(QStringLiteral("Tulostinta ei löydy tai sille ei voi tulostaa."),
                                  QStringLiteral("click.2"));
        }
    });
}

// False when the printer refuses to print at all; the dialog then stays open.
bool frmTulostin::asetaKopiot()
{
    const double luettu = vb::Int(fe_yleisval(txtKpl_->currentText()));
    if (luettu > std::numeric_limits<qint16>::max()) vb::raise(6);
    const int kopiot = luettu <= 0 ? 1 : int(luettu);
    try {
        print::current().setCopies(kopiot);
    } catch (const vb::Error& virhe) {
        if (onTulostinvirhe(virhe)) {
            ilmoitaKayttokelvoton(QStringLiteral("Tulostinta ei löydy tai sille ei voi tulostaa."),
                                  QStringLiteral("click.1"));
            return false;
        }
        print::current().setCopies(1);
    }
    return true;
}

void frmTulostin::reject()
{
    gPeruttu = true;
    QDialog::reject();
}

void frmTulostin::chkPiilotaRedirectPrinters_Click()
{
    trapped(2195, "frmTulostin", "chkPiilotaRedirectPrinters_Click", [this] {
        naytaAsennetut();
        // A hidden current printer must not stay the choice OK prints on.
        valitseNykyinen(lst_->count() > 0 ? 0 : -1);
    });
}

void frmTulostin::cmdOminaisuudet_Click()
{
    trapped(2196, "frmTulostin", "cmdOminaisuudet_Click", [this] {
        const QString valittu = lst_->currentText();
        print::makeCurrent(valittu);
        print::system().showSetupDialog(valittu);
        print::followDefaultPrinter();
        valitseNykyinen();
    });
}

void frmTulostin::lblRajattu_Click()
{
    trapped(2197, "frmTulostin", "lblRajattu_Click", [] {
        const QString polku = tulostinlistanPolku();
        if (!fe_OnkoTiedosto(polku)) return;
        if (ui::MsgBox(QStringLiteral("Poistetaanko tulostimien rajaustiedosto ") + polku + QStringLiteral(" ?"),
                       ui::vbExclamation + ui::vbYesNo, QStringLiteral("POISTETAANKO RAJAUKSET"))
            != ui::vbYes)
            return;
        poistaTulostinlista();
        ui::MsgBox(QStringLiteral("Poistettu. Seuraavalla tulostuskerralla näyttää kaikki tulostimet"), ui::vbOKOnly,
                   QStringLiteral("POISTETTU ") + polku);
    });
}

void frmTulostin::cmdTulostimienNimetLeikeP_Click()
{
    trapped(2198, "frmTulostin", "cmdTulostimienNimetLeikeP_Click", [this] {
        const QString teksti = tulostinlistaTeksti(chkPiilotaRedirectPrinters_->isChecked());
        ui::clipboard().setText(teksti);
        ui::MsgBox(QStringLiteral("Tulostinlista kopioitu leikepöydälle"), ui::vbOKOnly,
                   QStringLiteral("LEIKEPÖYDÄLLÄ ON KAIKKIEN TULOSTIMIEN NIMET!"));
        const QString polku = tulostinlistanPolku();
        if (!fe_OnkoTiedosto(polku)) {
            if (ui::MsgBox(QStringLiteral("Kirjoitetaanko tulostinlista tiedostoon ") + polku + QStringLiteral("?"),
                           ui::vbExclamation + ui::vbYesNo,
                           QStringLiteral("LUODAAN LISTA VALINTALISTALLA NÄYTETTÄVISTÄ TULOSTIMISTA"))
                != ui::vbYes)
                return;
            kirjoitaTulostinlista(teksti);
            ui::MsgBox(
                QStringLiteral(
                    "Poista muistiosta ne tulostimet, joiden et halua näkyvän valintalistalla ja tallenna tiedosto"),
                ui::vbOKOnly, QStringLiteral("JÄTÄ LISTALLE HALUTUT TULOSTIMET"));
        }
        avaaTulostinlista();
    });
}

void asennaTulostinIkkuna()
{
    print::setPrinterQuestion([] {
        frmTulostin ikkuna;
        ikkuna.exec();
        return !gPeruttu;
    });
}
