/*
 * Runs the window where the user lists the invoices of a delivery, views one, cuts them out and
 * imports them. Fetching reads the file named in the text field into the list, and each row
 * carries its message's place, by which the later cutting finds it. Viewing cuts the current row
 * into the run's own folder, while saving and routed imports cut into the work folder. The mode
 * kept in a hidden label picks the work folder and the settings file, and decides whether an
 * import is routed among companies ("1") or goes into the open one.
 */
#include "einvoice/frmfinvoicekatselu.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/ohje_yhteiset.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "core/tyokansio.h"
#include "dormant/finvoice_vanhat.h"
#include "einvoice/esitystiedostot.h"
#include "einvoice/finvoicekatselu.h"
#include "einvoice/finvoicekohdistus.h"
#include "einvoice/frmfinvoicenpaivamaara.h"
#include "platform/os/process.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString moduuli = QStringLiteral("frmFinvoiceKatselu");
const QString valiaikainen = QStringLiteral("~tmp-kelvio.xml");

// The banks' visualisation program is a Windows program: elsewhere its default path could only
// name something else, so the command starts empty there.
QString oletusKomento()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files (x86)\\FinvoiceXML\\FinvoiceXML.exe");
#else
    return {};
#endif
}

// Runs a handler so that no failure leaves it: a failure is reported with the routine's name.
template <class F>
void kasittele(const char* rutiini, F&& toiminto)
{
    // A failure skips the rest of the handler's own body only; code placed after the call still
    // runs, which closeEvent counts on.
    trapped(0, "frmFinvoiceKatselu", rutiini, std::forward<F>(toiminto));
}

void avaaAsetettuSivu(const QString& avain)
{
    // The hook may be unset, and then the click does nothing.
    if (const auto& avaa = core::hooks().openHelpPage) avaa(avain);
}

}  // namespace

frmFinvoiceKatselu* frmFinvoiceKatselu::nayta(const QString& tapa)
{
    // Set before the window is loaded, because ladattaessa takes the mode from this global.
    gFinvoiceKatselunTapa = tapa;
    const std::optional<QString> haettu = haeMonipankilla(tapa == QStringLiteral("1"));
    // No value at all means that no window opens, so callers must be ready for null. An empty text
    // is different: the window opens and its file field keeps what it had.
    if (!haettu) return nullptr;
    frmFinvoiceKatselu* ikkuna = lataa();
    // Set here as well as in ladattaessa, so that the label holds the mode of this opening before
    // avaa runs; tapa() and the settings file's path depend on it.
    ikkuna->lblTapa_->setText(tapa);
    if (!haettu->isEmpty()) ikkuna->txtFinvoicet_->setText(*haettu);
    ikkuna->avaa(tapa);
    ikkuna->show();
    ikkuna->raise();
    ikkuna->activateWindow();
    return ikkuna;
}

