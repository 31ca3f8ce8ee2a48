/*
 * Shows the companies in a grid and starts what can be done with them: entering, creating, backing
 * up, removing, and repairing a database. rakennaYritysluettelo builds a list database, a
 * read-only model shows its table, and the commands on a company take its name and folder from
 * columns 0 and 1 of the selected row through valittu. The database is built anew for a new
 * listing, so the model's recordset must be let go first. Entering a company fills the global
 * company state, unloads this window and starts the invoice side; a Sisaantulo record carries how
 * far that got to the step that runs after the trap.
 */
#include "shell/frmyritykset.h"

#include "backup/euromuunnos.h"
#include "backup/frmkelviomuistio.h"
#include "backup/frmmaaritaautovarmuusyhteinen.h"
#include "backup/frmmaaritavarmuus.h"
#include "backup/frmvarmuusyhteinen.h"
#include "backup/zavaloitus_levyke.h"
#include "common/euro.h"
#include "common/frmsepaksi.h"
#include "common/frmtulostimenkysyminen.h"
#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "core/tietokanta.h"
#include "einvoice/frmfinvoicekatselu.h"
#include "einvoice/frmmaaritafinvoicetiliointiselite.h"
#include "ledger/alv.h"
#include "payments/frmkelviomonipankinsijainti.h"
#include "payments/xmlvalidointi.h"
#include "platform/jet/database.h"
#include "platform/jet/maintenance.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/error.h"
#include "shell/aloitus.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "shell/frmmdi.h"
#include "shell/frmsalaasetus.h"
#include "shell/frmtyontekijannimenkysyminen.h"
#include "shell/frmtyontekijannimi.h"
#include "shell/frmuusiyritys.h"
#include "shell/frmvirhelokintarkastelu.h"
#include "shell/tyovaihe.h"
#include "shell/valikot_ikkunat.h"
#include "shell/yritysluettelo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QChar erotin = QDir::separator();

// Shared by the repair and rebuild commands. The choice starts at the data root, and both callers
// take an empty answer to mean that no file was chosen.
QString valitseTietokanta(const QString& otsikko)
{
    return valitseKvoTiedosto(otsikko, os::nativePath(gJuurenPolku),
                              QStringLiteral("Ostoreskontrat (*.kvo)|*.kvo|Kaikki tiedostot (*.*)|*.*||"));
}

// False, after the error is reported, when the database could not be compacted; it is then untouched.
bool tiivista(const QString& tietokanta)
{
    ui::BusyCursor tiimalasi;
    // The false before the lambda is the answer when the compaction throws; the lambda itself can
    // only answer true.
    return trapped(0, "frmYritykset", "mnuKorjaaJaTiivista_Click", false, [&] {
        jet::compactInPlace(os::nativePath(tietokanta));
        return true;
    });
}

// The dialog is made for one run and destroyed when exec returns, so nothing typed in it is
// carried to the next opening by the object. The result of exec is not passed on; a caller that
// needs it cannot use this helper.
template <class Ikkuna>
void naytaModaalisti(QWidget* omistaja)
{
    Ikkuna ikkuna(omistaja);
    ikkuna.exec();
}

}  // namespace

void frmYritykset::nayta()
{
    lataa()->show();
}

void frmYritykset::purettaessa()
{
    // The next load replaces the list database; this copy lets go of it at once.
    dataNaytaYritykset_->setRecordset(nullptr);
}

void se_PaivitaYritysluettelo()
{
    // Tears the whole window down and loads it again, unlike paivitaYritysluettelo, which refills
    // the grid of a loaded window and keeps the row. The menu handlers that call this are members
    // of that window, so the call must stay their last statement.
    frmYritykset::pura();
    frmYritykset::nayta();
}

