/*
 * Lets the user choose how, what and where to back up, and starts the backup. Three groups of
 * controls, one for each method, share the window, and AvaaValittu shows the group of the ticked
 * method. Changes to the path or the scope flow into the subfolder panels, and valinnat() gathers
 * the controls into the one value that the run uses. Both run buttons pass through saakoAjaa
 * first. The controls' state is kept between openings in the file tiedosto() names.
 */
#include "backup/frmvarmuusyhteinen.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Goes to trapped with a number and the method's name, to tell where an error arose.
const char* const moduuli = "frmVarmuusYhteinen";

// The index ties this array to alikansioidenNimet, optHake_ and pnlHake_, so a new subfolder kind
// needs the same place in each. In the constructor and in asettele the same name means a local
// widget instead.
const std::array<Alikansio, 5> alikansiot{Alikansio::Suoraan, Alikansio::PP, Alikansio::KK, Alikansio::VVVVKKPP,
                                          Alikansio::KKPP};

// The object names of a subfolder's option and panel, and the option's caption. The names are read
// as Latin-1 and the caption as UTF-8, since captions hold letters such as ä.
struct AlikansionNimet {
    const char* vaihtoehto;
    const char* paneeli;
    const char* otsikko;
};

const std::array<AlikansionNimet, 5> alikansioidenNimet{{
    {"optHakeSuoraan", "pnlHakeSuoraan", "&Suoraan ylläolevan polun alle"},
    {"optHakePP", "pnlHakePP", "&Päivänumeron kansioon"},
    {"optHakeKK", "pnlHakeKK", "K&uukauden kansioon"},
    {"optHakeVVVVKKPP", "pnlHakeVVVVKKPP", "P&äivämäärän kansioon"},
    {"optHakeKKPP", "pnlHakeKKPP", "Kuun j&a päivän kansioon"},
}};

// The examples of a backup program of the user's own, as this desktop runs them.
struct Esimerkki {
    const char* ohjelma;
    const char* argumentit;
};

// These become label texts in rakennaSuoritus and are not run from here. An empty string leaves
// its label blank, as in the third example, which has arguments but no program.
const std::array<Esimerkki, 3> esimerkit{{{"sh", "kopioi.sh"}, {"/usr/bin/brasero", ""}, {"", "varmuus.sh"}}};

QString tiedosto()
{
    // The name is joined on directly, so gJuurenPolku has to end in a separator.
    return gJuurenPolku + QStringLiteral("varmuusi.oma");
}

// The folder the drive root stands for, as the user reads it.
QString levyjuuri()
{
    const QString juuri = os::driveRoot();
    // An empty drive root stands for the file system's root, so the user sees "/" in place of a
    // blank.
    return QDir::toNativeSeparators(juuri.isEmpty() ? QStringLiteral("/") : juuri);
}

QLabel* nakyvaPolku(QWidget* vanhempi, const QString& nimi, const QString& teksti = {})
{
    auto* polku = ui::control<QLabel>(vanhempi, nimi, teksti);
    // The user can select the path with the mouse and copy it elsewhere.
    polku->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return polku;
}

}  // namespace

// The build steps come first because they fill the lists that asettele then reads by index.
// Form_Load comes last, as it reads saved values into the finished controls and refreshes the
// panels.
frmVarmuusYhteinen::frmVarmuusYhteinen(QWidget* parent, bool lopetettaessa)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), lopetettaessa_(lopetettaessa)
{
    setObjectName(QStringLiteral("frmVarmuusYhteinen"));
    ui::setCaption(this, QStringLiteral("Varmuuskopiointi"));
    rakennaTapa();
    rakennaKopiointi();
    QWidget* laajuus = rakennaLaajuus();
    QWidget* alikansiot = rakennaAlikansiot();
    rakennaSuoritus();
    rakennaLevyke();
    QWidget* resurssienhallinta = rakennaResurssienhallinta();
    asettele(laajuus, alikansiot, resurssienhallinta);
    Form_Load();
}

