#pragma once
// What the e-invoice routines share in comparing identifiers.
#include <QString>

// A business id in VAT-number form: a text beginning "AT" or "FR", or one whose first two
// characters read as no number and whose third reads as a number above zero (a VAT number such as
// FI and digits), stays as it is; any other text becomes "FI" and its digits in order ("FI" for
// an empty text). A failure is reported and gives an empty text.
QString finv_VATcodeksi(const QString& teksti);
