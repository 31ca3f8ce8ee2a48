#include "register/frmrivitila.h"

#include "common/iban.h"
#include "common/leikepoyta.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/otsikko_ikkunat.h"
#include "core/valikko_ikkunat.h"
#include "platform/ui/view_writes.h"
#include "platform/ui/data_control.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "register/frmhaku.h"
#include "register/frmkorvaa.h"
#include "register/frmrajattu.h"
#include "register/frmrajaus.h"
#include "register/frmrajaussql.h"
#include "register/frmselaustila.h"
#include "register/frmyhdistacsv.h"
#include "register/hintalaput_ikkunat.h"
#include "register/jarjestys_ikkunat.h"
#include "register/komuokkaa.h"
#include "register/kortistoikkuna.h"
#include "register/kortistovalikot_ikkunat.h"
#include "register/kotiedosto.h"
#include "register/rivitila.h"
#include "register/tilitaydennys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFrame>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char* const ikkuna = "frmRivitila";

QMenu* valikko(QMenuBar* palkki, const QString& nimi, const QString& otsikko)
{
    QMenu* uusi = palkki->addMenu(otsikko);
    uusi->setObjectName(nimi);
    return uusi;
}

// A menu entry; without a handler its command belongs to a part of the register still to come and
// the entry stays disabled.
QAction* kohta(QMenu* valikko, const QString& nimi, const QString& otsikko, std::function<void()> toiminto = {})
{
    return toiminto ? valikot::kohta(valikko, nimi, otsikko, std::move(toiminto))
                    : valikot::tulossa(valikko, nimi, otsikko);
}

QString tekstina(const QVariant& arvo)
{
    return arvo.isNull() ? QString() : arvo.toString();
}

bool onMyyjat()
{
    return gKortistoTaulu == QStringLiteral("Myyjät");
}

Pankkitiedot lueTiedot(const jet::Recordset& rs)
{
    return {tekstina(rs.value(myyjakentta::pankki)), tekstina(rs.value(myyjakentta::tili)),
            tekstina(rs.value(myyjakentta::iban)), tekstina(rs.value(myyjakentta::bic))};
}

void kirjoitaTiedot(jet::Recordset& rs, const Pankkitiedot& tiedot)
{
    const auto arvo = [](const QString& teksti) { return teksti.isEmpty() ? QVariant() : QVariant(teksti); };
    rs.edit();
    rs.setValue(myyjakentta::pankki, arvo(tiedot.pankki));
    rs.setValue(myyjakentta::tili, arvo(tiedot.tili));
    rs.setValue(myyjakentta::iban, arvo(tiedot.iban));
    rs.setValue(myyjakentta::bic, arvo(tiedot.bic));
    rs.update();
}

}  // namespace

void frmRivitila::ladattaessa()
{
    lisaaKortistoalueelle(this);
    Form_Load();
}

void frmRivitila::purettaessa()
{
    puraKortistoikkuna(this);
}

frmRivitila::frmRivitila()
{
    setObjectName(QStringLiteral("frmRivitila"));
    setWindowTitle(QStringLiteral("Rivitila"));
    datKortisto_ = ui::control<ui::DataControl>(this, QStringLiteral("datKortisto"));
    datKortisto_->hide();
    auto* SSPanel1 = ui::control<QFrame>(this, QStringLiteral("SSPanel1"));
    grdRivitila_ = ui::gridFillingPanel(SSPanel1, QStringLiteral("grdRivitila"));
    malli_ = new ui::RecordsetModel(this);
    malli_->setNewRowLine(true);
    malli_->setBeforeStore(
        [this](int rivi, int sarake, QVariant& arvo) { return grdRivitila_BeforeColUpdate(rivi, sarake, arvo); });
    malli_->setAfterStore([this](int rivi, int sarake) { grdRivitila_AfterColUpdate(rivi, sarake); });
    malli_->setAfterInsert([this](int) { grdRivitila_AfterInsert(); });
    grdRivitila_->setModel(malli_);
    malli_->followGesturesOf(*grdRivitila_);
    // A double-click copies the row into the subset; typing and F2 edit a cell.
    grdRivitila_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    grdRivitila_->viewport()->installEventFilter(this);
    grdRivitila_->verticalHeader()->viewport()->installEventFilter(this);
    connect(grdRivitila_, &QTableView::doubleClicked, this, &frmRivitila::grdRivitila_DblClick);
    connect(grdRivitila_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& nykyinen) { rivinVaihtui(nykyinen.row()); });
    connect(datKortisto_, &ui::DataControl::repositioned, this, &frmRivitila::datKortisto_Reposition);
    ilmoitaTallennusvirheet(malli_, this);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->setContentsMargins(0, 0, 0, 0);
    asettelu->setMenuBar(new QMenuBar(this));
    asettelu->addWidget(SSPanel1, 1);
    rakennaValikot();
    // Never so narrow that a menu hides behind the bar's overflow button.
    setMinimumWidth(asettelu->menuBar()->sizeHint().width());
}