frmYritykset::frmYritykset()
{
    setObjectName(QStringLiteral("frmYritykset"));
    setWindowTitle(QStringLiteral("KELVIO OSTORESKONTRA - Yritysluettelo"));

    auto* keskus = new QWidget;
    auto* paneeli = ui::control<QFrame>(keskus, QStringLiteral("pnlYritykset"));
    paneeli->setFrameShape(QFrame::Panel);
    paneeli->setFrameShadow(QFrame::Sunken);
    grdYritykset_ = ui::gridFillingPanel(paneeli, QStringLiteral("grdYritykset"), 2);
    grdYritykset_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdYritykset_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdYritykset_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for its buttons; the arrow keys move between companies.
    grdYritykset_->setTabKeyNavigation(false);
    grdYritykset_->horizontalHeader()->setStretchLastSection(true);
    grdYritykset_->verticalHeader()->setDefaultSectionSize(grdYritykset_->fontMetrics().height() + 8);
    dataNaytaYritykset_ = new ui::RecordsetModel(this);
    dataNaytaYritykset_->setObjectName(QStringLiteral("dataNaytaYritykset"));
    // The grid only displays the list database; edits would change the listing and not the
    // companies.
    dataNaytaYritykset_->setReadOnly(true);
    grdYritykset_->setModel(dataNaytaYritykset_);

    cmdSiirryYritykseen_ =
        ui::control<QPushButton>(keskus, QStringLiteral("cmdSiirryYritykseen"), QStringLiteral("&Siirry yritykseen"));
    cmdSiirryYritykseen_->setDefault(true);
    cmdLuoUusiYritys_ =
        ui::control<QPushButton>(keskus, QStringLiteral("cmdLuoUusiYritys"), QStringLiteral("&Luo uusi yritys"));
    ui::onClicked(cmdSiirryYritykseen_, this, &frmYritykset::cmdSiirryYritykseen_Click);
    ui::onClicked(cmdLuoUusiYritys_, this, &frmYritykset::cmdLuoUusiYritys_Click);
    // The default button answers Return by itself only in a QDialog. This is a main window, so
    // both the main Return key and the keypad's Enter need a shortcut of their own.
    for (const QKeySequence& nappain : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(nappain, this), &QShortcut::activated, this, &frmYritykset::painaOletuspainiketta);

    auto* painikkeet = new QHBoxLayout;
    painikkeet->addWidget(cmdSiirryYritykseen_);
    painikkeet->addWidget(cmdLuoUusiYritys_);
    painikkeet->addStretch();
    auto* asettelu = new QVBoxLayout(keskus);
    asettelu->setContentsMargins(10, 12, 10, 10);
    asettelu->addWidget(paneeli, 1);
    asettelu->addSpacing(6);
    asettelu->addLayout(painikkeet);
    setCentralWidget(keskus);

    // The menus must exist before Form_Load runs, because piilotaMerkityt looks up their entries
    // by object name.
    rakennaValikot();
    resize(900, 560);
}

void frmYritykset::rakennaValikot()
{
    // The order of these calls is the order of the menus in the bar.
    rakennaTiedostovalikko();
    QMenu* salasana = valikot::valikko(menuBar(), QStringLiteral("mnuSalasana"), QStringLiteral("S&alasana"));
    valikot::kohta(salasana, QStringLiteral("mnuAsetaSalasana"), QStringLiteral("&Aseta..."),
                   [this] { naytaModaalisti<frmSalaAsetus>(this); });
    rakennaMaaritysvalikko();
    valikot::lisaaOhjevalikko(this, true);
}

