#include "core/tyokansio.h"

#include "core/asetukset.h"
#include "platform/resettable.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

QString ajonTyokansio()
{
    static platform::Resettable<std::shared_ptr<QTemporaryDir>> kansio;
    if (!*kansio || !(*kansio)->isValid())
        *kansio = std::make_shared<QTemporaryDir>(fe_TempHakemisto() + QStringLiteral("ostoreskontra-XXXXXX"));
    // Path not found: no work file of the run may fall into a folder of others.
    if (!(*kansio)->isValid()) vb::raise(76);
    return QDir::toNativeSeparators((*kansio)->path()) + QDir::separator();
}