void frmRivitila::rakennaValikot()
{
    auto* palkki = static_cast<QMenuBar*>(layout()->menuBar());
    QMenu* tiedosto = valikko(palkki, QStringLiteral("mnuTiedosto"), QStringLiteral("&Tiedosto"));
    kohta(tiedosto, QStringLiteral("mnuTiedostoUusi"), QStringLiteral("&Uusi kortisto..."), [] { TiedostoUusi(); });
    kohta(tiedosto, QStringLiteral("mnuTiedostoAvaa"), QStringLiteral("&Avaa kortisto..."), [] { TiedostoAvaa(); });
    kohta(tiedosto, QStringLiteral("mnuYhdista"), QStringLiteral("&Yhdistä kortisto..."), [] { YhdistaKortisto(); });
    kohta(tiedosto, QStringLiteral("mnuYhdistaDos"), QStringLiteral("Yhdistä &DOS-kortisto..."), [this] {
        YhdistaDOSkortisto();
        paivitaRivit();
    });
    kohta(tiedosto, QStringLiteral("mnuTallennaDos"), QStringLiteral("&Tallenna DOS-kortistoksi..."), [] {
        TallennaDOSkortistoksi(QStringLiteral("rivitila"));
    })->setVisible(false);
    kohta(tiedosto, QStringLiteral("mnuYhdistaCsv"), QStringLiteral("Yhdistä &csv-tiedosto..."), [this] {
        se_RsYhdistaCsv(*gKortistoRs);
        paivitaRivit();
    });
    kohta(tiedosto, QStringLiteral("mnuTallennaCsv"), QStringLiteral("Tall&enna csv-tiedosto..."),
          [] { se_RsLevylleCsv(*gKortistoRs->clone()); });
    tiedosto->addSeparator();
    kohta(tiedosto, QStringLiteral("mnuLopeta"), QStringLiteral("&Lopeta"), [] { TiedostoLopeta(); });

    QMenu* muokkaa = valikko(palkki, QStringLiteral("mnuMuokkaa"), QStringLiteral("&Muokkaa"));
    kohta(muokkaa, QStringLiteral("mnuKopioi"), QStringLiteral("&Kopioi leikepöydälle"),
          [] { se_RsLeikepoydalle(*gKortistoRs->clone()); });
    kohta(muokkaa, QStringLiteral("mnuKopioiSahkopostit"), QStringLiteral("Kopioi sähköpostiosoitteet leikepöydälle"),
          [] { KopioiSahkopostiosoitteetLeikepoydalle(*gKortistoRs); });
    kohta(muokkaa, QStringLiteral("mnuLiita"), QStringLiteral("&Liitä leikepöydältä"), [this] {
        se_RsLeikepoydalta(*gKortistoRs);
        paivitaRivit();
    });
    kohta(muokkaa, QStringLiteral("mnuEtsi"), QStringLiteral("&Etsi"), [] {
        gHakuKohde = QStringLiteral("myyjäkortisto");
        frmHaku::lataa()->naytaModaalisesti();
    });
    kohta(muokkaa, QStringLiteral("mnuEtsiIlmanIbania"), QStringLiteral("Etsi seuraava, jolta puuttuu &IBAN"),
          [this] { mnuEtsiIlmanIbania_Click(); });
    kohta(muokkaa, QStringLiteral("mnuKorvaa"), QStringLiteral("&Korvaa..."), [] { frmKorvaa::nayta(); });
    kohta(muokkaa, QStringLiteral("mnuKorvaaRivinvaihdot"), QStringLiteral("Ko&rvaa enter ja sarkain tyhjällä..."),
          [this] { mnuKorvaaRivinvaihdot_Click(); });
    kohta(muokkaa, QStringLiteral("mnuLisaaEteen"), QStringLiteral("Lisää e&teen"), [this] { mnuLisaaEteen_Click(); });
    mnuTilistaIbanJaBic_ = kohta(muokkaa, QStringLiteral("mnuTilistaIbanJaBic"),
                                 QStringLiteral("Tilistä IBAN ja BIC..."), [this] { mnuTilistaIbanJaBic_Click(); });
    mnuVertaaTiliJaIban_ = kohta(muokkaa, QStringLiteral("mnuVertaaTiliJaIban"),
                                 QStringLiteral("Vertaa suomitili ja IBAN"), [this] { mnuVertaaTiliJaIban_Click(); });
    muokkaa->addSeparator();
    mnuPoista_ = kohta(muokkaa, QStringLiteral("mnuPoista"), QStringLiteral("&Poista"), [this] { mnuPoista_Click(); });
    kohta(muokkaa, QStringLiteral("mnuJarjestaValiaikaisesti"), QStringLiteral("Järjestä &väliaikaisesti..."), [] {
        gJarjestaRajatut = false;
        naytaJarjesta();
    })->setVisible(false);
    kohta(muokkaa, QStringLiteral("mnuJarjesta"), QStringLiteral("&Järjestä..."), [] { AakkostaPysyvasti(); });
    muokkaa->addSeparator();
    kohta(muokkaa, QStringLiteral("mnuNaytaSarat"), QStringLiteral("&Näytä kaikki sarat"),
          [this] { se_AvaaGridSarat(this); });

    QMenu* tulosta = valikko(palkki, QStringLiteral("mnuTulosta"), QStringLiteral("T&ulosta"));
    kohta(tulosta, QStringLiteral("mnuTarratArkille"), QStringLiteral("tarrat &arkille"), [] {
        auto rs = gKortistoRs->clone();
        if (gKortistoRs->hasCurrentRecord()) rs->setBookmark(gKortistoRs->bookmark());
        tarratArkille(rs);
    });
    kohta(tulosta, QStringLiteral("mnuOsoitteisto"), QStringLiteral("&Osoitteisto"))->setVisible(false);

    omatulostevalikko(palkki, QStringLiteral("mnuOmatulosteAk1"), QStringLiteral("frmRivitila"));

    QMenu* osakortisto = valikko(palkki, QStringLiteral("mnuOsakortisto"), QStringLiteral("&Osakortisto"));
    kohta(osakortisto, QStringLiteral("mnuValitseJoukko"), QStringLiteral("&Valitse joukko..."),
          [] { frmRajaus::nayta(); });
    kohta(osakortisto, QStringLiteral("mnuValitseJoukkoSql"), QStringLiteral("&Valitse joukko (SQL)..."),
          [] { frmRajausSQL::nayta(); });
}

