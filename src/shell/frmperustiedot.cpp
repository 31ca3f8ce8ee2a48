/*
 * Builds the modal dialog of a company's basic settings and carries its values between "perus.oma"
 * and the controls. The constructor makes four tabs of named controls, then Form_Load reads the
 * file into them, keeps a snapshot and fills a few defaults. OK checks the bank fields, writes
 * what differs from the snapshot and refreshes the globals; Cancel leaves the file alone. The
 * VAT-account rows go another way: the grid works on the frame's recordset, so Cancel does not
 * take them back, and both ways out are barred while a rate occurs twice. Every exit passes
 * through sulje, which ends the modal loop and unloads the window.
 */
#include "shell/frmperustiedot.h"

#include "common/iban.h"
#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/ui/view_writes.h"
#include "ledger/frmtilikartta.h"
#include "ledger/frmtiliointitilikartta.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/numbers.h"
#include "shell/aloitus.h"
#include "shell/frmmdi.h"
#include "shell/tyovaihe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char* const moduuli = "frmPerustiedot";
// Rows of each control array on the bank tab, indexed 0 to 9.
constexpr int pankkitileja = 10;
// Tab indexes follow the order of the addTab calls in the constructor; a tab inserted before these
// two must move them, or a failed check opens the wrong page.
constexpr int tabPankkiyhteys = 1;
constexpr int tabTiliointi = 2;

// The directory and the file name are joined with nothing between them, so gYrityksenHakemisto has
// to end in a separator. The path is built at each call and follows the company open at that
// moment.
QString perusOma()
{
    return gYrityksenHakemisto + QStringLiteral("perus.oma");
}

// The label's name is the field's with its first three letters swapped for "lbl": "txtNimi" gives
// "lblNimi". A name passed here therefore needs a three-letter prefix.
QLineEdit* tekstikentta(QWidget* vanhempi, QFormLayout* lomake, const QString& nimi, const QString& otsikko)
{
    auto* kentta = ui::control<QLineEdit>(vanhempi, nimi);
    ui::addLabelledRow(lomake, QStringLiteral("lbl") + nimi.mid(3), otsikko, kentta);
    return kentta;
}

// The text may be empty at this point; the bank tab makes its two hints blank and Form_Load fills
// them by name.
QLabel* vinkki(QWidget* vanhempi, const QString& nimi, const QString& teksti)
{
    auto* label = ui::control<QLabel>(vanhempi, nimi, teksti);
    label->setWordWrap(true);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

// The bank tab's columns: the control array and its heading.
struct Pankkisarake {
    // Object name shared by the ten fields of the column, which differ by index. The build loop
    // also compares it to pick out the account number and IBAN fields for the checks.
    const char* nimi;
    const char* otsikko;
    // Minimum width of the column's fields, not a fixed one.
    int leveys;
};

// The order here is the order on screen, as the build loop counts grid columns from it. The note
// about fields left out of SEPA is laid over columns 8 and 9, the last two entries, so adding or
// moving a column means moving that note as well.
const Pankkisarake pankkisarakkeet[] = {
    {"txtKpTili", "kp-tili", 50},
    {"txtPankki", "pankki", 90},
    {"txtTilinumero", "tilinumero", 100},
    {"txtBIC", "BIC", 80},
    {"txtIBAN", "IBAN", 170},
    {"txtSEPAnimi", "SEPA-tiedoston nimi\n(jätä tyhjäksi)\n* = aikaleima ", 110},
    {"txtSEPAmaksupalvelutunnus", "SEPA-maksupalvelutunnus", 110},
    {"txtLmpNimi", "LMP-tiedoston nimi\n(jätä tyhjäksi)", 100},
    {"txtPalvelutunnus", "LMP-Palvelu-\ntunnus 9 merk", 80},
    {"txtMaksajanTunnus", "LMP: Maksajan\ntunnus 10 merk", 90},
};

const QString poistovinkki =
    QStringLiteral("Rivejä voi poistaa valitsemalla ne rivin alusta ja painamalla Delete-näppäintä.");

}  // namespace