void frmYritykset::rakennaTiedostovalikko()
{
    using namespace valikot;
    QMenu* tiedosto = valikko(menuBar(), QStringLiteral("mnuTiedosto"), QStringLiteral("&Tiedosto"));
    kohta(tiedosto, QStringLiteral("mnuKelvioMuistio"), QStringLiteral("Kelvio Muistio"),
          [] { frmKelvioMuistio::uusi()->show(); });
    kohta(tiedosto, QStringLiteral("mnuVarmuuskopioi"), QStringLiteral("Var&muuskopioi yritys..."),
          [this] { mnuVarmuuskopioi_Click(); });
    kohta(tiedosto, QStringLiteral("mnuPalautaVarmuuskopio"),
          QStringLiteral("&Palauta varmuuskopio a:-asemasta (vanhentunut)..."),
          [this] { mnuPalautaVarmuuskopio_Click(); })
        ->setVisible(false);
    // piilotaMerkityt hides this entry and the next by these object names, so a name changed here
    // must be changed there too.
    kohta(tiedosto, QStringLiteral("mnuMaaritaVarmuus"), QStringLiteral("&Määritä varmuuskopiointi..."),
          [this] { frmMaaritaVarmuus::nayta(this); });
    kohta(tiedosto, QStringLiteral("mnuMaaritaAutoVarmuus"), QStringLiteral("Määritä &automaattinen varmuuskopiointi..."),
          [this] { frmMaaritaAutoVarmuusYhteinen::nayta(this); });
    tiedosto->addSeparator();
    kohta(tiedosto, QStringLiteral("mnuFinvoice"), QStringLiteral("&Finvoice verkkolaskujen tarkastelu ja sisäänluku"),
          [] { frmFinvoiceKatselu::nayta(QStringLiteral("1")); });
    kohta(tiedosto, QStringLiteral("mnuIbanLaskuri"), QStringLiteral("&IBAN-laskuri..."), [] { frmSepaksi::avaa(); });
    kohta(tiedosto, QStringLiteral("mnuKopioiEuroiksi"), QStringLiteral("Kopioi yritys &euroiksi..."),
          [this] { mnuKopioiEuroiksi_Click(); })
        ->setVisible(false);
    tiedosto->addSeparator();
    kohta(tiedosto, QStringLiteral("mnuKorjaaJaTiivista"), QStringLiteral("&Korjaa ja tiivistä tietokanta..."),
          [this] { mnuKorjaaJaTiivista_Click(); });
    kohta(tiedosto, QStringLiteral("mnuUudelleenrakenna"), QStringLiteral("Uu&delleenrakenna tietokanta..."),
          [this] { mnuUudelleenrakenna_Click(); });
    kohta(tiedosto, QStringLiteral("mnuTaydennaTunnisteet"), QStringLiteral("Täydennä t&unnisteet..."),
          [] { TaydennaTunnisteet(); });
    tiedosto->addSeparator();
    kohta(tiedosto, QStringLiteral("mnuVirheloki"), QStringLiteral("&Virhelokin tarkastelu"),
          [this] { frmVirheLokinTarkastelu::avaa(this); });
    kohta(tiedosto, QStringLiteral("mnuResurssienhallinta"), QStringLiteral("&Resurssienhallinta ..."),
          [] { se_AvaaResurssienhallinta(fe_apppath()); });
    kohta(tiedosto, QStringLiteral("mnuPoistaYritys"), QStringLiteral("Poista &yritys"),
          [this] { mnuPoistaYritys_Click(); });
    kohta(tiedosto, QStringLiteral("mnuKerroWindowsHakemisto"), QStringLiteral("Kerro kotihakemisto..."),
          [] { fe_LokaaliLevyasema(QStringLiteral("valikosta")); });
    tiedosto->addSeparator();
    // Takes the same way out as closing the window, which closeEvent also hands to LopetaYrLuett.
    kohta(tiedosto, QStringLiteral("mnuLopeta"), QStringLiteral("&Lopeta"), [] { LopetaYrLuett(); });
}

void frmYritykset::rakennaMaaritysvalikko()
{
    using namespace valikot;
    QMenu* maarita = valikko(menuBar(), QStringLiteral("mnuMaarita"), QStringLiteral("&Määritä"));
    // Another entry that piilotaMerkityt finds by its object name.
    kohta(maarita, QStringLiteral("mnuTulostimenKysyminen"),
          QStringLiteral("Tulostimen kysyminen / rajaa näytettävät tulostimet "),
          [this] { naytaModaalisti<frmTulostimenKysyminen>(this); });
    kohta(maarita, QStringLiteral("mnuTyontekijanNimenKysyminen"),
          QStringLiteral("Aikaleiman työntekijännimen kysyminen..."),
          [this] { naytaModaalisti<frmTyontekijanNimenKysyminen>(this); });
    kohta(maarita, QStringLiteral("mnuTyontekijanNimi"), QStringLiteral("Aikaleiman työntekijän nimi..."),
          [this] { naytaModaalisti<frmTyontekijanNimi>(this); });
    kohta(
        maarita, QStringLiteral("mnuKayttajakohtainenLevyasema"),
        QStringLiteral("Käyttäjäkohtainen levyasema / toisesta käyttäjästä huomauttaminen / Chrome oletusselaimeksi / "
                       "Notepadin tilalle Kelvio Muistio ..."),
        [] { frmKayttajakohtainenLevyasema::lataa()->exec(); });
    kohta(maarita, QStringLiteral("mnuFinvoiceTiliointiselite"),
          QStringLiteral("Finvoicen sisäänluvun tiliöintiselite..."),
          [this] { frmMaaritaFinvoiceTiliointiselite::nayta(this); });
    kohta(maarita, QStringLiteral("mnuMonipankinSijainti"), QStringLiteral("Kelvio Monipankin sijainti..."),
          [this] { frmKelvioMonipankinSijainti::nayta(this); });
    kohta(maarita, QStringLiteral("mnuXmlValidaattori"), QStringLiteral("XML-validaattorin sijainti ja käyttäminen"),
          [] { se_XmlValidaattorinAsetukset(); });
    kohta(maarita, QStringLiteral("mnuDebug"), QStringLiteral("Debug mode"), [this] { mnuDebug_Click(); });
}

