/*
 * Builds the per-user settings window and handles the cloud marker that changes its defaults. The
 * constructor puts together three blocks of controls and then runs Form_Load, which lays starting
 * values, stored values and cloud values over one another in that order. Other code reads a
 * setting through kayttajakohtainenAsetus, which finds the control by its object name in the
 * loaded window. OK saves the whole form and unloads the window, while cancelling only unloads it.
 * The marker is read and written through fe_pilvi, which keeps a found value in gPilvi.
 */
#include "shell/frmkayttajakohtainenlevyasema.h"

#include "backup/frmkelviomuistio.h"
#include "backup/vezuvuvlenu.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/error.h"
#include "shell/aloitus.h"
#include "shell/ohje.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char* const moduuli = "frmKayttajakohtainenLevyasema";
const QString pilviKansio = QStringLiteral("z:\\ravarade");
const QString pilviTiedosto = QStringLiteral("z:\\ravarade\\pilvi.oma");
const QString pilvessa = QStringLiteral("zv");

QString asetustiedosto()
{
    // Start-up makes gJuurenPolku end in a separator, so file names are appended to it directly.
    return gJuurenPolku + QStringLiteral("ravarade.oma");
}

// Takes the first non-empty answer of three: the value already in gPilvi, the file on drive Z:,
// and the file under the data root. While no marker exists gPilvi stays empty, so each call reads
// both files again; once one is found, later calls read neither.
QString pilvimerkki()
{
    if (gPilvi.isEmpty()) gPilvi = fe_LueEnsimmainenRivi(pilviTiedosto);
    if (gPilvi.isEmpty()) gPilvi = fe_LueEnsimmainenRivi(gJuurenPolku + QStringLiteral("ravarade/pilvi.oma"));
    return gPilvi;
}

// Writes the marker and reads it back, because the write itself reports nothing that is looked at
// here. gPilvi changes only after the text read back matches, so a failed attempt leaves the
// earlier value in force.
QString asetaPilvi()
{
    if (!fe_OnkoHakemisto(pilviKansio)) {
        QString kansio = pilviKansio;
        fe_LuoHakemisto(kansio);
    }
    se_KirjoitaTiedosto(pilviTiedosto, pilvessa);
    if (fe_LueEnsimmainenRivi(pilviTiedosto) != pilvessa) return QStringLiteral("ei onnistunut");
    gPilvi = pilvessa;
    return pilvessa;
}

QStringList levyasemat()
{
    QStringList kirjaimet;
    // Offers the 26 letters A to Z whether or not such a drive exists, so a drive that is not
    // connected now can still be chosen.
    for (char kirjain = 'A'; kirjain <= 'Z'; ++kirjain) kirjaimet << QString(QLatin1Char(kirjain));
    return kirjaimet;
}

// Creates a named control and places it in one grid row, spanning leveys columns. The control is
// returned with its own type, so that the caller can store it or set its state in the same
// statement.
template <class W>
W* lisaa(QWidget* vanhempi, QGridLayout* ruudukko, int rivi, int sarake, const QString& nimi,
         const QString& otsikko = {}, int leveys = 1)
{
    W* kontrolli = ui::control<W>(vanhempi, nimi, otsikko);
    ruudukko->addWidget(kontrolli, rivi, sarake, 1, leveys);
    return kontrolli;
}

}  // namespace

// QDialog comes here for Esc and the window's close button too, so these drop unsaved changes just
// as Cancel does. The base call hides the dialog and sets its result before the window is
// unloaded.
void frmKayttajakohtainenLevyasema::reject()
{
    QDialog::reject();
    pura();
}

// Form_Load must stay last: it uses member pointers that have no value until the three building
// methods have set them.
frmKayttajakohtainenLevyasema::frmKayttajakohtainenLevyasema(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKayttajakohtainenLevyasema"));
    ui::setCaption(this, QStringLiteral("Määritä käyttäjäkohtainen levyasema"));
    auto* asettelu = new QVBoxLayout(this);
    rakennaLevyasema(asettelu);
    rakennaMuistio(asettelu);
    rakennaValinnat(asettelu);
    Form_Load();
}