void frmVarmuusYhteinen::nayta(QWidget* parent, bool lopetettaessa)
{
    // The window lives on the stack and is gone when exec returns. The flag is kept unchanged and
    // handed to AjaVarmuuskopiointi.
    frmVarmuusYhteinen ikkuna(parent, lopetettaessa);
    ikkuna.exec();
}

void frmVarmuusYhteinen::rakennaTapa()
{
    optKopioimallaHakemistoon_ = ui::control<QRadioButton>(this, QStringLiteral("optKopioimallaHakemistoon"),
                                                           QStringLiteral("Kopioimalla &hakemistoon"));
    optSuorittamalla_ = ui::control<QRadioButton>(this, QStringLiteral("optSuorittamalla"), QStringLiteral("Suo&rittamalla"));
    optLevykkeelle_ = ui::control<QRadioButton>(this, QStringLiteral("optLevykkeelle"), levykkeelleOtsikko());
    // Out of sight but still built and grouped, because AvaaValittu and valinnat() test it.
    optLevykkeelle_->hide();
    // Ticked before the signals are connected, since AvaaValittu would otherwise run while the
    // other groups are still unbuilt.
    optKopioimallaHakemistoon_->setChecked(true);
    // The group makes these three exclude one another, apart from the scope and subfolder options.
    auto* tapa = new QButtonGroup(this);
    for (QRadioButton* vaihtoehto : {optKopioimallaHakemistoon_, optSuorittamalla_, optLevykkeelle_}) {
        tapa->addButton(vaihtoehto);
        // A change fires toggled for the option going off as well as for the one coming on, so
        // AvaaValittu runs twice. It works from the current state, so the repeat does no harm.
        connect(vaihtoehto, &QRadioButton::toggled, this, [this] { AvaaValittu(); });
    }
}

void frmVarmuusYhteinen::rakennaKopiointi()
{
    txtVarmuuspuunPolku_ = ui::control<QLineEdit>(this, QStringLiteral("txtVarmuuspuunPolku"));
    txtVarmuuspuunPolku_->setMinimumWidth(360);
    // The panels follow each change of the path, whether typed, browsed or set by code. This
    // matters because valinnat() takes the target from a panel's text.
    connect(txtVarmuuspuunPolku_, &QLineEdit::textChanged, this, [this] { PaivitaHakePaneelit(); });
    auto* cmdSelaa = ui::control<QPushButton>(this, QStringLiteral("cmdSelaaVarmuuspuunPolku"), QStringLiteral("&Selaa..."));
    ui::onClicked(cmdSelaa, this, &frmVarmuusYhteinen::cmdSelaaVarmuuspuunPolku_Click);
    auto* lblEsim = ui::control<QLabel>(this, QStringLiteral("lblEsim"),
                                        QStringLiteral("esim. ") + levyjuurenKansio(QStringLiteral("varmuus")));
    // Clicking the example puts it in the box, the same path that Form_Load uses when the box is
    // empty.
    ui::onClick(lblEsim, [this] { txtVarmuuspuunPolku_->setText(levyjuurenKansio(QStringLiteral("varmuus"))); });
    chkAlaTarkistaHakemistopolkua_ =
        ui::control<QCheckBox>(this, QStringLiteral("chkAlaTarkistaHakemistopolkua"),
                               QStringLiteral("Älä tarkista/korjaa hakemistopolkua, hyväksy sellaisenaan"));
    auto* cmdTarkista = ui::control<QPushButton>(this, QStringLiteral("cmdTarkistaHakemisto"),
                                                 QStringLiteral("Tarkista hakemistopolku"));
    ui::onClicked(cmdTarkista, this, &frmVarmuusYhteinen::cmdTarkistaHakemisto_Click);
    // asettele takes these by index: 0 to 2 make the path row, 3 and 4 the checking row. New
    // controls belong after them; the two frames added later are placed through their own
    // pointers.
    kopiointiosa_ << txtVarmuuspuunPolku_ << cmdSelaa << lblEsim << chkAlaTarkistaHakemistopolkua_ << cmdTarkista;
}

