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
    try {
        ikkuna.setHeight(pituus("Height"));
        ikkuna.setLeft(pituus("Left"));
        ikkuna.setTop(pituus("Top"));
        ikkuna.setWidth(pituus("Width"));
    } catch (...) {
        ikkuna.keepInRoom();
        throw;
    }
    // A file from another screen, or spoilt, must not leave the window out of sight or unusable.
    ikkuna.keepInRoom();
    ikkuna.setState(pituus("WindowState"));
}

}  // namespace dormant