void frmYritykset::Form_Load()
{
    trapped(0, "frmYritykset", "Form_Load", [&] {
        // No company is open while the list shows: a box without a title of its own must not
        // carry the name of the company left last.
        QCoreApplication::setApplicationName(ohjelmanOtsikko());
        se_DebugOtsikko(this);
        // The busy state covers the building of the list and is ended before the date format is
        // checked.
        ui::prompts().setBusy(true);
        naytaLuettelo();
        piilotaMerkityt();
        // Adds the maximized flag to the present state instead of replacing the other flags.
        setWindowState(windowState() | Qt::WindowMaximized);
        ui::prompts().setBusy(false);
        se_TarkistaPvmMuoto();
    });
}

void frmYritykset::paivitaLuettelo()
{
    trapped(0, "frmYritykset", "paivitaLuettelo", [&] {
        // The row has to be noted before the recordset is let go, since the selection does not
        // outlive the rows. What is kept is a position and not a company: after a removal the same
        // row may show another one.
        const int rivi = grdYritykset_->currentIndex().row();
        // The list database is built anew; this copy lets go of it first.
        dataNaytaYritykset_->setRecordset(nullptr);
        naytaLuettelo();
        // naytaLuettelo has selected the first row by now. If row 4 was selected and only 4 rows,
        // 0 to 3, are left, the test fails and the first row stays selected.
        if (rivi >= 0 && rivi < dataNaytaYritykset_->rowCount())
            grdYritykset_->setCurrentIndex(dataNaytaYritykset_->index(rivi, 0));
    });
}

void paivitaYritysluettelo()
{
    // Does nothing when the list window is not loaded; it does not load one.
    if (frmYritykset* luettelo = frmYritykset::ladattu()) luettelo->paivitaLuettelo();
}

void frmYritykset::naytaLuettelo()
{
    Yritysluettelo luettelo = rakennaYritysluettelo();
    // With nothing to enter, the default moves to the creating button, so Return starts a new
    // company instead of pressing a hidden button.
    if (luettelo.yrityksia == 0) {
        cmdSiirryYritykseen_->hide();
        cmdSiirryYritykseen_->setDefault(false);
        cmdLuoUusiYritys_->setDefault(true);
    }
    // The column order is a contract: valittu(0) is read as the name and valittu(1) as the folder
    // throughout this class. Each entry gives the field of the table, the heading shown and the
    // width; a new column belongs after the first two.
    dataNaytaYritykset_->setRecordset(
        luettelo.kanta.openRecordset(QStringLiteral("Yritysluettelo"), jet::RecordsetType::Table),
        {{QStringLiteral("Yrityksen nimi"), QStringLiteral("Yritys"), 3200},
         {QStringLiteral("Hakemisto"), QStringLiteral("Hakemisto"), 3600},
         {QStringLiteral("Rahayksikko"), QStringLiteral("Rahayksikkö"), 1500},
         {QStringLiteral("Vanhin avoin eräpäivä"), QStringLiteral("Vanhin avoin eräpäivä"), 2200}});
    // Widths can be set only once the model has its columns, so this follows setRecordset.
    ui::applyColumnWidths(*grdYritykset_, *dataNaytaYritykset_);
    // Selecting the first row gives the commands a company to work on from the start; without a
    // selection valittu answers an empty text.
    if (dataNaytaYritykset_->rowCount() > 0) grdYritykset_->setCurrentIndex(dataNaytaYritykset_->index(0, 0));
}

