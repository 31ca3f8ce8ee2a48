#pragma once
// Routines of the family's shared e-invoice module that this program does not call.
#include <QString>

namespace dormant {

// The start tag of the root element of a Finvoice 1.3 message, on one line without a line end.
QString finv_FinvoiceAlkutagi13();

}  // namespace dormant
