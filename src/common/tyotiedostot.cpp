/*
 * Builds the paths of the run's work files and removes or remakes the databases there.
 */
#include "common/tyotiedostot.h"

#include "core/tyokansio.h"
#include "platform/os/nameform.h"

QString tyotiedosto(const QString& nimi)
{
    // Nothing is put between the two parts, so the folder must end in its separator.
    return ajonTyokansio() + nimi;
}

void poistaTyokanta(const QString& nimi)
{
    jet::removeOwnDatabaseFile(ajonTyokansio(), os::NameForm().text(nimi), nimi);
}

jet::Database uusiTyokanta(const QString& nimi)
{
    const QString polku = tyotiedosto(nimi);
    poistaTyokanta(nimi);
    jet::CreateOptions valinnat;
    valinnat.scratch = true;
    return jet::Database::create(polku, valinnat);
}