// Marker files of the data root take away settings that the installation fixes.
void frmYritykset::piilotaMerkityt()
{
    // The name must be that of an entry made by rakennaValikot, since the action found is used
    // straight away.
    const auto piilota = [this](const char* nimi) {
        findChild<QAction*>(QString::fromLatin1(nimi))->setVisible(false);
    };
    if (fe_OnkoTiedosto(gJuurenPolku + QStringLiteral("opqrst.oma"))) piilota("mnuTulostimenKysyminen");
    // One marker takes away both backup settings; the command that runs a backup stays in the
    // menu.
    if (fe_OnkoTiedosto(gJuurenPolku + QStringLiteral("pilvarm.oma"))) {
        piilota("mnuMaaritaVarmuus");
        piilota("mnuMaaritaAutoVarmuus");
    }
}

// The text of a column of the selected row; an empty text when the list has no rows.
QString frmYritykset::valittu(int sarake) const
{
    const int rivi = grdYritykset_->currentIndex().isValid() ? grdYritykset_->currentIndex().row() : -1;
    if (rivi < 0) return {};
    return dataNaytaYritykset_->index(rivi, sarake).data().toString();
}

std::pair<QString, QString> frmYritykset::valittuYritys()
{
    // Static, so callers need no window at hand. The pair is name first, folder second, and both
    // are empty when the list is not loaded or has no selected row.
    const frmYritykset* luettelo = ladattu();
    if (!luettelo) return {};
    return {luettelo->valittu(0), luettelo->valittu(1)};
}

void frmYritykset::painaOletuspainiketta()
{
    // naytaLuettelo moves the default between the two buttons, so the flag is asked at each key
    // press. The visibility test matters because click() would also fire a hidden button.
    QPushButton* oletus = cmdSiirryYritykseen_->isDefault() ? cmdSiirryYritykseen_ : cmdLuoUusiYritys_;
    if (oletus->isVisible()) oletus->click();
}

void frmYritykset::closeEvent(QCloseEvent* event)
{
    // The window does not close by itself: the event is refused, and LopetaYrLuett alone carries
    // the request further. The window thus stays if the program is not ended.
    event->ignore();
    LopetaYrLuett();
}

void frmYritykset::cmdSiirryYritykseen_Click()
{
    // With no company listed there is nothing to enter.
    if (valittu(1).isEmpty()) return;
    // Declared outside the trap because it must outlive it: the steps below note in it what has
    // been begun, and palaaJosEiIkkunaa reads it after a success, an early return or an error
    // alike.
    Sisaantulo sisaantulo;
    trapped(0, "frmYritykset", "cmdSiirryYritykseen_Click", [&] {
        ui::prompts().setBusy(true);
        // The folder column holds no trailing separator, while code that uses gYrityksenHakemisto
        // appends file names directly, as the marker path below does.
        gYrityksenHakemisto = valittu(1) + erotin;
        gYrityksenNimi = valittu(0);
        if (gTutkiVarattu) {
            const QString merkki = gYrityksenHakemisto + gVarattuTiedosto;
            // Asked before this worker's own name is written, so the answer concerns whoever was
            // there earlier. On a refusal nothing has been written, and merkkiKirjoitettu stays
            // false.
            if (!jatketaankoVarattuunYhtioon(gYrityksenHakemisto)) return;
            se_KirjoitaTiedosto(merkki, gTyontekijanNimi);
            // Set only after the file is written, so the record does not claim a marker that
            // failed to be made.
            sisaantulo.merkkiKirjoitettu = true;
            ui::prompts().setBusy(true);
        }
        gYritysAvattu = true;
        // ValitseKvo leaves its choice in gOstoreskontraKanta. An empty path ends the attempt with
        // the list window still loaded, and a marker written above is known from sisaantulo.
        ValitseKvo();
        if (gOstoreskontraKanta.isEmpty()) {
            ui::restorePointer();
            return;
        }
        // A ledger that does not open is reported here, before anything of the visit begins.
        jet::Database::open(os::nativePath(gOstoreskontraKanta), jet::OpenMode::ReadOnly).close();
        // Comes after the trial opening, so a ledger that fails to open leaves the list in place.
        // From here on the steps work with globals and the local record; a use of this window's
        // members must go above this line.
        pura();
        aloitaKaynti(sisaantulo);
        LisaaSelite2kenttaTiliointiin();
        alv_AlustaPerusAlv();
        KaynnistaOstolaskutila();
        // The main frame is bound to the VAT data after alv_AlustaPerusAlv has run, and only if it
        // is loaded.
        if (frmMDI* kehys = frmMDI::ladattu()) kehys->sidoDatALV();
        ui::restorePointer();
    });
    // Stands outside the trap so that it also runs when a step above threw or returned early.
    palaaJosEiIkkunaa(sisaantulo);
}