QWidget* frmVarmuusYhteinen::rakennaLaajuus()
{
    optTamaTilikausi_ = ui::control<QRadioButton>(this, QStringLiteral("optTamaTilikausi"), QStringLiteral("&Tämä tietokanta"));
    optTamaYritys_ = ui::control<QRadioButton>(this, QStringLiteral("optTamaYritys"), QStringLiteral("Tämä &yritys"));
    optKaikkiYritykset_ =
        ui::control<QRadioButton>(this, QStringLiteral("optKaikkiYritykset"), QStringLiteral("&Kaikki yritykset"));
    optKaikkiKelvioOhjelmat_ = ui::control<QRadioButton>(this, QStringLiteral("optKaikkiKelvioOhjelmat"),
                                                         QStringLiteral("Kaikki &Kelvio-ohjelmat"));
    // Ticked before the connections below, because the panels that PaivitaHakePaneelit writes to
    // do not exist yet.
    optTamaYritys_->setChecked(true);
    QGroupBox* kehys =
        ui::framedColumn(this, QStringLiteral("fraMitaKopioidaan"), QStringLiteral("Mitä kopioidaan?"),
                         {optTamaTilikausi_, optTamaYritys_, optKaikkiYritykset_, optKaikkiKelvioOhjelmat_});
    // The option stays a member of the frame while hidden, and laajuus() and saakoAjaa still test
    // it.
    optKaikkiKelvioOhjelmat_->hide();
    for (QRadioButton* vaihtoehto : {optTamaTilikausi_, optTamaYritys_, optKaikkiYritykset_, optKaikkiKelvioOhjelmat_})
        connect(vaihtoehto, &QRadioButton::toggled, this, [this] { PaivitaHakePaneelit(); });
    kopiointiosa_ << kehys;
    return kehys;
}

QWidget* frmVarmuusYhteinen::rakennaAlikansiot()
{
    auto* kehys = ui::control<QGroupBox>(this, QStringLiteral("fraMihinAlikansioon"),
                                         QStringLiteral("Mihin alikansioon kopioidaan?"));
    auto* ruudukko = new QGridLayout(kehys);
    for (std::size_t i = 0; i < alikansiot.size(); ++i) {
        const AlikansionNimet& nimet = alikansioidenNimet[i];
        optHake_[i] = ui::control<QRadioButton>(kehys, QString::fromLatin1(nimet.vaihtoehto),
                                                QString::fromUtf8(nimet.otsikko));
        pnlHake_[i] = nakyvaPolku(kehys, QString::fromLatin1(nimet.paneeli));
        pnlHake_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pnlHake_[i]->setMinimumWidth(320);
        ruudukko->addWidget(optHake_[i], int(i), 0);
        ruudukko->addWidget(pnlHake_[i], int(i), 1);
    }
    ruudukko->setColumnStretch(1, 1);
    // Index 3 is Alikansio::VVVVKKPP, the folder named by the date. It is the choice until
    // Form_Load reads the saved one.
    optHake_[3]->setChecked(true);
    kopiointiosa_ << kehys;
    return kehys;
}