frmFinvoiceKatselu::frmFinvoiceKatselu() : QWidget(nullptr, Qt::Window)
{
    setObjectName(moduuli);
    // Closing does not delete the window through Qt; closeEvent ends with pura instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
    ui::setCaption(this, QStringLiteral("Finvoice laskujen katselu"));
    lblTapa_ = ui::control<QLabel>(this, QStringLiteral("lblTapa"));
    lblTapa_->hide();

    auto* oikea = new QVBoxLayout;
    oikea->addWidget(rakennaPainikkeet());
    oikea->addWidget(rakennaSelain());
    // Must follow rakennaSelain, which creates the two buttons it enables or disables.
    asetaSelainvalinnat();
    oikea->addWidget(rakennaSumma());
    oikea->addStretch();
    auto* keski = new QHBoxLayout;
    lstLaskut_ = ui::control<QListWidget>(this, QStringLiteral("lstLaskut"));
    lstLaskut_->setMinimumWidth(520);
    keski->addWidget(lstLaskut_, 1);
    keski->addLayout(oikea);

    auto* cmdFinanssiala = ui::control<QPushButton>(this, QStringLiteral("cmdFinanssiala"),
                                                    QStringLiteral("Finanssialan Verkkolaskusivu"));
    cmdAsenna_ = ui::control<QPushButton>(this, QStringLiteral("cmdAsennaFinanssialanFinvoiceXML"),
                                          QStringLiteral("Asenna Finanssialan Visualisointiohjelma FinvoiceXML.exe"));
    ui::onClicked(cmdFinanssiala, this, [] { avaaAsetettuSivu(ohjeavain::finvoicesivu); });
    ui::onClicked(cmdAsenna_, this, [] { avaaAsetettuSivu(ohjeavain::finvoicexmllataus); });
    // Never shown and reached by nothing: a sketch the window carries.
    ui::control<QPushButton>(this, QStringLiteral("Command1"),
                             QStringLiteral("Tuo valitut laskut reskontraan (hahmoteltu 4.12.2023)"))
        ->hide();

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(rakennaAineisto());
    asettelu->addLayout(keski, 1);
    asettelu->addLayout(ui::buttonRow({cmdFinanssiala, cmdAsenna_}));
    resize(1000, 640);

    // The rows hold message places of the file they were fetched from, and cutting reads whatever
    // file the field names. A list left standing after the path changes would cut other messages
    // than its lines show, so it is emptied at once, for typing as well as for choosing a file.
    connect(txtFinvoicet_, &QLineEdit::textChanged, this, [this] {
        AsetaPainikkeetVisible(false);
        lstLaskut_->clear();
    });
    // Clearing the list also gives this signal, with row -1; without the test the buttons would
    // come back on for an empty list.
    connect(lstLaskut_, &QListWidget::currentRowChanged, this, [this](int rivi) {
        if (rivi >= 0) AsetaPainikkeetVisible(true);
    });
    // Choosing Chrome ticks the box, but the user may untick it afterwards, and leaving Chrome
    // does not untick it.
    connect(optChrome_, &QRadioButton::toggled, this, [this](bool valittu) {
        if (valittu) chkAllowFileAccess_->setChecked(true);
    });
}

QWidget* frmFinvoiceKatselu::rakennaAineisto()
{
    auto* alue = new QWidget(this);
    auto* Label1 =
        ui::control<QLabel>(alue, QStringLiteral("Label1"), QStringLiteral("Finvoice laskuja sisältävä tiedosto"));
    txtFinvoicet_ = ui::control<QLineEdit>(alue, QStringLiteral("txtFinvoicet"));
    Label1->setBuddy(txtFinvoicet_);
    auto* cmdValitse = ui::control<QPushButton>(alue, QStringLiteral("cmdValitse"), QStringLiteral("&Valitse"));
    auto* cmdLahdeMuistioon =
        ui::control<QPushButton>(alue, QStringLiteral("cmdLahdeMuistioon"), QStringLiteral("Näytä m&uistiossa"));
    auto* cmdHae =
        ui::control<QPushButton>(alue, QStringLiteral("cmdHae"), QStringLiteral("&Hae laskut allaolevalle listalle"));
    ui::onClicked(cmdValitse, this, &frmFinvoiceKatselu::cmdValitse_Click);
    ui::onClicked(cmdLahdeMuistioon, this,
                  [this] { kasittele("cmdLahdeMuistioon_Click", [this] { se_NaytaTiedosto(aineisto()); }); });
    ui::onClicked(cmdHae, this, &frmFinvoiceKatselu::cmdHae_Click);

    auto* ruudukko = new QGridLayout(alue);
    ruudukko->setContentsMargins(0, 0, 0, 0);
    ruudukko->addWidget(Label1, 0, 0, 1, 3);
    ruudukko->addWidget(txtFinvoicet_, 1, 0);
    ruudukko->addWidget(cmdValitse, 1, 1);
    ruudukko->addWidget(cmdLahdeMuistioon, 1, 2);
    ruudukko->addWidget(cmdHae, 2, 0, Qt::AlignLeft);
    ruudukko->setColumnStretch(0, 1);
    return alue;
}