void frmRivitila::Form_Load()
{
    trapped(0, ikkuna, "Form_Load", [&] {
        se_DebugOtsikko(this);
        mnuTilistaIbanJaBic_->setVisible(gTyovaihe == QLatin1String("mk"));
        mnuVertaaTiliJaIban_->setVisible(gTyovaihe == QLatin1String("mk"));
        sido();
    });
}

void frmRivitila::sido()
{
    QList<ui::GridColumn> sarakkeet;
    if (gKortistoRs)
        for (int i = 0; i < gKortistoRs->fieldCount(); ++i)
            sarakkeet.append({gKortistoRs->field(i).name, kortistonSarakeotsikko(*gKortistoRs, i)});
    malli_->setRecordset(gKortistoRs, sarakkeet);
    datKortisto_->setRecordset(gKortistoRs);
}

void frmRivitila::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

bool frmRivitila::grdRivitila_BeforeColUpdate(int, int sarake, QVariant& arvo)
{
    const QString otsikko = malli_->headerData(sarake, Qt::Horizontal).toString();
    if (otsikko == QLatin1String("Tili")) return hyvaksytaankoTili(arvo.toString());
    if (otsikko == QLatin1String("IBAN")) return hyvaksytaankoIban(arvo.toString());
    return true;
}

void frmRivitila::grdRivitila_AfterColUpdate(int, int sarake)
{
    trapped(0, ikkuna, "grdRivitila_AfterColUpdate", [&] {
        const int kentta = malli_->fieldOf(sarake);
        if (onMyyjat() && (kentta == myyjakentta::tili || kentta == myyjakentta::iban)
            && !tekstina(gKortistoRs->value(kentta)).trimmed().isEmpty()) {
            Pankkitiedot tiedot = lueTiedot(*gKortistoRs);
            taydennaRivilla(kentta, tiedot);
            kirjoitaTiedot(*gKortistoRs, tiedot);
        }
        // The card shows the row as it is stored now.
        naytaNykyinenRivi();
    });
}

void frmRivitila::grdRivitila_AfterInsert()
{
    trapped(0, ikkuna, "grdRivitila_AfterInsert", [&] {
        gKortistoRs->moveLast();
        numeroiRivi(*gKortistoRs);
        naytaNykyinenRivi();
    });
}