void frmVarmuusYhteinen::rakennaSuoritus()
{
    auto* otsake = ui::control<QLabel>(this, QStringLiteral("lblOmaMenetelma"),
                                       QStringLiteral("Mahdollisuus omaa yksilöllistä varmuuskopiointimenetelmää varten:"));
    auto* lblOhjelma = ui::control<QLabel>(this, QStringLiteral("lblOhjelma"), QStringLiteral("Ohjelma"));
    auto* lblArgumentit =
        ui::control<QLabel>(this, QStringLiteral("lblArgumentit"), QStringLiteral("Argumentit ja/tai tiedosto"));
    txtOhjelma_ = ui::control<QLineEdit>(this, QStringLiteral("txtOhjelma"));
    txtArgumentit_ = ui::control<QLineEdit>(this, QStringLiteral("txtArgumentit"));
    auto* cmdSelaaOhjelma = ui::control<QPushButton>(this, QStringLiteral("cmdSelaaOhjelma"), QStringLiteral("&Selaa..."));
    auto* cmdSelaaTiedosto = ui::control<QPushButton>(this, QStringLiteral("cmdSelaaTiedosto"), QStringLiteral("&Selaa..."));
    ui::onClicked(cmdSelaaOhjelma, this, &frmVarmuusYhteinen::cmdSelaaOhjelma_Click);
    ui::onClicked(cmdSelaaTiedosto, this, &frmVarmuusYhteinen::cmdSelaaTiedosto_Click);
    // asettele depends on this order: 0 is the heading, 1 and 2 the column labels, 3 and 4 the
    // program's box and button, 5 and 6 those of the arguments. The examples follow from 7.
    suoritusosa_ << otsake << lblOhjelma << lblArgumentit << txtOhjelma_ << cmdSelaaOhjelma << txtArgumentit_
                 << cmdSelaaTiedosto;
    // Each example adds three labels, so example i starts at 7 + 3 * i; the second one takes 10,
    // 11 and 12. Its shown number is one more than its index.
    for (int i = 0; i < int(esimerkit.size()); ++i) {
        suoritusosa_ << ui::arrayControl<QLabel>(this, QStringLiteral("lblEsimerkki"), i,
                                                 QStringLiteral("esimerkki %1:").arg(i + 1))
                     << ui::arrayControl<QLabel>(this, QStringLiteral("lblEsimOhjelma"), i,
                                                 QString::fromUtf8(esimerkit[i].ohjelma))
                     << ui::arrayControl<QLabel>(this, QStringLiteral("lblEsimArgumentit"), i,
                                                 QString::fromUtf8(esimerkit[i].argumentit));
    }
}

void frmVarmuusYhteinen::rakennaLevyke()
{
    chkTallennaPalleKysymatta_ = ui::control<QCheckBox>(this, QStringLiteral("chkTallennaPalleKysymatta"),
                                                        QStringLiteral("Tallenna vanhan päälle kysymättä"));
    auto* huomautus = ui::control<QLabel>(
        this, QStringLiteral("lblVanhentunut"),
        QStringLiteral("(vanhentunut tapa, palautettavissa ohjelman toiminnolla Tiedosto|Palauta varmuuskopio "
                       "a:-asemasta)"));
    levykeosa_ << chkTallennaPalleKysymatta_ << huomautus;
}

QWidget* frmVarmuusYhteinen::rakennaResurssienhallinta()
{
    // This button and the next get their captions in Form_Load, which finds them by these object
    // names.
    auto* ohjelmakansio = ui::control<QPushButton>(this, QStringLiteral("cmdAvaaResurssienhallinta"));
    auto* yrityksenKansio = ui::control<QPushButton>(this, QStringLiteral("cmdAvaaResurssienhallintaYritys"));
    auto* levylla = ui::control<QPushButton>(this, QStringLiteral("cmdResurssienhallinta"),
                                             QStringLiteral("&Resurssienhallinta ") + levyjuuri());
    // The globals are read at the click, so the folder opened is the one in force then, while the
    // captions keep the folders of Form_Load.
    ui::onClicked(ohjelmakansio, this, [] { se_AvaaResurssienhallinta(ilmanLoppuerottimia(gJuurenPolku)); });
    ui::onClicked(yrityksenKansio, this, [] { se_AvaaResurssienhallinta(ilmanLoppuerottimia(gYrityksenHakemisto)); });
    ui::onClicked(levylla, this, [] { se_AvaaResurssienhallinta(levyjuuri()); });
    auto* sarake = new QWidget(this);
    auto* asettelu = new QVBoxLayout(sarake);
    asettelu->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* painike : {ohjelmakansio, yrityksenKansio, levylla}) {
        asettelu->addWidget(painike);
        // In a QDialog a focused button with auto-default would take the Enter key from cmdTee.
        painike->setAutoDefault(false);
    }
    return sarake;
}

