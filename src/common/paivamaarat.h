#pragma once
// Dates typed into text boxes (day.month.year or the six-digit ddmmyy), the yymmdd form of
// bank files, and waiting while the user interface stays alive.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

class QObject;

// The short date text (D.M.YYYY) of a text that reads as a date, else "".
QString fe_tunnistapvm(const QString& teksti);
// The text itself when it reads as a date, else Null: an optional date for a date field.
QVariant fe_PvmTaiNull(const QString& teksti);
// The date a text names, Null when it names none; a year after 2080 is taken a hundred years
// earlier, as two-digit years of old files were meant.
QVariant fe_PvmVuosisataKorjattuna(const QString& teksti);
// A six-character text is read as ddmmyy (each pair a number, out-of-range values carried
// into the next month or year) and written as a short date text; other texts stay as they are.
QString fe_PpkkvvPaivamaaraksi(const QString& teksti);
// The same on a text box (any object with a "text" property).
void fe_PpkkvvTekstikenttaan(QObject* tekstikentta);
// "yymmdd"; a text that is no date throws vb::Error 13 to the caller.
QString fe_VvkkppPvm(const QString& pvm);
QString fe_VvkkppPvm(const QDate& pvm);
// Waits until n whole seconds of the clock have passed (also across midnight), letting the
// user interface handle its events meanwhile.
void se_OdotaSekuntia(qint32 n);
