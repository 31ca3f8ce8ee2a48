/*
 * Runs stored SELECT queries against a database, shows the result in a grid and passes it on to
 * lists, labels, cards, the clipboard and files. Choosing a query or giving a command through
 * lblAction loads its form; suorita then fills in the answers, opens the recordset and puts it in
 * tulos_, and the menu outputs work on clones of that. Whether the definitions panel is hidden
 * decides the mode: in maintenance each run stores the form first. Two flags, ladataan_ and
 * luetteloKiireinen_, hold the handlers back while the window or its list is being filled.
 */
#include "reports/frmsqltilasto.h"

#include "common/leikepoyta.h"
#include "common/tekstit.h"
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "core/tietokanta.h"
#include "core/valikko_ikkunat.h"
#include "ledger/frmavoimet.h"
#include "platform/jet/errors.h"
#include "platform/jet/reading.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "register/hintalaput_ikkunat.h"
#include "register/korstulosta.h"
#include "reports/frmomalomake.h"
#include "reports/sqltilasto.h"
#include "reports/sqltulosteet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char* const lomake = "frmSQLtilasto";
// At least two decimals, more if the value has them: 2.5 gets a second decimal and 0.12345 keeps
// all five.
const QString doubleMuoto = QStringLiteral("### ### ### ### ##0.00##########");
const QString summaMuoto = QStringLiteral("### ### ##0.00");
constexpr int summanKorkeus = 350;  // twips from the window's inner bottom edge to a panel's top
constexpr int kysymyksia = 3;

const QString ohje = QStringLiteral(
    "Muuttujat:\n"
    "%1 Kysymyksen 1 vastaus\n"
    "%2 Kysymyksen 2 vastaus\n"
    "%3 Kysymyksen 3 vastaus\n"
    "%90 yrityksen kansio\n"
    "%91 asiakasrekisteri (perus.oma: ASIAKKAAT)\n"
    "%92 tuoterekisteri (perus.oma: TUOTTEET)\n"
    "%93 kirjanpidon avoinna oleva päiväkirja\n"
    "%94 palkanmaksun summataulu\n"
    "%95 palkanmaksun rivitaulu\n"
    "%96 palkanmaksuajon numero");

// The placeholder of question i: "%1" to "%3".
QString muuttuja(int i)
{
    return u'%' + QString::number(i);
}

bool onKirjanpito(const QString& tietokanta)
{
    // Compares the last three letters without regard to case, so OSTOT.KVO counts as a ledger;
    // other databases get no default table and no menu refresh.
    return tietokanta.right(3).toLower() == u"kvo";
}

// The no-current-record error of an empty result is no failure of a run.
template <class F>
void ohitaTyhjanVirhe(F&& vaihe)
{
    try {
        vaihe();
    } catch (const vb::Error& e) {
        if (e.number() != jet::errNoCurrentRecord) throw;
    }
}

QStringList kenttienNimet(const jet::Recordset& rs)
{
    QStringList nimet;
    for (const jet::FieldDef& kentta : rs.fields()) nimet << kentta.name;
    return nimet;
}

}  // namespace

frmSQLtilasto::frmSQLtilasto() : dat_(new ui::RecordsetModel(this))
{
    setObjectName(QString::fromUtf8(lomake));
    ui::setCaption(this, QStringLiteral("Raportointi - SQLTilasto"));
    auto* asettelu = new QVBoxLayout(this);
    asettelu->setMenuBar(rakennaValikot());
    asettelu->addWidget(rakennaYlaosa());
    maaritykset_ = rakennaMaaritykset();
    asettelu->addWidget(maaritykset_);
    grid_ = ui::control<QTableView>(this, QStringLiteral("grid"));
    grid_->setModel(dat_);
    dat_->setReadOnly(true);
    asettelu->addWidget(grid_, 1);
    // Room under the grid for the sum panels: their top is set 350 twips above the bottom edge,
    // inside these 420.
    asettelu->addSpacing(ui::twipsToPixels(420));
    // A query run before the window shows (a stored one from the menu) has its panels placed
    // once the grid is laid out.
    ui::whenColumnsMove(grid_, [this] { PaivitaSarakkeidenSummaluukkujenSijainti(); });
    resize(ui::twipsToPixels(14400), ui::twipsToPixels(10200));

    trapped(3708, lomake, "Form_Load", [this] {
        se_DebugOtsikko(this);
        AlustaFonttiKoko();
        // While this is set suorita returns at once, so query 0 is loaded below but not run on
        // opening.
        ladataan_ = true;
        // Opened read-only, in addition to suorita's own test of each statement.
        kanta_ = jet::Database::open(os::nativePath(gKasiteltavaTietokanta), jet::OpenMode::ReadOnly);
        luetteloKiireinen_ = true;
        cboKysely_->clear();
        for (int n = 0; n <= sqltilasto::viimeinenKysely; ++n) cboKysely_->addItem(sqltilasto::luettelonRivi(n));
        luetteloKiireinen_ = false;
        // Setting the index from code does not emit activated, so the handler is called by hand.
        cboKysely_->setCurrentIndex(0);
        cboKysely_Click(0);
        ladataan_ = false;
    });
    // Again outside the trap: if opening the database failed, the line above was not reached, and
    // the flag would block each later run.
    ladataan_ = false;
}

frmSQLtilasto::~frmSQLtilasto() = default;

void frmSQLtilasto::avaa(std::optional<int> kysely)
{
    // Set before the window is made, since its constructor opens this database.
    gKasiteltavaTietokanta = gOstoreskontraKanta;
    frmSQLtilasto ikkuna;
    // Run before exec, so the window comes up with the result in it.
    if (kysely) ikkuna.lblAction(QString::number(*kysely));
    ikkuna.exec();
}