// Blocks in exec() until sulje calls done(). The result code is dropped here; a caller learns of a
// cancel from gPeruttu.
void frmPerustiedot::nayta()
{
    lataa()->exec();
}

// Finds a control of the settings dialog by its object name, going through lataa() rather than
// ladattu(), so the caller need not have opened the dialog. The search covers nested pages and
// boxes too. An unknown name raises error 730 instead of returning an empty control, so renaming a
// control breaks callers at run time, not at compile time.
ui::Control perustieto(const QString& nimi)
{
    auto* kontrolli = frmPerustiedot::lataa()->findChild<QWidget*>(nimi);
    if (!kontrolli) vb::raise(730, QStringLiteral("Kontrollia ") + nimi + QStringLiteral(" ei ole."));
    return kontrolli;
}

// The window hints leave a title bar without a close button, so the ways out are the two buttons
// and Esc, which arrives in reject().
frmPerustiedot::frmPerustiedot(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPerustiedot"));
    ui::setCaption(this, QStringLiteral("Perustiedot"));

    SSTab1_ = ui::control<QTabWidget>(this, QStringLiteral("SSTab1"));
    SSTab1_->addTab(rakennaNimitiedot(), QStringLiteral("Nimitiedot"));
    SSTab1_->addTab(rakennaPankkiyhteys(), QStringLiteral("Pankkiyhteys"));
    SSTab1_->addTab(rakennaTiliointi(), QStringLiteral("Tiliöinti"));
    SSTab1_->addTab(rakennaMuut(), QStringLiteral("Muut"));
    // Made after the tabs, so that Tab reaches the buttons after the boxes of the tab shown.
    auto* cmdOK = ui::control<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    auto* cmdPeruuta = ui::control<QPushButton>(this, QStringLiteral("cmdPeruuta"),
                                                QStringLiteral("&Peruuta muut kuin alv-tili-muutokset"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box would
    // then press one of them.
    cmdOK->setAutoDefault(false);
    cmdPeruuta->setAutoDefault(false);
    ui::onClicked(cmdOK, this, &frmPerustiedot::cmdOK_Click);
    ui::onClicked(cmdPeruuta, this, &frmPerustiedot::cmdPeruuta_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->addWidget(SSTab1_);
    // Has to stay last: it looks up controls by name and uses member pointers that the tab
    // builders set.
    Form_Load();
}

// The page is made without a parent; addTab in the constructor takes ownership of it.
QWidget* frmPerustiedot::rakennaNimitiedot()
{
    auto* sivu = new QWidget;
    auto* lomake = new QFormLayout(sivu);
    tekstikentta(sivu, lomake, QStringLiteral("txtNimi"), QStringLiteral("Nimi"));
    tekstikentta(sivu, lomake, QStringLiteral("txtOsoite"), QStringLiteral("Osoite"));
    tekstikentta(sivu, lomake, QStringLiteral("txtPaikka"), QStringLiteral("Paikka"));
    tekstikentta(sivu, lomake, QStringLiteral("txtPuhelin"), QStringLiteral("Puhelin"));
    tekstikentta(sivu, lomake, QStringLiteral("txtFax"), QStringLiteral("Fax"));
    tekstikentta(sivu, lomake, QStringLiteral("txtSahkoposti"), QStringLiteral("Sähköposti"));
    auto* lstRahayksikko = ui::control<QComboBox>(sivu, QStringLiteral("lstRahayksikko"));
    lstRahayksikko->addItems({QStringLiteral("mk"), QStringLiteral("EURO")});
    // Filling an empty combo box selects its first item. Clearing the choice keeps "mk" from
    // appearing as the currency when no setting has been read.
    lstRahayksikko->setCurrentIndex(-1);
    ui::addLabelledRow(lomake, QStringLiteral("lblRahayksikko"), QStringLiteral("Rahayksikkö"), lstRahayksikko);
    tekstikentta(sivu, lomake, QStringLiteral("txtLYtunnus"), QStringLiteral("Y-tunnus"));
    lomake->addRow(ui::control<QLabel>(sivu, QStringLiteral("lblYtunnusSepaan"),
                                       QStringLiteral("Y-tunnus tallentuu myös SEPA-maksuihin oletus-Y-tunnukseksi")));
    return sivu;
}

// Lays the bank accounts out as a grid: the SEPA note on row 0, headings on row 1, fields from row
// 2. Array index 0 thus lands on grid row 2 and index 9 on row 11. The fields are made column by
// column, and those of two columns are also collected, in row order, for the checks behind OK.
QWidget* frmPerustiedot::rakennaPankkiyhteys()
{
    auto* sivu = new QWidget;
    auto* ruudukko = new QGridLayout;
    ruudukko->addWidget(
        ui::control<QLabel>(sivu, QStringLiteral("lblEivatSepaan"), QStringLiteral("eivät tallennu SEPA aineistoon")),
        0, 8, 1, 2);
    int sarake = 0;
    for (const Pankkisarake& tieto : pankkisarakkeet) {
        const QString nimi = QString::fromUtf8(tieto.nimi);
        auto* otsikko =
            ui::control<QLabel>(sivu, QStringLiteral("lbl") + nimi.mid(3), QString::fromUtf8(tieto.otsikko));
        ruudukko->addWidget(otsikko, 1, sarake, Qt::AlignBottom);
        for (int rivi = 0; rivi < pankkitileja; ++rivi) {
            auto* kentta = ui::arrayControl<QLineEdit>(sivu, nimi, rivi);
            kentta->setMinimumWidth(tieto.leveys);
            ruudukko->addWidget(kentta, rivi + 2, sarake);
            if (nimi == QLatin1String("txtTilinumero")) txtTilinumero_ << kentta;
            if (nimi == QLatin1String("txtIBAN")) {
                ui::fitToText(kentta, ibanLeveimmillaan);
                txtIBAN_ << kentta;
            }
        }
        ++sarake;
    }
    // Creation order would make Tab run down each column. This turns it along the rows, one
    // account at a time, and so has to come after the last field is in the grid.
    ui::tabAlongRows(ruudukko);
    auto* asettelu = new QVBoxLayout(sivu);
    asettelu->addLayout(ruudukko);
    auto* vinkit = new QHBoxLayout;
    vinkit->addWidget(vinkki(sivu, QStringLiteral("lblVinkki1"), {}));
    vinkit->addWidget(vinkki(sivu, QStringLiteral("lblVinkki2"), {}));
    asettelu->addLayout(vinkit);
    asettelu->addStretch();
    return sivu;
}

// Puts the chart of accounts and the posting settings above the VAT-account grid, which gets the
// stretch and so takes the spare height.
QWidget* frmPerustiedot::rakennaTiliointi()
{
    auto* sivu = new QWidget;
    auto* lomake = new QFormLayout;
    txtTilikartta_ = ui::control<QLineEdit>(sivu, QStringLiteral("txtTilikartta"));
    auto* cmdSelaa = ui::control<QPushButton>(sivu, QStringLiteral("cmdSelaa"), QStringLiteral("Selaa"));
    auto* cmdTarkastele = ui::control<QPushButton>(sivu, QStringLiteral("cmdTarkasteleTilikarttaa"),
                                                   QStringLiteral("Tarkastele tilikarttaa"));
    ui::onClicked(cmdSelaa, this, &frmPerustiedot::cmdSelaa_Click);
    ui::onClicked(cmdTarkastele, this, &frmPerustiedot::cmdTarkasteleTilikarttaa_Click);
    auto* tilikartta = new QHBoxLayout;
    tilikartta->addWidget(txtTilikartta_, 1);
    tilikartta->addWidget(cmdSelaa);
    tilikartta->addWidget(cmdTarkastele);
    auto* lblTilikartta = ui::control<QLabel>(sivu, QStringLiteral("lblTilikartta"), QStringLiteral("Tilikartta"));
    // A form row whose field is a layout gets no buddy by itself, unlike the rows made with a
    // single widget.
    lblTilikartta->setBuddy(txtTilikartta_);
    lomake->addRow(lblTilikartta, tilikartta);
    txtOstovelatTili_ =
        tekstikentta(sivu, lomake, QStringLiteral("txtOstovelatTili"), QStringLiteral("Ostovelat-tili"));
    tekstikentta(sivu, lomake, QStringLiteral("txtOletustiliointipohja"), QStringLiteral("Oletustiliöintipohja"));
    lomake->addRow(ui::control<QCheckBox>(sivu, QStringLiteral("chkVaadiTiliointi"),
                                          QStringLiteral("Tarkista ja vaadi tiliöinti aina ostolaskua lisättäessä")));
    auto* asettelu = new QVBoxLayout(sivu);
    asettelu->addLayout(lomake);
    asettelu->addWidget(rakennaAlvTilit(), 1);
    return sivu;
}

// Builds the grid and its model without any rows; Form_Load hands over the recordset and
// paivitaAlvTilit is called after that. The model belongs to the dialog, not to the page.
QWidget* frmPerustiedot::rakennaAlvTilit()
{
    auto* alue = new QWidget;
    grdAlvTilit_ = ui::control<QTableView>(alue, QStringLiteral("grdAlvTilit"));
    datAlvTilit_ = new ui::RecordsetModel(this);
    datAlvTilit_->setObjectName(QStringLiteral("datAlvTilit"));
    // A rate row another workstation changed or deleted since the grid showed it is not written.
    connect(datAlvTilit_, &ui::RecordsetModel::storeFailed, this, [this](int numero, const QString& kuvaus) {
        // A refusal because the row changed underneath is told together with the notice that the
        // edit was not saved; other store errors show their own description.
        if (isViewRefusal(numero))
            tellRefusal(kuvaus, muutostaEiTallennettu);
        else
            ui::MsgBox(kuvaus, ui::vbExclamation);
        // Repaints the cells after a failed store, so the grid does not go on showing a stale
        // drawing.
        grdAlvTilit_->viewport()->update();
    });
    // Lets the dialog's eventFilter see the grid's events before the grid handles them.
    grdAlvTilit_->installEventFilter(this);
    auto* cmdLisaaAlvRivi =
        ui::control<QPushButton>(alue, QStringLiteral("cmdLisaaAlvRivi"), QStringLiteral("&Lisää ALV-rivi"));
    auto* cmpPoistaALV =
        ui::control<QPushButton>(alue, QStringLiteral("cmpPoistaALV"), QStringLiteral("Po&ista ALV-rivi"));
    auto* cmdLisaaALV255 = ui::control<QPushButton>(
        alue, QStringLiteral("cmdLisaaALV255"), QStringLiteral("<<== Lisää ALV 25,5 % &Kassa-aletili ja ylikorkotili"));
    for (QPushButton* nappi : {cmdLisaaAlvRivi, cmpPoistaALV, cmdLisaaALV255}) nappi->setAutoDefault(false);
    ui::onClicked(cmdLisaaAlvRivi, this, &frmPerustiedot::cmdLisaaAlvRivi_Click);
    ui::onClicked(cmpPoistaALV, this, &frmPerustiedot::cmpPoistaALV_Click);
    ui::onClicked(cmdLisaaALV255, this, &frmPerustiedot::cmdLisaaALV255_Click);

    auto* napit = new QVBoxLayout;
    napit->addWidget(cmdLisaaAlvRivi);
    napit->addWidget(cmpPoistaALV);
    napit->addWidget(cmdLisaaALV255);
    auto* label16 = ui::control<QLabel>(alue, QStringLiteral("Label16"), poistovinkki);
    label16->setWordWrap(true);
    napit->addWidget(label16);
    napit->addStretch();
    auto* ruudukko = new QGridLayout(alue);
    ruudukko->setContentsMargins(0, 0, 0, 0);
    ruudukko->addWidget(ui::control<QLabel>(alue, QStringLiteral("lblAlvTilit"),
                                            QStringLiteral("Arvonlisäverokannat ja niiden kirjanpitotilit")),
                        0, 0);
    ruudukko->addWidget(grdAlvTilit_, 1, 0);
    ruudukko->addLayout(napit, 1, 1);
    return alue;
}

// Radio buttons exclude each other within their parent, so each group box holds one independent
// choice. The buttons checked here are the defaults that stand if the settings read later do not
// change them.
QWidget* frmPerustiedot::rakennaMuut()
{
    auto* sivu = new QWidget;
    auto* vakioviite = ui::control<QGroupBox>(
        sivu, QStringLiteral("fraVakioviite"),
        QStringLiteral(
            "Lisättäessä laskua poimi viite myyjäkortiston kentästä (jos käytetään aina tai usein samaa viitettä)"));
    auto* viitelomake = new QFormLayout(vakioviite);
    // Left empty here; Form_Load adds the items before it reads the settings.
    auto* cboVakioviite = ui::control<QComboBox>(vakioviite, QStringLiteral("cboVakioviiteKentassa"));
    ui::addLabelledRow(viitelomake, QStringLiteral("lblVakioviiteKentassa"),
                       QStringLiteral("Myyjän vakioviite kentässä"), cboVakioviite);

    auto* laskut = ui::control<QGroupBox>(sivu, QStringLiteral("fraLaskTosno"),
                                          QStringLiteral(" Lisättävän laskun tositenumeroa kasvatetaan"));
    auto* laskuvalinnat = new QVBoxLayout(laskut);
    auto* optPlus1 = ui::control<QRadioButton>(laskut, QStringLiteral("optLaskTosnoPlus1"),
                                               QStringLiteral("Edellinen + 1 (voit muuttaa tositteen juoksutusta)"));
    optPlus1->setChecked(true);
    laskuvalinnat->addWidget(optPlus1);
    laskuvalinnat->addWidget(
        ui::control<QRadioButton>(laskut, QStringLiteral("optLaskTosnoSuurinPlus1"),
                                  QStringLiteral("Suurin käytetty + 1 (et voi muuttaa tositteen juoksutusta)")));
    auto* option3 =
        ui::control<QRadioButton>(laskut, QStringLiteral("Option3"),
                                  QStringLiteral("Tämä vois olla suurin tänä vuonna käytetty +1 (implementoimatta)"));
    option3->hide();
    laskuvalinnat->addWidget(option3);

    auto* suoritukset = ui::control<QGroupBox>(sivu, QStringLiteral("fraSuorTosno"),
                                               QStringLiteral("suorituksen tositenumeroa kasvatetaan"));
    auto* suoritusvalinnat = new QHBoxLayout(suoritukset);
    suoritusvalinnat->addWidget(ui::control<QRadioButton>(suoritukset, QStringLiteral("optSuorTosnoMaksunipuittain"),
                                                          QStringLiteral("maksunipuittain")));
    auto* juoksevasti = ui::control<QRadioButton>(suoritukset, QStringLiteral("optSuorTosnoJuoksevasti"),
                                                  QStringLiteral("juoksevasti"));
    juoksevasti->setChecked(true);
    suoritusvalinnat->addWidget(juoksevasti);
    suoritusvalinnat->addWidget(
        ui::control<QRadioButton>(suoritukset, QStringLiteral("optSuorTosnoEi"), QStringLiteral("ei")));
    suoritusvalinnat->addStretch();

    auto* asettelu = new QVBoxLayout(sivu);
    asettelu->addWidget(vakioviite);
    asettelu->addWidget(laskut);
    asettelu->addWidget(suoritukset);
    asettelu->addStretch();
    return sivu;
}

// The order matters: combo items first, then the saved settings, then the snapshot, and only after
// that the defaults for empty fields. The last steps show the first tab and place the focus on it.
void frmPerustiedot::Form_Load()
{
    trapped(111101, moduuli, "Form_Load", [&] {
        se_DebugOtsikko(this);
        // The items must exist before the settings are read, since a combo box cannot select a
        // text it does not hold.
        findChild<QComboBox*>(QStringLiteral("cboVakioviiteKentassa"))
            ->addItems({QStringLiteral("(ei vakioviitettä)"), QStringLiteral("Vapaa1"), QStringLiteral("Vapaa2"),
                        QStringLiteral("Vapaa3"), QStringLiteral("Vapaa4"), QStringLiteral("Vapaa5")});
        se_LueLomakkeenOletukset(perusOma(), this);
        // Taken before the defaults below are filled in. A default account "2430" put into an
        // empty field therefore differs from the snapshot and is written on OK, even if the user
        // touched nothing.
        luettu_ = formSnapshot(this);
        // The dialog shares the recordset of the main frame instead of opening its own. Without a
        // frame alvRs_ is left as it was.
        if (const frmMDI* kehys = frmMDI::ladattu()) alvRs_ = kehys->datALV();
        paivitaAlvTilit();
        // Also taken before the default chart is filled in, so a chart supplied below counts as a
        // change when OK compares the paths.
        avattuTilikartta_ = txtTilikartta_->text();
        findChild<QLabel*>(QStringLiteral("lblVinkki1"))
            ->setText(QStringLiteral("Palvelutunnus on maksajan Y-tunnus 9 merkin mittaisena etunollin varustettuna. "
                                     "Käytetään vain suomalaisessa LMP-maksamisessa."));
        findChild<QLabel*>(QStringLiteral("lblVinkki2"))
            ->setText(QStringLiteral("Maksajan tunnus on maksajan Y-tunnus 9 merkin mittaisena etunollin varustettuna "
                                     "ja loppuun yksi tyhjämerkki. Käytetään vain suomalaisessa LMP-maksamisessa."));
        const QString oletuskartta = gJuurenPolku + QStringLiteral("oy13.qnp");
        // The default chart is offered only when its file exists; otherwise the field stays empty.
        if (txtTilikartta_->text().isEmpty() && fe_OnkoTiedosto(oletuskartta)) txtTilikartta_->setText(oletuskartta);
        if (txtOstovelatTili_->text().isEmpty()) txtOstovelatTili_->setText(QStringLiteral("2430"));
        SSTab1_->setCurrentIndex(0);
        findChild<QWidget*>(QStringLiteral("txtNimi"))->setFocus();
    });
}

// Checks come first, so a refused account number or IBAN leaves file and globals untouched. The
// duplicate-rate check comes last: if it fails, the dialog stays open but the settings are already
// saved and the caption already renewed.
void frmPerustiedot::cmdOK_Click()
{
    trapped(111102, moduuli, "cmdOK_Click", [&] {
        // The second check runs only if the first passes, so the user is taken to one field at a
        // time.
        if (!tilinumerotKelpaavat() || !ibanitKelpaavat()) return;
        // The chart window is unloaded only when the path differs from the one read at opening.
        if (txtTilikartta_->text() != avattuTilikartta_) frmTilikartta::pura();
        saveChangedFormLines(perusOma(), this, luettu_);
        gRahayksikko = gPT(QStringLiteral("lstRahayksikko"));
        // A new name shows in the caption at once, not only after entering the company again.
        gYrityksenNimi = gPT(QStringLiteral("txtNimi"));
        otsikoiYritys();
        if (!alvKannatToistuvat()) sulje(QDialog::Accepted);
    });
}

// Duplicate rates bar this way out too, because the VAT rows are already stored and cancelling
// would leave them in the table. Otherwise the frame binds its VAT table anew, gPeruttu tells
// callers of the cancel, and the other fields are dropped unsaved.
void frmPerustiedot::cmdPeruuta_Click()
{
    trapped(111103, moduuli, "cmdPeruuta_Click", [&] {
        if (alvKannatToistuvat()) return;
        if (frmMDI* kehys = frmMDI::ladattu()) kehys->sidoDatALV();
        gPeruttu = true;
        sulje(QDialog::Rejected);
    });
}

// QDialog calls this for Esc. Sending it to the Cancel handler keeps the duplicate check and
// gPeruttu in force; the base version would just close the dialog.
void frmPerustiedot::reject()
{
    cmdPeruuta_Click();
}

// done() ends the exec() in nayta and has to precede the unload. Treat the dialog as gone after
// this call: the handlers make it their last step.
void frmPerustiedot::sulje(int tulos)
{
    done(tulos);
    pura();
}

// Writes each number back without its spaces, even when the check then fails, so the cleaned form
// is what gets saved. Empty fields pass. A doubtful number is only questioned, and the loop stops
// at the first one the user declines.
bool frmPerustiedot::tilinumerotKelpaavat()
{
    for (QLineEdit* kentta : txtTilinumero_) {
        const QString tili = fe_IlmanValilyonteja(kentta->text());
        kentta->setText(tili);
        if (tili.isEmpty() || fe_TarkistaTili(tili)) continue;
        if (!hyvaksytaankoSilti(kentta,
                                QStringLiteral("Tilinumerossa ") + tili
                                    + QStringLiteral(" voi olla näppäilyvirhe. Hyväksytäänkö silti?")))
            return false;
    }
    return true;
}

// Unlike the account numbers, an IBAN stays in its field as typed; the spaces are left out only
// for the check. A field of blanks counts as empty.
bool frmPerustiedot::ibanitKelpaavat()
{
    for (QLineEdit* kentta : txtIBAN_) {
        const QString iban = kentta->text();
        if (iban.trimmed().isEmpty() || fe_TarkistaIBAN(fe_IlmanValilyonteja(iban))) continue;
        if (!hyvaksytaankoSilti(kentta,
                                QStringLiteral("IBAN-tilinumero ") + iban
                                    + QStringLiteral(" on virheellistä muotoa. Jatketaanko silti?")))
            return false;
    }
    return true;
}

// True means go on despite the doubt. No is the default button, so a hasty Enter declines.
bool frmPerustiedot::hyvaksytaankoSilti(QLineEdit* kentta, const QString& kysymys)
{
    if (ui::MsgBox(kysymys, ui::vbYesNo | ui::vbDefaultButton2) != ui::vbNo) return true;
    // The bank tab has to be in front before the focus is set, as OK can be pressed from any tab
    // and a field on a hidden page cannot show the cursor.
    SSTab1_->setCurrentIndex(tabPankkiyhteys);
    ui::focusToReplace(kentta);
    return false;
}

// Asks the table in "perusalv.oma", not the grid, so it judges rows as stored. Rows are grouped by
// rate and groups larger than one kept: rates 25.5, 14 and 25.5 give counts 2 and 1, and 25.5 is
// reported. With several repeated rates only the first is named. On a hit it also brings the
// posting tab forward, so callers just stay open.
bool frmPerustiedot::alvKannatToistuvat()
{
    jet::Database kanta = jet::Database::open(os::nativePath(gYrityksenHakemisto + QStringLiteral("perusalv.oma")));
    const auto toistuvat = kanta.openRecordset(
        QStringLiteral(
            "SELECT * FROM (SELECT Prosentti, Count(*) AS Lkm FROM AlvTilit GROUP BY Prosentti) WHERE Lkm > 1"),
        jet::RecordsetType::Snapshot);
    if (toistuvat->eof()) return false;
    ui::restorePointer();
    ui::MsgBox(QStringLiteral("Ainakin verokanta ") + vb::CStr(toistuvat->value(QStringLiteral("Prosentti")).toDouble())
               + QStringLiteral(" esiintyy kahdesti.\nKorjaa alv-tili-tiedot."));
    SSTab1_->setCurrentIndex(tabTiliointi);
    return true;
}

// Shows the chart the saved settings name, not a path typed here and not yet saved.
void frmPerustiedot::cmdTarkasteleTilikarttaa_Click()
{
    trapped(111109, moduuli, "cmdTarkasteleTilikarttaa_Click", [&] { frmTiliointiTilikartta::nayta(this, nullptr); });
}

// Opens the file choice in the directory of the current path and gives it the text field to fill.
// Nothing is saved here; a new path takes effect when OK is pressed.
void frmPerustiedot::cmdSelaa_Click()
{
    trapped(111104, moduuli, "cmdSelaa_Click", [&] {
        se_ValitseTiedosto(txtTilikartta_, fe_PaljasHakemisto(txtTilikartta_->text()),
                           QStringLiteral("Valitse tilikartan sisätävä kirjanpitotietokanta"), {},
                           QStringLiteral("qnp tiedostot (*.qnp)|*.qnp|kaikki tiedostot (*.*)|*.*"),
                           QStringLiteral("qnp"));
    });
}
