#include "reports/myyjatilastot.h"

#include "common/euro_internal.h"

void TulostaSaraanMahtuen(const QVariant& arvo, float leveys)
{
    paperi::tulostaen(304, QStringLiteral("KoRsTulosta:TulostaSaraanMahtuen"), paperi::soluPaikka(arvo, leveys), false,
                      [&] { paperi::tulostaLeikaten(arvo, leveys); });
}
