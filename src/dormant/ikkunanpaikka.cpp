#include "dormant/ikkunanpaikka.h"

#include "core/asetukset.h"
#include "platform/vb/numbers.h"

namespace dormant {

void lueIkkunanPaikka(ui::Window ikkuna, const QString& tiedosto)
{
    const auto arvo = [&](const char* ominaisuus) {
        return fe_LueIni(tiedosto, {}, ikkuna.name() + QLatin1Char('.') + QLatin1String(ominaisuus));
    };
    const auto pituus = [&](const char* ominaisuus) { return vb::CLng(vb::CDbl(arvo(ominaisuus))); };
    if (arvo("Height").isEmpty()) return;
    ikkuna.setState(0);
    ikkuna.setHeight(pituus("Height"));
    ikkuna.setLeft(pituus("Left"));
    ikkuna.setTop(pituus("Top"));
    ikkuna.setWidth(pituus("Width"));
    ikkuna.setState(pituus("WindowState"));
}

}  // namespace dormant