// ---- building ----

QMenuBar* frmSQLtilasto::rakennaValikot()
{
    // The names given here are used again: the loading code finds mnuOmaTuloste_k and
    // mnuOmaLomakeSQL1_k by name to change their captions and counts on them being there, so an
    // entry renamed here must be renamed there as well.
    auto* palkki = new QMenuBar(this);
    QMenu* tiedosto = valikot::valikko(palkki, QStringLiteral("mnuTiedosto"), QStringLiteral("&Tiedosto"));
    tulokselle(tiedosto, "mnuTallennaCsv", "Tallenna &CSV tiedostoksi", [](jet::Recordset& rs) { se_RsLevylleCsv(rs); });
    // A list to show: in the run's own work folder, so that a query run on another workstation
    // never writes over the one shown here.
    tulokselle(tiedosto, "mnuVieExceliin", "Vie Exceliin", [](jet::Recordset& rs) {
        se_RsRuudulleMuistioonTab(rs, tyotiedosto(QStringLiteral("sqltulos.xls")), QString(), QString(), QString(),
                                  kenttienNimet(rs), QStringLiteral("EXCEL"));
    });
    tiedosto->addSeparator();
    valikot::kohta(tiedosto, QStringLiteral("mnuPoistu"), QStringLiteral("&Poistu"), [this] { reject(); });

    QMenu* muokkaa = valikot::valikko(palkki, QStringLiteral("mnuMuokkaa"), QStringLiteral("&Muokkaa"));
    tulokselle(muokkaa, "mnuKopioi", "&Kopioi leikepöydälle", [](jet::Recordset& rs) { se_RsLeikepoydalle(rs); });
    tulokselle(muokkaa, "mnuKopioiSummineen", "Kopioi leikepöydälle laskien &Loppusummat",
               [](jet::Recordset& rs) { se_RsLeikepoydalleSummineen(rs); });
    tulokselle(muokkaa, "mnuLaskeSarakeSummat", "Laske sarakkeiden &summat yhteen", [](jet::Recordset& rs) {
        trapped(3711, lomake, "mnuLaskeSarakeSummat_Click", [&] {
            ui::MsgBox(sqltulosteet::sarakkeidenSummat(rs), ui::vbOKOnly, QStringLiteral("SARAKKEIDEN SUMMAT"));
        });
    });
    valikot::kohta(muokkaa, QStringLiteral("mnuAvaaSarat"), QStringLiteral("&Avaa kaikki sarat"),
                   [this] { se_AvaaGridSarat(this); });
    tulokselle(muokkaa, "mnuKopioiSposti_0", "Kopioi leikepöydälle sähköpostiosiotteet omille riveilleen",
               [](jet::Recordset& rs) { sqltulosteet::kopioiSahkopostit(rs, 0); });
    tulokselle(muokkaa, "mnuKopioiSposti_1", "Kopioi leikepöydälle sähköpostiosiotteet pilkulla erotettuina",
               [](jet::Recordset& rs) { sqltulosteet::kopioiSahkopostit(rs, 1); });

    QMenu* tulosta = valikot::valikko(palkki, QStringLiteral("mnuTulosta"), QStringLiteral("T&ulosta"));
    QMenu* pikalistat =
        valikot::alivalikko(tulosta, QStringLiteral("mnuPikalistaus"), QStringLiteral("&Pikalistaus tulostimelle"));
    // The order matters: mnuLista_Click works out size and direction from the position, so an
    // entry moved here would print unlike its caption.
    const char* const listat[] = {"&Lista fonttikoolla 10",          "L&ista fonttikoolla  8",
                                  "Li&sta fonttikoolla 12",          "Lis&ta fonttikoolla 14",
                                  "Lista &vaakaan fonttikoolla 10", "Lista V&aakaan fonttikoolla 8",
                                  "Lista Vaa&kaan fonttikoolla 12", "Lista vaakaa&n fonttikoolla 14"};
    for (int i = 0; i < 8; ++i)
        valikot::kohta(pikalistat, QStringLiteral("mnuLista_%1").arg(i), QString::fromUtf8(listat[i]),
                       [this, i] { mnuLista_Click(i); });
    QMenu* omat = valikot::alivalikko(tulosta, QStringLiteral("mnuOmatuloste"), QStringLiteral("&Omatuloste"));
    for (int k = 1; k <= omiaTulosteita; ++k)
        valikot::kohta(omat, QStringLiteral("mnuOmaTuloste_%1").arg(k), QStringLiteral("Omatuloste %1").arg(k),
                       [this, k] { mnuOmaTuloste_Click(k); });
    valikot::kohta(tulosta, QStringLiteral("mnuArkkitarrat"), QStringLiteral("&Arkkitarrat"),
                   [this] { mnuArkkitarrat_Click(); });
    QMenu* lomakkeet =
        valikot::alivalikko(tulosta, QStringLiteral("mnuOmalomakkeet"), QStringLiteral("Oma&lomakkeet"));
    for (int k = 1; k <= omiaTulosteita; ++k)
        valikot::kohta(lomakkeet, QStringLiteral("mnuOmaLomakeSQL1_%1").arg(k), QStringLiteral("Omalomake %1").arg(k),
                       [this, k] { mnuOmaLomakeSQL1_Click(k); });

    QMenu* asetukset = valikot::valikko(palkki, QStringLiteral("mnuAsetukset"), QStringLiteral("&Asetukset"));
    mnuNaytaMaaritykset_ = valikot::kohta(asetukset, QStringLiteral("mnuNaytaMaaritykset"),
                                          QStringLiteral("&Määritä tämä kysely"), [this] { mnuNaytaMaaritykset_Click(); });
    return palkki;
}

