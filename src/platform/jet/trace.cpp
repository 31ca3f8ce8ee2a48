#include "platform/jet/trace.h"

namespace jet::detail {

Q_LOGGING_CATEGORY(sqlTrace, "jet.sql", QtInfoMsg)

StatementTrace::StatementTrace(const QString& jetSql) : on_(sqlTrace().isDebugEnabled())
{
    if (!on_) return;
    jetSql_ = jetSql;
    timer_.start();
}

StatementTrace::~StatementTrace()
{
    if (!on_) return;
    qCDebug(sqlTrace).noquote() << QStringLiteral("%1 ms | %2 | %3")
                                       .arg(double(timer_.nsecsElapsed()) / 1e6, 0, 'f', 3)
                                       .arg(jetSql_, statements_.join(QLatin1String("; ")));
}

void StatementTrace::translatedTo(const QStringList& statements)
{
    if (on_) statements_ = statements;
}

}  // namespace jet::detail