// Places the controls that the build steps made and adds the window's bottom buttons. The rows of
// all three methods go into the same column; hidden ones take no room, so the ticked method's rows
// close up.
void frmVarmuusYhteinen::asettele(QWidget* laajuus, QWidget* alikansiot, QWidget* resurssienhallinta)
{
    auto* tapa = new QHBoxLayout;
    tapa->addWidget(optKopioimallaHakemistoon_);
    tapa->addSpacing(24);
    tapa->addWidget(optSuorittamalla_);
    tapa->addWidget(optLevykkeelle_);
    tapa->addStretch();

    auto* polku = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) polku->addWidget(kopiointiosa_[i]);
    auto* tarkistus = new QHBoxLayout;
    tarkistus->addWidget(kopiointiosa_[3]);
    tarkistus->addStretch();
    tarkistus->addWidget(kopiointiosa_[4]);
    auto* kehykset = new QHBoxLayout;
    kehykset->addWidget(laajuus, 0, Qt::AlignTop);
    kehykset->addWidget(alikansiot, 1);

    auto* suoritus = new QGridLayout;
    // The heading spans the five columns used below: example captions, program, its button,
    // arguments, its button.
    suoritus->addWidget(suoritusosa_[0], 0, 0, 1, 5);
    suoritus->addWidget(suoritusosa_[1], 1, 1);
    suoritus->addWidget(suoritusosa_[2], 1, 3);
    suoritus->addWidget(suoritusosa_[3], 2, 1);
    suoritus->addWidget(suoritusosa_[4], 2, 2);
    suoritus->addWidget(suoritusosa_[5], 2, 3);
    suoritus->addWidget(suoritusosa_[6], 2, 4);
    // Columns 0, 1 and 3 put the example texts under the two boxes and skip the browse buttons'
    // columns. For i = 1 and sarake = 2, control 12 goes to row 4, column 3.
    for (int i = 0; i < int(esimerkit.size()); ++i)
        for (int sarake = 0; sarake < 3; ++sarake)
            suoritus->addWidget(suoritusosa_[7 + 3 * i + sarake], 3 + i, sarake == 0 ? 0 : 2 * sarake - 1);
    suoritus->setColumnStretch(1, 1);
    suoritus->setColumnStretch(3, 1);

    auto* levyke = new QHBoxLayout;
    for (QWidget* osa : levykeosa_) levyke->addWidget(osa);
    levyke->addStretch();

    auto* cmdTee = ui::control<QPushButton>(this, QStringLiteral("cmdTeeVarmuuskopio"), QStringLiteral("Tee &varmuuskopio"));
    auto* cmdTestaa =
        ui::control<QPushButton>(this, QStringLiteral("cmdTestaa"), QStringLiteral("T&estaa varmuuskopiointi"));
    auto* cmdPoistu =
        ui::control<QPushButton>(this, QStringLiteral("cmdPoistu"), QStringLiteral("&Poistu varmuuskopioimatta"));
    auto* cmdPoistu2 = ui::control<QPushButton>(this, QStringLiteral("cmdPoistu2"), QStringLiteral("Poistu"));
    cmdTee->setDefault(true);
    ui::onClicked(cmdTee, this, &frmVarmuusYhteinen::cmdTeeVarmuuskopio_Click);
    ui::onClicked(cmdTestaa, this, &frmVarmuusYhteinen::cmdTestaa_Click);
    // Both leaving buttons reject the dialog, so nothing is run or saved on that way out.
    ui::onClicked(cmdPoistu, this, &QDialog::reject);
    ui::onClicked(cmdPoistu2, this, &QDialog::reject);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(tapa);
    asettelu->addSpacing(6);
    asettelu->addLayout(polku);
    asettelu->addLayout(tarkistus);
    asettelu->addLayout(kehykset);
    asettelu->addLayout(suoritus);
    asettelu->addLayout(levyke);
    asettelu->addSpacing(10);
    // These buttons belong to none of the three groups, so they stay in view whichever method is
    // ticked.
    asettelu->addWidget(resurssienhallinta, 0, Qt::AlignLeft);
    asettelu->addSpacing(10);
    asettelu->addLayout(ui::buttonRow({cmdTee, cmdTestaa, cmdPoistu, cmdPoistu2}));
    // The window follows its contents' size, so it grows and shrinks as AvaaValittu shows and
    // hides controls.
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
}