// The hooks run while the grid stores a typed cell: its editor is still open, and Tab goes on
// to the next cell of this row. Only the row is shown again, so the grid keeps its current cell.
void frmRivitila::naytaNykyinenRivi()
{
    malli_->refreshRow(gKortistoRs->absolutePosition());
    ui::DataControl::announce(*gKortistoRs);
}

void frmRivitila::grdRivitila_DblClick()
{
    trapped(0, ikkuna, "grdRivitila_DblClick", [&] {
        if (gKortistoRs->recordCount() == 0 || !gKortistoRs->hasCurrentRecord()) return;
        if (frmRajattu* rajattu = frmRajattu::ladattu())
            rajattu->lisaaKortistonRivi();
        else
            kopioiRajattuun(*gKortistoRs);
    });
}

// A new current row in the grid is the current row of every window on the register.
void frmRivitila::rivinVaihtui(int rivi)
{
    if (seurataan_ || !gKortistoRs || rivi < 0 || rivi >= gKortistoRs->recordCount()) return;
    trapped(0, ikkuna, "grdRivitila_RowColChange", [&] {
        // A card whose typing its record no longer takes keeps it, and the grid goes back to it.
        if (gKortistoRs->absolutePosition() != rivi
            && runOrTellRefusal([] { ui::DataControl::storeTypedChanges(*gKortistoRs); }, muutostaEiTallennettu))
            gKortistoRs->setAbsolutePosition(rivi);
        ui::DataControl::announce(*gKortistoRs);
    });
}

// The card may have added or deleted the record: the rows follow before the current row does.
void frmRivitila::datKortisto_Reposition()
{
    if (!gKortistoRs) return;
    const int rivi = gKortistoRs->hasCurrentRecord() ? gKortistoRs->absolutePosition() : -1;
    seurataan_ = true;
    malli_->showThrough(rivi);
    seurataan_ = false;
    if (rivi < 0) return;
    const QModelIndex nykyinen = grdRivitila_->currentIndex();
    if (nykyinen.row() == rivi) return;
    seuraaRivia(malli_->index(rivi, qMax(0, nykyinen.column())));
}

// The grid shows its current row by the highlight alone, so the highlight goes where the record
// has gone; rows the user has chosen stay chosen for the commands that act on them.
void frmRivitila::seuraaRivia(const QModelIndex& rivi)
{
    QItemSelectionModel* valinta = grdRivitila_->selectionModel();
    seurataan_ = true;
    valinta->setCurrentIndex(rivi, valinta->selectedRows().isEmpty() ? QItemSelectionModel::ClearAndSelect
                                                                      : QItemSelectionModel::NoUpdate);
    seurataan_ = false;
}

// The rows read again as they are now, with what other workstations changed, added and deleted;
// the current row kept by its place.
void frmRivitila::paivitaRivit()
{
    const int sarake = qMax(0, grdRivitila_->currentIndex().column());
    const int rivi = gKortistoRs->hasCurrentRecord() ? gKortistoRs->absolutePosition() : -1;
    gKortistoRs->requery();
    if (rivi >= 0 && gKortistoRs->recordCount() > 0)
        gKortistoRs->setAbsolutePosition(qMin(rivi, gKortistoRs->recordCount() - 1));
    seurataan_ = true;
    malli_->reload();
    seurataan_ = false;
    if (gKortistoRs->hasCurrentRecord()) seuraaRivia(malli_->index(gKortistoRs->absolutePosition(), sarake));
    ui::DataControl::announce(*gKortistoRs);
}

// A press with Shift adds the rows from the row the selection started from to the pressed one;
// any other press starts a new selection there. Moving on with the left button down drags the
// current row, which the subset window takes in when dropped on its grid.
bool frmRivitila::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    if (tapahtuma->type() == QEvent::MouseMove && kohde == grdRivitila_->viewport())
        return vedaRivi(*static_cast<QMouseEvent*>(tapahtuma)) || QWidget::eventFilter(kohde, tapahtuma);
    if (tapahtuma->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(kohde, tapahtuma);
    const auto* hiiri = static_cast<QMouseEvent*>(tapahtuma);
    painettu_ = hiiri->position().toPoint();
    const bool otsake = kohde == grdRivitila_->verticalHeader()->viewport();
    const int rivi = otsake ? grdRivitila_->verticalHeader()->logicalIndexAt(hiiri->position().toPoint())
                            : grdRivitila_->rowAt(hiiri->position().toPoint().y());
    if (rivi < 0 || rivi >= malli_->rowCount()) return QWidget::eventFilter(kohde, tapahtuma);
    if (!(hiiri->modifiers() & Qt::ShiftModifier) || ankkuri_ < 0) {
        ankkuri_ = rivi;
        return QWidget::eventFilter(kohde, tapahtuma);
    }
    valitseVali(rivi);
    return true;
}

