#pragma once
// How many times the width of a text has been measured on the recording printers of this process:
// the cost of a layout on a real printer, where each measurement shapes the text anew. For tests.
#include <QtGlobal>

namespace print {

qint64 recordedWidthMeasurements();

}  // namespace print
