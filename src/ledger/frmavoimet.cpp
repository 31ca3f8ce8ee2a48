/*
 * Builds the window of open purchase invoices: a grid over the shared recordset gAvoimetRs, two
 * totals under its columns and the window's menus. Form_Load binds the recordset and reads the
 * column widths, and naytaAvoimet then binds it again with most columns locked and sets the
 * totals. A changed mark passes through Maksuunsumma::ennen before the write and muutoksenJalkeen
 * after it, which adjusts the kept total or counts the rows anew when the recordset's change stamp
 * shows that something else changed them. Several commands work on the recordset's current
 * position, so they first store the text being typed and move the recordset to the grid's current
 * row.
 */
#include "ledger/frmavoimet.h"

#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hakukutsujat.h"
#include "core/hooks.h"
#include "core/numerot.h"
#include "core/otsikko_ikkunat.h"
#include "core/tiedostot.h"
#include "core/valikko_ikkunat.h"
#include "ledger/frmavointennakymisjarjestys.h"
#include "ledger/frmkaikki.h"
#include "ledger/frmlisaaostolasku.h"
#include "ledger/frmmaaritatiliointinettobrutto.h"
#include "ledger/frmmaaritatositenumerokaytossa.h"
#include "ledger/frmmaaritavaluutanpaikka.h"
#include "ledger/frmmaaritaviestintyyppi.h"
#include "ledger/frmmaksulistapapasetukset.h"
#include "ledger/frmostohaku.h"
#include "ledger/frmperuutamaksu.h"
#include "ledger/frmperuutamaksuera.h"
#include "ledger/frmpoistamaksettuja.h"
#include "ledger/frmpvmero.h"
#include "ledger/ostolaskut.h"
#include "ledger/yhdenkustp.h"
#include "platform/jet/changestamp.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/ui/column_widths.h"
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/view_writes.h"
#include "platform/ui/window_helpers.h"
#include "register/kotiedosto.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <span>

