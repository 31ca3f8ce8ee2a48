#pragma once
// Error logs made by the reporter itself: report n has place number n, so a test can tell the
// reports apart in listings.
#include "core/virheraportti.h"
#include "platform/vb/error.h"

#include <QRegularExpression>
#include <QString>

inline void writeReports(int count, int firstPlace = 1)
{
    for (int n = firstPlace; n < firstPlace + count; ++n) {
        vb::Err().set(53, QStringLiteral("File not found"));
        se_VirheRaportti(n, QStringLiteral("Aloitus"), QStringLiteral("gPT"));
    }
}

// The report's moment replaced by fixed words, so that a whole text can be compared.
inline QString withoutMoment(QString text)
{
    static const QRegularExpression date(QStringLiteral("\\d{1,2}\\.\\d{1,2}\\.\\d{4}"));
    static const QRegularExpression time(QStringLiteral("\\d{1,2}[:.]\\d{2}[:.]\\d{2}"));
    return text.replace(date, QStringLiteral("<pvm>")).replace(time, QStringLiteral("<klo>"));
}