QWidget* frmFinvoiceKatselu::rakennaPainikkeet()
{
    auto* alue = new QWidget(this);
    const auto painike = [alue](const char* nimi, const char* otsikko) {
        return ui::control<QPushButton>(alue, QString::fromUtf8(nimi), QString::fromUtf8(otsikko));
    };
    // The buttons kept in members need a list to work on and are switched by
    // AsetaPainikkeetVisible. The three local ones further down do not depend on the list and stay
    // usable while it is empty.
    cmdNayta_ = painike("cmdNayta", "Näytä &nettiselaimessa");
    cmdMuistioon_ = painike("cmdMuistioon", "Näytä &Muistiossa");
    cmdSelaimeenKvfHeaderein_ = painike("cmdSelaimeenKvfHeaderein", "&Selaimeen kvf-headerein");
    cmdPaperille_ = painike("cmdPaperille", "Paperille laskujen luettelo");
    cmdTuoYksi_ = painike("cmdTuoYksi", "Tuo &tämä lasku reskontraan");
    cmdTuoKaikki_ = painike("cmdTuoKaikki", "Tuo &kaikki laskut reskontraan");
    cmdTallennaYksittaisiksi_ =
        painike("cmdTallennaYksittaisiksiFinvoiceTiedostoiksi", "Tallenna &yksittäisiksi Finvoice-tiedostoiksi");
    auto* cmdTallennaDTDjaXSL = painike("cmdTallennaDTDjaXSL", "Tallenna finvoice 2.0 &xsl, dtd ja css");
    auto* cmdAvaaResurssienhallinta = painike("cmdAvaaResurssienhallinta", "Avaa &resurssienhallinta");
    auto* cmdPoistu = painike("cmdPoistu", "&Poistu");

    ui::onClicked(cmdNayta_, this, [this] { NaytaFV(Nayttotapa::Selain); });
    ui::onClicked(cmdMuistioon_, this, [this] { NaytaFV(Nayttotapa::Muistio); });
    ui::onClicked(cmdSelaimeenKvfHeaderein_, this, [this] { NaytaFV(Nayttotapa::KvfHeaderein); });
    ui::onClicked(cmdTuoYksi_, this, &frmFinvoiceKatselu::cmdTuoYksi_Click);
    ui::onClicked(cmdTuoKaikki_, this, &frmFinvoiceKatselu::cmdTuoKaikki_Click);
    ui::onClicked(cmdPaperille_, this, &frmFinvoiceKatselu::cmdPaperille_Click);
    ui::onClicked(cmdTallennaYksittaisiksi_, this, &frmFinvoiceKatselu::erotafinvoicet);
    ui::onClicked(cmdTallennaDTDjaXSL, this, &frmFinvoiceKatselu::cmdTallennaDTDjaXSL_Click);
    ui::onClicked(cmdAvaaResurssienhallinta, this, [this] {
        kasittele("cmdAvaaResurssienhallinta_Click", [this] { se_AvaaResurssienhallinta(tyohakemisto_); });
    });
    ui::onClicked(cmdPoistu, this, &QWidget::close);

    auto* sarake = new QVBoxLayout(alue);
    sarake->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* p :
         {cmdNayta_, cmdMuistioon_, cmdSelaimeenKvfHeaderein_, cmdPaperille_, cmdTuoYksi_, cmdTuoKaikki_,
          cmdTallennaYksittaisiksi_, cmdTallennaDTDjaXSL, cmdAvaaResurssienhallinta, cmdPoistu})
        sarake->addWidget(p);
    return alue;
}