namespace {

const char* const lomake = "frmAvoimet";
// The file name is joined to gYrityksenHakemisto, so the column widths are kept for each company
// separately.
const QString leveystiedosto = QStringLiteral("saralavo.oma");

// The order is binding: avoinnaSarake, maksuunSarake and the two column lists below are indexes
// into this table, and naytaAvoimet leaves exactly its last two columns editable. A column added
// or moved here means changing those too.
const ui::GridColumn sarakkeisto[] = {
    {QStringLiteral("Tositenumero"), QStringLiteral("Tosno"), 700},
    {QStringLiteral("Myyjän nimi"), QStringLiteral("Myyjä"), 2400},
    {QStringLiteral("Tavaran selostus"), QStringLiteral("Tavara"), 1800},
    {QStringLiteral("Laskunnumero"), QStringLiteral("Lsno"), 1000},
    {QStringLiteral("Laskun pvm"), QStringLiteral("Laskun pvm"), 1300, QStringLiteral("d.m.yyyy")},
    {QStringLiteral("Kassapäivä"), QStringLiteral("Kassa-päivä"), 1300, QStringLiteral("d.m.yyyy")},
    {QStringLiteral("Kassasumma"), QStringLiteral("Kassa-summa"), 1300, QStringLiteral("0.00")},
    {QStringLiteral("Summa"), QStringLiteral("Summa"), 1100, QStringLiteral("0.00")},
    {QStringLiteral("Eräpäivä"), QStringLiteral("Eräpäivä"), 1300, QStringLiteral("d.m.yyyy")},
    {QStringLiteral("Avoinna"), QStringLiteral("Avoinna"), 1200, QStringLiteral("0.00")},
    {QStringLiteral("muistio"), QStringLiteral("muistiinpanot"), 2000},
    {QStringLiteral("Maksuehdotus"), QStringLiteral("Maksuun"), 1500},
};
// Indexes count from zero: 9 is "Avoinna", and maksuunSarake 11 is "Maksuehdotus", the last row of
// the table.
constexpr int avoinnaSarake = 9;
// The query entries are numbered from 1 to this count inclusive. The menu is built and later
// renamed with the same count, and the renaming uses the found action without a null check, so the
// loops must not run to different ends.
constexpr int kyselyja = 40;
constexpr int maksuunSarake = 11;
// The columns of texts of any length: seller, goods, invoice number and notes; and those of
// figures: the voucher number, the dates, the amounts and the mark.
const QList<int> tekstisarakkeet{1, 2, 3, 10};
// These are widened until their values fit when the grid's viewport changes size; only after that
// do they share the free room with the text columns.
const QList<int> lukusarakkeet{0, 4, 5, 6, 7, 8, 9, 11};

// ---- menus ----

// The open-items window's entry of stored query n, and its caption while the query has no title.
QString kyselynKohta(int n)
{
    // The entry is created and later found by this one name, so both must go through this
    // function. For n = 7 it gives mnuSQLKysely_7.
    return QStringLiteral("mnuSQLKysely_%1").arg(n);
}

QString maarittamaton(int n)
{
    return QStringLiteral("Kysely  %1 (määrittämättä)").arg(n);
}

// Both texts are UTF-8 literals and are converted with fromUtf8 when the item is made. Only
// pointers are held, so the strings must outlive the table.
struct Kohta {
    const char* nimi;
    const char* otsikko;
};

// Items whose routines lie above the ledger (the journals of the reports): the shell connects them.
void kytkettavat(QMenu* menu, std::span<const Kohta> kohdat, const QString& etuliite = {})
{
    // The object name is the prefix followed by the item's own name: "mnuKustpYhteenveto" and
    // "OstorKp" give mnuKustpYhteenvetoOstorKp. The handler does nothing, so the item has no
    // effect until something connects to it by that name.
    for (const Kohta& k : kohdat)
        valikot::kohta(menu, etuliite + QString::fromUtf8(k.nimi), QString::fromUtf8(k.otsikko), [] {});
}

// The four marking commands of a marking submenu of "Maksu", in the order of their actions.
void merkintakomennot(QMenu* maksu, const QString& nimi, const QString& otsikko,
                      const std::array<void (*)(), 4>& toiminnot)
{
    // Entry i is paired with toiminnot[i], so this order and that of the callers' arrays must
    // agree: the third function passed always lands under "KassaVoimassa" and the fourth under
    // "KassaEraantyy".
    static constexpr Kohta komennot[] = {{"Kaikki", "&Kaikki"},
                                         {"Eraantyvat", "&Erääntyvät..."},
                                         {"KassaVoimassa", "K&assa-alennus voimassa..."},
                                         {"KassaEraantyy", "Ka&ssa-alennus erääntyy..."}};
    QMenu* menu = valikot::alivalikko(maksu, nimi, otsikko);
    // The array type fixes the count of functions at four, the length of komennot, so the index
    // stays inside both. The submenu's name serves as prefix, as in mnuMerkitseKaikki.
    for (std::size_t i = 0; i < toiminnot.size(); ++i)
        valikot::kohta(menu, nimi + QString::fromUtf8(komennot[i].nimi), QString::fromUtf8(komennot[i].otsikko),
                       toiminnot[i]);
}

// A report submenu of "Tulosta" with its three outputs.
void tulosteet(QMenu* tulosta, const char* nimi, const char* otsikko)
{
    QMenu* menu = valikot::alivalikko(tulosta, QString::fromUtf8(nimi), QString::fromUtf8(otsikko));
    // The three outputs are told apart by the ending alone: "mnuMaksetut" gives
    // mnuMaksetutRuudulle, mnuMaksetutPaperille and mnuMaksetutLeike. The prefix must therefore be
    // unique among the reports.
    const QString etuliite = QString::fromUtf8(nimi);
    valikot::tulossa(menu, etuliite + QStringLiteral("Ruudulle"), QStringLiteral("&Ruudulle..."));
    valikot::tulossa(menu, etuliite + QStringLiteral("Paperille"), QStringLiteral("&Paperille..."));
    valikot::tulossa(menu, etuliite + QStringLiteral("Leike"), QStringLiteral("&Leikepöydälle..."));
}

// What is being typed in a cell is stored as when the editor closes by leaving the row.
void kirjoitaAvoinMuokkaus(QTableView* grid)
{
    // An item view keeps its cell editors as direct children of the viewport. The search stops at
    // that level so that the inner parts of a compound editor are not taken for editors
    // themselves.
    const QList<QWidget*> muokkaimet = grid->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* muokkain : muokkaimet) {
        // An editor already closed can linger hidden until it is deleted; its old text must not be
        // stored a second time.
        if (muokkain->isHidden()) continue;
        // commitData and closeEditor are protected in the view, so they are invoked by name
        // through the meta-object. The commit has to come first, because closing alone would drop
        // what was typed.
        QMetaObject::invokeMethod(grid, "commitData", Q_ARG(QWidget*, muokkain));
        // NoHint keeps the view from opening an editor in a neighbouring cell after this one
        // closes.
        QMetaObject::invokeMethod(grid, "closeEditor", Q_ARG(QWidget*, muokkain),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

// True only when the settings file in the employee's folder names a path and a file exists there.
// An installation that was removed but is still named in the settings counts as not installed.
bool monipankkiAsennettu()
{
    const QString sijainti = fe_LueAsetus(fe_AikaleimaTyontekijakansio() + QStringLiteral("mpsijain.oma"), QString(),
                                          QStringLiteral("txtPolkuNimi"));
    return !sijainti.isEmpty() && fe_OnkoTiedosto(sijainti);
}

int pikseleina(double twips)
{
    // A twip is 1/1440 of an inch; a fractional value is rounded to whole twips before it is
    // converted for the screen.
    return ui::twipsToPixels(qRound(twips));
}

// What one row adds to the payment total, worked out from its mark and its open amount. The old
// and the new share are both taken through this function, so their difference follows one rule.
// The row is read by number, without setting the recordset's position.
double rivinMaksuun(const jet::Recordset& avoimet, int rivi)
{
    return ostolaskut::merkinnanSumma(avoimet.valueAt(rivi, avoimet.fieldIndex(QStringLiteral("Maksuehdotus"))),
                                      avoimet.valueAt(rivi, avoimet.fieldIndex(QStringLiteral("Avoinna"))));
}

}  // namespace

// Takes a full count as the new starting point. The stamp records which state of the rows the sum
// belongs to; the sum holds only as long as the recordset still gives the same stamp.
void Maksuunsumma::laskettu(const jet::Recordset& avoimet, double summa)
{
    summa_ = summa;
    leima_ = jet::changeStamp(avoimet);
}

// Must run before the row is written, since it remembers the share that jalkeen will subtract.
// Each call decides afresh whether the kept total can be adjusted at all.
void Maksuunsumma::ennen(const jet::Recordset& avoimet, int rivi)
{
    // A different stamp means that the rows changed after the total was counted. Adjusting it by
    // one row would then keep the error, so the flag makes jalkeen refuse and the caller count all
    // rows.
    ajantasalla_ = jet::changeStamp(avoimet) == leima_;
    if (!ajantasalla_) return;
    // Read through a clone: what the window's own recordset reads counts as shown, and the change
    // must still meet the row as the user saw it, not as this read finds it.
    try {
        rivilta_ = rivinMaksuun(*avoimet.clone(), rivi);
    } catch (const vb::Error& virhe) {
        // A row deleted in the meantime has no old share to subtract, which only rules out the
        // adjustment. Other errors go on to the caller.
        if (virhe.number() != jet::errRecordDeleted) throw;
        ajantasalla_ = false;
    }
}

// Swaps the row's old share for its new one and tells whether that could be done. With a total of
// 150.00 and a row going from 40.00 to 25.00, the result is 150.00 - 40.00 + 25.00 = 135.00. On
// false the total is left as it was and the caller has to count the rows.
bool Maksuunsumma::jalkeen(const jet::Recordset& avoimet, int rivi)
{
    // The flag is used up here, so one call of ennen covers one change. A second call without a
    // new ennen returns false instead of subtracting the same old share twice.
    if (!std::exchange(ajantasalla_, false)) return false;
    // The panel shows cents: the kept total is rounded to them at each change, so that no
    // rounding error gathers however many times the marks change.
    summa_ = KaksDes(summa_ - rivilta_ + rivinMaksuun(avoimet, rivi));
    // The window's own write is taken into the stamp as well. Without this the next ennen and the
    // next paint would take it for another's change and count every row again.
    leima_ = jet::changeStamp(avoimet);
    return true;
}

QList<ui::GridColumn> frmAvoimet::sarakkeet()
{
    // A fresh list is returned each time, so naytaAvoimet can set readOnly in its copy without
    // touching the table.
    return {std::begin(sarakkeisto), std::end(sarakkeisto)};
}

// A QPointer becomes null by itself when the window is destroyed, so ladattu() does not return a
// dangling pointer.
QPointer<LapsiIkkuna> frmAvoimet::ladattu_;

frmAvoimet* frmAvoimet::ladattu()
{
    // The pointer is kept as the base type for naytaAinoa, and the cast is right only because
    // nayta puts nothing but a frmAvoimet there. Null stays null.
    return static_cast<frmAvoimet*>(ladattu_.data());
}

void frmAvoimet::nayta(double avoinnaYhteensa, double maksuunYhteensa)
{
    // The all-rows list may no longer hold what the ledger holds.
    frmKaikki::pura();
    naytaAinoa(ladattu_, [] { return new frmAvoimet; });
    // The window is asked for again after loading, and the totals are skipped if none is loaded.
    if (frmAvoimet* ikkuna = ladattu()) ikkuna->naytaAvoimet(avoinnaYhteensa, maksuunYhteensa);
}

void frmAvoimet::unload()
{
    frmAvoimet* ikkuna = ladattu();
    if (!ikkuna) return;
    // Cleared before anything else, because the deletion below is deferred: from here on ladattu()
    // gives null and a following nayta does not pick up the window that is going away.
    ladattu_.clear();
    // Hiding and deleting do not pass through closeEvent, so the widths have to be saved here.
    ikkuna->tallennaLeveydet();
    auto* lapsi = qobject_cast<QMdiSubWindow*>(ikkuna->parentWidget());
    // Inside the MDI area the frame is the parent of this window, so the frame is removed and
    // takes the window with it. Without a frame the window itself is removed.
    QWidget* poistuva = lapsi ? static_cast<QWidget*>(lapsi) : ikkuna;
    poistuva->hide();
    // The deletion waits for the event loop, so a command of this very window may call unload and
    // still return through its own object.
    poistuva->deleteLater();
}

frmAvoimet::frmAvoimet() : LapsiIkkuna(QStringLiteral("frmAvoimet"))
{
    setWindowTitle(QStringLiteral("Avoimet ostolaskut"));
    grd()->setModel(dat());
    grd()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd()->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is left out of the edit triggers, because it toggles the payment mark in
    // grd_DblClick instead of opening an editor.
    grd()->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grd()->verticalHeader()->setDefaultSectionSize(grd()->fontMetrics().height() + 6);
    // The cast requires that the base class has laid the window out with a QVBoxLayout. The panels
    // go before and after what that layout already holds.
    auto* asettelu = static_cast<QVBoxLayout*>(layout());
    asettelu->setContentsMargins(4, 4, 4, 4);
    asettelu->insertWidget(0, rakennaYlapaneeli());
    asettelu->addWidget(rakennaAlapaneeli());

    rakennaValikot();

    // The totals stand under their columns without a layout that would move them, so both a
    // resized column and a sideways scroll must place them again.
    connect(grd()->horizontalHeader(), &QHeaderView::sectionResized, this, &frmAvoimet::grd_ColResize);
    connect(grd()->horizontalScrollBar(), &QScrollBar::valueChanged, this, &frmAvoimet::sijoitaSummapaneelit);
    // A window maximised again while hidden behind another lays its grid out only when it shows.
    grd()->viewport()->installEventFilter(this);
    connect(grd(), &QTableView::doubleClicked, this, &frmAvoimet::grd_DblClick);
    // Runs before an edited cell is written, the last moment when the row's old share of the
    // payment total can be read. The value is left as typed and true is returned in every case;
    // the hook after the store completes the pair.
    dat()->setBeforeStore([this](int rivi, int, QVariant&) {
        if (gAvoimetRs) maksuun_.ennen(*gAvoimetRs, rivi);
        return true;
    });
    dat()->setAfterStore([this](int rivi, int) { muutoksenJalkeen(rivi); });
    // A mark refused because another workstation changed the row shows the totals of the rows as
    // they are now.
    connect(dat(), &ui::RecordsetModel::storeFailed, this, [this] { laskeSummatUudelleen(); });
}

frmAvoimet::~frmAvoimet()
{
    // The ledger is not held once its window is gone.
    gAvoimetRs.reset();
}

QWidget* frmAvoimet::rakennaYlapaneeli()
{
    auto* paneeli = new QWidget(this);
    auto* cmdLisaa = ui::control<QPushButton>(paneeli, QStringLiteral("cmdLisaa"), QStringLiteral("&Lisää ostolasku"));
    auto* cmdKorjaa =
        ui::control<QPushButton>(paneeli, QStringLiteral("cmdKorjaaTiliointia"), QStringLiteral("&Korjaa tiliöintiä"));
    // The caption given here is provisional: asetaMaksunappi sets the final one in Form_Load. The
    // click writes the SEPA material whichever caption is showing.
    cmdMaksaMonipankilla_ = ui::control<QPushButton>(paneeli, QStringLiteral("cmdMaksaMonipankilla"),
                                                     QStringLiteral("Tallenna SEPA tilisiirron &XML tiedosto"));
    ui::onClicked(cmdMaksaMonipankilla_, this, [] { MaksuaineistoTiedostoksi(QStringLiteral("SEPA")); });
    ui::onClicked(cmdLisaa, this, &frmAvoimet::cmdLisaa_Click);
    ui::onClicked(cmdKorjaa, this, &frmAvoimet::KorjaaTiliointia);
    auto* rivi = new QHBoxLayout(paneeli);
    rivi->setContentsMargins(0, 0, 0, 0);
    rivi->addWidget(cmdLisaa);
    rivi->addWidget(cmdKorjaa);
    rivi->addWidget(cmdMaksaMonipankilla_);
    rivi->addStretch();
    return paneeli;
}

// The children of this panel are positioned by hand, not by a layout, since the totals and the
// mark-all button must follow grid columns that move.
QWidget* frmAvoimet::rakennaAlapaneeli()
{
    alapaneeli_ = new QWidget(this);
    alapaneeli_->setObjectName(QStringLiteral("pnlAlareuna"));
    pnlAvoinnaYht_ = ui::totalPanel(alapaneeli_, QStringLiteral("pnlAvoinnaYht"));
    pnlMaksuunYht_ = ui::totalPanel(alapaneeli_, QStringLiteral("pnlMaksuunYht"));
    cmdMerkitseKaikki_ =
        ui::control<QPushButton>(alapaneeli_, QStringLiteral("cmdMerkitseKaikki"), QStringLiteral("Merkitse &kaikki"));
    ui::onClicked(cmdMerkitseKaikki_, this, &MerkitseKaikki);
    auto* cmdVaihda =
        ui::control<QPushButton>(alapaneeli_, QStringLiteral("cmdVaihdaYritys"), QStringLiteral("V&aihda yritys"));
    const int korkeus = pnlAvoinnaYht_->height();
    const int napinKorkeus = cmdVaihda->sizeHint().height();
    cmdVaihda->setGeometry(0, 2, cmdVaihda->sizeHint().width(), napinKorkeus);
    // Holds two rows: the totals from 2 pixels down and the mark-all button 4 pixels below their
    // height. With totals 20 high and a button 24 high, the button runs from 24 to 48 and the
    // panel is 20 + 24 + 6 = 50, which leaves 2 pixels under it.
    alapaneeli_->setFixedHeight(korkeus + napinKorkeus + 6);
    cmdMerkitseKaikki_->resize(cmdMerkitseKaikki_->width(), napinKorkeus);
    // The command belongs to the top-level window and is reached by its action's name. If no such
    // action is found, the click does nothing.
    ui::onClicked(cmdVaihda, this, [this] {
        if (auto* vaihda = window()->findChild<QAction*>(QStringLiteral("mnuYritysVaihdaYritys"))) vaihda->trigger();
    });
    return alapaneeli_;
}

void frmAvoimet::rakennaValikot()
{
    rakennaMuokkaa();
    rakennaMaarita();
    rakennaMaksu();
    rakennaTulosta();
    rakennaSuosikit();
    // A menu that acts on the ledger first stores what is being typed in the grid.
    for (QMenu* menu : omatValikot()) {
        // The print and favourites menus do not store the typed text when they open. In the other
        // menus it is stored before an item can be picked, so their commands find it in the
        // recordset.
        if (menu->objectName() == QLatin1String("mnuTulosta") || menu->objectName() == QLatin1String("mnuSuosikit"))
            continue;
        // The signal comes only when the menu is opened. A command started by its shortcut or by a
        // button bypasses it and must call kirjoitaMuokkaus itself.
        connect(menu, &QMenu::aboutToShow, this, &frmAvoimet::kirjoitaMuokkaus);
    }
}

void frmAvoimet::rakennaMuokkaa()
{
    QMenu* muokkaa = omaValikko(QStringLiteral("mnuMuokkaa"), QStringLiteral("&Muokkaa"));
    valikot::kohta(muokkaa, QStringLiteral("mnuMuokkaaLisaa"), QStringLiteral("&Lisää ostolasku..."),
                   [this] { mnuMuokkaaLisaa_Click(); });
    valikot::kohta(muokkaa, QStringLiteral("mnuMuokkaaKorjaa"), QStringLiteral("&Korjaa ostolaskua..."),
                   [this] { mnuMuokkaaKorjaa_Click(); });
    valikot::kohta(muokkaa, QStringLiteral("mnuMuokkaaKorjaaTiliointia"), QStringLiteral("Korjaa &tiliöintiä..."),
                   [this] { KorjaaTiliointia(); });
    valikot::kohta(muokkaa, QStringLiteral("mnuMuokkaaPoista"), QStringLiteral("&Poista ostolasku..."), [this] {
        if (!gAvoimetRs || !grd()->currentIndex().isValid()) return;
        // PoistaOstolasku takes no argument, so the recordset must first be moved from wherever it
        // stood to the row chosen in the grid; otherwise another invoice would be the current one.
        gAvoimetRs->setAbsolutePosition(grd()->currentIndex().row());
        PoistaOstolasku();
    });
    muokkaa->addSeparator();
    valikot::kohta(muokkaa, QStringLiteral("mnuMuokkaaEtsi"), QStringLiteral("&Etsi..."),
                   [this] { mnuMuokkaaEtsi_Click(); });
    valikot::kohta(muokkaa, QStringLiteral("mnuEtsiIBAN"), QStringLiteral("Etsi seuraava, josta puuttuu &IBAN"),
                   [this] { etsiSeuraava(ostolaskut::puuttuvaIbanEhto); });
    valikot::kohta(muokkaa, QStringLiteral("mnuEtsiMerkitty"), QStringLiteral("Etsi seuraava, jossa maksuun-merkintä"),
                   [this] { etsiSeuraava(ostolaskut::maksuunMerkittyEhto); });
    // F5 starts this without opening the menu, so the typed text is stored here rather than by
    // aboutToShow.
    QAction* hae = valikot::kohta(muokkaa, QStringLiteral("mnuMuokkaaHae"), QStringLiteral("&Hae..."), [this] {
        kirjoitaMuokkaus();
        HakuehtoAvoimille(this);
    });
    hae->setShortcut(Qt::Key_F5);
    hae->setShortcutContext(Qt::WindowShortcut);
    // The action is also added to the window itself, so the shortcut has a widget in this window
    // to act from and does not depend on the menu alone.
    addAction(hae);
    muokkaa->addSeparator();
    QMenu* sarakevalikko = valikot::alivalikko(muokkaa, QStringLiteral("mnuSarakkeet"), QStringLiteral("Sarakkeet .."));
    valikot::kohta(sarakevalikko, QStringLiteral("mnuNaytaSarakkeet"), QStringLiteral("Näytä kaikki sarakkeet"),
                   [this] { se_AvaaGridSarat(this); });
    valikot::kohta(sarakevalikko, QStringLiteral("mnuTallennaLeveydet"), QStringLiteral("Tallenna sarakeleveydet"),
                   [this] { sarakeleveydet(&se_TallennaGridLeveydet); });
    valikot::kohta(sarakevalikko, QStringLiteral("mnuLueLeveydet"), QStringLiteral("Lue sarakeleveydet"),
                   [this] { sarakeleveydet(&se_LueGridLeveydet); });
    muokkaa->addSeparator();
    valikot::kohta(muokkaa, QStringLiteral("mnuTarkastaIBAN"), QStringLiteral("Tarkasta IBAN tilinumerot"),
                   TarkastaIBANit);
    valikot::kohta(muokkaa, QStringLiteral("mnuLiitaLeikepoydalta"),
                   QStringLiteral("Liitä leikepöydältä (työkalu palautuksiin)"), TuoKertamaksutLeikepoydalta);
    valikot::kohta(muokkaa, QStringLiteral("mnuPoistaMaksettuja"), QStringLiteral("Poista &maksettuja ostolaskuja..."),
                   [this] { frmPoistaMaksettuja::nayta(this); });
    // The item is created but kept out of sight; its action still exists under its name.
    valikot::kohta(muokkaa, QStringLiteral("mnuYhdistaDOSavoimet"), QStringLiteral("&Yhdistä DOS-avoimet..."),
                   YhdistaDOSavoimet)
        ->setVisible(false);
}

void frmAvoimet::rakennaMaarita()
{
    // The shell connects the items of its own windows when it shows this window.
    QMenu* maarita = omaValikko(QStringLiteral("mnuMaarita"), QStringLiteral("Mää&ritä"));
    // The handlers left empty in this menu mark the shell's items; the others open their window
    // directly with this window as argument.
    valikot::kohta(maarita, QStringLiteral("mnuPerustiedot"), QStringLiteral("&Perustiedot..."), [] {});
    valikot::kohta(maarita, QStringLiteral("mnuAvointenJarjestys"), QStringLiteral("&Avointen järjestys..."),
                   [this] { frmAvointenNakymisjarjestys::nayta(this); });
    valikot::kohta(maarita, QStringLiteral("mnuTulostuspaiva"), QStringLiteral("&Tulostuspäivä ja Y-tunnus..."), [] {});
    valikot::kohta(maarita, QStringLiteral("mnuPvmTarkistus"), QStringLiteral("P&äivämäärien tarkistus..."),
                   [this] { frmPvmEro::nayta(this); });
    valikot::kohta(maarita, QStringLiteral("mnuMyyjakortistonPolku"), QStringLiteral("&Myyjäkortiston polku..."),
                   [] {});
    valikot::kohta(maarita, QStringLiteral("mnuTiliointiNettoBrutto"),
                   QStringLiteral("Tiliöinti netto/bruttokirjauksin..."),
                   [this] { frmMaaritaTiliointiNettoBrutto::nayta(this); });
    valikot::kohta(maarita, QStringLiteral("mnuTositenumeronTarkistus"), QStringLiteral("Tositenumeron tarkistus..."),
                   [this] { frmMaaritaTositenumeroKaytossa::nayta(this); });
    valikot::kohta(maarita, QStringLiteral("mnuViestinOletustyyppi"), QStringLiteral("&Viestin oletustyyppi..."),
                   [this] { frmMaaritaViestinTyyppi::nayta(this); });
    valikot::kohta(maarita, QStringLiteral("mnuValuutanPaikka"),
                   QStringLiteral("Va&luutan paikka ostolaskunlisäysikkunassa..."),
                   [this] { frmMaaritaValuutanPaikka::nayta(this); });
    valikot::kohta(maarita, QStringLiteral("mnuFinvoicenKohdistus"), QStringLiteral("Finvoicen kohdistus..."), [] {});
}

void frmAvoimet::rakennaMaksu()
{
    QMenu* maksu = omaValikko(QStringLiteral("mnuMaksu"), QStringLiteral("Mak&su"));
    // The functions are given in the order all, due, discount valid, discount expiring, as
    // merkintakomennot pairs them with its captions. They are plain function pointers, so a lambda
    // that captures something cannot be passed.
    merkintakomennot(maksu, QStringLiteral("mnuMerkitse"), QStringLiteral("&Merkitse"),
                     {MerkitseKaikki, MerkitseEraantyneet, MerkitseKassaAle, MerkitseKassaAleTanaan});
    merkintakomennot(maksu, QStringLiteral("mnuMerkitseSailyttaen"), QStringLiteral("Merkitse &säilyttäen"),
                     {MerkitseSailyttaenKaikki, MerkitseSailyttaenEraantyneet, MerkitseSailyttaenKassaAle,
                      MerkitseSailyttaenKassaAleTanaan});
    merkintakomennot(
        maksu, QStringLiteral("mnuPoistaMerkinta"), QStringLiteral("&Poista merkintä"),
        {MerkintaPoistaKaikki, MerkintaPoistaEraantyneet, MerkintaPoistaKassaAle, MerkintaPoistaKassaAleTanaan});
    QMenu* lista =
        valikot::alivalikko(maksu, QStringLiteral("mnuTulostaMaksulista"), QStringLiteral("&Tulosta maksulista"));
    valikot::kohta(lista, QStringLiteral("mnuMaksulistaLmp"), QStringLiteral("&LMP-tiedostoksi..."),
                   [] { MaksuaineistoTiedostoksi(QStringLiteral("LMP")); });
    valikot::kohta(lista, QStringLiteral("mnuMaksulistaSepa"), QStringLiteral("&SEPA-tilisiirron XML-tiedostoksi..."),
                   [] { MaksuaineistoTiedostoksi(QStringLiteral("SEPA")); });
    valikot::kohta(lista, QStringLiteral("mnuMaksulistaRuudulle"), QStringLiteral("&Ruudulle"), MaksulistaRuudulle);
    valikot::kohta(lista, QStringLiteral("mnuMaksulistaPaperille"), QStringLiteral("&Paperille..."),
                   MaksulistaPaperille);
    valikot::kohta(lista, QStringLiteral("mnuMaksulistaAsetukset"), QStringLiteral("P&aperin asetukset..."),
                   [this] { frmMaksulistaPapAsetukset::nayta(this); });
    maksu->addSeparator();
    valikot::kohta(maksu, QStringLiteral("mnuPalautaMaksuera"), QStringLiteral("Palauta avoimeksi maksu&erä..."),
                   [this] { frmPeruutaMaksuera::nayta(this); });
    valikot::kohta(maksu, QStringLiteral("mnuPalautaMaksu"), QStringLiteral("Palauta &avoimeksi maksu..."),
                   [this] { frmPeruutaMaksu::nayta(this); });
    valikot::kohta(maksu, QStringLiteral("mnuNollaaSuorTosno"), QStringLiteral("&Nollaa suorituksen tositenumero..."),
                   NollaaSuorituksenTositenumero);
}

void frmAvoimet::rakennaTulosta()
{
    QMenu* tulosta = omaValikko(QStringLiteral("mnuTulosta"), QStringLiteral("T&ulosta"));
    tulosteet(tulosta, "mnuSaapuneet", "&Saapuneet laskut");
    tulosteet(tulosta, "mnuSaapuneetEraantyvat", "Saapuneet erääntyvät");
    tulosteet(tulosta, "mnuMaksetut", "&Maksetut ostolaskut");
    tulosteet(tulosta, "mnuMaksueralista", "Maksuerä&lista");
    tulosteet(tulosta, "mnuAvoimetLaskut", "&Avoimet ostolaskut");
    tulosteet(tulosta, "mnuAvoimetPerPvm", "Avoimet per &pvm");
    tulosteet(tulosta, "mnuAvoimetPerPvmMyyjittain", "A&voimet per pvm myyjittäin");
    tulosteet(tulosta, "mnuEraantymispaiva", "&Erääntymispäivän raportti");
    tulosteet(tulosta, "mnuEraantyneet", "E&rääntyneet");
    QMenu* eraantymis =
        valikot::alivalikko(tulosta, QStringLiteral("mnuEraantymisraportti"), QStringLiteral("Er&ääntymisraportti"));
    // This report has a single entry of its own, while the three beside it get the usual submenu
    // of outputs.
    valikot::tulossa(eraantymis, QStringLiteral("mnuErPaivanLaskut"), QStringLiteral("&Päivän laskut..."));
    tulosteet(eraantymis, "mnuErPaivanSummat", "Päivän &summat");
    tulosteet(eraantymis, "mnuErPaivanSummatIlmanNollia", "Päivän summat ilman &nollia");
    tulosteet(eraantymis, "mnuErViikonSummat", "&Viikon summat");
    tulosteet(tulosta, "mnuKassaAlennukset", "&Kassa-alennukset");
    tulosteet(tulosta, "mnuOstotMyyjalta", "Ostot m&yyjältä");
    tulosteet(tulosta, "mnuMyyjanAvoimet", "Myy&jän avoimet");
    QMenu* myyjien = valikot::alivalikko(tulosta, QStringLiteral("mnuMyyjien"), QStringLiteral("Myyjien"));
    valikot::tulossa(myyjien, QStringLiteral("mnuMyyjienKaikki"), QStringLiteral("&Kaikki laskut"));
    valikot::tulossa(myyjien, QStringLiteral("mnuMyyjienAvoimet"), QStringLiteral("&Avoimet laskut"));
    QMenu* saldot = valikot::alivalikko(myyjien, QStringLiteral("mnuMyyjienSaldot"), QStringLiteral("Avoimet &saldot"));
    valikot::tulossa(saldot, QStringLiteral("mnuMyyjienSaldotRuudulle"), QStringLiteral("&Ruudulle"));
    valikot::tulossa(saldot, QStringLiteral("mnuMyyjienSaldotPaperille"), QStringLiteral("&Paperille"));
    tulosteet(tulosta, "mnuTavaraostot", "&Tavaraostot");
    tulosta->addSeparator();
    const Kohta paivakirjat[] = {{"mnuLaskupaivakirja", "&Ostolaskupäiväkirja..."},
                                 {"mnuLaskupaivakirjaTileittain", "Ostolaskupäiväkirja tileittäin..."},
                                 {"mnuLaskupaivakirjaKustp", "Ostol-pvk tileittäin kustannusp..."}};
    kytkettavat(tulosta, paivakirjat);
    // One table serves two submenus. Under "mnuKustpYhteenveto" the items are left for the shell
    // to connect, while under "mnuYksKustp" they get their routine here.
    const Kohta kustannuspaikat[] = {{"OstorKp", "ostor kp"}, {"KirjanpKp", "kirjanp kp"}};
    // Runs parallel to kustannuspaikat: the same index joins the item "OstorKp" to the field
    // "Ostor kp". A new cost centre kind needs a row in both tables and a higher loop limit.
    const char* const kentat[] = {"Ostor kp", "Kirjanp kp"};
    QMenu* yhteenveto =
        valikot::alivalikko(tulosta, QStringLiteral("mnuKustpYhteenveto"), QStringLiteral("Kustannuspaikkayhteenveto"));
    QMenu* yksi =
        valikot::alivalikko(tulosta, QStringLiteral("mnuYksKustp"), QStringLiteral("Yhden kustannuspaikan tuloste"));
    kytkettavat(yhteenveto, kustannuspaikat, QStringLiteral("mnuKustpYhteenveto"));
    for (int i = 0; i < 2; ++i) {
        const Kohta& k = kustannuspaikat[i];
        // The name is copied into the lambda by value, since this variable is gone long before the
        // item is chosen.
        const QString kentta = QString::fromUtf8(kentat[i]);
        valikot::kohta(yksi, QStringLiteral("mnuYksKustp") + QString::fromUtf8(k.nimi), QString::fromUtf8(k.otsikko),
                       [kentta] { YksKustp(kentta); });
    }
    const Kohta suoritukset[] = {{"mnuSuorituspaivakirja", "S&uorituspäiväkirja..."},
                                 {"mnuSuorituspaivakirjaTileittain", "Suorituspäiväkirja tileittäin..."}};
    kytkettavat(tulosta, suoritukset);
    valikot::tulossa(tulosta, QStringLiteral("mnuRahoitusennuste"), QStringLiteral("Rahoitusennuste..."));
    rakennaKyselyt(tulosta);
    valikot::tulossa(tulosta, QStringLiteral("mnuResKausi"), QStringLiteral("Reskontran kausituloste..."));
}

void frmAvoimet::rakennaKyselyt(QMenu* tulosta)
{
    QMenu* kyselyt =
        valikot::alivalikko(tulosta, QStringLiteral("mnuKyselytilastot"), QStringLiteral("Kyselytilastot (S&QL)"));
    valikot::kohta(kyselyt, QStringLiteral("mnuLuoKyselyita"), QStringLiteral("&Luo kyselyitä..."), [] {});
    QMenu* valmiit =
        valikot::alivalikko(kyselyt, QStringLiteral("mnuValmiitKyselyt"), QStringLiteral("&Valmiit kyselyt"));
    // Every entry starts with a caption saying that it is undefined, and nimeaKyselyt later
    // replaces it where a title exists. The actions do nothing on their own.
    for (int n = 1; n <= kyselyja; ++n)
        valikot::kohta(valmiit, kyselynKohta(n), n == 1 ? QStringLiteral("Kysely 1 (määrittämättä)") : maarittamaton(n),
                       [] {});
}

void frmAvoimet::UudistaKyselyMenut()
{
    // All captions are reset first because nimeaKyselyt touches only queries that have a title.
    // Without the reset, a query whose title was removed would go on showing the old one.
    for (int n = 1; n <= kyselyja; ++n) findChild<QAction*>(kyselynKohta(n))->setText(maarittamaton(n));
    nimeaKyselyt();
}

void frmAvoimet::nimeaKyselyt()
{
    for (int n = 1; n <= kyselyja; ++n) {
        // Each query has its own file in the company's folder: query 3 is read from
        // sqlkysely3.oma.
        const QString otsikko = fe_LueIni(gYrityksenHakemisto + QStringLiteral("sqlkysely%1.oma").arg(n), QString(),
                                          QStringLiteral("txtOtsikko"));
        // A title "Ostot" for query 3 gives " 3 - Ostot". The title is filled in last, so a
        // percent sign with a digit in it is not taken for a place to fill. The action must
        // already have been made by rakennaKyselyt.
        if (!otsikko.isEmpty()) findChild<QAction*>(kyselynKohta(n))->setText(QStringLiteral(" %1 - %2").arg(n).arg(otsikko));
    }
}

void frmAvoimet::rakennaSuosikit()
{
    QMenu* suosikit = omaValikko(QStringLiteral("mnuSuosikit"), QStringLiteral("Suosikit (&f)"));
    // Neither this entry nor the editing command below does anything by itself; both have empty
    // handlers.
    valikot::kohta(suosikit, QStringLiteral("mnuSuosikki_0"), QStringLiteral("Suosikki 1"), [] {});
    suosikit->addSeparator();
    valikot::kohta(suosikit, QStringLiteral("mnuMuokkaaSuosikkeja"), QStringLiteral("Muokkaa suosikkeja"), [] {});
}

// ---- loading and layout ----

bool frmAvoimet::Form_Load()
{
    // The false among the arguments is the result when an error is trapped, so a failed load
    // reports the same as a missing recordset.
    return trapped(1009, lomake, "Form_Load", false, [this] {
        se_DebugOtsikko(this);
        if (!gAvoimetRs) return false;
        // The columns must exist before their widths can be set, so the recordset is bound first.
        dat()->setRecordset(gAvoimetRs, sarakkeet());
        nimeaKyselyt();
        // The default widths come first and the saved ones over them, so a column without a saved
        // width still gets a sensible one.
        ui::applyColumnWidths(*grd(), *dat());
        se_LueGridLeveydet(this, gYrityksenHakemisto + leveystiedosto);
        ui::Grid grid(grd());
        // A payment column saved narrower than 65 could hardly be used for marking, so it returns
        // to 1500, its width in the column table. A saved 0 becomes 1500, while 65 is kept.
        if (grid.columnWidth(maksuunSarake) < 65) grid.setColumnWidth(maksuunSarake, 1500);
        asetaMaksunappi();
        sijoitaSummapaneelit();
        return true;
    });
}

void frmAvoimet::asetaMaksunappi()
{
    const bool monipankki = monipankkiAsennettu();
    ui::setCaption(
        cmdMaksaMonipankilla_,
        monipankki ? QStringLiteral("Maksa Moni&pankilla") : QStringLiteral("Tallenna SEPA tilisiirron &XML tiedosto"));
    // The fixed width depends on the caption, but it is not allowed below the button's own size
    // hint, so a larger font does not cut the text.
    cmdMaksaMonipankilla_->setFixedWidth(
        qMax(pikseleina(monipankki ? 1605 : 3255), cmdMaksaMonipankilla_->sizeHint().width()));
}

void frmAvoimet::naytaAvoimet(double avoinnaYhteensa, double maksuunYhteensa)
{
    const std::shared_ptr<jet::Recordset> rs = gAvoimetRs;
    QList<ui::GridColumn> lukitut = sarakkeet();
    // Locks all but the last two columns. With twelve columns, indexes 0 to 9 become read-only,
    // and the notes (10) and the payment mark (11) can be edited.
    for (int i = 0; i < lukitut.size(); ++i) lukitut[i].readOnly = i < lukitut.size() - 2;
    ui::Grid grid(grd());
    QList<double> leveydet;
    // The widths are taken before the rebinding and put back after it, so a new search does not
    // undo the widths the user has set.
    for (int i = 0; i < grid.columnCount(); ++i) leveydet << grid.columnWidth(i);
    dat()->setRecordset(rs, lukitut);
    for (int i = 0; i < leveydet.size(); ++i) grid.setColumnWidth(i, leveydet[i]);
    pnlAvoinnaYht_->setText(ostolaskut::avoinnaTeksti(avoinnaYhteensa));
    // Within the MDI area the frame has to be maximised; maximising the widget inside it would not
    // fill the area.
    if (auto* lapsi = qobject_cast<QMdiSubWindow*>(parentWidget()))
        lapsi->showMaximized();
    else
        showMaximized();
    // The sum passed in is tied to the present state of the rows. Without it the first paint would
    // find a differing stamp and count all rows again.
    if (rs) maksuun_.laskettu(*rs, maksuunYhteensa);
    pnlMaksuunYht_->setText(ostolaskut::maksuunTeksti(maksuunYhteensa));
    sijoitaSummapaneelit();
}

// Counts both totals from the rows and asks the grid to repaint, so that the rows shown and the
// totals agree. This is the way back whenever the kept total cannot be adjusted.
void frmAvoimet::laskeSummatUudelleen()
{
    if (!gAvoimetRs) return;
    naytaSummat(ostolaskut::summatRiveilta(*gAvoimetRs));
    grd()->viewport()->update();
}

void frmAvoimet::naytaSummat(const ostolaskut::AvoimetSummat& summat)
{
    // Has to precede AvoimetMaksuunYhteensa, which shows the sum kept in maksuun_. The callers
    // have already made sure that gAvoimetRs is set.
    maksuun_.laskettu(*gAvoimetRs, summat.maksuun);
    pnlAvoinnaYht_->setText(ostolaskut::avoinnaTeksti(summat.avoinna));
    AvoimetMaksuunYhteensa();
}

// Completes what ennen began. When the kept total could be adjusted, only the payment panel is
// rewritten; otherwise both totals are counted from all rows.
void frmAvoimet::muutoksenJalkeen(int rivi)
{
    if (!gAvoimetRs) return;
    if (maksuun_.jalkeen(*gAvoimetRs, rivi))
        AvoimetMaksuunYhteensa();
    else
        laskeSummatUudelleen();
}

void frmAvoimet::AvoimetMaksuunYhteensa()
{
    // With no recordset the panel shows zero instead of a sum left from earlier rows.
    pnlMaksuunYht_->setText(ostolaskut::maksuunTeksti(gAvoimetRs ? maksuun_.summa() : 0));
}

// The search runs on the open items; a chosen result row comes back as the grid's current row.
void frmAvoimet::mnuMuokkaaEtsi_Click()
{
    kirjoitaMuokkaus();
    gHakuKohde = QStringLiteral("avostol");
    gKortistoRs = gAvoimetRs;
    gPeruttu = true;
    // The callbacks are registered under the search target before the search is started. They read
    // the global recordset and capture nothing of this window, so they do not depend on its
    // lifetime.
    asetaHakukutsuja(gHakuKohde,
                     {[] { return gAvoimetRs; },
                      [] {
                          // The window is looked up when the result arrives, since it may have
                          // been unloaded during the search.
                          if (frmAvoimet* ikkuna = ladattu()) ikkuna->naytaNykyinenRivi();
                      }});
    core::run(core::hooks().showSearch);
}

void frmAvoimet::kirjoitaMuokkaus()
{
    kirjoitaAvoinMuokkaus(grd());
}

void frmAvoimet::sijoitaSummapaneelit()
{
    // The same vertical offsets are counted into the panel's fixed height in rakennaAlapaneeli, so
    // the two must be changed together.
    ui::placeUnderColumns({{pnlAvoinnaYht_, avoinnaSarake}, {pnlMaksuunYht_, maksuunSarake}}, grd(), 2);
    ui::placeUnderColumns({{cmdMerkitseKaikki_, maksuunSarake}}, grd(), pnlMaksuunYht_->height() + 4);
}

void frmAvoimet::resizeEvent(QResizeEvent* tapahtuma)
{
    QWidget::resizeEvent(tapahtuma);
    trapped(1117, lomake, "Form_Resize", [this] { sijoitaSummapaneelit(); });
}

// Watches the grid's viewport and passes every event on, so the painting and resizing themselves
// go ahead as usual. The paint branch calls naytaSummat, which renews the stamp so that the next
// paint does not count again; laskeSummatUudelleen would ask for another repaint from within this
// one.
bool frmAvoimet::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    // Rows about to be painted as they are now, after another's write, are counted in the totals.
    if (kohde == grd()->viewport() && tapahtuma->type() == QEvent::Paint && gAvoimetRs && gAvoimetRs->isOpen()
        && jet::changeStamp(*gAvoimetRs) != maksuun_.leima())
        trapped(0, lomake, "grd_Paint", [this] { naytaSummat(ostolaskut::summatRiveilta(*gAvoimetRs)); });
    if (kohde == grd()->viewport() && tapahtuma->type() == QEvent::Resize)
        trapped(1117, lomake, "Form_Resize", [this] {
            // No figure shows cut; titles, names, goods and invoice numbers cut while the grid has
            // room beside its columns take it.
            ui::widenToValues(grd(), lukusarakkeet);
            // The free room is shared only after the figures have the width they need, and the
            // totals are placed last, when the columns have their final positions.
            ui::widenIntoFreeRoom(grd(), lukusarakkeet + tekstisarakkeet);
            sijoitaSummapaneelit();
        });
    return LapsiIkkuna::eventFilter(kohde, tapahtuma);
}

void frmAvoimet::grd_ColResize()
{
    trapped(1118, lomake, "grd_ColResize", [this] { sijoitaSummapaneelit(); });
}

void frmAvoimet::closeEvent(QCloseEvent* tapahtuma)
{
    // Saved while the window and its columns are still intact. A later unload finds the widths
    // already saved and does not write them again.
    tallennaLeveydet();
    QWidget::closeEvent(tapahtuma);
}

void frmAvoimet::tallennaLeveydet()
{
    // Both closing and unloading come here, and only the first of them writes. With no company
    // folder set, the bare file name would point to the current directory, so nothing is written.
    if (tallennettu_ || gYrityksenHakemisto.isEmpty()) return;
    tallennettu_ = true;
    se_TallennaGridLeveydet(this, gYrityksenHakemisto + leveystiedosto);
}

// ---- commands ----

void frmAvoimet::grd_DblClick()
{
    trapped(0, lomake, "grd_DblClick", [this] {
        if (!gAvoimetRs || !grd()->currentIndex().isValid()) return;
        // The editor is closed before the mark is toggled; if it were stored afterwards, its text
        // would overwrite the new mark.
        kirjoitaMuokkaus();
        const int rivi = grd()->currentIndex().row();
        // The line shows the invoice as it is now, also when the change is refused because
        // another workstation changed or deleted it since the line was shown.
        const auto naytaRivi = qScopeGuard([&] { dat()->refreshRow(rivi); });
        // vaihdaMaksuehdotus is given only the recordset, so the row to toggle is chosen by its
        // position.
        gAvoimetRs->setAbsolutePosition(rivi);
        // The mark is toggled from what the line showed when the double click began, not from
        // what its first click showed anew.
        dat()->actOnGesture();
        // The result tells whether the change went through. A refusal is told to the user with the
        // given text and leads to a full count below, since the rows are then known to have
        // changed elsewhere.
        const bool muutettu = runOrTellRefusal(
            [&] {
                // The toggle writes to the recordset directly and not through the grid's model, so
                // the store hooks set in the constructor do not run. This call and
                // muutoksenJalkeen below do their work.
                maksuun_.ennen(*gAvoimetRs, rivi);
                ostolaskut::vaihdaMaksuehdotus(*gAvoimetRs);
            },
            merkintaaEiMuutettu);
        if (muutettu)
            muutoksenJalkeen(rivi);
        else
            laskeSummatUudelleen();
    });
}

// Opens the invoice for correction only while its state is still fully open; for any other state
// it shows a message that points to the window of all ledger entries. With no row chosen nothing
// happens.
void frmAvoimet::mnuMuokkaaKorjaa_Click()
{
    trapped(1065, lomake, "mnuMuokkaaKorjaa_Click", [this] {
        const std::optional<QString> rivi = nykyinenReskontratunniste();
        if (!rivi) return;
        // Reads the chosen invoice because nykyinenReskontratunniste has just moved the recordset
        // to it; the order of the two cannot be changed.
        if (gAvoimetRs->value(QStringLiteral("Tila")).toString() == ostolaskut::tilaAvoin) {
            frmLisaaOstolasku::avaa(frmLisaaOstolasku::Tila::Korjaus, *rivi);
            return;
        }
        ui::MsgBox(
            QStringLiteral("Ostolasku ei ole enää täysin avoin. En voi korjata tätä kautta. Korjaa tarvittaessa "
                           "valitsemalla Ikkuna|Kaikki reskontratapahtumat."));
    });
}

// Gives the identifier of the grid's current row, or nothing when there is no recordset or no
// current row. It also stores the typed text and leaves the recordset on that row, which
// mnuMuokkaaKorjaa_Click relies on.
std::optional<QString> frmAvoimet::nykyinenReskontratunniste()
{
    if (!gAvoimetRs || !grd()->currentIndex().isValid()) return std::nullopt;
    kirjoitaMuokkaus();
    gAvoimetRs->setAbsolutePosition(grd()->currentIndex().row());
    return gAvoimetRs->value(QStringLiteral("Reskontratunniste")).toString();
}

// An entry window already open comes to the front.
void frmAvoimet::mnuMuokkaaLisaa_Click()
{
    // Asked before avaa, because afterwards an entry window may be loaded in either case. With one
    // already open, the text being typed in the grid is left in its editor.
    if (!frmLisaaOstolasku::ladattu()) kirjoitaMuokkaus();
    frmLisaaOstolasku::avaa(frmLisaaOstolasku::Tila::Uusi);
}

// As the menu's command, but an entry window left open behind may also be dropped for a new one.
void frmAvoimet::cmdLisaa_Click()
{
    trapped(0, lomake, "cmdLisaa_Click", [this] {
        // The question is put only when an entry window is open. Yes keeps it and the call below
        // brings it forward; any other answer unloads it first, so the same call opens an empty
        // one.
        if (frmLisaaOstolasku::ladattu()
            && ui::MsgBox(
                   QStringLiteral("Palataanko jatkamaan taustalla auki olevan ostolaskun/tiliöinnin korjaamista?"),
                   ui::vbYesNo, QStringLiteral("Lisäysikkuna oli taustalla auki"))
                != ui::vbYes)
            frmLisaaOstolasku::pura();
        mnuMuokkaaLisaa_Click();
    });
}

// Opens the chosen invoice for its account postings alone. Unlike mnuMuokkaaKorjaa_Click it does
// not look at the state, so a partly paid invoice can be opened this way too.
void frmAvoimet::KorjaaTiliointia()
{
    trapped(0, lomake, "KorjaaTiliointia", [this] {
        if (const std::optional<QString> rivi = nykyinenReskontratunniste())
            frmLisaaOstolasku::avaa(frmLisaaOstolasku::Tila::VainTiliointi, *rivi);
    });
}

void frmAvoimet::etsiSeuraava(const QString& ehto)
{
    trapped(0, lomake, "mnuEtsiSeuraava_Click", [&] {
        if (!gAvoimetRs) return;
        // The search starts from the row the user is on. Without a current row it goes on from
        // where the recordset stands.
        if (grd()->currentIndex().isValid()) gAvoimetRs->setAbsolutePosition(grd()->currentIndex().row());
        // When nothing matches, the grid keeps its current row and no message is shown here.
        if (ostolaskut::etsiSeuraava(*gAvoimetRs, ehto)) naytaNykyinenRivi();
    });
}

// The function passed in either saves or reads the widths of the company's file. Reading can move
// the columns, so the totals are placed again in both cases.
void frmAvoimet::sarakeleveydet(void (*toiminto)(const ui::Window&, const QString&))
{
    toiminto(this, gYrityksenHakemisto + leveystiedosto);
    sijoitaSummapaneelit();
}