// The three radio buttons share one group box as parent, which is what makes them exclude one
// another. The default drive is ticked here and gives way if a stored choice is restored later.
void frmKayttajakohtainenLevyasema::rakennaLevyasema(QVBoxLayout* asettelu)
{
    auto* kehys =
        ui::control<QGroupBox>(this, QStringLiteral("fraLevyasema"), QStringLiteral("Käyttäjäkohtainen levyasema on"));
    auto* ruudukko = new QGridLayout(kehys);
    lisaa<QRadioButton>(kehys, ruudukko, 0, 0, QStringLiteral("optC"), QStringLiteral("oletuslevyasema eli yleensä c"),
                        3)
        ->setChecked(true);
    optMuu_ = lisaa<QRadioButton>(kehys, ruudukko, 1, 0, QStringLiteral("optMuu"), QStringLiteral("levyasema"));
    lstLevyasema_ = lisaa<QComboBox>(kehys, ruudukko, 1, 1, QStringLiteral("lstLevyasema"));
    lisaa<QRadioButton>(kehys, ruudukko, 2, 0, QStringLiteral("optHakemistopolku"),
                        QStringLiteral("hakemistopolku, esim. %USERPROFILE%\\Documents"), 3);
    cboHakemistopolku_ = lisaa<QComboBox>(kehys, ruudukko, 3, 0, QStringLiteral("cboHakemistopolku"), {}, 2);
    // Editable, so the user can type a path that is not among those Form_Load offers.
    cboHakemistopolku_->setEditable(true);
    cboHakemistopolku_->setMinimumWidth(360);
    auto* cmdTestaa =
        lisaa<QPushButton>(kehys, ruudukko, 3, 2, QStringLiteral("cmdTestaaHakemistoPolku"), QStringLiteral("Testaa"));
    ui::onClicked(cmdTestaa, this, &frmKayttajakohtainenLevyasema::cmdTestaaHakemistoPolku_Click);
    lblHakemistopolku_ = lisaa<QLabel>(kehys, ruudukko, 4, 0, QStringLiteral("lblHakemistopolku"), {}, 3);
    lblHakemistopolku_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ruudukko->setColumnStretch(1, 1);
    asettelu->addWidget(kehys);
}

// The editor choices form one exclusive group, and the hidden button at the end belongs to it as
// well. Ticking any visible choice therefore clears the hidden one, which Form_Load relies on.
void frmKayttajakohtainenLevyasema::rakennaMuistio(QVBoxLayout* asettelu)
{
    auto* kehys = ui::control<QGroupBox>(this, QStringLiteral("fraMuistio"), QStringLiteral("Muistio"));
    auto* ruudukko = new QGridLayout(kehys);
    optNotepad_ = lisaa<QRadioButton>(kehys, ruudukko, 0, 0, QStringLiteral("optNotepad"),
                                      QStringLiteral("Windowsin Muistiossa (Notepad)"), 4);
    lisaa<QRadioButton>(kehys, ruudukko, 1, 0, QStringLiteral("optKelvioDivividuvur"),
                        QStringLiteral("Ohjelman omassa ikkunassa (Divividuvur)"), 2);
    ui::onClicked(lisaa<QPushButton>(kehys, ruudukko, 1, 2, QStringLiteral("cmdAvaaKelvioDivividuvur"),
                                     QStringLiteral("Avaa Divividuvur")),
                  this, &frmKayttajakohtainenLevyasema::cmdAvaaKelvioDivividuvur_Click);
    ui::onClicked(lisaa<QRadioButton>(kehys, ruudukko, 2, 0, QStringLiteral("optKelvioMuistio2"),
                                      QStringLiteral("Kelvio Muistiossa (erillinen ohjelma, kelvio-muistio.exe)"), 2),
                  this, &frmKayttajakohtainenLevyasema::optKelvioMuistio2_Click);
    ui::onClicked(lisaa<QPushButton>(kehys, ruudukko, 2, 2, QStringLiteral("cmdKaynnistaKelvioMuistio"),
                                     QStringLiteral("Käynnistä Kelvio Muistio")),
                  this, &frmKayttajakohtainenLevyasema::cmdKaynnistaKelvioMuistio_Click);
    ui::onClicked(lisaa<QPushButton>(kehys, ruudukko, 2, 3, QStringLiteral("Command1"),
                                     QStringLiteral("Avaa Kelvio Muistion ohjesivu")),
                  this, [] { se_AvaaNettisivu(ohjeAsetus(ohjeavain::kelviomuistioohje)); });
    lisaa<QRadioButton>(kehys, ruudukko, 3, 0, QStringLiteral("optMuistionSijaanOhjelma"),
                        QStringLiteral("Ohjelmalla"));
    txtMuistionSijaanOhjelma_ = lisaa<QLineEdit>(kehys, ruudukko, 3, 1, QStringLiteral("txtMuistionSijaanOhjelma"));
    // A starting suggestion only; it is set before Form_Load reads the stored values, so a stored
    // path can replace it.
    txtMuistionSijaanOhjelma_->setText(QStringLiteral("C:\\Program Files\\Notepad++\\notepad++.exe"));
    txtMuistionSijaanOhjelma_->setMinimumWidth(300);
    auto* cmdSelaa =
        lisaa<QPushButton>(kehys, ruudukko, 3, 2, QStringLiteral("cmdSelaaSijaanOhjelma"), QStringLiteral("Selaa"));
    ui::onClicked(cmdSelaa, this, &frmKayttajakohtainenLevyasema::cmdSelaaSijaanOhjelma_Click);
    // The object name is spelled with ä although the method's name is not, so a lookup by name
    // needs exactly this spelling.
    auto* cmdKaynnista = lisaa<QPushButton>(kehys, ruudukko, 3, 3, QStringLiteral("cmdKäynnistäSijaanOhjelma"),
                                            QStringLiteral("Testaa, käynnistyykö"));
    ui::onClicked(cmdKaynnista, this, &frmKayttajakohtainenLevyasema::cmdKaynnistaSijaanOhjelma_Click);
    // Selected until a stored choice is restored, so a first run can be told apart.
    optEiValittu_ = lisaa<QRadioButton>(kehys, ruudukko, 4, 0, QStringLiteral("optEiValittu"));
    optEiValittu_->setChecked(true);
    optEiValittu_->hide();
    ruudukko->setColumnStretch(1, 1);
    asettelu->addWidget(kehys);
}

