#include "payments/lmp.h"

#include "payments/maksulista.h"
#include "platform/jet/recordset.h"
#include "core/errortrap.h"
#include "core/globals.h"

namespace {

void lmpTaulu(const jet::Recordset* avoimet, const QString& vertailupaiva)
{
    trapped(1136, "LMP", "Lmp", [&] {
        teeMaksulista(avoimet, vertailupaiva, Maksulistalaji::Lmp, QStringLiteral("lmpapudb.tmp"),
                      [](const jet::Recordset&) { return true; });
    });
}

}  // namespace

void Lmp(const QString& vertailupaiva)
{
    lmpTaulu(gAvoimetRs.get(), vertailupaiva);
}

void Lmp(const jet::Recordset& avoimet, const QString& vertailupaiva)
{
    lmpTaulu(&avoimet, vertailupaiva);
}
