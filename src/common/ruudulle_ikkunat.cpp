#include "common/ruudulle.h"

#include "common/frmruudulle.h"
#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/hooks.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "platform/ui/column_widths.h"
#include "platform/ui/form_state.h"
#include "platform/ui/recordset_model.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const char* const kModuuli = "euro";

// Shows the window inside the frame; the sub-window, nullptr when there is no frame.
QMdiSubWindow* naytaKehyksessa(QWidget* ikkuna)
{
    const auto& lisaa = core::hooks().addToFrame;
    return lisaa ? lisaa(ikkuna) : nullptr;
}

// Places the sub-window by the frame's inner size: the left and top margins the given share of
// the width, and the size the rest of the width and of the height less the same share.
void sijoitaKehykseen(QMdiSubWindow* lapsi, double reunus)
{
    const QSize sisa = lapsi->mdiArea()->viewport()->size();
    const double koko = 1 - 2 * reunus;
    lapsi->setGeometry(qRound(reunus * sisa.width()), qRound(reunus * sisa.width()), qRound(koko * sisa.width()),
                       qRound(koko * sisa.height()));
}

// The payment list's fixed widths: the invoice number and reference twice their default, the
// columns that only identify a row nearly closed, every amount 1000 twips or what its title needs.
// The seller, invoice number, reference and account then share their room by what they show, so
// that a long name or account is not cut while a short number stands wide.
void maksulistanLeveydet(Ruutuikkuna* ikkuna, const jet::Recordset& rs)
{
    ui::Grid grid(ikkuna->grdRuudulle());
    for (int sarake = 0; sarake < grid.columnCount(); ++sarake) {
        if (sarake == 4 || sarake == 5) grid.setColumnWidth(sarake, 2 * grid.columnWidth(sarake));
        if (sarake <= 1 || sarake == 3 || sarake == 7 || sarake == 8) grid.setColumnWidth(sarake, 50);
        if (tulosteapu::onDouble(rs, sarake)) grid.setColumnWidth(sarake, qMax(1000.0, grid.titleWidth(sarake)));
    }
    const QList<int> tekstit{2, 4, 5, 6};
    if (grid.columnCount() <= tekstit.last()) return;
    ui::reshareByNeed(grid, tekstit);
}

}  // namespace

void se_RsRuudulle(std::shared_ptr<jet::Recordset> rs, const std::optional<QString>& otsikko)
{
    trapped(2038, kModuuli, "se_RsRuudulle", [&] {
        if (tulosteapu::tyhja(*rs, QStringLiteral("Tulostus ruudulle"))) return;
        frmRuudulle::pura();
        frmRuudulle* ikkuna = frmRuudulle::lataa();
        ikkuna->sido(rs);
        if (otsikko) {
            ikkuna->setWindowTitle(*otsikko);
            se_DebugOtsikko(ikkuna);
        }
        QMdiSubWindow* lapsi = naytaKehyksessa(ikkuna);
        if (lapsi && !(lapsi->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            sijoitaKehykseen(lapsi, 0.1);
        ikkuna->tasaaSarakkeet();
        se_RsRuudulleAsetaSummaluukut();
        rs->moveLast();
        rs->moveFirst();
    });
}

std::optional<RuudunRaportti> fe_RuudullaOlevaRaportti()
{
    const frmRuudulle* ikkuna = frmRuudulle::ladattu();
    if (!ikkuna) return std::nullopt;
    const auto& rs = ikkuna->datRuudulle()->recordset();
    if (!rs) return std::nullopt;
    return RuudunRaportti{rs->clone(), ikkuna->windowTitle()};
}

void se_RsRuudulleAsetaSummaluukut()
{
    if (frmRuudulle* ikkuna = frmRuudulle::ladattu()) ikkuna->asetaSummaluukut();
}

void se_RsRuudulleKvoMaksulista(std::shared_ptr<jet::Recordset> rs, const std::function<Ruutuikkuna*()>& lataa)
{
    trapped(0, kModuuli, "se_RsRuudulleKvoMaksulista", [&] {
        if (tulosteapu::tyhja(*rs, QStringLiteral("Tulostus ruudulle"))) return;
        Ruutuikkuna* ikkuna = lataa();
        ikkuna->sido(rs);
        maksulistanLeveydet(ikkuna, *rs);
        if (QMdiSubWindow* lapsi = naytaKehyksessa(ikkuna)) {
            lapsi->showNormal();
            sijoitaKehykseen(lapsi, 0.01);
        }
        rs->moveLast();
        rs->moveFirst();
    });
}
