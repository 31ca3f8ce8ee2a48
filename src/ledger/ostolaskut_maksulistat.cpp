#include "core/globals.h"
#include "ledger/ostolaskut.h"

MaksulistaIkkunat& maksulistaIkkunat()
{
    static MaksulistaIkkunat ikkunat;
    return ikkunat;
}

void MaksuaineistoTiedostoksi(const QString& aineisto, bool tarkistaMerkinnat)
{
    if (tarkistaMerkinnat && !(SaaMaksaaYlikorkoineen() && OnkoMaksettavia())) return;
    const bool lmp = aineisto == QLatin1String("LMP");
    gMaksuaineisto = aineisto;
    const MaksulistaIkkunat& ikkunat = maksulistaIkkunat();
    if (!ikkunat.kysyMaksutili) return;
    if (!ikkunat.kysyMaksutili(lmp ? QStringLiteral("LMP-tiedoston luonti") : QStringLiteral("SEPA-tilisiirron XML-tiedoston luonti")))
        return;
    const std::function<void()>& avaa = lmp ? ikkunat.avaaLmp : ikkunat.avaaSepa;
    if (avaa) avaa();
}