void frmKayttajakohtainenLevyasema::rakennaValinnat(QVBoxLayout* asettelu)
{
    // The toggled signal follows a change of state made by code as well as by a click, but is
    // silent when the box is set to the state it already has.
    auto* chkTutkiVarattu =
        ui::control<QCheckBox>(this, QStringLiteral("chkTutkiVarattu"),
                               QStringLiteral("Huomauta, jos yhtiössä on jo toinen käyttäjä sisällä"));
    // The warning is on for the rest of the run from the tick on, saved or not.
    connect(chkTutkiVarattu, &QCheckBox::toggled, this, [](bool paalla) { gTutkiVarattu = paalla; });
    asettelu->addWidget(chkTutkiVarattu);
    chkKaytaChromea_ = ui::control<QCheckBox>(this, QStringLiteral("chkKaytaChromea"),
                                              QStringLiteral("Käytä Chromea oletusselaimena"));
    asettelu->addWidget(chkKaytaChromea_);
    asettelu->addWidget(ui::control<QCheckBox>(
        this, QStringLiteral("chkMuistaSeurJaksIkkPaikka"),
        QStringLiteral("Muista seurantajaksot -ikkunan paikka ja seurantajaksoruudukon leveydet  (ruksaat, joidenkin "
                       "yhtiöiden seurantajaksot eivät tule listalle)")));
    cmdAsetaZVPilvi_ =
        ui::control<QPushButton>(this, QStringLiteral("cmdAsetaZVPilvi"),
                                 QStringLiteral("Aseta ZV pilviasetukset (z: käyttäjäkohtaiseksi levyasemaksi, "
                                                "varmuuskopioinnit pois, Chrome oletusselaimeksi)"));
    // Out of sight until Form_Load has looked at the marker. With cloud mode on, the button is
    // shown disabled as a notice; with no marker but a drive Z: present, it is shown ready to
    // press; otherwise it stays hidden.
    cmdAsetaZVPilvi_->hide();
    ui::onClicked(cmdAsetaZVPilvi_, this, &frmKayttajakohtainenLevyasema::cmdAsetaZVPilvi_Click);
    asettelu->addWidget(cmdAsetaZVPilvi_);

    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmKayttajakohtainenLevyasema::cmdOK_Click);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
}

