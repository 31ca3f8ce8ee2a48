#pragma once
// Number reading, writing and rounding with the run-time's exact rules. The routines and the
// database layer's SQL functions share these so that a figure reads and prints the same
// everywhere. "Regional" means the Finnish settings: decimal comma, no grouping on output.
#include <QString>
#include <QtGlobal>

namespace vb {

// Leading number of the text: blanks, tabs and line feeds are skipped anywhere, "." is the
// only decimal point, an exponent needs "E" and at least one digit, &H / &O give hexadecimal /
// octal integers (16-bit signed when they fit, else 32-bit signed). Text without a number
// gives 0; a number beyond the range of a Double throws vb::Error 6.
double Val(const QString& text);

// Invariant form with a leading blank for non-negative numbers and no zero before the point
// (" 5", "-2.5", " .5", " 1E+20").
QString Str(double value);

// Up to 15 significant digits with "." as the point and no blanks ("0.5", "-2.5", "1E+20"):
// the form that goes into SQL statements, files and intermediate texts.
QString invariantNumberText(double value);

// Regional form: decimal comma, up to 15 significant digits, no grouping ("1234,5", "1E+20").
QString CStr(double value);

// Regional reading: comma is the decimal point, blanks may group digits, a sign may lead or
// trail, parentheses mean negative, &H / &O are read as by Val. Throws vb::Error 13 when the
// text is no number and vb::Error 6 when it is too large.
double CDbl(const QString& text);
bool IsNumeric(const QString& text);

// Banker's rounding of the value times 10^digits, as the run-time's Round. Negative digits
// throw vb::Error 5.
double Round(double value, int digits = 0);

double Int(double value);  // floor
double Fix(double value);  // toward zero

// Banker's rounding to a 32-bit integer; throws vb::Error 6 on overflow.
qint32 CLng(double value);

}  // namespace vb