QWidget* frmSQLtilasto::rakennaYlaosa()
{
    auto* ylaosa = new QWidget(this);
    auto* ruudukko = new QGridLayout(ylaosa);
    ruudukko->setContentsMargins(0, 0, 0, 0);
    cboKysely_ = ui::control<QComboBox>(this, QStringLiteral("cboKysely"));
    // activated comes from the user's choice, not from setCurrentIndex, so lblAction and the
    // constructor can move the list without starting a run.
    connect(cboKysely_, &QComboBox::activated, this, &frmSQLtilasto::cboKysely_Click);
    txtOtsikko_ = ui::control<QLineEdit>(this, QStringLiteral("txtOtsikko"));
    auto* lblOtsikko = ui::control<QLabel>(this, QStringLiteral("lblOtsikko"), QStringLiteral("&Raportin nimi:"));
    lblOtsikko->setBuddy(txtOtsikko_);
    cmdSuorita_ = ui::control<QPushButton>(this, QStringLiteral("cmdSuorita"), QStringLiteral("&Suorita"));
    ui::onClicked(cmdSuorita_, this, &frmSQLtilasto::cmdSuorita_Click);
    auto* cmdPoistu = ui::control<QPushButton>(this, QStringLiteral("cmdPoistu"), QStringLiteral("&Poistu"));
    ui::onClicked(cmdPoistu, this, &QDialog::reject);
    ruudukko->addWidget(ui::control<QLabel>(this, QStringLiteral("lblKysely"), QStringLiteral("Valitse tästä raportti")),
                        0, 0);
    ruudukko->addWidget(cboKysely_, 0, 1, 1, 2);
    ruudukko->addWidget(lblOtsikko, 1, 0);
    ruudukko->addWidget(txtOtsikko_, 1, 1, 1, 2);
    ruudukko->addLayout(ui::buttonRow({cmdSuorita_, cmdPoistu}), 0, 3, 2, 1);
    const QString otsikot[] = {QStringLiteral("Kysymys 1 (%1) alle vastaus"), QStringLiteral("Kysymys 2 (%2) alle vastaus"),
                               QStringLiteral("Kysymys 3 (%3) alle vast.")};
    auto* kysymykset = new QHBoxLayout;
    // Created in index order, as the lists are addressed by position: the placeholder %1 belongs
    // to index 0 and %3 to index 2.
    for (int i = 0; i < kysymyksia; ++i) {
        lblKysymys_ << ui::arrayControl<QLabel>(this, QStringLiteral("lblKysymys"), i, otsikot[i]);
        txtKysymys_ << ui::arrayControl<QLineEdit>(this, QStringLiteral("txtKysymys"), i);
        txtVastaus_ << ui::arrayControl<QLineEdit>(this, QStringLiteral("txtVastaus"), i);
        auto* sarake = new QVBoxLayout;
        sarake->addWidget(lblKysymys_[i]);
        sarake->addWidget(txtKysymys_[i]);
        sarake->addWidget(txtVastaus_[i]);
        kysymykset->addLayout(sarake, 1);
    }
    ruudukko->addLayout(kysymykset, 2, 0, 1, 4);
    ruudukko->setColumnStretch(1, 1);
    return ylaosa;
}

