#include "common/frmruudullepvk.h"

#include "common/leikepoyta.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "platform/ui/column_widths.h"
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char* const kLomake = "frmRuudullePvk";
constexpr int perusleveys = 13500;  // twips

}  // namespace

frmRuudullePvk::frmRuudullePvk(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      datRuudulle_(new ui::RecordsetModel(this))
{
    setObjectName(QStringLiteral("frmRuudullePvk"));
    setWindowTitle(QStringLiteral("Päiväkirja ruudulle"));
    datRuudulle_->setObjectName(QStringLiteral("datRuudulle"));
    datRuudulle_->setReadOnly(true);

    auto* SSPanel1 = ui::control<QFrame>(this, QStringLiteral("SSPanel1"));
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    grdRuudulle_ = ui::gridFillingPanel(SSPanel1, QStringLiteral("grdRuudulle"));
    ui::setGridKind(grdRuudulle_, ui::ControlKind::TrueDBGrid);
    grdRuudulle_->setModel(datRuudulle_);

    auto* cmdPaperille =
        ui::control<QPushButton>(this, QStringLiteral("cmdPaperille"), QStringLiteral("&Paperille, poistu"));
    auto* cmdPoistu = ui::control<QPushButton>(this, QStringLiteral("cmdPoistu"), QStringLiteral("P&oistu"));
    auto* cmdLeikepoydalle =
        ui::control<QPushButton>(this, QStringLiteral("cmdLeikepoydalle"), QStringLiteral("&Leikepoydälle"));
    ui::onClicked(cmdPaperille, this, &frmRuudullePvk::cmdPaperille_Click);
    ui::onClicked(cmdPoistu, this, &frmRuudullePvk::cmdPoistu_Click);
    ui::onClicked(cmdLeikepoydalle, this, &frmRuudullePvk::cmdLeikepoydalle_Click);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(SSPanel1);
    asettelu->addLayout(ui::buttonRow({cmdLeikepoydalle, cmdPaperille, cmdPoistu}));
    setFixedSize(ui::twipsToPixels(perusleveys), ui::twipsToPixels(7500));
    se_DebugOtsikko(this);
}

void frmRuudullePvk::sido(std::shared_ptr<jet::Recordset> rs, const QList<ui::GridColumn>& sarakkeet)
{
    datRuudulle_->setRecordset(std::move(rs), sarakkeet);
    ui::applyColumnWidths(*grdRuudulle_, *datRuudulle_);
}

void frmRuudullePvk::sido(std::shared_ptr<jet::Recordset> rs)
{
    sido(std::move(rs), {});
}

void frmRuudullePvk::setVisible(bool visible)
{
    if (visible && !isVisible()) setFixedWidth(leveysSarakkeille());
    QDialog::setVisible(visible);
}

// The journal's columns keep the widths they were given; the window grows to show them all, so
// that no figure lies past its right edge.
int frmRuudullePvk::leveysSarakkeille()
{
    const auto* paneeli = static_cast<const QFrame*>(grdRuudulle_->parentWidget());
    const QMargins reunus = layout()->contentsMargins();
    const int tarve =
        ui::widthForColumns(*grdRuudulle_) + 2 * paneeli->frameWidth() + reunus.left() + reunus.right();
    const int ruutu = screen() ? screen()->availableGeometry().width() : tarve;
    return qMax(ui::twipsToPixels(perusleveys), qMin(tarve, ruutu));
}

void frmRuudullePvk::cmdPaperille_Click()
{
    gPeruttu = false;
    close();
}

void frmRuudullePvk::cmdPoistu_Click()
{
    gPeruttu = true;
    close();
}

// The journal's last field is its hand-over identifier, which the grid hides.
void frmRuudullePvk::cmdLeikepoydalle_Click()
{
    trapped(2046, kLomake, "cmdLeikepoydalle_Click",
            [&] { se_RsLeikepoydalle(*datRuudulle_->recordset()->clone(), QStringLiteral("zimpapäiväkirja")); });
}
