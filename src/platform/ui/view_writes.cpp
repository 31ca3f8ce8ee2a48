/*
 * Writes from a view are run so that two engine errors, a record changed or deleted by another,
 * become a message to the user, while other errors travel on. A multi-row delete passes even those
 * two on, so it is meant to run inside runOrTellRefusal().
 */
#include "platform/ui/view_writes.h"

#include "platform/jet/errors.h"
#include "platform/jet/transaction.h"
#include "platform/ui/prompt.h"
#include "platform/vb/error.h"

bool isViewRefusal(int virhe)
{
    return virhe == jet::errChangedByAnother || virhe == jet::errRecordDeleted;
}

void tellRefusal(const QString& kuvaus, const QString& tekematta)
{
    ui::restorePointer();
    ui::MsgBox(kuvaus + QStringLiteral("\n\n") + tekematta, ui::vbExclamation);
}

bool runOrTellRefusal(const std::function<void()>& vaihe, const QString& tekematta)
{
    try {
        vaihe();
        return true;
    } catch (const vb::Error& virhe) {
        if (!isViewRefusal(virhe.number())) throw;
        tellRefusal(virhe.description(), tekematta);
        return false;
    }
}

void deleteRecordsOrNone(jet::Recordset& rs, const QList<jet::Bookmark>& rivit)
{
    try {
        // Declared inside the try block, so it is destroyed before the handler runs: the requery
        // there happens after the uncommitted transaction has ended.
        jet::Transaction tapahtuma(rs, jet::Transaction::Mode::Immediate);
        for (const jet::Bookmark rivi : rivit) {
            rs.setBookmark(rivi);
            rs.remove();
        }
        tapahtuma.commit();
    } catch (const vb::Error& virhe) {
        // The recordset took the rows before as deleted; they are in the table again.
        if (isViewRefusal(virhe.number())) rs.requery();
        throw;
    }
}