void frmKayttajakohtainenLevyasema::Form_Load()
{
    trapped(111202, moduuli, "Form_Load", [&] {
        se_DebugOtsikko(this);
        cboHakemistopolku_->addItems({QStringLiteral("%USERPROFILE%\\Documents"), QStringLiteral("%HOMEDRIVE%"),
                                      QStringLiteral("%HOMEDRIVE%%HOMEPATH%"), QStringLiteral("%LOCALAPPDATA%"),
                                      QStringLiteral("%ProgramData%"), QStringLiteral("%PUBLIC%"),
                                      QStringLiteral("%TEMP%")});
        // Gives the path box a value even when nothing has been stored.
        cboHakemistopolku_->setCurrentIndex(0);
        // Read once and tested twice: before the stored values to set up the button, and after
        // them to choose the drive.
        const QString pilvi = fe_pilvi(1);
        if (pilvi == pilvessa)
            naytaPilvitila();
        else if (pilvi.isEmpty() && fe_pilvi(4) == QStringLiteral("ehkäzv"))
            cmdAsetaZVPilvi_->show();
        // The letters and the starting choice O go in before the stored values are read, so a
        // stored letter finds its entry in the list and replaces O.
        lstLevyasema_->addItems(levyasemat());
        lstLevyasema_->setCurrentText(QStringLiteral("O"));
        se_LueLomakkeenOletukset(asetustiedosto(), this);
        // The hidden button is still ticked when the file held no editor choice; Notepad then
        // becomes the choice, and no later reading of the window meets the unset state.
        if (optEiValittu_->isChecked()) optNotepad_->setChecked(true);
        // Done after the stored values are in, so the label shows the folder for the restored path
        // and not for the first item of the list.
        lblHakemistopolku_->setText(fe_MuodostaHakemistopolkuEnv(cboHakemistopolku_->currentText()));
        // Comes after the stored values so that cloud mode overrides them: a file that names drive
        // O still ends with Z chosen. The form's own file is not rewritten here; that waits for
        // OK.
        if (pilvi == pilvessa) {
            valitsePilvenAsema();
            // Backups of a hosted set-up are the host's; the offer on leaving stays off.
            se_KirjoitaTiedosto(gJuurenPolku + QStringLiteral("varmuus.oma"), QStringLiteral("ei"));
        }
    });
}

// Turns the set-up button into a notice that cloud mode is on. Disabling it keeps the set-up from
// being run again from this window.
void frmKayttajakohtainenLevyasema::naytaPilvitila()
{
    cmdAsetaZVPilvi_->show();
    cmdAsetaZVPilvi_->setEnabled(false);
    cmdAsetaZVPilvi_->setText(QStringLiteral("Pilveksi asetettu ZV Pilvi\nmääritys on tiedostossa ") + pilviTiedosto);
}

// The radio button has to be ticked along with the letter, or the default drive would remain the
// choice whatever the list shows. Nothing is saved here; cmdAsetaZVPilvi_Click does that itself
// after calling this.
void frmKayttajakohtainenLevyasema::valitsePilvenAsema()
{
    optMuu_->setChecked(true);
    lstLevyasema_->setCurrentText(QStringLiteral("Z"));
    chkKaytaChromea_->setChecked(true);
}

void frmKayttajakohtainenLevyasema::cmdOK_Click()
{
    // Saving reads the controls, so it must come before the unload. If it fails, the rest of the
    // body is skipped and the window stays open with the user's entries.
    trapped(111203, moduuli, "cmdOK_Click", [&] {
        se_TallennaLomakkeenOletukset(asetustiedosto(), this);
        QDialog::accept();
        pura();
    });
}

// Tests the path in the box without saving it. The label shows the resolved folder and the
// verdict: a missing C:\Tyo appears as "C:\Tyo <<== EI OLE!", and a message box follows. An
// existing folder gets only the "<<== OK" label.
void frmKayttajakohtainenLevyasema::cmdTestaaHakemistoPolku_Click()
{
    trapped(111204, moduuli, "cmdTestaaHakemistoPolku_Click", [&] {
        const QString kansio = fe_MuodostaHakemistopolkuEnv(cboHakemistopolku_->currentText());
        const bool loytyi = fe_OnkoHakemisto(kansio);
        lblHakemistopolku_->setText(kansio + (loytyi ? QStringLiteral(" <<== OK") : QStringLiteral(" <<== EI OLE!")));
        if (!loytyi) ui::MsgBox(QStringLiteral("Määrittämääsi hakemistoa ei löytynyt. Tarkista!"));
    });
}

void frmKayttajakohtainenLevyasema::cmdSelaaSijaanOhjelma_Click()
{
    trapped(111205, moduuli, "cmdSelaaSijaanOhjelma_Click", [&] {
        // Programs here have no extension of their own to filter by.
        const QString ohjelma = fe_AvaaTiedosto(QStringLiteral("?") + txtMuistionSijaanOhjelma_->text(),
                                                QStringLiteral("Valitse Muistion sijaan avattava ohjelma"),
                                                QStringLiteral("ohjelmat"), QStringLiteral("ohjelmat (*)|*"));
        // An empty answer means no program was picked, and the earlier path is kept.
        if (!ohjelma.isEmpty()) txtMuistionSijaanOhjelma_->setText(ohjelma);
    });
}

// Starts the program now in the text box, saved or not, so the user can try a path before pressing
// OK.
void frmKayttajakohtainenLevyasema::cmdKaynnistaSijaanOhjelma_Click()
{
    trapped(111206, moduuli, "cmdKäynnistäSijaanOhjelma_Click",
            [&] { fe_SuoritaOhjelma(txtMuistionSijaanOhjelma_->text(), QString()); });
}

