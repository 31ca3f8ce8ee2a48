#include "common/tyotiedostot.h"

#include "core/tyokansio.h"

#include <QFileInfo>

namespace {

const os::NameForm& viereenTehtava()
{
    static const os::NameForm muoto =
        os::NameForm().text(QStringLiteral(".")).given().text(QStringLiteral(".uusi-")).random(6);
    return muoto;
}

}  // namespace

QString tyotiedosto(const QString& nimi)
{
    return ajonTyokansio() + nimi;
}

jet::Database uusiTyokanta(const QString& nimi)
{
    const QString polku = tyotiedosto(nimi);
    jet::removeDatabaseFile(polku);
    jet::CreateOptions valinnat;
    valinnat.scratch = true;
    return jet::Database::create(polku, valinnat);
}

std::unique_ptr<os::WorkFolder> kansioViereen(const QString& tiedosto)
{
    const QFileInfo kohde(tiedosto);
    os::removeAbandonedWorkFolders(kohde.absolutePath(), viereenTehtava());
    return std::make_unique<os::WorkFolder>(kohde.absolutePath(), viereenTehtava(), kohde.fileName());
}
