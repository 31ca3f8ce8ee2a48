#include "core/hakukutsujat.h"

#include "platform/resettable.h"

#include <QHash>

namespace {

QHash<QString, Hakukutsuja>& kutsujat()
{
    static platform::Resettable<QHash<QString, Hakukutsuja>> rekisteri;
    return *rekisteri;
}

}  // namespace

void asetaHakukutsuja(const QString& avain, Hakukutsuja kutsuja)
{
    kutsujat().insert(avain, std::move(kutsuja));
}

Hakukutsuja hakukutsuja(const QString& avain)
{
    return kutsujat().value(avain);
}
