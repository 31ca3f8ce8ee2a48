#pragma once
// The run-time's Format for number and date masks.
//
// Number masks: "0" and "#" digit placeholders, "." decimal point (printed as the Finnish
// decimal comma), "," between digit placeholders groups thousands with a plain blank, ","
// right of the last integer placeholder divides by 1000, "%" multiplies by 100, "E+"/"E-"
// give an exponent, up to four ";"-separated sections (positive; negative; zero; Null).
// Rounding is half away from zero on the value's 15-significant-digit decimal form, so
// 2.675 with "0.00" gives "2,68". A value that rounds to zero prints no minus sign.
//
// Date masks (case-insensitive): d dd ddd dddd ddddd, w ww, m mm mmm mmmm (m right after an
// hour token means minutes), q, y yy yyyy, h hh, n nn, s ss, ttttt, c, AM/PM and A/P; "/"
// prints the regional date separator "." and ":" the time separator ":".
//
// Named formats: General Number, Fixed, Standard, Percent, Scientific, General Date, Short
// Date, Long Time, Short Time. In either kind of mask "\x" and "quoted text" are literals.
//
// An empty mask gives the general conversion: numbers as CStr, dates as dateText, booleans as
// "True"/"False", texts unchanged, Null as "". A text value is read as a regional number (or,
// under a date mask, a date) when it is one, and is returned unchanged otherwise.
#include <QString>
#include <QVariant>

namespace vb {

QString Format(const QVariant& value, const QString& mask = {});

}  // namespace vb
