// The validator call's two entries that show the validator window.
#include "payments/xmlvalidointi.h"

#include "core/errortrap.h"
#include "core/tiedostot.h"
#include "payments/frmxmlvalidointi.h"
#include "platform/ui/prompt.h"

void ValidoiXml(const QString& tiedosto)
{
    using namespace xmlvalidointi;
    trapped(0, "XmlValidointi", "ValidoiXml", [&] {
        if (alaValidoi()) return;
        const QString validaattori = kaytettava(omaSijainti());
        if (!validaattori.isEmpty()) {
            kaynnista(validaattori, tiedosto);
            return;
        }
        if (fe_OnkoTiedosto(eiTarjotaTiedosto())) return;
        ui::restorePointer();
        frmXmlValidointi(frmXmlValidointi::Tila::Tarjous).exec();
        if (alaValidoi()) return;
        // After an installation the validator is where the installer puts it; a custom location
        // was already found wanting.
        const QString asennettu = ensimmainen({paikkaD(), paikkaP(), paikkaC()});
        if (!asennettu.isEmpty()) kaynnista(asennettu, tiedosto);
    });
}

void se_XmlValidaattorinAsetukset()
{
    trapped(0, "XmlValidointi", "se_XmlValidaattorinAsetukset",
            [] { frmXmlValidointi(frmXmlValidointi::Tila::Asetukset).exec(); });
}
