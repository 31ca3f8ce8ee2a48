/*
 * Tells why a date is no bank day, or gives empty text for a bank day. The date text is parsed,
 * then tested for a weekend, a fixed holiday and last a movable one, and the first match gives the
 * reason.
 */
#include "payments/sepa.h"

#include "core/errortrap.h"
#include "platform/vb/datetime.h"

#include <array>

namespace {

struct Pyha {
    int kuukausi;
    int paiva;
    const char16_t* nimi;
};

constexpr std::array<Pyha, 7> kiinteat{{
    {1, 1, u"uudenvuodenpäivä"},
    {5, 1, u"vappu"},
    {12, 24, u"jouluaatto"},
    {12, 25, u"joulupäivä"},
    {12, 26, u"tapaninpäivä"},
    {1, 6, u"loppiainen"},
    {12, 6, u"itsenäisyyspäivä"},
}};

// Easter Sunday of the Gregorian calendar (the anonymous Gregorian computation).
QDate paasiaissunnuntai(int vuosi)
{
    // For 2024 a is 10, h is 4, l is 5 and m is 0; the sum 123 then gives month 3 and day 30 + 1,
    // so 31 March.
    const int a = vuosi % 19;
    const int b = vuosi / 100;
    const int c = vuosi % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int kuukausi = (h + l - 7 * m + 114) / 31;
    const int paiva = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(vuosi, kuukausi, paiva);
}

QString liikkuvaPyha(const QDate& pvm)
{
    const QDate paasiainen = paasiaissunnuntai(pvm.year());
    // Negative before Easter: in 2024 the offsets -2, 1 and 39 are 29 March, 1 April and 9 May.
    // Easter Sunday needs no case, as syy() has already answered for Sundays.
    const qint64 paasiaisesta = paasiainen.daysTo(pvm);
    if (paasiaisesta == -2) return QStringLiteral("pitkäperjantai");
    if (paasiaisesta == 1) return QStringLiteral("toinen pääsiäispäivä");
    if (paasiaisesta == 39) return QStringLiteral("helatorstai");
    // Seven consecutive days hold exactly one Friday, so one day a year matches, 21 June in 2024.
    if (pvm.month() == 6 && pvm.day() >= 19 && pvm.day() <= 25 && pvm.dayOfWeek() == Qt::Friday) {
        return QStringLiteral("juhannusaatto");
    }
    return {};
}

QString syy(const QDate& pvm)
{
    // The weekend goes first, so 6 December 2025, a Saturday, gives "lauantai" and not the
    // holiday's name.
    if (pvm.dayOfWeek() == Qt::Saturday) return QStringLiteral("lauantai");
    if (pvm.dayOfWeek() == Qt::Sunday) return QStringLiteral("sunnuntai");
    for (const Pyha& pyha : kiinteat) {
        if (pvm.month() == pyha.kuukausi && pvm.day() == pyha.paiva) return QString::fromUtf16(pyha.nimi);
    }
    return liikkuvaPyha(pvm);
}

}  // namespace

QString SEPA_PankkipaivattomyydenSyy(const QString& pvm)
{
    return trapped(9558, "SEPA", "SEPA_PankkipaivattomyydenSyy", QString(), [&] {
        const std::optional<QDateTime> luettu = vb::parseDate(pvm);
        // Text that is no date gets a reason too, as an empty answer would pass it as a bank day.
        if (!luettu) return QStringLiteral("ei kelvollinen päivämäärä");
        return syy(luettu->date());
    });
}