QWidget* frmFinvoiceKatselu::rakennaSelain()
{
    auto* kehys = ui::control<QGroupBox>(this, QStringLiteral("fraSelain"), QStringLiteral("Selain"));
    // Needs no member: valittuSelain falls through to it when neither Edge nor Chrome is chosen.
    auto* optIE = ui::control<QRadioButton>(kehys, QStringLiteral("optIE"), QStringLiteral("Internet Explorer"));
    optEdge_ = ui::control<QRadioButton>(kehys, QStringLiteral("optEdge"), QStringLiteral("Edge"));
    optChrome_ = ui::control<QRadioButton>(kehys, QStringLiteral("optChrome"), QStringLiteral("Chrome"));
    chkAllowFileAccess_ = ui::control<QCheckBox>(kehys, QStringLiteral("chkAllowFileAccess"),
                                                 QStringLiteral(" --allow-file-access-from-files"));
    optKomento_ = ui::control<QRadioButton>(kehys, QStringLiteral("optKomento"), QStringLiteral("Komento"));
    txtKomento_ = ui::control<QLineEdit>(kehys, QStringLiteral("txtKomento"));
    // Starting values only; ladattaessa reads the saved settings after these.
    optKomento_->setChecked(true);
    txtKomento_->setText(oletusKomento());

    auto* ruudukko = new QGridLayout(kehys);
    ruudukko->addWidget(optIE, 0, 0);
    ruudukko->addWidget(optEdge_, 1, 0);
    ruudukko->addWidget(optChrome_, 2, 0);
    ruudukko->addWidget(chkAllowFileAccess_, 2, 1);
    ruudukko->addWidget(optKomento_, 3, 0);
    ruudukko->addWidget(txtKomento_, 4, 0, 1, 2);
    return kehys;
}

QWidget* frmFinvoiceKatselu::rakennaSumma()
{
    // A frame of its own keeps these radio buttons apart from the browser's, since Qt makes radio
    // buttons exclusive among those with the same parent.
    auto* kehys = ui::control<QGroupBox>(this, QStringLiteral("fraSumma"), QStringLiteral("Poimi loppusumma kentästä"));
    auto* optVerollinen = ui::control<QRadioButton>(kehys, QStringLiteral("OptInvoiceTotalVatIncludedAmount"),
                                                    QStringLiteral("InvoiceTotalVatIncludedAmount"));
    optEpiInstructedAmount_ = ui::control<QRadioButton>(kehys, QStringLiteral("OptEpiInstructedAmount"),
                                                        QStringLiteral("EpiInstructedAmount"));
    optVerollinen->setChecked(true);
    auto* cmdTallennaMistaSumma =
        ui::control<QPushButton>(kehys, QStringLiteral("cmdTallennaMistaSumma"), QStringLiteral("Tallenna asetus"));
    ui::onClicked(cmdTallennaMistaSumma, this, [this] {
        kasittele("cmdTallennaMistaSumma_Click", [this] { se_TallennaLomakkeenOletukset(asetustiedosto(), this); });
    });
    auto* sarake = new QVBoxLayout(kehys);
    sarake->addWidget(optVerollinen);
    sarake->addWidget(optEpiInstructedAmount_);
    sarake->addWidget(cmdTallennaMistaSumma, 0, Qt::AlignLeft);
    return kehys;
}

void frmFinvoiceKatselu::ladattaessa()
{
    se_DebugOtsikko(this);
    // Comes before the settings are read, as asetustiedosto picks the file by this label.
    lblTapa_->setText(gFinvoiceKatselunTapa);
    // New buttons start enabled, so this call is what puts the whole group off until a list has
    // been fetched.
    AsetaPainikkeetVisible(false);
    cmdTallennaYksittaisiksi_->setVisible(tapa() != QStringLiteral("1"));
    se_LueLomakkeenOletukset(asetustiedosto(), this);
    const QString oletus = oletusKomento();
    // Must follow the reading of the settings, which may change the command. The installation is
    // offered unless the command is the default one and its program is already there; where the
    // default is empty, as outside Windows, the button stays hidden.
    cmdAsenna_->setVisible(!oletus.isEmpty() && !(txtKomento_->text() == oletus && fe_OnkoTiedosto(oletus)));
}

void frmFinvoiceKatselu::avaa(const QString& tapa)
{
    kasittele("lblAction_Change", [&] {
        tyohakemisto_ = katselunTyohakemisto(tapa);
        cmdTuoYksi_->setVisible(true);
        cmdTuoKaikki_->setVisible(true);
    });
}

void frmFinvoiceKatselu::closeEvent(QCloseEvent* event)
{
    // The settings are saved before pura, while the controls still hold their values. A failure in
    // saving is reported and the window closes all the same.
    kasittele("Form_Unload", [this] { se_TallennaLomakkeenOletukset(asetustiedosto(), this); });
    event->accept();
    pura();
}

