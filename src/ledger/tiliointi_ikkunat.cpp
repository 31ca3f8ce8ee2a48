#include "ledger/tiliointi_ikkunat.h"

#include "common/euro.h"
#include "common/leikepoyta.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/tiedostot.h"
#include "ledger/frmtiliointitilikartta.h"
#include "platform/jet/recordset.h"
#include "platform/ui/cell_editing.h"
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

namespace {

const char* const lomake = "frmLisaaOstolasku";

const QString leikepoydanOtsikot = QStringLiteral("Ostor kp;Kirjanpidon kp;Selite;Selite2;Debet;Kredit;Summa");

void varita(QLabel* paneeli, const QColor& tausta, const QColor& teksti)
{
    QPalette paletti = paneeli->palette();
    paletti.setColor(QPalette::Window, tausta);
    paletti.setColor(QPalette::WindowText, teksti);
    paneeli->setAutoFillBackground(true);
    paneeli->setPalette(paletti);
}

}  // namespace

template <class W>
W* TiliointiNakyma::ohjain(const char* nimi) const
{
    W* loytyi = ikkuna_->findChild<W*>(QString::fromUtf8(nimi));
    Q_ASSERT_X(loytyi, "TiliointiNakyma", nimi);
    return loytyi;
}

TiliointiNakyma::TiliointiNakyma(QWidget* ikkuna, Tiliointityo& tyo)
    : QObject(ikkuna),
      ikkuna_(ikkuna),
      tiliointi_(tyo),
      grdTiliointi_(ohjain<QTableView>("grdTiliointi")),
      malli_(new ui::RecordsetModel(grdTiliointi_)),
      lstTilpohja_(ohjain<QComboBox>("lstTilpohja")),
      pnlDero_(ohjain<QLabel>("pnlDero")),
      pnlKero_(ohjain<QLabel>("pnlKero")),
      pnlD_(ohjain<QLabel>("pnlD")),
      pnlK_(ohjain<QLabel>("pnlK"))
{
    auto* txtMyyjanNimi = ohjain<QLineEdit>("txtMyyjanNimi");
    auto* txtSumma = ohjain<QLineEdit>("txtSumma");
    tiliointi_.myyjanNimi = [txtMyyjanNimi] { return txtMyyjanNimi->text(); };
    tiliointi_.summanTeksti = [txtSumma] { return txtSumma->text(); };
    tiliointi_.summassaFokus = [txtSumma] { return txtSumma->hasFocus(); };
    tiliointi_.tilikartta = fe_OnkoTiedosto(tilikartanPolku());
    pnlKero_->hide();
    sidoRuudukko();
    kytkeNapit();
    connect(lstTilpohja_, &QComboBox::currentIndexChanged, this, [this] {
        if (asetetaanPohjaa_) return;
        tiliointi_.valitsePohja(lstTilpohja_->currentText());
        nayta();
    });
    kuunteleValilehtia();
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), ikkuna_);
    f9->setContext(Qt::WindowShortcut);
    connect(f9, &QShortcut::activated, this, [this] { avaaTilikartta(false); });
}