QWidget* frmSQLtilasto::rakennaMaaritykset()
{
    auto* paneeli = new QWidget(this);
    txtKysely_ = ui::control<QPlainTextEdit>(paneeli, QStringLiteral("txtKysely"));
    txtKysely_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QString korvaa =
        QStringLiteral("Korvaa SQL kyselyssä olevat mustat laatikot ja  puolilainausmerkit heittomerkeillä");
    chkKorvaa_ = ui::control<QCheckBox>(paneeli, QStringLiteral("chkKorvaaPuolilainausmerkitHeittomerkeilla"), korvaa);
    // Checked before the signal is connected, so this does not start the quote repair.
    chkKorvaa_->setChecked(true);
    connect(chkKorvaa_, &QCheckBox::toggled, this, &frmSQLtilasto::chkKorvaa_Click);
    auto* cmdKorvaa =
        ui::control<QPushButton>(paneeli, QStringLiteral("cmdKorvaaPuolilainausmerkitHeittomerkeilla"), korvaa);
    ui::onClicked(cmdKorvaa, this, &frmSQLtilasto::korjaaLainausmerkit);

    auto* cmdLue = ui::control<QPushButton>(paneeli, QStringLiteral("cmdLue"), QStringLiteral("&Lue lomake"));
    ui::onClicked(cmdLue, this, &frmSQLtilasto::LueSQLLomake);
    auto* cmdTallenna = ui::control<QPushButton>(paneeli, QStringLiteral("cmdTallenna"), QStringLiteral("Tallenna"));
    ui::onClicked(cmdTallenna, this, &frmSQLtilasto::TallennaSQLLomake);
    auto* cmdKentat =
        ui::control<QPushButton>(paneeli, QStringLiteral("cmdKentatMuistioon"), QStringLiteral("Kentät Muistioon"));
    ui::onClicked(cmdKentat, this, [] {
        trapped(3715, lomake, "cmdKentatMuistioon_Click", [] { KentatMuistioon(gKasiteltavaTietokanta); });
    });
    auto* cmdOheiset = ui::control<QPushButton>(paneeli, QStringLiteral("cmdOheisetMuistioon"),
                                                QStringLiteral("Oheiskortistot Muistioon"));
    ui::onClicked(cmdOheiset, this,
                  [] { trapped(3716, lomake, "cmdOheisetMuistioon_Click", [] { sqltilasto::oheisetMuistioon(); }); });
    lblFonttiKoko_ =
        ui::control<QLabel>(paneeli, QStringLiteral("lblFonttiKoko"), QStringLiteral("Kyselylauseen fonttikoko"));
    lstFonttiKoko_ = ui::control<QListWidget>(paneeli, QStringLiteral("lstFonttiKoko"));
    lstFonttiKoko_->setMaximumHeight(ui::twipsToPixels(1000));
    // Also fires when AlustaFonttiKoko selects the stored size, and that is how the size reaches
    // the query box at opening.
    connect(lstFonttiKoko_, &QListWidget::currentRowChanged, this, &frmSQLtilasto::lstFonttiKoko_Click);

    auto* oikea = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdLue, cmdTallenna, cmdKentat, cmdOheiset, lblFonttiKoko_,
                                                      lstFonttiKoko_})
        oikea->addWidget(w);
    oikea->addStretch();
    auto* lblOhje = ui::control<QLabel>(paneeli, QStringLiteral("lblOhje"), ohje);
    auto* vasen = new QGridLayout;
    vasen->addWidget(txtKysely_, 0, 0, 1, 2);
    vasen->addWidget(lblOhje, 0, 2, 4, 1, Qt::AlignTop);
    // The box and the button carry the same long caption: side by side they made the window wider
    // than a screen.
    vasen->addWidget(chkKorvaa_, 1, 0, 1, 2);
    vasen->addWidget(cmdKorvaa, 2, 0, 1, 2, Qt::AlignLeft);
    vasen->addWidget(rakennaVastaukset(), 3, 0, 1, 2);
    vasen->setColumnStretch(0, 1);
    auto* rivi = new QHBoxLayout(paneeli);
    rivi->setContentsMargins(0, 0, 0, 0);
    rivi->addLayout(vasen, 1);
    rivi->addLayout(oikea);
    // 3600 twips, that is 2.5 inches: with the height fixed, the room gained by enlarging the
    // window goes to the grid.
    paneeli->setFixedHeight(ui::twipsToPixels(4920 - 1320));
    return paneeli;
}

QWidget* frmSQLtilasto::rakennaVastaukset()
{
    // Three ways to treat the answers: optSailyta_ leaves the boxes alone, optSijoita_ puts the
    // answers in the boxes, and optTallenna_ also stores the form after a run that succeeds.
    // kysyVastaukset looks at the first and suorita at the last.
    auto* kehys = new QWidget(this);
    optSailyta_ = ui::control<QRadioButton>(kehys, QStringLiteral("optSailyta"),
                                            QStringLiteral("Säilytetään vastausten oletusarvot"));
    optSijoita_ = ui::control<QRadioButton>(kehys, QStringLiteral("optSijoita"),
                                            QStringLiteral("Sijoitetaan vastaukset oletusarvoiksi tallentamatta"));
    optTallenna_ = ui::control<QRadioButton>(kehys, QStringLiteral("optTallenna"),
                                             QStringLiteral("Sijoitetaan vastaukset oletusarvoiksi tallentaen"));
    optTallenna_->setChecked(true);
    QGroupBox* ryhma = ui::framedColumn(kehys, QStringLiteral("fraVastaukset"), QStringLiteral("Vastauksien käsittely"),
                                        {optSailyta_, optSijoita_, optTallenna_});
    auto* asettelu = new QVBoxLayout(kehys);
    asettelu->setContentsMargins(0, 0, 0, 0);
    asettelu->addWidget(ryhma);
    return kehys;
}

// Both boxes of each question, since loading clears them alike and the change of mode enables or
// greys them alike.
QList<QLineEdit*> frmSQLtilasto::kysymysruudut() const
{
    QList<QLineEdit*> ruudut;
    for (int i = 0; i < kysymyksia; ++i) ruudut << txtKysymys_[i] << txtVastaus_[i];
    return ruudut;
}

// ---- the caller's command and the list ----

void frmSQLtilasto::lblAction(const QString& komento)
{
    // The command stays in force until the run clears it. A number picks and loads that query;
    // other text, such as "ohita kysymykset", applies to the query already loaded. Both run it in
    // the end-user view.
    komento_ = komento;
    trapped(3709, lomake, "lblAction_Change", [this] {
        if (komento_.isEmpty()) return;
        bool numero = false;
        const int n = komento_.toInt(&numero);
        if (numero) {
            cboKysely_->setCurrentIndex(n);
            LueSQLLomake();
        }
        // Hides the definitions before the run, so suorita does not store the form first.
        SQLLoppukayttajatilaan();
        suorita();
        LueOmaLomakeValikot();
    });
}

void frmSQLtilasto::cboKysely_Click(int n)
{
    if (!komento_.isEmpty()) return;
    trapped(3707, lomake, "cboKysely_Click", [this, n] {
        if (cboKysely_->currentIndex() != n) cboKysely_->setCurrentIndex(n);
        LueOmaLomakeValikot();
        LueSQLLomake();
        if (!txtKysely_->toPlainText().isEmpty()) suorita();
    });
}

int frmSQLtilasto::kyselynNumero() const
{
    // With no row chosen the index is -1; it is read as query 0.
    return qMax(cboKysely_->currentIndex(), 0);
}

