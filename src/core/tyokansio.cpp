#include "core/tyokansio.h"

#include "core/asetukset.h"
#include "platform/resettable.h"
#include "platform/vb/error.h"

#include <QDir>

namespace {

const os::NameForm& tyokansionNimi()
{
    static const os::NameForm muoto = os::NameForm().text(QStringLiteral("ostoreskontra-")).random(6);
    return muoto;
}

}  // namespace

std::unique_ptr<os::WorkFolder> uusiTyokansio()
{
    const QString paikka = fe_TempHakemisto();
    // Only folders of this program's making, with their mark: the folder is every program's.
    os::removeAbandonedWorkFolders(paikka, tyokansionNimi());
    try {
        return std::make_unique<os::WorkFolder>(paikka, tyokansionNimi());
    } catch (const vb::Error& virhe) {
        // No work file of the run may fall into a folder of others.
        vb::raise(76, QStringLiteral("Tilapäistiedostojen kansioon %1 ei voi tehdä työkansiota (%2)")
                          .arg(paikka, virhe.description()));
    }
}

QString ajonTyokansio()
{
    static platform::Resettable<std::shared_ptr<os::WorkFolder>> kansio;
    if (!*kansio) *kansio = uusiTyokansio();
    return QDir::toNativeSeparators((*kansio)->path()) + QDir::separator();
}