void TiliointiNakyma::sidoRuudukko()
{
    QList<ui::GridColumn> sarakkeet;
    // Amounts in cents, as every other amount of the window shows them.
    for (const QString& kentta : tiliointi::kentat())
        sarakkeet.append({kentta, kentta, 0, kentta == QLatin1String("Summa") ? QStringLiteral("0.00") : QString()});
    malli_->setRecordset(tiliointi_.tyo().rivit(), sarakkeet);
    malli_->setNewRowLine(true);
    malli_->setBeforeStore([](int, int sarake, QVariant& arvo) {
        arvo = Tiliointi::ennenTallennusta(sarake, arvo);
        return true;
    });
    malli_->setAfterInsert([this](int rivi) { tiliointi_.riviLisatty(rivi, false); });
    malli_->setAfterStore([this](int rivi, int sarake) {
        tiliointi_.sarakePaivitetty(rivi, sarake);
        tiliointi_.LaskeErot();
        naytaJalkeen();
    });
    grdTiliointi_->setModel(malli_);
    ui::editCellsAsTyped(*grdTiliointi_);
    grdTiliointi_->installEventFilter(this);
    grdTiliointi_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdTiliointi_, &QWidget::customContextMenuRequested, this, [this] { avaaTilikartta(false); });
    connect(grdTiliointi_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { NaytaTilit(); });
    connect(grdTiliointi_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!ladataan)
            se_TallennaGridLeveydetControlTrueDBgrid(grdTiliointi_, tiliointi::polku(tiliointi::leveysTiedosto));
    });
    // Enter in an editor of the last column goes on as it does outside the editor.
    connect(grdTiliointi_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint vihje) {
                if (vihje == QAbstractItemDelegate::SubmitModelCache) ui::wrapToNextRow(*grdTiliointi_);
            });
}

// The tab strip taking the focus while the grid's tab is shown hands it on to the grid.
void TiliointiNakyma::kuunteleValilehtia()
{
    for (QWidget* ylempi = grdTiliointi_->parentWidget(); ylempi; ylempi = ylempi->parentWidget()) {
        if (auto* valilehdet = qobject_cast<QTabWidget*>(ylempi)) {
            valilehdet->tabBar()->installEventFilter(this);
            return;
        }
    }
}

void TiliointiNakyma::kytkeNapit()
{
    ui::onClicked(ohjain<QPushButton>("cmdNaytaKaikkiSarat"), this, [this] {
        for (int sarake = 0; sarake < malli_->columnCount(); ++sarake) grdTiliointi_->setColumnHidden(sarake, false);
    });
    ui::onClicked(ohjain<QPushButton>("cmdNaytaTilikartta"), this, [this] { avaaTilikartta(true); });
    ui::onClicked(ohjain<QPushButton>("cmdLeikepoydalle"), this, [this] { kopioiLeikepoydalle(); });
    ui::onClicked(ohjain<QPushButton>("cmdLiita"), this, [this] { liitaLeikepoydalta(); });
}

// ---- the routines the window calls -------------------------------------------------------------

void TiliointiNakyma::AlustaLstTiliointipohjat()
{
    asetetaanPohjaa_ = true;
    lstTilpohja_->clear();
    lstTilpohja_->addItems(tiliointi_.AlustaLstTiliointipohjat());
    asetetaanPohjaa_ = false;
    nayta();
}

void TiliointiNakyma::AlustaTiliointi()
{
    tiliointi_.AlustaTiliointi();
    nayta();
}

void TiliointiNakyma::AsetaTiliointipohja(const QString& numero)
{
    tiliointi_.AsetaTiliointipohja(numero);
    nayta();
}

void TiliointiNakyma::AsetaTilioinninSummat()
{
    tiliointi_.AsetaTilioinninSummat();
    nayta();
}

void TiliointiNakyma::HoidaNettokirjausTilPohjassa()
{
    tiliointi_.HoidaNettokirjausTilPohjassa();
    tiliointi_.LaskeErot();
    nayta();
}

void TiliointiNakyma::LaskeErot()
{
    tiliointi_.LaskeErot();
    naytaErot();
}

void TiliointiNakyma::naytaTyhjaPohja()
{
    tiliointi_.naytaTyhjaPohja();
    nayta();
}

void TiliointiNakyma::lisaaRivit(const QList<QVariantList>& rivit)
{
    for (const QVariantList& rivi : rivit) tiliointi_.tyo().lisaa(rivi);
    nayta();
}

void TiliointiNakyma::lueLeveydet()
{
    se_LueGridLeveydetControlTrueDBgrid(grdTiliointi_, tiliointi::polku(tiliointi::leveysTiedosto));
}

