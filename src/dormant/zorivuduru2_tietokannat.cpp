/*
 * Works on whole tables of a database given by its path. The routines that do their work here open
 * a connection through avaa and close it by leaving its scope, so no state passes from one call to
 * the next. Errors go to trapped, or in se_PalautaTauluAakkostettunaQek to a catch that reports
 * the statement last built. Both Varmista routines add the currency field through
 * lisaaRahayksikko, and one of them goes by its answer to decide whether a row is then edited.
 */
#include "dormant/zorivuduru2_tietokannat.h"

#include "common/tietokannan_pelastus.h"
#include "core/errortrap.h"
#include "core/tietokanta_kopio.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/vb/error.h"

#include <algorithm>

namespace dormant {
namespace {

const QString omatTiedot = QStringLiteral("OmatTiedot");
const QString rahayksikko = QStringLiteral("Rahayksikkö");

jet::Database avaa(const QString& tietokanta, jet::OpenMode tapa = jet::OpenMode::Shared)
{
    return jet::Database::open(os::nativePath(tietokanta), tapa);
}

// A sort direction goes into the statement only as one of the words the language has for it.
QString suunta(const QString& sana)
{
    const QString suunta = sana.trimmed().toUpper();
    if (!suunta.isEmpty() && suunta != QLatin1String("ASC") && suunta != QLatin1String("DESC"))
        vb::raise(5, QStringLiteral("Lajittelusuunta ") + sana + QStringLiteral(" ei kelpaa."));
    // The word comes back with a blank in front, ready to follow a field name: "desc" gives "
    // DESC", and an empty one gives nothing.
    return suunta.isEmpty() ? suunta : QLatin1Char(' ') + suunta;
}

// Adds the currency field to OmatTiedot; false when a field of that kind was there already.
bool lisaaRahayksikko(jet::Database& kanta)
{
    const QList<jet::FieldDef> kentat = kanta.fields(omatTiedot);
    // Only the beginning is compared, so a field counts as present whatever letters follow
    // "Rahayksikk".
    if (std::any_of(kentat.begin(), kentat.end(),
                    [](const jet::FieldDef& kentta) { return kentta.name.startsWith(QLatin1String("Rahayksikk")); }))
        return false;
    jet::FieldDef kentta;
    kentta.name = rahayksikko;
    kentta.type = jet::DaoType::Text;
    kentta.size = 255;
    kanta.appendField(omatTiedot, kentta);
    return true;
}

}  // namespace

void se_KopioiRsTauluksi(jet::Recordset& rs, const QString& tietokanta, const QString& taulu)
{
    trapped(2006, "euro", "se_KopioiRsTauluksi", [&] { kopioiRsTauluksi(rs, tietokanta, taulu); });
}

void se_PelastaTietokanta2(const QString& lahde, const QString& kohde)
{
    trapped(9049, "euro", "se_PelastaTietokanta2", [&] { pelastaTietokanta(lahde, kohde, true); });
}

void se_PalautaTauluAakkostettunaQek(const QString& tietokanta, const QString& kohdetaulu, const QString& tyotaulu,
                                     const QString& kentta1, const QString& suunta1, const QString& kentta2,
                                     const QString& suunta2)
{
    // Declared outside the try block so that the catch can report the statement that was being
    // run.
    QString lause;
    try {
        jet::Database kanta = avaa(tietokanta);
        // Emptying, refilling and dropping share one transaction. A wrong sort direction raises
        // only after the delete has run, and the missing commit then keeps the target's old rows.
        jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
        if (kanta.hasTable(kohdetaulu)) {
            lause = QStringLiteral("DELETE * FROM ") + kanta.quotedTable(kohdetaulu);
            kanta.execute(lause);
        }
        lause = QStringLiteral("INSERT INTO ") + kanta.quotedTable(kohdetaulu) + QStringLiteral(" SELECT * FROM ")
            + kanta.quotedTable(tyotaulu) + QStringLiteral(" ORDER BY ") + kanta.quotedField(tyotaulu, kentta1)
            + suunta(suunta1);
        // With kentta2 empty the order rests on the first field alone.
        if (!kentta2.isEmpty()) lause += QStringLiteral(", ") + kanta.quotedField(tyotaulu, kentta2) + suunta(suunta2);
        kanta.execute(lause);
        kanta.execute(QStringLiteral("DROP TABLE ") + kanta.quotedTable(tyotaulu));
        tapahtuma.commit();
    } catch (...) {
        reportTrapped(2012, "euro:se_PalautaTauluAakkostettunaQek", lause.toUtf8().constData(), nullptr);
    }
}

void VarmistaRahayksikkoKenttaDb(const QString& tietokanta)
{
    trapped(9102, "euro", "VarmistaRahayksikkoKenttaDb", [&] {
        {
            // The block closes the connection that added the field before the next one opens the
            // table. A field that was there already ends the routine, so its value is left alone.
            jet::Database kanta = avaa(tietokanta);
            if (!lisaaRahayksikko(kanta)) return;
        }
        jet::Database kanta = avaa(tietokanta);
        const auto rs = kanta.openRecordset(omatTiedot, jet::RecordsetType::Table);
        // An empty table has no first row to edit.
        if (rs->recordCount() == 0) return;
        rs->moveFirst();
        rs->edit();
        rs->setValue(rahayksikko, QString());
        rs->update();
    });
}

void VarmistaRakayksikkoKentta(const QString& tietokanta)
{
    trapped(7240, "ZoriVudUru2", "VarmistaRakayksikkoKentta", [&] {
        jet::Database kanta = avaa(tietokanta);
        lisaaRahayksikko(kanta);
    });
}

bool fe_OnkoTietueita(const QString& tietokanta, const QString& kysely)
{
    const QByteArray rutiini = (tietokanta + QLatin1Char(':') + kysely).toUtf8();
    // A failure gives false, the same answer as no rows.
    return trapped(2025, "euro:fe_OnkoTietueita", rutiini.constData(), false, [&] {
        jet::Database kanta = avaa(tietokanta, jet::OpenMode::ReadOnly);
        return kanta.openRecordset(kysely, jet::RecordsetType::Snapshot)->recordCount() != 0;
    });
}

}  // namespace dormant
