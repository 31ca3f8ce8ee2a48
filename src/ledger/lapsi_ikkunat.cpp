#include "ledger/lapsi_ikkunat.h"

#include "core/hooks.h"
#include "core/valikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/error.h"
#include "core/virheraportti.h"

#include <QFrame>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

LapsiIkkuna::LapsiIkkuna(const QString& nimi)
{
    setObjectName(nimi);
    auto* paneeli = ui::control<QFrame>(this, QStringLiteral("pnlRuudukko"));
    grd_ = ui::gridFillingPanel(paneeli, QStringLiteral("grd"));
    dat_ = new ui::RecordsetModel(this);
    dat_->setObjectName(QStringLiteral("dat"));
    connect(dat_, &ui::RecordsetModel::storeFailed, this, &LapsiIkkuna::grd_Error);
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
    if (auto* lapsi = qobject_cast<QMdiSubWindow*>(ikkuna->parentWidget())) lapsi->mdiArea()->setActiveSubWindow(lapsi);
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
// keeps what is stored.
void LapsiIkkuna::grd_Error(int numero, const QString& kuvaus)
{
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

QAction* LapsiIkkuna::kohta(QMenu* valikko, const QString& nimi, const QString& otsikko, std::function<void()> toiminto)
{
    return valikot::kohta(valikko, nimi, otsikko, std::move(toiminto));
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

void LapsiIkkuna::naytaRivit(int rivi)
{
    const int sarake = gridPaikka().sarake;
    dat_->setRecordset(dat_->recordset(), dat_->columns());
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
    while (paikka.rivi >= dat_->rowCount() && dat_->canFetchMore()) dat_->fetchMore();
    const int rivi = qMin(paikka.rivi, rs->recordCount() - 1);
    if (rivi < 0) return;
    rs->setAbsolutePosition(rivi);
    grd_->setCurrentIndex(dat_->index(rivi, qMin(paikka.sarake, dat_->columnCount() - 1)));
}

// The child keeps the size its window was given, inside the child's frame.
QMdiSubWindow* naytaKehyksessa(QWidget* ikkuna)
{
    const QSize koko = ikkuna->size();
    const auto& lisaa = core::hooks().addToFrame;
    QMdiSubWindow* lapsi = lisaa ? lisaa(ikkuna) : nullptr;
    if (lapsi) lapsi->resize(lapsi->size() - ikkuna->size() + koko);
    return lapsi;
}