void TiliointiNakyma::avaaTilikartta(bool naytaSyy)
{
    trapped(0, lomake, "cmdNaytaTilikartta_Click", [&] {
        const QString kartta = tilikartanPolku();
        if (fe_OnkoTiedosto(kartta)) {
            frmTiliointiTilikartta::nayta(ikkuna_, this);
            return;
        }
        if (!naytaSyy) return;
        if (kartta.isEmpty())
            ui::MsgBox(QStringLiteral("Tilikarttaa ei ole määritetty. Tarkista perustiedoista"));
        else
            ui::MsgBox(QStringLiteral("Tilikartta '") + kartta
                       + QStringLiteral("' ei ole levyllä. Tarkista perustiedoista"));
    });
}

// ---- the account picker's way into the grid ----------------------------------------------------

bool TiliointiNakyma::ollaanLisaysrivilla()
{
    jet::Recordset& rs = *tiliointi_.tyo().rivit();
    const int rivi = nykyinenRivi();
    // The data control follows the grid: on the line for a new row it stands on its last record.
    if (rivi >= 0 && rivi < rs.recordCount())
        rs.setAbsolutePosition(rivi);
    else if (rs.recordCount() > 0)
        rs.moveLast();
    return fp_OllaanLisaysrivillaTrueDBG(*malli_, rivi);
}

void TiliointiNakyma::lisaaRivi(const QString& kentta, const QString& tili)
{
    Tiliointityo& tyo = tiliointi_.tyo();
    QVariantList rivi(tiliointi::sarakkeita);
    rivi[tiliointi::sarake(kentta)] = tili;
    tyo.lisaa(rivi);
    tiliointi_.riviLisatty(tyo.maara() - 1, true);
    nayta();
    grdTiliointi_->setCurrentIndex(malli_->index(tyo.maara() - 1, grdTiliointi_->currentIndex().column()));
}

