// The one-cost-centre report's run: its question, then the screen or the paper.
#include "ledger/yhdenkustp.h"

#include "common/euro.h"
#include "common/ruudulle.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "ledger/frmyhdenkustp.h"
#include "platform/jet/recordset.h"
#include "platform/ui/window_helpers.h"

void YksKustp(const QString& kentta)
{
    trapped(4145, "YhdenKustp", "YksKustp", [&] {
        frmYhdenKustp kysymys;
        ui::setCaption(&kysymys,
                       QStringLiteral("Yhden kustannuspaikan tuloste [") + kentta + QStringLiteral("]-kentän mukaan"));
        kysymys.asetaKustannuspaikat(fe_Kustannuspaikat(kentta));
        kysymys.exec();
        if (gPeruttu) return;
        const YksKustpValinnat valinnat = kysymys.valinnat();
        const auto rs = fe_YhdenKustpRivit(kentta, valinnat);
        if (kysymys.ruudulle()) {
            se_RsRuudulle(rs);
            return;
        }
        se_RsPaperilleVakio(
            *rs, QStringLiteral("Kustannuspaikka ") + kentta + QStringLiteral(" = ") + valinnat.kustannuspaikka,
            QStringLiteral("Ajalta ") + valinnat.alkaen + QStringLiteral(" - ") + valinnat.paattyen, {}, {}, {}, {}, {},
            8, {});
    });
}
