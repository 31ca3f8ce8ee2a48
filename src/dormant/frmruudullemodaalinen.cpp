/*
 * Shows a recordset in a modal grid window with sum boxes and a close button along the bottom.
 * se_RsRuudulleModaalinen creates the window, binds the recordset, shares out the column widths
 * and places the panel, then waits until the window is closed. Later size changes go through
 * resizeEvent, which places the panel and boxes again but leaves the column widths alone. Measures
 * are in twips until pikseleinaX and pikseleinaY convert them.
 */
#include "dormant/frmruudullemodaalinen.h"

#include "common/tulosteapu.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "dormant/euro_leikepoyta.h"
#include "platform/jet/recordset.h"
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QTableView>

namespace dormant {

namespace {

constexpr double kSarakkeidenUlkopuoli = 700;  // of the outer width, left to all but the columns
constexpr double kAlakaista = 400;  // under the panel: the sum boxes and the close button

// The program code QF keeps its prices from those who only look: columns captioned "…hinta…" hide.
void piilotaHinnat(QTableView* grid)
{
    ui::Grid sarakkeet(grid);
    const QAbstractItemModel* malli = grid->model();
    for (int sarake = 0; sarake < sarakkeet.columnCount(); ++sarake)
        if (malli->headerData(sarake, Qt::Horizontal).toString().contains(QStringLiteral("hinta")))
            sarakkeet.setColumnHidden(sarake, true);
}

}  // namespace

frmRuudulleModaalinen::frmRuudulleModaalinen(QWidget* parent)
    : Ruutuikkuna(parent),
      cmdSulje_(ui::control<QPushButton>(this, QStringLiteral("cmdSulje"), QStringLiteral("&Sulje")))
{
    setObjectName(QStringLiteral("frmRuudulleModaalinen"));
    // Makes it a window of its own although it may have a parent.
    setWindowFlag(Qt::Window);
    // Closing deletes the object, so it has to be created with new and its pointer not used after
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tuloste ruudulle"));
    // At 15 twips to a pixel this is 640 by 400 pixels.
    resize(pikseleinaX(9600), pikseleinaY(6000));
    ui::onClicked(cmdSulje_, this, &QWidget::close);
}

void frmRuudulleModaalinen::tasaaSarakkeet()
{
    ui::Grid grid(grdRuudulle());
    const double ulkoleveys = ui::Window(this).placement().width;
    // Keeps the share below from being zero or negative and from being divided by zero columns.
    if (ulkoleveys <= kSarakkeidenUlkopuoli || grid.columnCount() == 0) return;
    // An outer width of 9600 with 5 columns gives (9600 - 700) / 5 = 1780 for each.
    const float leveys = static_cast<float>((ulkoleveys - kSarakkeidenUlkopuoli) / grid.columnCount());
    for (int sarake = 0; sarake < grid.columnCount(); ++sarake) grid.setColumnWidth(sarake, leveys);
    grdRuudulle()->viewport()->update();
}

void frmRuudulleModaalinen::asetaSummaluukut()
{
    const double korkeus = sisakorkeus();
    // In a window too low for the strip the panel keeps its former place, as its height would be
    // zero or negative. With an inner height of 6000 the panel is 5600 high, and the sum boxes and
    // the button are placed at 5650.
    if (korkeus > kAlakaista)
        SSPanel1()->setGeometry(0, 0, pikseleinaX(sisaleveys()), pikseleinaY(korkeus - kAlakaista));
    sijoitaSummaluukut(korkeus - 350);
    const QSize nappi = cmdSulje_->sizeHint();
    cmdSulje_->setGeometry(width() - nappi.width() - pikseleinaX(60), pikseleinaY(korkeus - 350), nappi.width(),
                           pikseleinaY(300));
    // Keeps the button on top where a panel that kept its former size overlaps it.
    cmdSulje_->raise();
}

void frmRuudulleModaalinen::resizeEvent(QResizeEvent* tapahtuma)
{
    // The base goes first, so that the placing done here is the one that stays.
    Ruutuikkuna::resizeEvent(tapahtuma);
    asetaSummaluukut();
}

void se_RsRuudulleModaalinen(std::shared_ptr<jet::Recordset> rs, bool eiIlmoitusta,
                             const std::optional<QString>& otsikko)
{
    trapped(2038, "euro", "se_RsRuudulle", [&] {
        // Returns before a window is created, so an empty recordset leaves nothing to delete.
        if (tulosteapu::tyhja(*rs, QStringLiteral("Tulostus ruudulle"), !eiIlmoitusta)) return;
        auto* ikkuna = new frmRuudulleModaalinen(QApplication::activeWindow());
        // Bound before the widths are set, since tasaaSarakkeet() does nothing while the grid has
        // no columns.
        ikkuna->sido(rs);
        if (otsikko) {
            ikkuna->setWindowTitle(*otsikko);
            se_DebugOtsikko(ikkuna);
        }
        ikkuna->tasaaSarakkeet();
        ikkuna->asetaSummaluukut();
        // The trip to the last record and back leaves the recordset on its first record when the
        // window opens.
        rs->moveLast();
        rs->moveFirst();
        // Done after the widths are shared out, so the columns left in view do not grow into the
        // space of the hidden ones.
        if (gQYProjekti == u"QF") piilotaHinnat(ikkuna->grdRuudulle());
        ui::showModalUntilClosed(ikkuna);
    });
}

}  // namespace dormant