// The order matters: saved choices replace the constructor's defaults, an empty path then gets its
// default, and the panels are computed from the result.
void frmVarmuusYhteinen::Form_Load()
{
    trapped(7494, moduuli, "Form_Load", [&] {
        se_DebugOtsikko(this);
        ui::setCaption(findChild<QPushButton*>(QStringLiteral("cmdAvaaResurssienhallinta")),
                       QStringLiteral("Avaa resurssienhallintaan ohjelmakansio ") + QDir::toNativeSeparators(gJuurenPolku));
        ui::setCaption(findChild<QPushButton*>(QStringLiteral("cmdAvaaResurssienhallintaYritys")),
                       QStringLiteral("Avaa resurssienhallintaan yrityksen kansio ")
                           + QDir::toNativeSeparators(gYrityksenHakemisto));
        se_LueLomakkeenOletukset(tiedosto(), this);
        if (txtVarmuuspuunPolku_->text().isEmpty())
            txtVarmuuspuunPolku_->setText(levyjuurenKansio(QStringLiteral("varmuus")));
        // Called outright, because the signals fire on a change alone; saved values equal to the
        // defaults would leave the panels blank.
        PaivitaHakePaneelit();
        se_KeskitaLomake(this);
        // Needed even when the saved method is the one already ticked, since no toggled signal
        // comes then and all three groups would stay visible.
        AvaaValittu();
    });
}

void frmVarmuusYhteinen::AvaaValittu()
{
    // Hiding everything first means that it does not matter which group was in view before. If no
    // method is ticked, nothing is shown again.
    for (const QList<QWidget*>* osa : {&levykeosa_, &kopiointiosa_, &suoritusosa_})
        for (QWidget* kontrolli : *osa) kontrolli->hide();
    const QList<QWidget*>* valittu = optLevykkeelle_->isChecked()          ? &levykeosa_
                                   : optKopioimallaHakemistoon_->isChecked() ? &kopiointiosa_
                                   : optSuorittamalla_->isChecked()          ? &suoritusosa_
                                                                             : nullptr;
    if (valittu)
        for (QWidget* kontrolli : *valittu) kontrolli->show();
}

// The company is the fallback, so the answer is defined even if no option is ticked.
Varmuuslaajuus frmVarmuusYhteinen::laajuus() const
{
    if (optTamaTilikausi_->isChecked()) return Varmuuslaajuus::TamaTietokanta;
    if (optKaikkiYritykset_->isChecked()) return Varmuuslaajuus::KaikkiYritykset;
    if (optKaikkiKelvioOhjelmat_->isChecked()) return Varmuuslaajuus::KaikkiOhjelmat;
    return Varmuuslaajuus::TamaYritys;
}

// The panels keep the day of their last refresh.
void frmVarmuusYhteinen::PaivitaHakePaneelit()
{
    trapped(7495, moduuli, "PaivitaHakePaneelit", [&] {
        // The date is taken once, so the five panels agree even if midnight passes between them.
        const QDate tanaan = vb::Date();
        for (std::size_t i = 0; i < alikansiot.size(); ++i)
            pnlHake_[i]->setText(hakePolku(alikansiot[i], txtVarmuuspuunPolku_->text(), laajuus(), tanaan));
    });
}

// Takes a snapshot of the controls. Code that changes the path or the panels, such as
// tarkistaPolku, has to run before it.
Varmuusvalinnat frmVarmuusYhteinen::valinnat() const
{
    Varmuusvalinnat valinnat;
    // Copying is the answer when neither of the other two is ticked.
    valinnat.tapa = optLevykkeelle_->isChecked()  ? Varmuustapa::Levykkeelle
                  : optSuorittamalla_->isChecked() ? Varmuustapa::Suorittamalla
                                                   : Varmuustapa::Kopioimalla;
    valinnat.polku = txtVarmuuspuunPolku_->text();
    valinnat.laajuus = laajuus();
    // The target is the text of the ticked option's panel, so the backup goes where the user sees
    // it going. With no option ticked, kohde keeps its initial value.
    for (std::size_t i = 0; i < alikansiot.size(); ++i)
        if (optHake_[i]->isChecked()) valinnat.kohde = pnlHake_[i]->text();
    valinnat.tallennaPaalleKysymatta = chkTallennaPalleKysymatta_->isChecked();
    valinnat.ohjelma = txtOhjelma_->text();
    valinnat.argumentit = txtArgumentit_->text();
    return valinnat;
}