QString frmSQLtilasto::kyselynOtsikko() const
{
    return txtOtsikko_->text();
}

QString frmSQLtilasto::kysymys(int i) const
{
    // value(i) gives null past either end of the list, so an index outside 0 to 2 returns an empty
    // text.
    return txtKysymys_.value(i) ? txtKysymys_[i]->text() : QString();
}

QString frmSQLtilasto::vastaus(int i) const
{
    return txtVastaus_.value(i) ? txtVastaus_[i]->text() : QString();
}

QMenu* frmSQLtilasto::valikko(const QString& nimi) const
{
    return findChild<QMenu*>(nimi);
}

// ---- loading and storing ----

void frmSQLtilasto::LueSQLLomake()
{
    if (luetteloKiireinen_) return;
    trapped(3706, lomake, "LueSQLLomake", [this] {
        const int n = kyselynNumero();
        const QString tiedosto = sqltilasto::kyselynTiedosto(n);
        // Cleared first, or a query with no file would show the texts of the one before it.
        txtOtsikko_->clear();
        for (QLineEdit* ruutu : kysymysruudut()) ruutu->clear();
        txtKysely_->clear();
        if (os::isPlainFile(os::nativePath(tiedosto)))
            se_LueLomakkeenOletukset(tiedosto, this);
        else
            naytaOletustaulu();
        // Set after the form is read, so each loading goes back to storing the answers, whatever
        // was chosen for the query before.
        optTallenna_->setChecked(true);
        for (int k = 1; k <= omiaTulosteita; ++k) {
            const QString nimi = sqltilasto::omanTulosteenNimi(n, k);
            if (!nimi.isEmpty()) findChild<QAction*>(QStringLiteral("mnuOmaTuloste_%1").arg(k))->setText(nimi);
        }
    });
}

void frmSQLtilasto::naytaOletustaulu()
{
    if (!onKirjanpito(gKasiteltavaTietokanta)) return;
    // false leaves out the decimal format that a run's result gets. tulos_ is set as after a run,
    // so the outputs work on this table too.
    naytaTulos(kanta_.openRecordset(QStringLiteral("Ostolaskut"), jet::RecordsetType::Snapshot), false);
}

void frmSQLtilasto::TallennaSQLLomake()
{
    if (luetteloKiireinen_) return;
    trapped(3705, lomake, "TallennaSQLLomake", [this] {
        const int n = kyselynNumero();
        // The row is rewritten so that the list carries the new title at once; the flag turns
        // loading and storing away meanwhile.
        luetteloKiireinen_ = true;
        cboKysely_->setItemText(n, sqltilasto::luettelonRivi(n, txtOtsikko_->text()));
        luetteloKiireinen_ = false;
        se_TallennaLomakkeenOletukset(sqltilasto::kyselynTiedosto(n), this);
        TallennaSQLSarat();
        UudistaKyselyMenut();
    });
    // Cleared here too in case the trapped part failed between the two assignments; left on, it
    // would stop loading and storing from then on.
    luetteloKiireinen_ = false;
}

void frmSQLtilasto::LueSQLSarat()
{
    trapped(3703, lomake, "LueSQLSarat", [this] {
        // For query 5 the file is SQL5GridSarat.oma; TallennaSQLSarat must use the same name.
        se_LueGridLeveydet(this, gYrityksenHakemisto + QStringLiteral("SQL%1GridSarat.oma").arg(kyselynNumero()));
    });
}

void frmSQLtilasto::TallennaSQLSarat()
{
    trapped(3704, lomake, "TallennaSQLSarat", [this] {
        se_TallennaGridLeveydet(this, gYrityksenHakemisto + QStringLiteral("SQL%1GridSarat.oma").arg(kyselynNumero()));
    });
}

void frmSQLtilasto::UudistaKyselyMenut()
{
    trapped(3713, lomake, "UudistaKyselyMenut", [] {
        if (!onKirjanpito(gKasiteltavaTietokanta)) return;
        // ladattu gives null when that window is not loaded; there are then no menus to refresh.
        if (frmAvoimet* avoimet = frmAvoimet::ladattu()) avoimet->UudistaKyselyMenut();
    });
}

void frmSQLtilasto::LueOmaLomakeValikot()
{
    trapped(0, lomake, "LueOmaLomakeValikot", [this] {
        const int n = kyselynNumero();
        for (int k = 1; k <= omiaTulosteita; ++k) {
            const QString nimi = sqltilasto::omanLomakkeenNimi(n, k);
            if (!nimi.isEmpty()) findChild<QAction*>(QStringLiteral("mnuOmaLomakeSQL1_%1").arg(k))->setText(nimi);
        }
    });
}

// ---- views ----

bool frmSQLtilasto::yllapitotilassa() const
{
    // isHidden and not isVisible: the panel's own state counts even before the dialog is shown,
    // when isVisible is false for all its children. avaa runs a query at that stage.
    return !maaritykset_->isHidden();
}

void frmSQLtilasto::mnuNaytaMaaritykset_Click()
{
    if (yllapitotilassa())
        SQLLoppukayttajatilaan();
    else
        SQLYllapitotilaan();
}

void frmSQLtilasto::SQLLoppukayttajatilaan()
{
    trapped(3701, lomake, "SQLLoppukayttajatilaan", [this] {
        maaritykset_->hide();
        lblFonttiKoko_->hide();
        lstFonttiKoko_->hide();
        for (QLineEdit* ruutu : kysymysruudut()) {
            ruutu->setEnabled(false);
            ruutu->setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
        }
        for (int i = 0; i < kysymyksia; ++i) lblKysymys_[i]->setText(QStringLiteral("Kysymys %1:").arg(i + 1));
        mnuNaytaMaaritykset_->setText(QStringLiteral("Määritystilaan  (siirry ylläpitotilaan)"));
        cmdSuorita_->setDefault(true);
    });
}

