#include "common/kiinteat.h"

#include "common/tulosteapu.h"
#include "core/tiedostot.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The fixed text of a resource, each line ended by CR LF.
QString kiinteaTeksti(const QString& polku)
{
    QFile resurssi(polku);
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

}  // namespace

namespace kiinteat {

// The name as written is looked at first, since a folder of a thousand cut-out messages takes
// long to list; a folder that cannot be listed still goes to the listing, which reports it.
QString olemassaOleva(const QString& hakemisto, const QString& nimi)
{
    const QString kansio = kansioErottimella(hakemisto);
    if (os::isPlainFile(kansio + nimi) && QFileInfo(os::nativePath(kansio)).isReadable()) return kansio + nimi;
    const QStringList nimet = os::plainFiles(kansio, nimi);
    return nimet.isEmpty() ? QString() : kansio + nimet.first();
}

void kirjoita(const QString& hakemisto2, const QString& nimi, const QString& resurssi, bool pakota,
              const std::function<bool(const QString& olemassaOleva)>& pidetaan)
{
    if (!pakota) {
        const QString vanha = olemassaOleva(hakemisto2, nimi);
        if (!vanha.isEmpty() && pidetaan(vanha)) return;
    }
    QString luotava = hakemisto2;
    if (!fe_OnkoHakemisto(hakemisto2) && !fe_LuoHakemisto(luotava))
        ui::MsgBox(QStringLiteral("Hakemiston ") + hakemisto2 + QStringLiteral(" luonti ei onnistunut"), ui::vbOKOnly,
                   QStringLiteral("Hakemiston luonti ei onnistunut"));
    tulosteapu::kirjoitaAnsi(kansioErottimella(hakemisto2) + nimi, kiinteaTeksti(resurssi));
}

}  // namespace kiinteat
