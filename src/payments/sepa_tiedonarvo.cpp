/*
 * Picks the text of an element out of one line of XML by plain string search, with no parser
 * behind it. One way takes what stands between the first ">" and the first "</", the other looks
 * for a tag by name in any case.
 */
#include "payments/sepa.h"

#include "common/tekstit.h"
#include "core/errortrap.h"

QString finv_TiedonArvo(QString& rivi, const QString& /*tagi*/)
{
    return trapped(9401, "SEPA", "finv_TiedonArvo", QString(), [&] {
        rivi = fe_KorjaaUTF8(rivi);
        return fe_RivinArvo(rivi);
    });
}

QString fe_RivinArvo(const QString& rivi)
{
    // From "<a>12</a>" alku is 3 and loppu 5, giving "12". With no "</" loppu is -1, so the result
    // is empty.
    const qsizetype alku = rivi.indexOf(u'>') + 1;
    const qsizetype loppu = rivi.indexOf(QLatin1String("</"));
    return alku < loppu ? rivi.mid(alku, loppu - alku) : QString();
}

QString fe_taginArvo(const QString& rivi, const QString& nimi)
{
    return trapped(9541, "SEPA", "fe_taginArvo", QString(), [&] {
        const QString pienin = rivi.toLower();
        const QString pieniNimi = nimi.toLower();
        const qsizetype alkutagi = pienin.indexOf(u'<' + pieniNimi);
        if (alkutagi < 0) return QString();
        const qsizetype alkutaginLoppu = pienin.indexOf(u'>', alkutagi);
        if (alkutaginLoppu < 0) return QString();
        const qsizetype loppu = pienin.indexOf(QStringLiteral("</") + pieniNimi, alkutaginLoppu + 1);
        if (loppu < 0) return QString();
        // The positions were found in the lower-case copy, but the value is cut from the original
        // so that its case stays.
        return rivi.mid(alkutaginLoppu + 1, loppu - alkutaginLoppu - 1);
    });
}