void frmSQLtilasto::SQLYllapitotilaan()
{
    trapped(3702, lomake, "SQLYllapitotilaan", [this] {
        maaritykset_->show();
        for (QLineEdit* ruutu : kysymysruudut()) {
            ruutu->setEnabled(true);
            ruutu->setStyleSheet(QString());
        }
        // Pieced together with + because the label has to show a literal %1, which arg would take
        // for its own place marker.
        for (int i = 0; i < kysymyksia; ++i)
            lblKysymys_[i]->setText(QStringLiteral("Esitettävä kysymys ") + QString::number(i + 1)
                                    + QStringLiteral(" (") + muuttuja(i + 1) + QStringLiteral(") alle vastaus:"));
        mnuNaytaMaaritykset_->setText(QStringLiteral("Piilota määritykset (siirry loppukäyttäjätilaan)"));
        cmdSuorita_->setDefault(false);
    });
}

// ---- font size and quote repair ----

void frmSQLtilasto::AlustaFonttiKoko()
{
    trapped(3718, lomake, "AlustaFonttiKoko", [this] {
        lstFonttiKoko_->clear();
        // Row r holds size r + 8, which the next line relies on: size 10 selects row 2. A stored
        // size outside 8 to 40 would match no row, and the query box would keep its own font.
        for (int koko = 8; koko <= 40; ++koko) lstFonttiKoko_->addItem(QString::number(koko));
        lstFonttiKoko_->setCurrentRow(sqltilasto::fonttikoko() - 8);
    });
}

void frmSQLtilasto::lstFonttiKoko_Click()
{
    const QListWidgetItem* valittu = lstFonttiKoko_->currentItem();
    if (!valittu) return;
    QFont fontti = txtKysely_->font();
    fontti.setPointSize(valittu->text().toInt());
    txtKysely_->setFont(fontti);
}

void frmSQLtilasto::chkKorvaa_Click(bool rastitettu)
{
    if (rastitettu) korjaaLainausmerkit();
}

void frmSQLtilasto::korjaaLainausmerkit()
{
    const QString korjattu = fe_SqlLainausmerkitKuntoon(txtKysely_->toPlainText());
    // Written back just when something changed, as setPlainText drops the undo history and moves
    // the cursor.
    if (korjattu != txtKysely_->toPlainText()) txtKysely_->setPlainText(korjattu);
}

void frmSQLtilasto::done(int tulos)
{
    // Puts back the recordset that mnuOmaTuloste_Click replaced; no value means that no own
    // printout was made, so there is nothing to undo.
    if (kortistoEnnen_) gKortistoRs = *kortistoEnnen_;
    if (const QListWidgetItem* valittu = lstFonttiKoko_->currentItem())
        sqltilasto::tallennaFonttikoko(valittu->text().toInt());
    QDialog::done(tulos);
}

// ---- the run ----

void frmSQLtilasto::cmdSuorita_Click()
{
    suorita();
}

// One run from text to grid. vaihe names the stage reached and shows up in the title of the error
// message, so it is set before the step it stands for. The previous result and its columns are
// held on to until the end: a failed run shows its message and then puts them back.
void frmSQLtilasto::suorita()
{
    if (ladataan_) return;
    QString vaihe = QStringLiteral("1");
    QString teksti;
    const std::shared_ptr<jet::Recordset> edellinen = tulos_;
    const QList<ui::GridColumn> edellisenSarakkeet = dat_->columns();
    try {
        // In maintenance the form is stored before the text is tried, so an edited query is kept
        // even if it fails.
        if (yllapitotilassa()) TallennaSQLLomake();
        vaihe = QStringLiteral("3");
        teksti = txtKysely_->toPlainText();
        // Repairs the copy that is run; the box keeps what was typed.
        if (chkKorvaa_->isChecked()) teksti = fe_SqlLainausmerkitKuntoon(teksti);
        bool vastauksia = false;
        if (komento_ != u"ohita prosentit") {
            vaihe = QStringLiteral("4");
            // Noted before the answers go in, since the placeholders are gone afterwards; the last
            // step needs to know whether there was anything to store.
            for (int i = 1; i <= kysymyksia; ++i) vastauksia |= teksti.contains(muuttuja(i));
            if (!kysyVastaukset(teksti)) return;
            vaihe = QStringLiteral("5");
            // Comes after the answers, so an answer holding a placeholder such as %90 goes through
            // this replacement too.
            teksti = sqltilasto::korvaaKiinteatMuuttujat(teksti);
        }
        vaihe = QStringLiteral("7");
        // A command holds for one run. Left standing it would make cboKysely_Click ignore the list
        // from then on.
        komento_.clear();
        if (teksti.isEmpty()) return;
        vaihe = QStringLiteral("8");
        // The tool is for looking: a statement that would change the ledger is not run at all.
        if (!jet::readsOnly(kanta_, teksti))
            vb::raise(jet::errInvalidOperation,
                      QStringLiteral("Kyselytyökalu suorittaa vain SELECT-kyselyjä; tietoja ei muutettu."));
        std::shared_ptr<jet::Recordset> rs = kanta_.openRecordset(teksti);
        vaihe = QStringLiteral("9");
        naytaTulos(rs, true);
        vaihe = QStringLiteral("10");
        LueSQLSarat();
        vaihe = QStringLiteral("11");
        se_AvaaGridSarat(this);
        vaihe = QStringLiteral("12");
        // The moves tolerate an empty result, so the run goes on to hide the previous query's sum
        // panels.
        ohitaTyhjanVirhe([&] { rs->moveFirst(); });
        vaihe = QStringLiteral("13");
        ohitaTyhjanVirhe([&] { rs->moveLast(); });
        vaihe = QStringLiteral("14");
        PaivitaSarakkeidenSummatLuukkuihin();
        vaihe = QStringLiteral("15");
        // Reached after the query has run, so the answers of a failed one are not stored here.
        if (vastauksia && optTallenna_->isChecked()) TallennaSQLLomake();
        vaihe = QStringLiteral("17");
        ohitaTyhjanVirhe([&] { rs->moveFirst(); });
    } catch (...) {
        // Fills vb::Err, which naytaAjonVirhe reads for the number and the text.
        vb::captureCurrentException();
        ui::restorePointer();
        komento_.clear();
        naytaAjonVirhe(teksti, vaihe);
        // True when the failure came after naytaTulos had switched results; before that the grid
        // is still showing the old one.
        if (tulos_ != edellinen) {
            tulos_ = edellinen;
            dat_->setRecordset(edellinen, edellisenSarakkeet);
        }
    }
}

