/*
 * Settles a text that names a table without translating it, and goes by the statement's
 * translation otherwise; a text that is neither gives false.
 */
#include "platform/jet/reading.h"

#include "platform/jet/database.h"
#include "platform/jet/rowset.h"
#include "platform/vb/error.h"

namespace jet {

bool readsOnly(const Database& database, const QString& tableOrSql)
{
    if (database.hasTable(tableOrSql)) return true;
    if (!detail::looksLikeStatement(tableOrSql)) return false;
    try {
        return detail::translationOf(*database.connection(), tableOrSql).translation.kind == Translation::Kind::Query;
    } catch (const vb::Error&) {
        return true;
    }
}

}  // namespace jet
