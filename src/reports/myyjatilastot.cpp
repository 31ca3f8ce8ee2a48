#include "reports/myyjatilastot.h"

#include "common/euro_internal.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/os/files.h"

QString Myyjakortisto()
{
    return trapped(0, "MyyjaTilastot", "Myyjakortisto", QString(), [] {
        const QString asetettu =
            fe_LueAsetus(gYrityksenHakemisto + QStringLiteral("mykort.oma"), {}, QStringLiteral("txtPolku"));
        if (asetettu.isEmpty()) return gYrityksenHakemisto + QStringLiteral("myyja.qmk");
        // A path saved with the other separator names the same file; a relative one stays as typed
        // and fails where it is opened.
        const QString polku = os::nativePath(asetettu);
        return polku.isEmpty() ? asetettu : polku;
    });
}

void TulostaSaraanMahtuen(const QVariant& arvo, float leveys)
{
    paperi::tulostaen(304, QStringLiteral("KoRsTulosta:TulostaSaraanMahtuen"), paperi::soluPaikka(arvo, leveys), false,
                      [&] { paperi::tulostaLeikaten(arvo, leveys); });
}
