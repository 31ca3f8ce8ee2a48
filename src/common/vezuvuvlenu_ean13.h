#pragma once
// The EAN-13 bar code of the family-shared module VezuVuvLenu: checking a code, its check digit,
// its 95-module pattern and drawing the symbol on the current printer. (The module's notes-program
// routines live with the backup tools; these stand here so that every subsystem can print codes.)
#include <QString>

// The empty text for a valid 13-digit code with its right check digit; otherwise the reason: the
// length, else the last character that is not a digit, overridden by a wrong check digit.
QString fe_TarkistaEan13(const QString& koodi);
// The check digit of the code's first 12 digits (weights 3 and 1 from the 12th digit leftwards).
QString fe_EanTarkiste(const QString& koodi);
// The 95 modules of the code, "1" dark and "0" light; an empty text when the code is not 13 digits.
QString fe_Ean13Viivat(const QString& koodi);
// The parity sets ("A" or "B") of digits 2 to 7 for a first digit; empty for a non-digit.
QString fe_Ean13Pariteetti(const QString& numero);
// The seven modules of a digit in the left-hand odd (A), left-hand even (B) and right-hand (C)
// sets; empty for a non-digit.
QString fe_Ean13KoodiA(const QString& numero);
QString fe_Ean13KoodiB(const QString& numero);
QString fe_Ean13KoodiC(const QString& numero);

// Draws the symbol with its digits at the printer's current position, in printer pixels: the
// quiet zone, then dark modules as filled rectangles one module wide, so that neighbours touch.
// A symbol width in cm of 0 or less gives the standard module of 0.33 mm, a bar height of 0 or
// less the standard height. A 12-character code gets a leading "0"; an invalid code draws nothing.
// The printer's scale, text transparency, font name and size come back as they were.
void se_TulostaEan13(const QString& koodi, double leveysCm, double korkeusCm);
