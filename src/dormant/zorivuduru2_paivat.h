#pragma once
// The family's further date and time routines beside the live ones of common/paivamaarat: digit
// forms of dates, time stamps, week numbers, hours and seconds, and due dates worked out from
// short rule texts. Dates are read and written D.M.YYYY; "today" and "now" are the run-time's
// clock.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace jet {
class Recordset;
}

namespace dormant {

// ---- dates and times ----

// The text itself when it reads as a date, else "".
QString fe_PaivamaaraTaiTyhja(const QString& teksti);
QString fe_TanaanTekstina();
// The run-time's date construction with its carries; a two-digit year, 99 too, by the window.
// A failure gives 30.12.1899.
QDate fe_DateSerial(qint16 vuosi, qint16 kuukausi, qint16 paiva);
// The present moment as "yyyymmddhhnnss" and as "ddmmyyyyhhnnss".
QString fe_AikaleimaVvvvkkpp();
QString fe_AikaleimaPpkkvvvv();
// A date after 2015 and before ten years from now.
bool fe_OnkoJarkevaPaivamaara(const QVariant& arvo);
// The date plus the days as D.M.YYYY, when the days are above 0 and the date is one; else "".
QString fe_PaivamaaraPlusPaivat(const QVariant& paivat, const QVariant& pvm);
// A six-character ddmmyy or any date text as a date; a text that is no date throws vb::Error 13.
QDate fe_PpkkvvPaivamaaraArvoksi(const QVariant& arvo);
QString fe_Ppkkvvvv(const QDate& pvm);
QString fe_Ppkkvv(const QDate& pvm);
// '5.3.2024' gives '05034': day and month with two digits and the text's last character.
QString fe_5pvm(const QString& pvm);
// The month n months away: "m/yyyy" for form 2, else the month's name and year ('maaliskuu
// 2024'); "" when the value is no date.
QString fe_KuukausiSiirrettyna(const QVariant& pvm, qint32 siirto, qint16 muoto);
// Today's week number counted from the Monday of the week that holds 4 January; 0 before it.
qint32 fe_ViikkonumeroTanaan();
// The time since the system started as hours_mm_ss_mmm.
QString fe_TikitTekstina();
// Whole seconds as h:mm:ss, the hours not limited to a day.
QString fe_SekunnitHHMMSS(const QVariant& sekunnit);
// "h:mm" as decimal hours, the minutes always added ('-1:30' gives -0.5).
double fe_TunnitKymmenjarjestelmaan(const QString& teksti);

// ---- due dates from rules ----

// A due date as D.M.YYYY from a rule: "nyt±n" today, "ed±n" the date of the phase before the
// current one, "et±n" the date of the named phase (the phase table's `Tavoitepäivä` when the
// target flag is set, else `Määräpäivä`; today without a current phase or a row), or a
// day-month-year rule ('15.k+1.v', '31.k.v' the month's last day) on the given month and year.
// "" on error.
QString fe_MaaraAikaSaannosta(const QString& saanto, const QString& kuukausi, const QString& vuosi,
                              jet::Recordset& vaiheet, const QVariant& nykyinenVaihe, qint16 tavoite,
                              const QVariant& nimettyVaihe);
// The weekday named by the rule ("ma" … "su") on or after the base date; "1" after it takes odd
// weeks, "2" even ones. A rule that names no weekday or has another suffix gives the base date.
QDate fe_MaaraAikaViikkoSaannosta(const QString& saanto, const QDate& perus);
// The same weekday; with "1" or "2" three weeks later.
QDate fe_MaaraAika3ViikkoSaannosta(const QString& saanto, const QDate& perus);
// "mp-n" the base date less n days, "mp+n" plus n; any other rule the base date.
QDate fe_MaaraAikaMaarapaivasta(const QString& saanto, const QDate& perus);

}  // namespace dormant
