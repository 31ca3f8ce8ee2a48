#include "einvoice/esitystiedostot.h"

#include "common/tulosteapu.h"
#include "core/tiedostot.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"
#include "platform/xml/document.h"
#include "platform/xml/xslt.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString xslNimi = QStringLiteral("Finvoice.xsl");
const QString dtdNimi = QStringLiteral("Finvoice.dtd");
const QString cssNimi = QStringLiteral("Finvoice.css");

// The fixed text of a file, each line ended by CR LF.
QString kiinteaTeksti(const QString& nimi)
{
    QFile resurssi(QStringLiteral(":/einvoice/") + nimi.toLower());
    if (!resurssi.open(QIODevice::ReadOnly)) vb::raise(53, resurssi.fileName());
    QString teksti;
    for (const QString& rivi : tulosteapu::rivit(QString::fromUtf8(resurssi.readAll())))
        teksti += rivi + QStringLiteral("\r\n");
    return teksti;
}

QString kansioErottimella(const QString& hakemisto)
{
    QString kansio = hakemisto.trimmed();
    if (!kansio.endsWith(QLatin1Char('\\')) && !kansio.endsWith(QLatin1Char('/'))) kansio += QLatin1Char('\\');
    return kansio;
}

// The name of the file in the folder that matches the name in any letter case, "" when none.
QString loytyvaNimi(const QString& kansio, const QString& nimi)
{
    const QStringList nimet = os::plainFiles(kansio, nimi);
    return nimet.isEmpty() ? QString() : nimet.first();
}

// Whether the folder has the file under the name in any letter case. The name as written is
// looked at first, since a folder of a thousand cut-out messages takes long to list; a folder that
// cannot be listed still goes to the listing, which reports it.
bool onJo(const QString& kansio, const QString& nimi)
{
    if (os::isPlainFile(kansio + nimi) && QFileInfo(os::nativePath(kansio)).isReadable()) return true;
    return !loytyvaNimi(kansio, nimi).isEmpty();
}

void kirjoitaEsitystiedosto(const QString& hakemisto2, int tapa, const QString& nimi)
{
    const QString kansio = kansioErottimella(hakemisto2);
    if (tapa != 2 && onJo(kansio, nimi)) return;
    QString luotava = hakemisto2;
    if (!fe_OnkoHakemisto(hakemisto2) && !fe_LuoHakemisto(luotava))
        ui::MsgBox(QStringLiteral("Hakemiston ") + hakemisto2 + QStringLiteral(" luonti ei onnistunut"), ui::vbOKOnly,
                   QStringLiteral("Hakemiston luonti ei onnistunut"));
    tulosteapu::kirjoitaAnsi(kansio + nimi, kiinteaTeksti(nimi));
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
    QFile lasku(os::nativePath(viesti));
    // A Finvoice message declares no entities; one that does is not turned into a page.
    if (lasku.open(QIODevice::ReadOnly) && xml::declaresEntities(lasku.readAll()))
        vb::raise(5, QStringLiteral("Finvoice-lasku ei kelpaa: siinä määritellään omia entiteettejä (<!ENTITY>), "
                                    "joita Finvoice-laskussa ei saa olla. Laskua ei näytetä."));
    lasku.close();
    const QString kansio = fe_HakemistoOsa(viesti);
    LuoXSL(kansio, 0);
    LuoDTD(kansio, 0);
    LuoCSS(kansio, 0);
    const QString sivu = fe_eiext(viesti) + QStringLiteral(".html");
    xml::transformToFile(viesti, kansio + loytyvaNimi(kansio, xslNimi), sivu);
    return sivu;
}
