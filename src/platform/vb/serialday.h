#pragma once
// The day of a stored date-time, for code that reads very many dates.
#include <QtGlobal>

namespace vb {

// The day of the date-time `serial` as days from 30.12.1899, found from the number alone: no
// date-time of the local clock. Throws vb::Error 6 as fromDateSerial does.
qint64 serialDay(double serial);

}  // namespace vb