// Replaces %1 to %3 in the text by the answers; false means that the user gave up and the run must
// stop. Which questions are asked depends on the command: with none, a filled answer box is used
// as it stands and a blank one is asked; with "ohita kysymykset" nothing is asked; after a number
// each question found in the text is asked, with the box's content as the suggestion.
bool frmSQLtilasto::kysyVastaukset(QString& teksti)
{
    for (int i = 1; i <= kysymyksia; ++i) {
        if (!teksti.contains(muuttuja(i))) continue;
        QString vastaus = txtVastaus_[i - 1]->text();
        const bool kysytaan =
            komento_ != u"ohita kysymykset" && !(komento_.isEmpty() && !vastaus.isEmpty());
        if (kysytaan) {
            const std::optional<QString> annettu = ui::prompts().input(
                txtKysymys_[i - 1]->text(), txtOtsikko_->text() + QStringLiteral(" (KYSYMYS %1)").arg(i), vastaus);
            if (!annettu || annettu->isEmpty()) {
                komento_.clear();
                return false;
            }
            vastaus = *annettu;
        }
        teksti = sqltilasto::korvaaMuuttuja(teksti, muuttuja(i), vastaus);
        // Under optSailyta_ the answer goes into this run's text and the box keeps its default.
        if (!optSailyta_->isChecked()) txtVastaus_[i - 1]->setText(vastaus);
    }
    return true;
}

void frmSQLtilasto::naytaAjonVirhe(const QString& teksti, const QString& vaihe)
{
    const int numero = vb::Err().Number;
    const QString viesti = QStringLiteral("Virhe kyselyssä: ") + vb::Err().Description
        + QStringLiteral(" (virhe %1)").arg(numero) + QStringLiteral("\n\n") + teksti;
    const QString otsikko = QStringLiteral("PULMA KYSELYÄ SUORITETTAESSA (Virhe %1), vaihe ").arg(numero) + vaihe;
    if (numero != jet::errSyntaxInExpression) {
        ui::MsgBox(viesti, ui::vbOKOnly, otsikko);
        return;
    }
    const int vastaus = ui::MsgBox(QStringLiteral("Kyselyssä on ehkä käytetty puolilainausmerkkejä heittomerkkien "
                                                  "sijaan. Muutetaanko jatkossa puolilainausmerkit heittomerkeiksi?")
                                       + QStringLiteral("\n\n") + viesti,
                                   ui::vbYesNo, QStringLiteral("YRITETÄÄNKÖ KORJATA ") + otsikko);
    if (vastaus != ui::vbYes) return;
    // If the box was off, checking it repairs the text through chkKorvaa_Click; the run is left
    // for the user to start.
    chkKorvaa_->setChecked(true);
    ui::MsgBox(QStringLiteral("Kiitos.\nNapsauta seuraavaksi [OK] ja sitten [SUORITA]"), ui::vbOKOnly,
               QStringLiteral("MUUTETTU PUOLILAINUSMERKIT JA MUSTAT LAATIKOT"));
}

// Makes rs the current result and gives the grid one read-only column for each field, in field
// order. With null there are no columns.
void frmSQLtilasto::naytaTulos(std::shared_ptr<jet::Recordset> rs, bool muotoile)
{
    QList<ui::GridColumn> sarakkeet;
    if (rs) {
        for (const jet::FieldDef& kentta : rs->fields()) {
            ui::GridColumn sarake{kentta.name};
            if (muotoile && kentta.type == jet::DaoType::Double) sarake.format = doubleMuoto;
            sarake.readOnly = true;
            sarakkeet << sarake;
        }
    }
    tulos_ = std::move(rs);
    dat_->setRecordset(tulos_, sarakkeet);
    ui::applyColumnWidths(*grid_, *dat_);
}

// ---- sum panels ----

