#pragma once
// Module Pankki: Finnish domestic account numbers as the LM02 payment file needs them. An
// account is typed in its readable form (six digits, "-" as the seventh character, more digits,
// at most 15 characters: 123456-785); the file carries its 14-digit machine form
// (12345600000785), whose last digit is the check digit.
//
// An error text is a list of messages, each followed by LF, except the check-digit message,
// which comes last without one; an empty text means no errors. A routine that fails shows the
// failure in a message box titled "Function:" and its name, and gives an empty text.
#include <QString>

// Every error of a readable account: its format errors, then "Tarkiste virheellinen" when the
// machine form's last digit is not its check digit.
QString TilinumeroOK(const QString& tili);
QString SelvakielisenTilinVirheet(const QString& tili);
// The machine form; empty for an account shorter than 9 or longer than 15 characters.
QString KonekielinenTili(const QString& tili);
// The check digit as one character; empty for an empty machine form.
QString KonekielisenTilinTarkiste(const QString& konetili);
// The text cut to n characters or padded with blanks on the right to n.
QString Pituiseksi(const QString& teksti, int n);
// Shows the format errors, or "Tarkiste virheellinen", in a message box.
void TarkistaTili(const QString& tili);
