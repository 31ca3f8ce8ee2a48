/*
 * Puts the fixed stylesheet, DTD and CSS beside a Finvoice message and turns the message into an
 * HTML page. The three writers differ only in the file name they hand to one shared routine.
 * Making a page runs in a set order: the message is checked for entities of its own, missing files
 * are written, and only then is the stylesheet applied.
 */
#include "einvoice/esitystiedostot.h"

#include "common/kiinteat.h"
#include "core/tiedostot.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/xml/document.h"
#include "platform/xml/xslt.h"

#include <QFile>

namespace {

const QString xslNimi = QStringLiteral("Finvoice.xsl");
const QString dtdNimi = QStringLiteral("Finvoice.dtd");
const QString cssNimi = QStringLiteral("Finvoice.css");

void kirjoitaEsitystiedosto(const QString& hakemisto2, int tapa, const QString& nimi)
{
    // The built-in text is found under the lower-case name, so "Finvoice.xsl" comes from
    // ":/einvoice/finvoice.xsl".
    kiinteat::kirjoita(hakemisto2, nimi, QStringLiteral(":/einvoice/") + nimi.toLower(), tapa == 2,
                       [](const QString&) { return true; });
}

}  // namespace

void LuoXSL(const QString& hakemisto2, int tapa)
{
    kirjoitaEsitystiedosto(hakemisto2, tapa, xslNimi);
}

void LuoDTD(const QString& hakemisto2, int tapa)
{
    kirjoitaEsitystiedosto(hakemisto2, tapa, dtdNimi);
}

void LuoCSS(const QString& hakemisto2, int tapa)
{
    kirjoitaEsitystiedosto(hakemisto2, tapa, cssNimi);
}

QString teeLaskusivu(const QString& viesti)
{
    QFile lasku;
    // A Finvoice message declares no entities; one that does is not turned into a page.
    if (os::openRegularFile(lasku, os::nativePath(viesti)) && xml::declaresEntities(lasku.readAll()))
        vb::raise(5, QStringLiteral("Finvoice-lasku ei kelpaa: siinä määritellään omia entiteettejä (<!ENTITY>), "
                                    "joita Finvoice-laskussa ei saa olla. Laskua ei näytetä."));
    lasku.close();
    const QString kansio = fe_HakemistoOsa(viesti);
    LuoXSL(kansio, 0);
    LuoDTD(kansio, 0);
    LuoCSS(kansio, 0);
    const QString sivu = fe_eiext(viesti) + QStringLiteral(".html");
    // The stylesheet's path is looked up, not joined from folder and name, because mode 0 accepts
    // one already there in another letter case, such as "finvoice.xsl".
    xml::transformToFile(viesti, kiinteat::olemassaOleva(kansio, xslNimi), sivu);
    return sivu;
}
