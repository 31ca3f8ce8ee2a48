#include "dormant/kotiedosto.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "register/kotiedosto.h"

namespace dormant {

void YhdistaDOSavoimetVanha()
{
    tuoDOSavoimet(false);
}

void YhdenmukaistaMyyjienNimet()
{
    trapped(29, "frmYritykset", "YhdenmukaistaSelite", [] {
        const ui::BusyCursor tiimalasi;
        const QString malli = gJuurenPolku + QStringLiteral("malli/");
        // An empty name has no first letter to take: it is left as it is.
        jet::Database::open(os::nativePath(malli + QStringLiteral("myyja.qmk")))
            .execute(QStringLiteral("UPDATE [Myyjät] SET Nimi = UCase(Left([Nimi],1)) & "
                                    "LCase(Right([Nimi],Len([Nimi])-1)) WHERE Len([Nimi]) > 0"));
        jet::Database::open(os::nativePath(malli + QStringLiteral("malli.kvo")))
            .execute(QStringLiteral("UPDATE [Ostolaskut] SET [Myyjän nimi] = UCase(Left([Myyjän nimi],1)) & "
                                    "LCase(Right([Myyjän nimi],Len([Myyjän nimi])-1)) WHERE Len([Myyjän nimi]) > 0"));
    });
}

}  // namespace dormant
