// The posting templates as invoice entry asks for them.
#include "ledger/ostolaskut.h"

#include "core/errortrap.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/prompt.h"

bool OnkoTiliointipohjaa(const QString& tunniste)
{
    return trapped(0, "Ostolaskut", "OnkoTiliointipohjaa", false, [&] {
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        const auto rs = kanta.openRecordset(QStringLiteral("SELECT Tunniste FROM [Tiliöintipohjat] WHERE Tunniste = ?"),
                                            jet::RecordsetType::Snapshot, {tunniste});
        if (!rs->eof()) return true;
        ui::MsgBox(
            QStringLiteral("Tiliöintipohjaa '") + tunniste
            + QStringLiteral("' ei löydy Tiliöintipohjat-taulukon Tunniste-kentästä. Lisää sellainen tiliöintipohja "
                             "kohdassa Ikkuna|Tiliöintipohjat tai muuta myyjäkortistossa olevaa oletustiliöintiä tai "
                             "perustietojen oletustiliöintipohjaa."));
        return false;
    });
}
