/*
 * Reads dates, writes them as digit forms and time stamps, and works out due dates from short rule
 * texts. Loose values pass through paivamaarana, which answers with an empty optional instead of
 * failing when there is no date. Dates leave as text through pvmTekstina or muodossa. A rule is
 * first parsed, the relative and weekday ones into a small struct, and then applied to a base date
 * by day arithmetic. Many public routines run their body in a trap that is handed a fallback
 * value, so helpers may throw. No state is kept between calls; several results depend on the
 * clock.
 */
#include "dormant/zorivuduru2_paivat.h"

#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/numerot.h"
#include "platform/jet/recordset.h"
#include "platform/os/environment.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

#include <QDateTime>
#include <cmath>
#include <optional>

namespace dormant {

namespace {

constexpr const char* kModuuli = "ZoriVudUru2";
// Day zero of the run-time's date serials, used below as the result that marks a failed date
// calculation.
const QDate kNollapaiva(1899, 12, 30);

// The run-time's date functions used here take a moment, so a plain date is given as its midnight.
QDateTime keskiyo(const QDate& pvm)
{
    return QDateTime(pvm, QTime(0, 0));
}

QString pvmTekstina(const QDate& pvm)
{
    return vb::dateText(keskiyo(pvm));
}

QString muodossa(const QDate& pvm, const QString& maski)
{
    return vb::Format(keskiyo(pvm), maski);
}

// The date a value holds: a date, or a text that reads as one.
std::optional<QDate> paivamaarana(const QVariant& arvo)
{
    if (arvo.typeId() == QMetaType::QDate) return arvo.toDate();
    if (arvo.typeId() == QMetaType::QDateTime) return arvo.toDateTime().date();
    // A number, a Null and an empty value all end here, so a date serial passed as a number is not
    // taken for a date.
    if (arvo.typeId() != QMetaType::QString) return std::nullopt;
    const auto luettu = vb::parseDate(arvo.toString());
    return luettu ? std::optional<QDate>(luettu->date()) : std::nullopt;
}

// Goes through the day serial, so the days may have a fraction, and the time part is then dropped:
// 1.5 days forward gives the next day, 1.5 days back gives the day two before.
QDate paivienPaasta(const QDate& pvm, double paivat)
{
    return vb::fromDateSerial(vb::toDateSerial(pvm) + paivat).date();
}

// ---- due-date rules ----

// The date of the last row of the phase, from the date field the target flag names; none when
// no row is of that phase. The phase is compared as a value, never written into a criteria text.
std::optional<QDate> vaiheenPaiva(const jet::Recordset& vaiheet, const QString& vaihe, qint16 tavoite)
{
    const int numero = vaiheet.fieldIndex(QStringLiteral("Vaihenumero"));
    const int paiva =
        vaiheet.fieldIndex(tavoite != 0 ? QStringLiteral("Tavoitepäivä") : QStringLiteral("Määräpäivä"));
    // The outer optional tells "no row of the phase" from "a row whose date is Null"; the two
    // cases end differently below.
    std::optional<QVariant> loydetty;
    vaiheet.forEachRecord({numero, paiva}, [&](const QVariantList& rivi) {
        // A later matching row overwrites an earlier one, so with duplicates the recordset's order
        // decides the date.
        if (rivi[0].toString() == vaihe) loydetty = rivi[1];
    });
    if (!loydetty) return std::nullopt;
    // A phase without a date is an error, not a reason to fall back to today.
    // fe_MaaraAikaSaannosta runs this inside its trap, whose fallback is "".
    if (loydetty->isNull()) throw vb::Error(94, QStringLiteral("Virheellinen Null-arvon käyttö"));
    return loydetty->toDateTime().date();
}

// Today, or the date of the phase when there is a current phase and a row of the phase.
QDate vaiheenPaivaTaiTanaan(const jet::Recordset& vaiheet, const QVariant& nykyinenVaihe, const QString& vaihe,
                            qint16 tavoite)
{
    // Without a current phase the table is not read at all, even when the rule names a phase of
    // its own.
    if (nykyinenVaihe.isNull() || !nykyinenVaihe.isValid()) return vb::Date();
    return vaiheenPaiva(vaiheet, vaihe, tavoite).value_or(vb::Date());
}

// A field's given value shifted by the number after its "+" or "-".
int siirrettyna(const QString& kentta, int annettu)
{
    // What stands before the sign is not looked at: 'k+1' with 5 gives 6 and 'v-1' with 2024 gives
    // 2023. A field without a sign gives the given value whatever it holds.
    const qsizetype plus = kentta.indexOf(u'+');
    if (plus >= 0) return annettu + int(vb::Val(kentta.mid(plus + 1)));
    const qsizetype miinus = kentta.indexOf(u'-');
    if (miinus >= 0) return annettu - int(vb::Val(kentta.mid(miinus + 1)));
    return annettu;
}

// Carries are left to DateSerial, so a shift may pass the year's end: '15.k+1.v' for month 12 of
// 2024 asks for day 15 of month 13 and gives 15.1.2025.
QDate paivaKuukausiVuosiSaannosta(const QString& saanto, const QString& kuukausi, const QString& vuosi)
{
    const QString paivaKentta = fe_Kentta(saanto, 1, QStringLiteral("."));
    const QString kuukausiKentta = fe_Kentta(saanto, 2, QStringLiteral("."));
    const int vv = siirrettyna(fe_Kentta(saanto, 3, QStringLiteral(".")), int(vb::Val(vuosi)));
    const double kuukausiArvo = vb::Val(kuukausiKentta);
    // A month field that starts with a number above 0 is that month itself, and the given month is
    // ignored. 'k+1' reads as 0 and so goes on to be shifted.
    const int kk = kuukausiArvo > 0 ? int(kuukausiArvo) : siirrettyna(kuukausiKentta, int(vb::Val(kuukausi)));
    // A day field that is no number, such as "1x", is an error; 0, 31 or nothing the last day.
    const double paiva = paivaKentta.isEmpty() ? 0 : vb::CDbl(paivaKentta);
    // Day 0 of the following month is the last day of this one, which spares a table of month
    // lengths. Only 31 is held to the month's end: 30 in February 2023 carries to 2 March.
    if (paiva <= 0 || paivaKentta == u"31") return vb::DateSerial(vv, kk + 1, 0);
    return vb::DateSerial(vv, kk, int(paiva));
}

// The relative word found in a rule and the index where it starts; the sign is expected right
// after the word.
struct Suhteellinen {
    QString sana;
    qsizetype kohta;
};

std::optional<Suhteellinen> suhteellinenSana(const QString& saanto)
{
    // The list order decides, not the place in the text: a rule holding both "nyt" and "ed" counts
    // as "nyt". The word may stand anywhere in the rule.
    for (const QString& sana : {QStringLiteral("nyt"), QStringLiteral("ed"), QStringLiteral("et")}) {
        const qsizetype kohta = saanto.indexOf(sana);
        if (kohta >= 0) return Suhteellinen{sana, kohta};
    }
    return std::nullopt;
}

QDate suhteellisestaSaannosta(const QString& saanto, const Suhteellinen& s, const QDate& perus)
{
    const qsizetype merkki = s.kohta + s.sana.size();
    // A null character stands in when the word ends the rule, so the index stays in range and the
    // case falls through to the message.
    const QChar etumerkki = merkki < saanto.size() ? saanto[merkki] : QChar();
    const double paivat = vb::Val(saanto.mid(merkki + 1));
    if (etumerkki == u'+') return paivienPaasta(perus, paivat);
    if (etumerkki == u'-') return paivienPaasta(perus, -paivat);
    // A wrong sign is told to the user but does not stop the work: the base date comes back
    // unshifted.
    ui::MsgBox(QStringLiteral("Virhe määräaikasäännössä ") + saanto + u'\n' + s.sana
                   + QStringLiteral("-sanan jälkeen pitää olla miinusmerkki tai plusmerkki"),
               ui::vbOKOnly);
    return perus;
}

// The weekday a rule names (Monday 1) and its week kind: 0 every week, 1 odd, 2 even weeks.
struct Viikkosaanto {
    int viikonpaiva;
    int viikot;
};

std::optional<Viikkosaanto> viikkosaanto(const QString& saanto)
{
    static const QStringList paivat{QStringLiteral("ma"), QStringLiteral("ti"), QStringLiteral("ke"),
                                    QStringLiteral("to"), QStringLiteral("pe"), QStringLiteral("la"),
                                    QStringLiteral("su")};
    // The comparison is case-sensitive, so "Ma" names no weekday. The list starts from Monday at
    // 0, and the 1 added below makes the numbers agree with QDate::dayOfWeek.
    const qsizetype paiva = paivat.indexOf(saanto.left(2));
    const QString loppu = saanto.mid(2);
    if (paiva < 0 || saanto.size() < 2) return std::nullopt;
    if (loppu.isEmpty()) return Viikkosaanto{int(paiva) + 1, 0};
    if (loppu == u"1" || loppu == u"2") return Viikkosaanto{int(paiva) + 1, loppu.toInt()};
    return std::nullopt;
}

// The rule's weekday on or after the base date.
QDate viikonpaivanaTaiJalkeen(const Viikkosaanto& s, const QDate& perus)
{
    // From a Friday (5) the rule "ke" (3) gives -2, so 7 is added and the date is five days on. A
    // base date already on the weekday gives 0 and is kept.
    const int erotus = s.viikonpaiva - perus.dayOfWeek();
    return perus.addDays(erotus >= 0 ? erotus : erotus + 7);
}

}  // namespace

// ---- dates and times ----

QString fe_PaivamaaraTaiTyhja(const QString& teksti)
{
    return vb::IsDate(teksti) ? teksti : QString();
}

QString fe_TanaanTekstina()
{
    return pvmTekstina(vb::Date());
}

QDate fe_DateSerial(qint16 vuosi, qint16 kuukausi, qint16 paiva)
{
    // The exception is captured first, while it is still the current one, and reported after that;
    // the caller gets day zero.
    try {
        return vb::DateSerial(vuosi, kuukausi, paiva);
    } catch (...) {
        vb::captureCurrentException();
        se_VirheRaportti(9998, QStringLiteral("euro"), QStringLiteral("fe_DateSerial"));
        return kNollapaiva;
    }
}

QString fe_AikaleimaVvvvkkpp()
{
    // The clock is read once for both halves. Two readings around midnight could join one day's
    // date to the next day's time.
    const QDateTime nyt = vb::Now();
    return vb::Format(nyt, QStringLiteral("yyyymmdd")) + vb::Format(nyt, QStringLiteral("hhnnss"));
}

QString fe_AikaleimaPpkkvvvv()
{
    // One reading here too. With the day first, these stamps do not sort by time as texts, unlike
    // those of fe_AikaleimaVvvvkkpp.
    const QDateTime nyt = vb::Now();
    return vb::Format(nyt, QStringLiteral("ddmmyyyy")) + vb::Format(nyt, QStringLiteral("hhnnss"));
}

bool fe_OnkoJarkevaPaivamaara(const QVariant& arvo)
{
    const auto pvm = paivamaarana(arvo);
    // Both limits are exclusive: in 2024 the years 2016 to 2033 pass.
    return pvm && pvm->year() > 2015 && pvm->year() < vb::Date().year() + 10;
}

QString fe_PaivamaaraPlusPaivat(const QVariant& paivat, const QVariant& pvm)
{
    const double lisays = fe_yleisval(vb::Format(paivat));
    const auto alku = paivamaarana(pvm);
    return lisays > 0 && alku ? pvmTekstina(paivienPaasta(*alku, lisays)) : QString();
}

QDate fe_PpkkvvPaivamaaraArvoksi(const QVariant& arvo)
{
    const QString teksti = vb::Format(arvo);
    // Only the length picks the path, so '1.1.24' is also cut into pairs. '050324' gives day 5,
    // month 3 and year 24. Nothing is trapped here, so the error of CDate reaches the caller.
    if (teksti.size() != 6) return vb::CDate(teksti).date();
    const auto osa = [&](int i) { return int(fe_yleisval(teksti.mid(i, 2))); };
    return vb::DateSerial(osa(4), osa(2), osa(0));
}

QString fe_Ppkkvvvv(const QDate& pvm)
{
    return muodossa(pvm, QStringLiteral("ddmmyyyy"));
}

QString fe_Ppkkvv(const QDate& pvm)
{
    return muodossa(pvm, QStringLiteral("ddmmyy"));
}

QString fe_5pvm(const QString& pvm)
{
    // Works on the text's fields without checking that they form a date.
    return trapped(9309, kModuuli, "fe_5pvm", QString(), [&] {
        const QString kaksinumeroisena = QStringLiteral("00");
        return vb::Format(fe_Kentta(pvm, 1, QStringLiteral(".")), kaksinumeroisena)
            + vb::Format(fe_Kentta(pvm, 2, QStringLiteral(".")), kaksinumeroisena) + pvm.right(1);
    });
}

QString fe_KuukausiSiirrettyna(const QVariant& pvm, qint32 siirto, qint16 muoto)
{
    const auto alku = paivamaarana(pvm);
    if (!alku) return {};
    // Any shift is brought into range by whole years.
    const qint64 kuukausia = qint64(alku->year()) * 12 + alku->month() - 1 + siirto;
    // Division truncates towards zero, so a negative count is lowered by 11 first to round down
    // and keep the month within 0 to 11. March 2024 with shift -3 is 24287 months: year 2023,
    // remainder 11, December.
    const qint64 vuosi = kuukausia >= 0 ? kuukausia / 12 : (kuukausia - 11) / 12;
    // The first day exists in each month, so a start on the 31st cannot spill over a shorter one.
    const QDate ensimmainen(int(vuosi), int(kuukausia - vuosi * 12) + 1, 1);
    if (muoto == 2) return QStringLiteral("%1/%2").arg(ensimmainen.month()).arg(ensimmainen.year());
    return muodossa(ensimmainen, QStringLiteral("mmmm yyyy"));
}

qint32 fe_ViikkonumeroTanaan()
{
    const QDate tanaan = vb::Date();
    const QDate tammikuu(tanaan.year(), 1, 1);
    const int w = tammikuu.dayOfWeek();
    // When 1 January falls on Monday to Thursday, week 1 starts on or before it, otherwise on the
    // next Monday. In 2025 it is a Wednesday (3), so the start is 30.12.2024; in 2023 a Sunday
    // (7), so 2.1.2023.
    const QDate maanantai = w == 1 ? tammikuu : tammikuu.addDays(w <= 4 ? 1 - w : 8 - w);
    // floor is needed for days before that Monday: on 1.1.2023 the distance is -1, which rounds
    // down to -1 and gives 0. Late December stays in its own year's count, so 30.12.2024 gives 53.
    return 1 + qint32(std::floor(maanantai.daysTo(tanaan) / 7.0));
}

QString fe_TikitTekstina()
{
    // 3723004 ms gives "1_02_03_004"; the hours are not padded and go on past 24.
    const qint64 ms = os::tickCount();
    return QStringLiteral("%1_%2_%3_%4")
        .arg(ms / 3600000)
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

QString fe_SekunnitHHMMSS(const QVariant& sekunnit)
{
    return trapped(8104, kModuuli, "fe_SekunnitHHMMSS", QString(), [&] {
        // Fractions of a second are dropped, not rounded. 90061 gives "25:01:01".
        const qint64 s = qint64(vb::Fix(fe_NullNollaksi(sekunnit)));
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QChar(u'0'))
            .arg(s % 60, 2, 10, QChar(u'0'));
    });
}

double fe_TunnitKymmenjarjestelmaan(const QString& teksti)
{
    return trapped(2000, "euro", "fe_TunnitKymmenjarjestelmaan ", 0.0, [&] {
        const qsizetype kaksoispiste = teksti.indexOf(u':');
        if (kaksoispiste < 0) return fe_yleisval(teksti);
        // '1:45' gives 1.75. Minutes are not limited to 59, so '1:90' gives 2.5.
        return fe_yleisval(teksti.left(kaksoispiste)) + fe_yleisval(teksti.mid(kaksoispiste + 1)) / 60;
    });
}

// ---- due dates from rules ----

QString fe_MaaraAikaSaannosta(const QString& saanto, const QString& kuukausi, const QString& vuosi,
                              jet::Recordset& vaiheet, const QVariant& nykyinenVaihe, qint16 tavoite,
                              const QVariant& nimettyVaihe)
{
    return trapped(8102, "VezuVuvYhteinen", "fe_MaaraAikaSaannosta", QString(), [&] {
        const auto sana = suhteellinenSana(saanto);
        if (!sana) return pvmTekstina(paivaKuukausiVuosiSaannosta(saanto, kuukausi, vuosi));
        // The word alone means today, for "ed" and "et" as well: no phase is looked up and no
        // message shown.
        if (saanto.size() < sana->sana.size() + 1) return pvmTekstina(vb::Date());
        QDate perus = vb::Date();
        if (sana->sana == u"ed") {
            // Current phase 4 looks for the row whose phase reads "3".
            const QString edellinen = QString::number(qint64(fe_NullNollaksi(nykyinenVaihe)) - 1);
            perus = vaiheenPaivaTaiTanaan(vaiheet, nykyinenVaihe, edellinen, tavoite);
        } else if (sana->sana == u"et") {
            perus = vaiheenPaivaTaiTanaan(vaiheet, nykyinenVaihe, vb::Format(nimettyVaihe), tavoite);
        }
        return pvmTekstina(suhteellisestaSaannosta(saanto, *sana, perus));
    });
}

QDate fe_MaaraAikaViikkoSaannosta(const QString& saanto, const QDate& perus)
{
    return trapped(3659, kModuuli, "fe_MaaraAikaViikkoSaannosta", kNollapaiva, [&] {
        const auto s = viikkosaanto(saanto);
        if (!s) return perus;
        const QDate pvm = viikonpaivanaTaiJalkeen(*s, perus);
        if (s->viikot == 0) return pvm;
        // The parity is that of the ISO week of the date found, not of the base date. From
        // 1.1.2025 the rule "ma2" gives 6.1., in week 2, while "ma1" moves on to 13.1., in week 3.
        const bool parillinen = pvm.weekNumber() % 2 == 0;
        return parillinen == (s->viikot == 2) ? pvm : pvm.addDays(7);
    });
}

QDate fe_MaaraAika3ViikkoSaannosta(const QString& saanto, const QDate& perus)
{
    return trapped(3659, kModuuli, "fe_MaaraAika3ViikkoSaannosta", kNollapaiva, [&] {
        const auto s = viikkosaanto(saanto);
        if (!s) return perus;
        const QDate pvm = viikonpaivanaTaiJalkeen(*s, perus);
        // Both suffixes act alike and the week's parity plays no part: "ma1" from 1.1.2025 finds
        // 6.1. and gives 27.1.
        return s->viikot == 0 ? pvm : pvm.addDays(21);
    });
}

QDate fe_MaaraAikaMaarapaivasta(const QString& saanto, const QDate& perus)
{
    return trapped(3660, kModuuli, "fe_MaaraAikaMaarapaivasta", kNollapaiva, [&] {
        if (!saanto.startsWith(QStringLiteral("mp"))) return perus;
        const double paivat = vb::Fix(vb::Val(saanto.mid(3)));
        // Any character but "-" in the third place adds the days. 'mp' alone has 0 days and gives
        // the base date.
        return paivienPaasta(perus, saanto.mid(2, 1) == u"-" ? -paivat : paivat);
    });
}

}  // namespace dormant
