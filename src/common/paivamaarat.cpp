#include "common/paivamaarat.h"

#include "core/errortrap.h"
#include "core/numerot.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr std::chrono::milliseconds kPollInterval(50);

QString shortDateText(const QDate& date)
{
    return vb::Format(date, QStringLiteral("Short Date"));
}

int wholeNumberAt(const QString& teksti, int position)
{
    return vb::CLng(fe_yleisval(teksti.mid(position, 2)));
}

int secondOfDay()
{
    return vb::Now().time().msecsSinceStartOfDay() / 1000;
}

// Sleeps until an event arrives or the poll interval ends, then handles what is pending, so a
// wait neither freezes the windows nor keeps a processor busy.
void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    else
        std::this_thread::sleep_for(kPollInterval);
}

}  // namespace

QString fe_tunnistapvm(const QString& teksti)
{
    return trapped(210301, "Paivamaarat", "fe_tunnistapvm", QString(), [&] {
        const auto date = vb::parseDate(teksti);
        return date ? shortDateText(date->date()) : QString();
    });
}

QVariant fe_PvmTaiNull(const QString& teksti)
{
    return vb::IsDate(teksti) ? QVariant(teksti) : QVariant();
}

QVariant fe_PvmVuosisataKorjattuna(const QString& teksti)
{
    if (!vb::IsDate(teksti)) return {};
    const QDate pvm = vb::CDate(teksti).date();
    return QDateTime(pvm.year() > 2080 ? pvm.addYears(-100) : pvm, QTime());
}

QString fe_PpkkvvPaivamaaraksi(const QString& teksti)
{
    if (teksti.size() != 6) return teksti;
    const QDate date = vb::DateSerial(wholeNumberAt(teksti, 4), wholeNumberAt(teksti, 2), wholeNumberAt(teksti, 0));
    return shortDateText(date);
}

void fe_PpkkvvTekstikenttaan(QObject* tekstikentta)
{
    const QString teksti = tekstikentta->property("text").toString();
    if (teksti.size() == 6) tekstikentta->setProperty("text", fe_PpkkvvPaivamaaraksi(teksti));
}

QString fe_VvkkppPvm(const QString& pvm)
{
    return fe_VvkkppPvm(vb::CDate(pvm).date());
}

QString fe_VvkkppPvm(const QDate& pvm)
{
    const QString year = QString::number(pvm.year()).right(2).rightJustified(2, u'0');
    return year + vb::Format(pvm.month(), QStringLiteral("00")) + vb::Format(pvm.day(), QStringLiteral("00"));
}

void se_OdotaSekuntia(qint32 n)
{
    const int start = secondOfDay();
    QTimer wakeUp;  // ends each sleep of letEventsRun when nothing else happens
    if (QCoreApplication::instance()) wakeUp.start(kPollInterval);
    const auto elapsed = [start] { return (secondOfDay() - start + kSecondsPerDay) % kSecondsPerDay; };
    do {
        letEventsRun();
    } while (elapsed() < n);
}