void TiliointiNakyma::tallennaMuokkaus()
{
    for (QWidget* muokkain : grdTiliointi_->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!muokkain->isVisible()) continue;
        QMetaObject::invokeMethod(grdTiliointi_, "commitData", Q_ARG(QWidget*, muokkain));
        QMetaObject::invokeMethod(grdTiliointi_, "closeEditor", Q_ARG(QWidget*, muokkain),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

bool TiliointiNakyma::asetaNykyiseen(const QString& kentta, const QString& tili)
{
    const int rivi = nykyinenRivi();
    if (rivi < 0 || rivi >= tiliointi_.tyo().maara()) return false;
    tiliointi_.tyo().aseta(rivi, tiliointi::sarake(kentta), tili);
    tiliointi_.LaskeErot();
    nayta();
    return true;
}

void TiliointiNakyma::HoidaNettokirjaus(int sarake)
{
    tiliointi_.HoidaNettokirjaus(sarake, nykyinenRivi());
    tiliointi_.LaskeErot();
    nayta();
}

// ---- showing -----------------------------------------------------------------------------------

int TiliointiNakyma::nykyinenRivi() const
{
    const QModelIndex nykyinen = grdTiliointi_->currentIndex();
    return nykyinen.isValid() ? nykyinen.row() : -1;
}

void TiliointiNakyma::nayta()
{
    if (naytetaan_) return;
    naytetaan_ = true;
    const QModelIndex oli = grdTiliointi_->currentIndex();
    if (malli_->rowCount() != tiliointi_.tyo().maara() + 1) {
        malli_->reload();
        if (oli.isValid())
            grdTiliointi_->setCurrentIndex(malli_->index(std::min(oli.row(), malli_->rowCount() - 1), oli.column()));
    } else {
        for (int rivi = 0; rivi < tiliointi_.tyo().maara(); ++rivi) malli_->refreshRow(rivi);
    }
    if (const auto siirto = tiliointi_.otaSiirto())
        grdTiliointi_->setCurrentIndex(malli_->index(siirto->first, siirto->second));
    asetetaanPohjaa_ = true;
    lstTilpohja_->setCurrentIndex(std::max(0, lstTilpohja_->findText(tiliointi_.pohja(), Qt::MatchFixedString)));
    asetetaanPohjaa_ = false;
    naytaErot();
    NaytaTilit();
    naytetaan_ = false;
}

// After a store of the grid: once the grid has finished with its editor.
void TiliointiNakyma::naytaJalkeen()
{
    QMetaObject::invokeMethod(
        this, [this] { nayta(); }, Qt::QueuedConnection);
}

void TiliointiNakyma::naytaErot()
{
    const Erot& erot = tiliointi_.erot();
    pnlDero_->setText(eronTeksti(erot.dk));
    pnlKero_->setText(eronTeksti(erot.kredit));
    if (erot.dk == 0)
        varita(pnlDero_, QColor(0xC0, 0xC0, 0xC0), pnlDero_->palette().color(QPalette::ButtonText));
    else
        varita(pnlDero_, Qt::red, Qt::white);
}

void TiliointiNakyma::NaytaTilit()
{
    if (!tiliointi_.tilikartta) return;
    const Tilinimet nimet = tiliointi_.NaytaTilit(nykyinenRivi());
    pnlD_->setText(nimet.debet);
    pnlK_->setText(nimet.kredit);
}

// ---- keys and buttons --------------------------------------------------------------------------

bool TiliointiNakyma::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    if (tapahtuma->type() == QEvent::FocusIn) {
        // Found through the strip's parent: while the tab widget is being destroyed the focus can
        // still pass to its strip, and then the cast finds no tab widget to ask.
        auto* valilehdet = qobject_cast<QTabWidget*>(kohde->parent());
        if (valilehdet && kohde == valilehdet->tabBar() && valilehdet->currentWidget()->isAncestorOf(grdTiliointi_)) {
            grdTiliointi_->setFocus();
            return false;
        }
    }
    if (kohde != grdTiliointi_ || tapahtuma->type() != QEvent::KeyPress) return false;
    const int nappain = static_cast<QKeyEvent*>(tapahtuma)->key();
    // A key an open editor passed on is the editor's: its Enter stores the cell once the editor
    // closes, and the grid goes on then (above). Moving on here first would close the editor under
    // that store, which then finds its editor gone.
    if ((nappain == Qt::Key_Return || nappain == Qt::Key_Enter || nappain == Qt::Key_Right)
        && !grdTiliointi_->viewport()->isAncestorOf(QApplication::focusWidget())
        && grdTiliointi_->currentIndex().column() == ui::lastVisibleColumn(*grdTiliointi_))
        return ui::wrapToNextRow(*grdTiliointi_);
    if (nappain == Qt::Key_Delete && grdTiliointi_->selectionModel()->hasSelection()
        && !grdTiliointi_->selectionModel()->selectedRows().isEmpty()) {
        poistaValitutRivit();
        return true;
    }
    return false;
}

void TiliointiNakyma::poistaValitutRivit()
{
    trapped(0, lomake, "grdtiliointi_AfterDelete", [&] {
        QList<int> rivit;
        for (const QModelIndex& valittu : grdTiliointi_->selectionModel()->selectedRows())
            if (valittu.row() < tiliointi_.tyo().maara()) rivit << valittu.row();
        std::sort(rivit.rbegin(), rivit.rend());
        for (const int rivi : rivit) tiliointi_.tyo().poista(rivi);
    });
    tiliointi_.riviPoistettu();
    nayta();
}

void TiliointiNakyma::kopioiLeikepoydalle()
{
    trapped(0, lomake, "cmdLeikepoydalle_Click",
            [&] { se_RsLeikepoydalle(*tiliointi_.tyo().rivit()->clone(), {}, leikepoydanOtsikot); });
}

void TiliointiNakyma::liitaLeikepoydalta()
{
    trapped(0, lomake, "cmdLiita_Click", [&] { se_RsLeikepoydalta(*tiliointi_.tyo().rivit()); });
    tiliointi_.LaskeErot();
    nayta();
}