void frmYritykset::cmdLuoUusiYritys_Click()
{
    // When a company is created, the dialog unloads this list window while this handler is still
    // running, so no member of the window may be used after the dialog returns.
    trapped(0, "frmYritykset", "cmdLuoUusiYritys_Click", [this] { naytaModaalisti<frmUusiYritys>(this); });
}

void frmYritykset::mnuKorjaaJaTiivista_Click()
{
    trapped(0, "frmYritykset", "mnuKorjaaJaTiivista_Click", [] {
        const QString tietokanta =
            valitseTietokanta(QStringLiteral("Anna korjattavan/tiivistettävän tietokannan nimi"));
        if (tietokanta.isEmpty()) return;
        // A failure gives two messages: the error itself, reported inside tiivista, and this one.
        // A success is not announced.
        if (!tiivista(tietokanta)) ui::MsgBox(QStringLiteral("Tietokannan korjausta/tiivistämistä ei voitu tehdä."));
    });
}

void frmYritykset::mnuUudelleenrakenna_Click()
{
    trapped(0, "frmYritykset", "mnuUudelleenrakenna_Click", [] {
        const QString tietokanta = valitseTietokanta(QStringLiteral("Anna uudelleenrakennettavan tietokannan nimi"));
        if (tietokanta.isEmpty()) return;
        // Made after the file is chosen, so the busy cursor does not lie over the choice; it goes
        // when the lambda ends, on an error too.
        ui::BusyCursor tiimalasi;
        se_PelastaTietokantaPaikallaan(tietokanta);
    });
}

// The backup dialog for the selected company, not for one that was entered: no time-stamp row of
// a visit is kept around its run.
void frmYritykset::mnuVarmuuskopioi_Click()
{
    const QString kansio = valittu(1);
    if (kansio.isEmpty()) return;
    gYrityksenHakemisto = kansio + erotin;
    // The database is expected to bear the folder's name: for a folder ending in "mkelo" the path
    // ends in "mkelo", the separator and "mkelo.kvo". frmUusiYritys names a new ledger by the same
    // rule, so the two must be changed together.
    gKasiteltavaTietokanta = kansio + erotin + fe_PaljasTiedosto(kansio) + QStringLiteral(".kvo");
    frmVarmuusYhteinen::nayta(this, false);
}

void frmYritykset::mnuPalautaVarmuuskopio_Click()
{
    const QString kansio = valittu(1);
    if (!kansio.isEmpty()) PalautaVarmuuskopio(kansio);
}

// Both companies are listed after a conversion.
void frmYritykset::mnuKopioiEuroiksi_Click()
{
    KopioiEuroiksi(valittu(0), valittu(1));
    se_PaivitaYritysluettelo();
}

void frmYritykset::mnuPoistaYritys_Click()
{
    // The name and folder are read from the selected row before the reload discards it. The reload
    // follows whatever the outcome, since se_PoistaYritys gives no answer that is looked at here.
    se_PoistaYritys(valittu(0), valittu(1));
    se_PaivitaYritysluettelo();
}

void frmYritykset::mnuDebug_Click()
{
    // The flag is flipped first, so the stored value and the message both carry the new state and
    // not the one left behind.
    gDebug = !gDebug;
    se_TallennaDebugTila(gDebug);
    ui::MsgBox(QStringLiteral("Debug mode:") + (gDebug ? QStringLiteral("True") : QStringLiteral("False")),
               ui::vbOKOnly, QStringLiteral("DEBUG MODE"));
}
