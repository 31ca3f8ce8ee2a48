#pragma once
// The Finnish bank barcode of a printed invoice: the 54-digit payment record of versions 2
// (domestic account), 4 (IBAN and Finnish reference) and 5 (IBAN and RF reference), its text for
// a Code 128 barcode font (set C), that text's bar-and-space modules, and the modules drawn on
// the printer. None of these routines traps its errors.
#include <QString>
#include <QVariant>

namespace dormant {

// Font texts of the records; empty for an account or IBAN that fails its check. The reference of
// version 5 is left in RF form without blanks in the caller's variable when it was Finnish.
QString fe_Viivakoodi2(const QString& tili, const QString& viite, double summa, const QString& erapaiva);
QString fe_Viivakoodi4Numeroina(const QString& iban, const QString& viite, double summa, const QString& erapaiva);
QString fe_Viivakoodi4(const QString& iban, const QString& viite, double summa, const QString& erapaiva);
// Mode 2: the 54 digits; any other mode: the font text.
QString fe_Viivakoodi5(const QString& iban, QString& viite, double summa, const QString& erapaiva, qint16 tapa);

// (105 + the sum of each digit pair's value times its position from 1) modulo 103.
int fe_Code128Tarkiste(const QString& numerot);
// The digits with their 7-3-1 check digit appended (weights from the rightmost digit).
QString fe_LisaaTarkiste731(const QString& numerot);
// "1" for a bar and "0" for a space, 11 modules a symbol and 13 for the stop symbol.
QString fe_Code128Moduulit(const QString& fonttiteksti);

// The bars as filled rectangles in centimetres; an argument given as 0 takes its default, also in
// the caller's variable (x 5, y 25, height 1.1, width 10). The first ends the print job; the
// second restores the printer's line width, scale and font transparency and leaves it open.
void se_PiirraViivakoodi(const QString& moduulit, float& x, float& y, float& korkeus, float& leveys);
void se_PiirraViivakoodiPalauttaen(const QString& moduulit, float& x, float& y, float& korkeus, float& leveys);
// The bars as lines one module wide in printer pixels, at the bank barcode's size (10.5 cm wide,
// 1.1 cm high); x and y in centimetres (0 gives 5 and 25), the bar height in pixels comes back in
// korkeus. Ends the print job.
void se_PiirraPankkiviivakoodi(const QString& moduulit, float& x, float& y, float& korkeus, const QVariant& eiLueta = {});

}  // namespace dormant