bool frmRivitila::vedaRivi(const QMouseEvent& hiiri)
{
    if (!(hiiri.buttons() & Qt::LeftButton) || (hiiri.modifiers() & Qt::ShiftModifier)) return false;
    if ((hiiri.position().toPoint() - painettu_).manhattanLength() < QApplication::startDragDistance()) return false;
    const int rivi = grdRivitila_->currentIndex().row();
    if (rivi < 0 || rivi >= malli_->rowCount() || !gKortistoRs || !gKortistoRs->hasCurrentRecord()) return false;
    auto* data = new QMimeData;
    data->setText(QString::number(rivi + 1));
    auto* veto = new QDrag(grdRivitila_);
    veto->setMimeData(data);
    veto->exec(Qt::CopyAction);
    return true;
}

void frmRivitila::valitseVali(int kohde)
{
    const int alku = qMin(ankkuri_, kohde);
    const int loppu = qMax(ankkuri_, kohde);
    const QItemSelection vali(malli_->index(alku, 0), malli_->index(loppu, malli_->columnCount() - 1));
    grdRivitila_->selectionModel()->select(vali, QItemSelectionModel::Select);
    grdRivitila_->selectionModel()->setCurrentIndex(
        malli_->index(kohde, qMax(0, grdRivitila_->currentIndex().column())), QItemSelectionModel::NoUpdate);
}

void frmRivitila::mnuEtsiIlmanIbania_Click()
{
    trapped(0, ikkuna, "mnuEtsiIlmanIbania_Click", [&] {
        etsiSeuraavaIlmanIbania(*gKortistoRs);
        ui::DataControl::announce(*gKortistoRs);
    });
}

void frmRivitila::mnuKorvaaRivinvaihdot_Click()
{
    trapped(0, ikkuna, "mnuKorvaaRivinvaihdot_Click", [&] {
        if (ui::MsgBox(
                QStringLiteral("Korvataanko rivinvaihdot ja sarkaimet tyhjillä merkeillä tekstikentissä, vaan ei "
                               "muistiokentissä."),
                ui::vbYesNo)
            != ui::vbYes)
            return;
        korvaaRivinvaihdot(*gKortistoRs);
        paivitaRivit();
    });
}

void frmRivitila::mnuLisaaEteen_Click()
{
    trapped(0, ikkuna, "mnuLisaaEteen_Click", [&] {
        lisaaRiviEteen(*gKortistoRs);
        paivitaRivit();
    });
}

void frmRivitila::mnuTilistaIbanJaBic_Click()
{
    trapped(0, ikkuna, "mnuTilistaIbanJaBic_Click", [&] {
        if (ui::MsgBox(QStringLiteral("Viedään IBAN- ja BIC-kenttiin tiedot perustuen Tili-kentän sisältöön"),
                       ui::vbYesNo | ui::vbDefaultButton2)
            != ui::vbYes)
            return;
        SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin(*gKortistoRs->clone(), QStringLiteral("Tili"), QStringLiteral("IBAN"),
                                               QStringLiteral("BIC"));
        paivitaRivit();
    });
}

void frmRivitila::mnuVertaaTiliJaIban_Click()
{
    trapped(0, ikkuna, "mnuVertaaTiliJaIban_Click", [] { vertaaSuomitiliaJaIbania(); });
}

void frmRivitila::mnuPoista_Click()
{
    trapped(0, ikkuna, "mnuPoista_Click", [&] {
        QList<int> rivit;
        for (const QModelIndex& valittu : grdRivitila_->selectionModel()->selectedRows())
            if (valittu.row() < gKortistoRs->recordCount()) rivit << valittu.row();
        if (rivit.isEmpty()) {
            MuokkaaPoista();
            paivitaRivit();
            return;
        }
        if (ui::MsgBox(QStringLiteral("Olet valinnut %1 riviä. Poistetaanko ne kaikki?").arg(rivit.size()), ui::vbYesNo)
            != ui::vbYes)
            return;
        QList<jet::Bookmark> kirjanmerkit;
        const auto kopio = gKortistoRs->clone();
        for (const int rivi : rivit) {
            kopio->setAbsolutePosition(rivi);
            kirjanmerkit << kopio->bookmark();
        }
        grdRivitila_->clearSelection();
        runOrTellRefusal([&] { poistaRivit(*gKortistoRs, kirjanmerkit); }, rivejaEiPoistettu);
        paivitaRivit();
    });
}
