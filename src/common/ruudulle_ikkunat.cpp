#include "common/ruudulle.h"

#include "common/frmruudulle.h"
#include "platform/jet/recordset.h"
#include "core/otsikko_ikkunat.h"
#include "core/errortrap.h"
#include "core/hooks.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

const char* const kModuuli = "euro";

// Shows the window inside the frame and, unless it is minimised or maximised, places it by the
// frame's inner size: the margins a tenth of the width on the left and at the top.
void naytaKehyksessa(frmRuudulle* ikkuna)
{
    const auto& lisaa = core::hooks().addToFrame;
    QMdiSubWindow* lapsi = lisaa ? lisaa(ikkuna) : nullptr;
    if (!lapsi || lapsi->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
    const QSize sisa = lapsi->mdiArea()->viewport()->size();
    lapsi->setGeometry(qRound(0.1 * sisa.width()), qRound(0.1 * sisa.width()), qRound(0.8 * sisa.width()),
                       qRound(0.8 * sisa.height()));
}

}  // namespace

void se_RsRuudulle(std::shared_ptr<jet::Recordset> rs, const std::optional<QString>& otsikko)
{
    trapped(2038, kModuuli, "se_RsRuudulle", [&] {
        if (rs->recordCount() == 0) {
            ui::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), ui::vbInformation, QStringLiteral("Tulostus ruudulle"));
            return;
        }
        frmRuudulle::pura();
        frmRuudulle* ikkuna = frmRuudulle::lataa();
        ikkuna->sido(rs);
        if (otsikko) {
            ikkuna->setWindowTitle(*otsikko);
            se_DebugOtsikko(ikkuna);
        }
        naytaKehyksessa(ikkuna);
        ikkuna->tasaaSarakkeet();
        se_RsRuudulleAsetaSummaluukut();
        rs->moveLast();
        rs->moveFirst();
    });
}

void se_RsRuudulleAsetaSummaluukut()
{
    if (frmRuudulle* ikkuna = frmRuudulle::ladattu()) ikkuna->asetaSummaluukut();
}