QString frmFinvoiceKatselu::tapa() const
{
    return lblTapa_->text();
}

QString frmFinvoiceKatselu::asetustiedosto() const
{
    // With "1" the settings belong to the data root, otherwise to the open company, so the two
    // uses keep separate choices. The file name is joined on directly, so both folders must end in
    // a separator.
    return (tapa() == QStringLiteral("1") ? gJuurenPolku : gYrityksenHakemisto) + QStringLiteral("fvtark.oma");
}

QString frmFinvoiceKatselu::aineisto() const
{
    return txtFinvoicet_->text();
}

void frmFinvoiceKatselu::AsetaPainikkeetVisible(bool paalla)
{
    // Enables or disables; nothing is hidden. cmdNayta_ stands for the whole group, which holds
    // because the seven are switched only here and together. A button enabled or disabled
    // elsewhere would fall out of step, and a call that finds cmdNayta_ already right would not
    // correct it.
    if (cmdNayta_->isEnabled() == paalla) return;
    for (QPushButton* p : {cmdNayta_, cmdMuistioon_, cmdSelaimeenKvfHeaderein_, cmdTuoYksi_, cmdTuoKaikki_,
                           cmdPaperille_, cmdTallennaYksittaisiksi_})
        p->setEnabled(paalla);
}

void frmFinvoiceKatselu::HaeFinvoicetListalle()
{
    trapped(240429, "frmFinvoiceKatselu", "HaeFinvoicetListalle", [this] {
        // Switched off and emptied before the reading, so that a failure leaves an empty list with
        // its buttons off rather than the old rows.
        AsetaPainikkeetVisible(false);
        lstLaskut_->clear();
        QList<int> viestit;
        lstLaskut_->addItems(::HaeFinvoicetListalle(aineisto(), optEpiInstructedAmount_->isChecked(), &viestit));
        // The row number is not the message number: if the second of three messages has none of
        // the listed fields, rows 0 and 1 carry 1 and 3. value() would give 0 for a missing entry,
        // which is no message's place, as places start at 1.
        for (int i = 0; i < lstLaskut_->count(); ++i) lstLaskut_->item(i)->setData(Qt::UserRole, viestit.value(i));
        // Selecting the first row turns the buttons on through currentRowChanged; with no invoices
        // found they stay off.
        if (lstLaskut_->count() > 0) lstLaskut_->setCurrentRow(0);
    });
}

void frmFinvoiceKatselu::cmdHae_Click()
{
    ui::BusyCursor odota;
    HaeFinvoicetListalle();
}

void frmFinvoiceKatselu::cmdValitse_Click()
{
    kasittele("cmdValitse_Click", [this] {
        const QString ennen = aineisto();
        se_ValitseTiedosto(txtFinvoicet_, fe_HakemistoOsa(ennen),
                           QStringLiteral("Valitse Finvoice-aineistoja sisältävä tiedosto"),
                           QStringLiteral("Kaikki tiedostot"), QStringLiteral("*.*"));
        // An unchanged path is how a cancelled choice shows. Choosing the same file again also
        // ends here, so a file whose contents have changed is read again only with cmdHae.
        if (aineisto() == ennen) return;
        if (fe_OnkoTiedosto(aineisto()))
            cmdHae_Click();
        else
            lstLaskut_->clear();
    });
}

QString frmFinvoiceKatselu::erotaValittu(int otsakkeet)
{
    const int rivi = lstLaskut_->currentRow();
    // The empty path tells NaytaFV that no row is selected and there is nothing to show.
    if (rivi < 0) return {};
    // In a folder of the run's own: a view on another workstation cuts its invoice out under the
    // same name, and the page shown is made beside the cut-out.
    ErotaFinvoice(rivinViesti(rivi), valiaikainen, ajonTyokansio(), aineisto(), otsakkeet);
    return ajonTyokansio() + valiaikainen;
}

