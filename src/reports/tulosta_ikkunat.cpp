// The ledger reports' entries: each asks its period in its dialog, then runs.
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/ui/window_helpers.h"
#include "reports/frmjakso.h"
#include "reports/frmjaksosaaper.h"
#include "reports/tulosta.h"

namespace {

// The dialog, loaded once and kept, under the report's caption; false when the user cancelled.
template <class Kysely>
bool kysy(const QString& otsikko)
{
    Kysely* kysely = Kysely::lataa();
    ui::setCaption(kysely, otsikko);
    kysely->exec();
    return !gPeruttu;
}

}  // namespace

void SaapuneetLaskut(const QString& Tulostustapa)
{
    trapped(1111, tulosta::moduuli, "SaapuneetLaskut", [&] {
        if (kysy<frmJakso>(QStringLiteral("Saapuneet laskut"))) tulosta::saapuneet(Tulostustapa, false);
    });
}

void SaapuneetEraantyvat(const QString& Tulostustapa)
{
    trapped(9111, tulosta::moduuli, "SaapuneetEraantyvat", [&] {
        if (kysy<frmJaksoSaapEr>(QStringLiteral("Saapuneet laskut, jotka erääntyvät valittuna aikana")))
            tulosta::saapuneet(Tulostustapa, true);
    });
}

void MaksetutLaskut(const QString& Tulostustapa)
{
    trapped(1112, tulosta::moduuli, "MaksetutLaskut", [&] {
        if (kysy<frmJakso>(QStringLiteral("Maksetut ostolaskut"))) tulosta::maksetut(Tulostustapa);
    });
}

void Maksueralista(const QString& Tulostustapa)
{
    trapped(1112, tulosta::moduuli, "Maksueralista", [&] {
        if (kysy<frmJakso>(QStringLiteral("Maksuerälista"))) tulosta::maksuerat(Tulostustapa);
    });
}
