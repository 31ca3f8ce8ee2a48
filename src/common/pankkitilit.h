#pragma once
// Finnish domestic bank accounts and payment references.
//
// An account comes in three shapes: the readable form users type and old invoices print
// ("123456-785"), the 14-digit machine form the payment files and the IBAN are built from
// ("12345600000785"), and the Finnish IBAN. For accounts of the bank groups 4 and 5 the first
// digit after the "-" belongs to the branch part, so the zeros go after it
// ("423456-7123" is "42345670000123"). The last digit of the machine form is its check digit.
//
// The routines that take their argument by reference change the caller's text as well (the
// blanks go), as the callers expect; a temporary or a constant can be passed to the overload
// that leaves it alone.
#include "platform/vb/strings.h"

#include <QString>

#include <optional>

// Accounts
QString fe_konetili(QString& tili);
QString fe_konetili(const QString& tili);
QString NormTili(const QString& konetili);
QString fe_selvatili(const QString& teksti);
QString fe_suomitili(const QString& iban);
bool fe_TarkistaTili(const QString& tili);

// Finnish references (7-3-1 check digit) and RF creditor references
QString fe_ViitteenTarkiste(const QString& viite);
bool fe_OnkoViiteOK(const QString& viite);
QString rf_RFviiteFIviitteesta(QString& viite);
QString rf_RFviiteFIviitteesta(const QString& viite);

// The text without blanks in groups of n characters separated by one blank.
QString fe_ryhmittele(const QString& teksti, int n);

// The machine form of a readable account without blanks: the branch part (for the groups 4 and 5
// with the first digit after the "-"), zeros up to 14 characters, then the rest; no zeros when
// the parts are 14 characters or longer together.
QString machineFormOfReadable(const QString& account);
// The check digit a machine form's other characters give: Luhn from the right over all but the
// last character, or for the 888888 series the weights 7-1-3 over the 7th to 13th. A character
// that is no digit, or a place the text does not reach, counts as 0.
int accountCheckDigit(const QString& machine);

// Shared by the bank-number and country-code routines.
//
// The former names of vb::Trim and vb::UCase; they go once no caller uses them.
// Capitals A-Z as the numbers 10-35, the way the IBAN and RF check digits read letters; any
// other character stays as it is.
QString lettersAsNumbers(const QString& text);
// The remainder by 97 of a string of decimal digits of any length (ISO 7064 MOD 97-10 without
// the final step); nullopt when a character is not a digit 0-9.
std::optional<int> remainderBy97(const QString& digits);
// The two check digits of an IBAN or RF reference whose rearranged digits, check digits "00",
// leave this remainder: 98 less it, as two digits.
QString checkDigitsFor(int remainder);
