#include "ledger/lapsi_ikkunat.h"

#include "core/errortrap.h"
#include "core/hooks.h"
#include "core/valikko_ikkunat.h"
#include "platform/ui/view_writes.h"
#include "core/virheraportti.h"
#include "platform/jet/recordset.h"
#include "platform/ui/keyboard_rules.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/error.h"

#include <QAbstractItemDelegate>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A cell's editor is open: the view hides the editors it closes until they go.
bool muokkainAuki(const QTableView& grid)
{
    const QList<QWidget*> lapset = grid.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return std::ranges::any_of(lapset, [](const QWidget* lapsi) { return !lapsi->isHidden(); });
}

}  // namespace

LapsiIkkuna::LapsiIkkuna(const QString& nimi)
{
    setObjectName(nimi);
    auto* paneeli = ui::control<QFrame>(this, QStringLiteral("pnlRuudukko"));
    grd_ = ui::gridFillingPanel(paneeli, QStringLiteral("grd"));
    dat_ = new ui::RecordsetModel(this);
    dat_->setObjectName(QStringLiteral("dat"));
    connect(dat_, &ui::RecordsetModel::storeFailed, this, &LapsiIkkuna::grd_Error);
    dat_->followGesturesOf(*grd_);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->setContentsMargins(0, 0, 0, 0);
    asettelu->addWidget(paneeli);
}

bool LapsiIkkuna::tuoKehykseen(LapsiIkkuna* ikkuna, bool uusi)
{
    if (uusi) {
        if (!ikkuna->Form_Load()) return false;
        naytaKehyksessa(ikkuna);
    }
    ikkuna->show();
    if (auto* lapsi = qobject_cast<QMdiSubWindow*>(ikkuna->parentWidget())) ui::activateChild(lapsi);
    return true;
}

void LapsiIkkuna::naytaAinoa(QPointer<LapsiIkkuna>& ladattu, const std::function<LapsiIkkuna*()>& uusi)
{
    const bool luotu = !ladattu;
    if (luotu) ladattu = uusi();
    if (!tuoKehykseen(ladattu, luotu)) delete ladattu.data();
}

void LapsiIkkuna::purettaessa()
{
    if (auto* lapsi = qobject_cast<QMdiSubWindow*>(parentWidget())) lapsi->close();
}

// A value the database refuses (too long for its field, of the wrong type) is reported; the cell
// keeps what is stored. A record another workstation changed or deleted since the grid showed it
// is not written: the user is told, and the grid shows the record as it is now.
void LapsiIkkuna::grd_Error(int numero, const QString& kuvaus)
{
    if (isViewRefusal(numero)) {
        tellRefusal(kuvaus, muutostaEiTallennettu);
        grd_->viewport()->update();
        return;
    }
    vb::Err().set(numero, kuvaus);
    ui::restorePointer();
    se_VirheRaportti(0, objectName(), QStringLiteral("grd_AfterColUpdate"));
}

QMenu* LapsiIkkuna::omaValikko(const QString& nimi, const QString& otsikko)
{
    auto* valikko = new QMenu(otsikko, this);
    valikko->setObjectName(nimi);
    valikko->menuAction()->setObjectName(nimi);
    omatValikot_ << valikko;
    return valikko;
}

// The frame is the child's window, so the frame's trap would name the frame.
QAction* LapsiIkkuna::kohta(QMenu* valikko, const QString& nimi, const QString& otsikko, std::function<void()> toiminto)
{
    return valikot::kohta(valikko, nimi, otsikko,
                          [this, rutiini = nimi + QStringLiteral("_Click"), toiminto = std::move(toiminto)] {
                              vartioi(rutiini, toiminto);
                          });
}

void LapsiIkkuna::sido(std::shared_ptr<jet::Recordset> rs, QList<ui::GridColumn> sarakkeet)
{
    dat_->setRecordset(std::move(rs), std::move(sarakkeet));
    grd_->setModel(dat_);
    grd_->horizontalHeader()->setStretchLastSection(true);
    ui::applyColumnWidths(*grd_, *dat_);
    if (dat_->rowCount() > 0) grd_->setCurrentIndex(dat_->index(0, 0));
}

int LapsiIkkuna::grdRivi() const
{
    const QModelIndex nykyinen = grd_->currentIndex();
    return nykyinen.isValid() ? nykyinen.row() : -1;
}

bool LapsiIkkuna::nykyiseenRiviin()
{
    const int rivi = grdRivi();
    jet::Recordset& rs = *dat_->recordset();
    if (rivi < 0 || rivi >= rs.recordCount()) return false;
    rs.setAbsolutePosition(rivi);
    return true;
}

