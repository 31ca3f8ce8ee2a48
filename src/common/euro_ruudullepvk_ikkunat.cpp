// The journal preview before a hand-over journal is printed.
#include "common/euro.h"

#include "common/frmruudullepvk.h"
#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/recordset.h"
#include "platform/ui/column_widths.h"
#include "platform/ui/recordset_model.h"

#include <QTableView>

namespace {

// Positions count from 0, so the recordset must have at least 11 fields in the journal's order.
constexpr int tunnisteSarake = 10;  // the hand-over identifier
constexpr int selitteenSarake = 2;
constexpr int summaSarake = 9;

QList<ui::GridColumn> paivakirjanSarakkeet(const jet::Recordset& rs)
{
    QList<ui::GridColumn> sarakkeet;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        ui::GridColumn sarake;
        sarake.field = rs.field(i).name;
        if (i == summaSarake) sarake.format = QStringLiteral("### ### ### ##0.00");
        sarakkeet.append(sarake);
    }
    return sarakkeet;
}

}  // namespace

void se_RsRuudullePvk(std::shared_ptr<jet::Recordset> rs, bool eiIlmoitusta)
{
    trapped(2105, "euro", "se_RsRuudullePvk", [&] {
        if (tulosteapu::tyhja(*rs, QStringLiteral("Tulostus ruudulle"), !eiIlmoitusta)) return;
        // Set before the window opens, so the preview counts as cancelled unless that is changed
        // while it is open.
        gPeruttu = true;
        frmRuudullePvk ikkuna;
        ikkuna.sido(rs, paivakirjanSarakkeet(*rs));
        QTableView* grid = ikkuna.grdRuudulle();
        // Must follow sido, which gives the grid its columns.
        grid->setColumnHidden(tunnisteSarake, true);
        grid->setColumnWidth(selitteenSarake, grid->columnWidth(selitteenSarake) / 2);
        // Comes last because it shares the width among the columns still shown, starting after the
        // identifier is hidden and the description column halved.
        ui::reshareByNeed(ui::Grid(grid), ui::shownColumns(ui::Grid(grid)));
        ikkuna.exec();
    });
}