void frmKayttajakohtainenLevyasema::cmdAvaaKelvioDivividuvur_Click()
{
    trapped(0, moduuli, "cmdAvaaKelvioDivividuvur_Click", [&] { frmKelvioMuistio::uusi()->naytaModaalisena(); });
}

void frmKayttajakohtainenLevyasema::cmdKaynnistaKelvioMuistio_Click()
{
    // The program is looked up at each press, so one installed while this window is open is found
    // without reopening it.
    trapped(0, moduuli, "cmdKaynnistaKelvioMuistio_Click", [&] {
        const QString ohjelma = fe_KelvioMuistio();
        if (ohjelma.isEmpty())
            muistiotaEiLoytynyt();
        else
            fe_SuoritaOhjelma(ohjelma, QString());
    });
}

void frmKayttajakohtainenLevyasema::optKelvioMuistio2_Click()
{
    trapped(0, moduuli, "optKelvioMuistio2_Click", [&] {
        // Tells the user early that the program is missing, but leaves the choice ticked, so it
        // can be installed afterwards.
        if (kayttajakohtainenAsetus(QStringLiteral("optKelvioMuistio2")).isSelected() && fe_KelvioMuistio().isEmpty())
            muistiotaEiLoytynyt();
    });
}

// In cloud mode the user is only told where the program belongs. Elsewhere the user is asked
// first: Yes opens both the program's page and the download, and any other answer opens nothing.
void frmKayttajakohtainenLevyasema::muistiotaEiLoytynyt()
{
    if (fe_pilvi(1) == pilvessa) {
        ui::MsgBox(
            QStringLiteral("Kelvio Muistiota ei löytynyt pilvestä\nAsenna Kelvio Muistio z:\\ravarade kansioon\n"),
            ui::vbOKOnly, QStringLiteral("KELVIO MUISTIOTA EI LÖYTYNYT PILVESTÄ"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Kelvio Muistiota ei löytynyt\nLataa Kelvio Muistio ja tallenna se c:\\ravarade "
                                  "kansioon\n\nLadataanko?\n"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("LADATAANKO KELVIO MUISTIO"))
        != ui::vbYes)
        return;
    se_AvaaNettisivu(ohjeAsetus(ohjeavain::kelviomuistiosivu));
    se_AvaaNettisivu(ohjeAsetus(ohjeavain::kelviomuistiolataus));
}

// The marker comes first because it can fail; on failure the method returns with the form and its
// file untouched. After that the cloud values are put in the controls and the whole form is saved,
// which also stores other changes made in the window but not yet confirmed with OK.
void frmKayttajakohtainenLevyasema::cmdAsetaZVPilvi_Click()
{
    trapped(111207, moduuli, "cmdAsetaZVPilvi_Click", [&] {
        if (fe_pilvi(5) != pilvessa) {
            ui::MsgBox(QStringLiteral("Ei onnistunut.\nEi saatu muodostettua tiedostoa ") + pilviTiedosto,
                       ui::vbQuestion | ui::vbOKOnly);
            return;
        }
        valitsePilvenAsema();
        naytaPilvitila();
        se_TallennaLomakkeenOletukset(asetustiedosto(), this);
        ui::MsgBox(QStringLiteral("Onnnistui.\nPilveksi on asetettu nyt ZV Pilvi\nAsetustiedosto ") + pilviTiedosto);
    });
}

// Loads the window if it is not loaded yet, so the first call also reads the stored settings. An
// unknown name raises error 730 instead of giving a null control; start-up's reading of
// chkTutkiVarattu catches that and takes the warning as on.
ui::Control kayttajakohtainenAsetus(const QString& nimi)
{
    auto* kontrolli = frmKayttajakohtainenLevyasema::lataa()->findChild<QWidget*>(nimi);
    if (!kontrolli) vb::raise(730, QStringLiteral("Kontrollia ") + nimi + QStringLiteral(" ei ole."));
    return kontrolli;
}

// Mode 4 looks only for the drive and not for the marker, so Form_Load asks for the marker first
// and tries mode 4 when that is empty. Modes 0 to 2 are answered alike.
QString fe_pilvi(short tila)
{
    return trapped(111201, moduuli, "fe_pilvi", QString(), [&] {
        switch (tila) {
        case 0:
        case 1:
        case 2: return pilvimerkki();
        case 4: return fe_OnkoHakemisto(QStringLiteral("Z:\\")) ? QStringLiteral("ehkäzv") : QString();
        case 5: return asetaPilvi();
        default: return QString();
        }
    });
}