// Checks the path and puts a corrected one back in the box. The result is empty when there was
// nothing to remark on; tapa goes on to m_TarkistaHakemisto, 1 from a run and 2 from the check
// button.
QString frmVarmuusYhteinen::tarkistaPolku(short tapa)
{
    QString polku = txtVarmuuspuunPolku_->text();
    const QString tulos = m_TarkistaHakemisto(polku, chkAlaTarkistaHakemistopolkua_->isChecked(), tapa);
    // Setting the text moves the cursor and refreshes the panels, so an unchanged path is left
    // alone.
    if (polku != txtVarmuuspuunPolku_->text()) txtVarmuuspuunPolku_->setText(polku);
    // Refreshed even when the path is unchanged, which brings the panels to today's date before a
    // copying run reads its target from them.
    PaivitaHakePaneelit();
    return tulos;
}

// The gate before a run: true lets it start. The path check and the question about all programs
// concern copying alone, while the overwrite check is made for each method.
bool frmVarmuusYhteinen::saakoAjaa()
{
    const bool kopioimalla = optKopioimallaHakemistoon_->isChecked();
    // Any remark stops the run, even when the path has already been corrected, so that the user
    // sees the new path before pressing again. For the other methods the path is not checked at
    // all.
    if (kopioimalla && !tarkistaPolku(1).isEmpty()) {
        ui::MsgBox(QStringLiteral("Hakemistopolkua on korjattu.\r\nNapsauta uudelleen 'Tee varmuuskopio' -painiketta\r\n\r\n"
                                  "(Tämän tarkistuksen saa pois ruksaamalla kohdan [x] Älä tarkista/korjaa "
                                  "hakemistopolkua)"),
                   ui::vbOKOnly, QStringLiteral("Hakemistopolkua korjattu"));
        return false;
    }
    // The No button is the default, so a stray Enter does not start the long copy.
    if (kopioimalla && optKaikkiKelvioOhjelmat_->isChecked()
        && ui::MsgBox(QStringLiteral("Kaikkien Kelvio-ohjelmien aineistojen kopionti saattaa kestää melko kauan.\n"
                                     "Jatketaanko?"),
                      ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Varmuuskopiointi"))
               == ui::vbNo)
        return false;
    // valinnat() is read here, after the path check, so the comparison uses the corrected path and
    // the refreshed panels.
    if (!SaakoKopioidaEtteiMeneItsensaPaalle(valinnat())) {
        txtVarmuuspuunPolku_->setFocus();
        return false;
    }
    return true;
}

void frmVarmuusYhteinen::cmdTeeVarmuuskopio_Click()
{
    trapped(7492, moduuli, "cmdTeeVarmuuskopio_Click", [&] {
        // The return leaves the lambda, and the window stays open for another try.
        if (!saakoAjaa()) return;
        // Saving and closing follow the run, so an exception from it skips both and leaves the
        // window open.
        AjaVarmuuskopiointi(valinnat(), lopetettaessa_);
        se_TallennaLomakkeenOletukset(tiedosto(), this);
        accept();
    });
}

// Runs the same backup as cmdTeeVarmuuskopio_Click, not a rehearsal. It differs in saving the
// choices before the run and in leaving the window open afterwards.
void frmVarmuusYhteinen::cmdTestaa_Click()
{
    trapped(7493, moduuli, "cmdTestaa_Click", [&] {
        if (!saakoAjaa()) return;
        se_TallennaLomakkeenOletukset(tiedosto(), this);
        AjaVarmuuskopiointi(valinnat(), lopetettaessa_);
    });
}

void frmVarmuusYhteinen::cmdTarkistaHakemisto_Click()
{
    const QString tulos = tarkistaPolku(2);
    if (tulos.isEmpty()) {
        ui::MsgBox(QStringLiteral("Hakemistopolussa ei tunnistettu virheitä"), ui::vbOKOnly,
                   QStringLiteral("Hakemistopolussa ei havaittu virheitä"));
        return;
    }
    // "korjaa" leaves the correction to the user; any other text means that the box already holds
    // a corrected path. Both ask for a new press, which checks the path again.
    ui::MsgBox(tulos == QLatin1String("korjaa")
                   ? QStringLiteral("Tarkista hakemistopolku. Napsauta sitten uudelleen 'Tarkista hakemistopolku' "
                                    "-painiketta")
                   : QStringLiteral("Korjattattiin hakemistopolkua. Napsauta uudelleen 'Tarkista hakemistopolku' "
                                    "-painiketta"),
               ui::vbOKOnly, QStringLiteral("Napsauta uudelleen"));
    txtVarmuuspuunPolku_->setFocus();
}

// A folder dialog: the chosen folder keeps its letter case.
void frmVarmuusYhteinen::cmdSelaaVarmuuspuunPolku_Click()
{
    trapped(7497, "", "cmdSelaaVarmuuspuunpolku_Click", [&] {
        const QString nykyinen = os::nativePath(txtVarmuuspuunPolku_->text());
        // A path that is not an existing folder, such as one still to be made, starts the dialog
        // from the drive root.
        const QString alku = QFileInfo(nykyinen).isDir() ? nykyinen : levyjuuri();
        const QString valittu = ui::prompts().chooseFolder(QStringLiteral("Valitse varmuuskopion polku"), alku);
        // A cancelled dialog gives an empty path and leaves the box as it was. A chosen one
        // refreshes the panels through textChanged.
        if (!valittu.isEmpty()) txtVarmuuspuunPolku_->setText(QDir::toNativeSeparators(valittu));
    });
}

void frmVarmuusYhteinen::cmdSelaaOhjelma_Click()
{
    trapped(7498, "", "cmdSelaaOhjelma_Click", [&] {
#ifdef Q_OS_WIN
        // Windows programs are known by their extension, so the filter offers those first;
        // elsewhere programs need none, and every file is listed.
        valitseTiedosto(txtOhjelma_, QStringLiteral("Valitse suoritettava ohjelma"),
                        QStringLiteral("Ohjelmat (*.exe)|*.exe|Kaikki tiedostot (*.*)|*.*"), QStringLiteral("exe"));
#else
        valitseTiedosto(txtOhjelma_, QStringLiteral("Valitse suoritettava ohjelma"),
                        QStringLiteral("Kaikki tiedostot (*)|*"), {});
#endif
    });
}

void frmVarmuusYhteinen::cmdSelaaTiedosto_Click()
{
    trapped(7499, "", "cmdSelaaTiedosto_Click", [&] {
        valitseTiedosto(txtArgumentit_, QStringLiteral("Valitse tiedosto"), QStringLiteral("Kaikki tiedostot (*)|*"), {});
    });
}

// Starts from the file the box names, or from the drive root; the chosen path keeps its case.
void frmVarmuusYhteinen::valitseTiedosto(QLineEdit* laatikko, const QString& otsikko, const QString& suodatin,
                                         const QString& oletusPaate)
{
    // Spaces are trimmed for finding the starting place alone; the box keeps its text unless a
    // file is chosen.
    const QString nykyinen = laatikko->text().trimmed();
    ui::FileDialog dialogi;
    dialogi.title = otsikko;
    dialogi.folder = nykyinen.isEmpty() ? levyjuuri() : fe_PaljasHakemisto(nykyinen);
    dialogi.fileName = nykyinen.isEmpty() ? QString() : fe_PaljasTiedosto(nykyinen);
    dialogi.filter = suodatin;
    dialogi.defaultExtension = oletusPaate;
    const QString valittu = ui::prompts().openFile(dialogi);
    if (!valittu.isEmpty()) laatikko->setText(QDir::toNativeSeparators(valittu));
}