void frmSQLtilasto::PaivitaSarakkeidenSummatLuukkuihin()
{
    // The panels are reused from run to run, so those of the previous result are hidden first.
    for (QLabel* paneeli : pnlSaranSumma_)
        if (paneeli) paneeli->hide();
    summasarakkeet_.clear();
    if (!tulos_ || tulos_->recordCount() == 0) return;
    const QList<std::optional<double>> summat = sqltilasto::doubleSummat(*tulos_);
    for (int i = 0; i < summat.size(); ++i) {
        // The panel list is indexed by column, with null where there is no sum. If columns 1 and 3
        // of four are summed it becomes null, panel, null, panel, and summasarakkeet_ holds 1 and
        // 3.
        if (!summat[i]) continue;
        while (pnlSaranSumma_.size() <= i) pnlSaranSumma_ << nullptr;
        if (!pnlSaranSumma_[i]) pnlSaranSumma_[i] = ui::totalPanel(this, QStringLiteral("pnlSaranSumma_%1").arg(i));
        pnlSaranSumma_[i]->setText(vb::Format(*summat[i], summaMuoto));
        summasarakkeet_ << i;
    }
    PaivitaSarakkeidenSummaluukkujenSijainti();
}

void frmSQLtilasto::PaivitaSarakkeidenSummaluukkujenSijainti()
{
    // Worked out anew at each call, as the height changes with the window.
    const int ylareuna = height() - ui::twipsToPixels(summanKorkeus);
    QList<QPair<QWidget*, int>> paneelit;
    for (const int i : summasarakkeet_) paneelit << qMakePair(static_cast<QWidget*>(pnlSaranSumma_[i]), i);
    ui::placeUnderColumns(paneelit, grid_, ylareuna);
}

void frmSQLtilasto::resizeEvent(QResizeEvent* tapahtuma)
{
    QDialog::resizeEvent(tapahtuma);
    PaivitaSarakkeidenSummaluukkujenSijainti();
}

// ---- outputs of the result ----

void frmSQLtilasto::tulokselle(QMenu* valikko, const char* nimi, const char* otsikko,
                               std::function<void(jet::Recordset&)> toiminto)
{
    valikot::kohta(valikko, QString::fromUtf8(nimi), QString::fromUtf8(otsikko), [this, toiminto = std::move(toiminto)] {
        // tulos_ is looked at when the entry is chosen, not when the menu is built. The clone lets
        // an output step through the records without moving the current record of the result on
        // show.
        if (tulos_) toiminto(*tulos_->clone());
    });
}

// A clone standing on the record of the grid's current row: row 4 gives position 4, the fifth
// record. With no row chosen tulos_ keeps its own position. Callers test tulos_ first, as it must
// not be null here.
std::shared_ptr<jet::Recordset> frmSQLtilasto::kopioNykyisella() const
{
    const int rivi = grid_->currentIndex().row();
    if (rivi >= 0 && rivi < tulos_->recordCount()) tulos_->setAbsolutePosition(rivi);
    std::shared_ptr<jet::Recordset> kopio = tulos_->clone();
    if (tulos_->hasCurrentRecord()) kopio->setAbsolutePosition(tulos_->absolutePosition());
    return kopio;
}

void frmSQLtilasto::mnuLista_Click(int i)
{
    if (!tulos_) return;
    sqltulosteet::Pikalista lista;
    lista.otsikko = txtOtsikko_->text();
    for (int k = 0; k < kysymyksia; ++k) lista.kysymykset << qMakePair(kysymys(k), vastaus(k));
    const ui::Grid grid(grid_);
    for (int sarake = 0; sarake < grid.columnCount(); ++sarake) lista.sarakeleveydet << grid.columnWidth(sarake);
    // Same order as the menu captions: entry 6 gives koot[2], size 12, and, being 4 or more,
    // landscape.
    const int koot[] = {10, 8, 12, 14};
    lista.fonttikoko = koot[i % 4];
    lista.vaakaan = i >= 4;
    sqltulosteet::Pikalistaus(*tulos_->clone(), lista);
}

void frmSQLtilasto::mnuOmaTuloste_Click(int k)
{
    if (!tulos_) return;
    trapped(3712, lomake, "Omatuloste", [this, k] {
        // Kept from the first printout alone; on a second one gKortistoRs already holds a clone of
        // this window's result and must not be taken for the original.
        if (!kortistoEnnen_) kortistoEnnen_ = gKortistoRs;
        gKortistoRs = tulos_->clone();
        QAction* kohta = findChild<QAction*>(QStringLiteral("mnuOmaTuloste_%1").arg(k));
        // Query 5 with printout 2 uses SQL5tuloste2.oma. Of the two callbacks, one changes the
        // menu entry's caption and the other supplies a fresh clone at each call.
        OmaTuloste(
            gYrityksenHakemisto + QStringLiteral("SQL%1tuloste%2.oma").arg(kyselynNumero()).arg(k),
            [kohta](const QString& nimi) { kohta->setText(nimi); }, [this] { return tulos_->clone(); });
    });
}

void frmSQLtilasto::mnuArkkitarrat_Click()
{
    if (!tulos_) return;
    trapped(3710, lomake, "mnuArkkitarrat_Click", [this] {
        tarratArkille(kopioNykyisella(), QStringLiteral("SQL%1").arg(kyselynNumero()));
    });
}

void frmSQLtilasto::mnuOmaLomakeSQL1_Click(int k)
{
    try {
        if (!tulos_) return;
        const std::shared_ptr<jet::Recordset> kopio = kopioNykyisella();
        // An empty result has no record to make a card of, so no window opens.
        if (!fe_OnkoNykyinenTietue(*kopio)) return;
        frmOmalomake kortit;
        // Query 5 and entry 2 give the key sql5-2, so each pair has settings of its own.
        kortit.valmistele(QStringLiteral("sql%1-%2").arg(kyselynNumero()).arg(k), kopio);
        kortit.exec();
    } catch (...) {
        // The card printer reports its own failures; one of its opening is passed over.
    }
}