void frmFinvoiceKatselu::NaytaFV(Nayttotapa nayttotapa)
{
    kasittele("NaytaFV", [&] {
        // The command is used only for the two browser buttons, and only when its field is not
        // blank; a blank one falls through to the browser even though optKomento_ is chosen.
        const bool komennolla =
            nayttotapa != Nayttotapa::Muistio && optKomento_->isChecked() && !txtKomento_->text().trimmed().isEmpty();
        // The header mode follows the target. The text view shows the message's own header lines
        // only, the kvf button and the command option always get the viewer's, and a plain browser
        // view adds the viewer's only where the message has none. The command option counts here
        // even when its field is blank.
        int otsakkeet = otsaketapa::omaJosPuuttuu;
        if (nayttotapa == Nayttotapa::Muistio)
            otsakkeet = otsaketapa::viestin;
        else if (nayttotapa == Nayttotapa::KvfHeaderein || optKomento_->isChecked())
            otsakkeet = otsaketapa::aina;
        const QString tiedosto = erotaValittu(otsakkeet);
        if (tiedosto.isEmpty()) return;
        if (nayttotapa == Nayttotapa::Muistio)
            se_NaytaTiedosto(tiedosto);
        else if (komennolla)
            kaynnistaKomento(tiedosto);
        else
            avaaSelaimella(teeLaskusivu(tiedosto));
    });
}

// The browsers by family: Edge and Chrome (or Chromium) where installed; Internet Explorer, or a
// family not installed, stands for the desktop's own browser.
QString frmFinvoiceKatselu::valittuSelain() const
{
    if (optEdge_->isChecked()) return QStringLiteral("MSEDGE");
    if (optChrome_->isChecked()) return QStringLiteral("chrome.exe");
    return QStringLiteral("IEXPLORE");
}

void frmFinvoiceKatselu::avaaSelaimella(const QString& sivu)
{
    QStringList parametrit{sivu};
    // Goes along whenever the box is ticked, whichever browser is chosen.
    if (chkAllowFileAccess_->isChecked()) parametrit << QStringLiteral("--allow-file-access-from-files");
    fe_SuoritaOhjelma(valittuSelain(), parametrit);
}

// A choice whose browser is not installed cannot be made; one read from the settings stays as it
// was, and shows in the desktop's own browser.
void frmFinvoiceKatselu::asetaSelainvalinnat()
{
    optEdge_->setEnabled(os::isInstalled(QStringLiteral("MSEDGE")));
    optChrome_->setEnabled(os::isInstalled(QStringLiteral("chrome.exe")));
}

void frmFinvoiceKatselu::kaynnistaKomento(const QString& tiedosto)
{
    const QString komento = txtKomento_->text().trimmed();
    // The tests run from left to right: only the default command with its program missing leads to
    // the offer of installation, and a refusal stops the start. A command of the user's own is not
    // looked up first but goes straight to fe_SuoritaOhjelma.
    if (komento == oletusKomento() && !fe_OnkoTiedosto(komento) && !asennaVisualisointiohjelma()) return;
    // The file goes to the program as its one argument, so nothing in a path becomes a command.
    fe_SuoritaOhjelma(komento, QStringList{tiedosto});
}