void LapsiIkkuna::naytaNykyinenRivi()
{
    ui::showCurrentRecord(*grd_, *dat_);
}

void LapsiIkkuna::poistaNykyinenRivi()
{
    if (!nykyiseenRiviin()) return;
    if (ui::MsgBox(QStringLiteral("Poistan tämän rivin."), ui::vbOKCancel) != ui::vbOK) return;
    const ui::BusyCursor tiimalasi;
    runOrTellRefusal([&] { dat_->recordset()->remove(); }, riviaEiPoistettu);
    lueRivitUudelleen(grdRivi());
}

void LapsiIkkuna::naytaRivit(int rivi)
{
    const int sarake = gridPaikka().sarake;
    dat_->setRecordset(dat_->recordset(), dat_->columns());
    palautaGridPaikka({rivi, sarake});
}

void LapsiIkkuna::lueRivitUudelleen(int rivi)
{
    const int sarake = gridPaikka().sarake;
    dat_->refresh();
    palautaGridPaikka({rivi, sarake});
}

LapsiIkkuna::GridPaikka LapsiIkkuna::gridPaikka() const
{
    return {grdRivi(), qMax(grd_->currentIndex().column(), 0)};
}

void LapsiIkkuna::palautaGridPaikka(const GridPaikka& paikka)
{
    const std::shared_ptr<jet::Recordset> rs = dat_->recordset();
    if (!rs || paikka.rivi < 0) return;
    dat_->showThrough(paikka.rivi);
    const int rivi = qMin(paikka.rivi, rs->recordCount() - 1);
    if (rivi < 0) return;
    rs->setAbsolutePosition(rivi);
    grd_->setCurrentIndex(dat_->index(rivi, qMin(paikka.sarake, dat_->columnCount() - 1)));
}

void LapsiIkkuna::siirraViimeisestaSarakkeestaSeuraavalleRiville()
{
    seuraavalleRiville_ = true;
    grd_->installEventFilter(this);
    // Enter in an editor of the last column goes on as it does outside the editor.
    connect(grd_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint vihje) {
                if (vihje == QAbstractItemDelegate::SubmitModelCache) grd_KeyDown();
            });
}

bool LapsiIkkuna::eventFilter(QObject* kohde, QEvent* tapahtuma)
{
    if (seuraavalleRiville_ && kohde == grd_ && tapahtuma->type() == QEvent::KeyPress) {
        const int nappain = static_cast<QKeyEvent*>(tapahtuma)->key();
        const bool enter = nappain == Qt::Key_Return || nappain == Qt::Key_Enter;
        // Enter typed in an editor comes on to the grid before the editor's cell is stored: the
        // editor's own closing goes on to the next row once it has stored the cell.
        if (enter && muokkainAuki(*grd_)) return QWidget::eventFilter(kohde, tapahtuma);
        if ((enter || nappain == Qt::Key_Right) && grd_->currentIndex().column() == ui::lastVisibleColumn(*grd_)) {
            grd_KeyDown();
            return true;
        }
    }
    return QWidget::eventFilter(kohde, tapahtuma);
}

// From the last column to the first column of the next row.
void LapsiIkkuna::grd_KeyDown()
{
    vartioi(QStringLiteral("grd_KeyDown"), [this] { ui::wrapToNextRow(*grd_); });
}

void LapsiIkkuna::vartioi(const QString& rutiini, const std::function<void()>& kasittelija) const
{
    try {
        kasittelija();
    } catch (...) {
        const QByteArray lomake = objectName().toUtf8();
        const QByteArray nimi = rutiini.toUtf8();
        reportTrapped(0, lomake.constData(), nimi.constData(), nullptr);
    }
}

bool LapsiIkkuna::toistaaEdellisen(const QVariant& arvo)
{
    const QString teksti = arvo.toString();
    return teksti.startsWith(u'.') || teksti.startsWith(u',');
}

QVariant LapsiIkkuna::edellisenRivinArvo(int rivi, int sarake) const
{
    return rivi > 0 ? dat_->recordset()->valueAt(rivi - 1, dat_->fieldOf(sarake)) : QVariant();
}

// The child keeps the size its window was given, inside the child's frame.
QMdiSubWindow* naytaKehyksessa(QWidget* ikkuna)
{
    const QSize koko = ikkuna->size();
    const auto& lisaa = core::hooks().addToFrame;
    QMdiSubWindow* lapsi = lisaa ? lisaa(ikkuna) : nullptr;
    if (lapsi) ui::sizeSubWindowToContent(lapsi, koko);
    return lapsi;
}