// Offers the installation of the default visualisation program; false when the user does not
// want it.
bool frmFinvoiceKatselu::asennaVisualisointiohjelma()
{
    if (ui::MsgBox(QStringLiteral("Asennetaanko Finanssialan FinvoiceXML visualisointiohjelma?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("ASENNETAANKO FINANSSIALAN VISUALISOINTIOHJELMA"))
        != ui::vbYes)
        return false;
    avaaAsetettuSivu(ohjeavain::finvoicexmllataus);
    const QString otsikko = QStringLiteral("Suorita nettiselaimen lataama FinvoiceXML.msi");
    // The program file itself is the sign that the installation is done, so the two prompts take
    // turns until it appears or the user cancels either one. If it is already there, no prompt is
    // shown.
    while (!fe_OnkoTiedosto(oletusKomento())) {
        if (ui::MsgBox(
                QStringLiteral(
                    "Asenna FinvoiceXML.msi oletusasetuksin:\nKäynnistä FinvoiceXML.msi / Seuraava / [x] Hyväksyn "
                    ".. / Seuraava / Seuraava / Asenna / Kyllä / Valmis\nKun asennettu, napsauta tässä OK"),
                ui::vbOKCancel, otsikko)
            == ui::vbCancel)
            break;
        // Looked for again between the prompts, so that a user who has just finished installing is
        // not told to start the installer.
        if (fe_OnkoTiedosto(oletusKomento())) break;
        if (ui::MsgBox(
                QStringLiteral("Asenna nettiselaimen lataama FinvoiceXML.msi.\nAvaa nettiselain / Ctrl J / Suorita "
                               "FinvoiceXML.msi"),
                ui::vbOKCancel, otsikko)
            == ui::vbCancel)
            break;
    }
    return true;
}

void frmFinvoiceKatselu::erotafinvoicet()
{
    kasittele("erotafinvoicet", [this] {
        ui::BusyCursor odota;
        erotaListanLaskut();
    });
}

QStringList frmFinvoiceKatselu::listanRivit() const
{
    QStringList rivit;
    for (int i = 0; i < lstLaskut_->count(); ++i) rivit << lstLaskut_->item(i)->text();
    return rivit;
}

// Gives the places in the same row order as listanRivit gives the texts. ErotaLuettelonLaskut
// takes the two lists side by side, so a row left out of one would pair the other lines with wrong
// messages.
QList<int> frmFinvoiceKatselu::listanViestit() const
{
    QList<int> viestit;
    for (int i = 0; i < lstLaskut_->count(); ++i) viestit << rivinViesti(i);
    return viestit;
}

int frmFinvoiceKatselu::rivinViesti(int rivi) const
{
    // The row must exist, as item() gives null for one outside the list; the callers check
    // currentRow or count first.
    return lstLaskut_->item(rivi)->data(Qt::UserRole).toInt();
}

QStringList frmFinvoiceKatselu::erotaListanLaskut()
{
    return ErotaLuettelonLaskut(listanRivit(), listanViestit(), aineisto(), tyohakemisto_);
}

void frmFinvoiceKatselu::cmdPaperille_Click()
{
    kasittele("cmdPaperille_Click", [this] { TulostaFinvoiceluettelo(listanRivit(), aineisto()); });
}

void frmFinvoiceKatselu::LuoXSLex(const QString& hakemisto2, const QVariant& tapa)
{
    dormant::LuoXSLex(hakemisto2, tapa);
}

void frmFinvoiceKatselu::LuoDTDex(const QString& hakemisto2, const QVariant& tapa)
{
    dormant::LuoDTDex(hakemisto2, tapa);
}

void frmFinvoiceKatselu::cmdTallennaDTDjaXSL_Click()
{
    kasittele("cmdTallennaDTDjaXSL_Click", [this] {
        LuoXSL(tyohakemisto_, 2);
        LuoDTD(tyohakemisto_, 2);
        LuoCSS(tyohakemisto_, 2);
    });
}

FinvoiceAsetukset frmFinvoiceKatselu::tuontiasetukset(const frmFinvoicenPaivamaara& valinnat) const
{
    FinvoiceAsetukset asetukset = valinnat.asetukset();
    // The amount's field is chosen in this window and not in the dialog, so the import takes the
    // amount from the field selected here, as the listing does.
    asetukset.epiInstructedAmount = optEpiInstructedAmount_->isChecked();
    return asetukset;
}

void frmFinvoiceKatselu::paivitaAvoimet()
{
    core::run(core::hooks().refreshOpenItems);
    activateWindow();
}

// The oldest open due dates of the list behind the viewer follow what was imported.
void frmFinvoiceKatselu::paivitaYritysluettelo()
{
    core::run(core::hooks().refreshCompanyList);
    activateWindow();
}

void frmFinvoiceKatselu::cmdTuoYksi_Click()
{
    trapped(9386, "frmFinvoiceKatselu", "cmdTuoYksi_Click", [this] {
        frmFinvoicenPaivamaara valinnat(this);
        // Asked before anything is begun, so backing out of the dialog leaves the result list
        // unopened and cuts nothing.
        if (!valinnat.kysy()) return;
        FinvoiceAsetukset asetukset = tuontiasetukset(valinnat);
        DbTuodutAlusta();
        tuoValittu(asetukset);
        // Runs after the import and gets the same settings object that tuoValittu was given by
        // reference, with whatever the import changed in it.
        valinnat.pura(asetukset);
        DbTuodutSulje();
    });
}

void frmFinvoiceKatselu::tuoValittu(FinvoiceAsetukset& asetukset)
{
    const int rivi = lstLaskut_->currentRow();
    if (rivi < 0) {
        ui::MsgBox(QStringLiteral("Valitse ensin tuotava lasku"));
        return;
    }
    const QString listarivi = lstLaskut_->item(rivi)->text();
    // Taken from the list line without a "-2" style ending, since only this one file is cut out
    // and read straight back.
    const QString nimi = fvtdnimi(listarivi);
    ErotaFinvoice(rivinViesti(rivi), nimi, tyohakemisto_, aineisto(), otsaketapa::erotus);
    if (tapa() == QStringLiteral("1")) {
        // The companies' identifiers are read afresh for this one invoice; tuoKaikkiKohdistaen
        // reads them once for its whole loop.
        kohdistaJaTuo(Yritykset(gJuurenPolku), tyohakemisto_ + nimi, listarivi, false, asetukset);
        paivitaYritysluettelo();
        return;
    }
    FinvoicenSisaanlukuTiedostosta(tyohakemisto_ + nimi, asetukset);
    paivitaAvoimet();
}

void frmFinvoiceKatselu::cmdTuoKaikki_Click()
{
    // Names the step under way for the failure report: "1" the dialog and settings, "2" opening
    // the result list, "3" the import, "4" the finish. It stands outside the try so that the catch
    // can still read it.
    QString vaihe = QStringLiteral("1");
    bool suljetaan = false;
    try {
        frmFinvoicenPaivamaara valinnat(this);
        if (!valinnat.kysy()) return;
        FinvoiceAsetukset asetukset = tuontiasetukset(valinnat);
        vaihe = QStringLiteral("2");
        DbTuodutAlusta();
        vaihe = QStringLiteral("3");
        if (tapa() == QStringLiteral("1")) {
            tuoKaikkiKohdistaen(asetukset);
        } else if (fe_OnkoTiedosto(aineisto())) {
            // With a company open, the material is imported straight from its own file: neither
            // the list's rows nor any cut-out files take part.
            FinvoicenSisaanlukuTiedostosta(aineisto(), asetukset);
            paivitaAvoimet();
            // Set as soon as the import has returned, so the window closes even if the finishing
            // step after it fails.
            suljetaan = true;
        } else {
            ui::MsgBox(QStringLiteral("Valitse ensin tuotava laskutiedosto"));
        }
        vaihe = QStringLiteral("4");
        valinnat.pura(asetukset);
        DbTuodutTulosta();
    } catch (...) {
        reportTrapped(0, "frmFinvoiceKatselu", "cmdTuoKaikki_Click, paikka = ", &vaihe);
    }
    // Closing waits until the try block has ended, because closeEvent runs pura, and the dialog
    // `valinnat`, a child of this window on the stack, must be gone by then.
    if (suljetaan) close();
}

void frmFinvoiceKatselu::tuoKaikkiKohdistaen(FinvoiceAsetukset& asetukset)
{
    const QStringList rivit = listanRivit();
    // The names come back in the order of the rows, made unique, so nimet[i] is the file of
    // rivit[i]. All the files are cut out before the first import, in the work folder.
    const QStringList nimet = erotaListanLaskut();
    const Yritykset yritykset(gJuurenPolku);
    for (qsizetype i = 0; i < rivit.size(); ++i)
        kohdistaJaTuo(yritykset, tyohakemisto_ + nimet[i], rivit[i], true, asetukset);
    // Once after the loop rather than per invoice, as the list needs only the final state.
    paivitaYritysluettelo();
}
