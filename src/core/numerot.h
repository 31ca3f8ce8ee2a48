#pragma once
// Numbers and money: reading amounts the way a Finnish bookkeeper types them, converting
// between marks and euros, rounding to cents, writing amounts with two decimals, and the
// fixed-width texts of printed columns and old files. Currency follows gRahayksikko ("EURO" or
// "mk"; anything else converts nothing) and the factor gEuroKerroin.
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

// Reading: the last "." or "," is the decimal point, earlier ones and blanks group digits
// ("1.234,56" and "1,234.56" are both 1234.56); a trailing mark of the other currency ("mk",
// "m", "e", "eur", "euro" or "+") converts into the company's currency. No number reads as 0.
double fe_yleisval(const QString& teksti);
// Null is 0; any other value is read from its regional text.
double fe_NullNollaksi(const QVariant& arvo);
// The number as text for SQL and files: blanks dropped, the decimal point as in fe_yleisval
// written ".", an empty text "0".
QString fe_yleisValString(const QString& teksti);

// Amount texts "###########0.00" with the decimal comma; pysy keeps the currency as typed.
QString fe_RahamaaraTapa(const QString& teksti, bool pysy);
QString fe_rahamaara(const QString& teksti);
QString fe_RahamaaraPysy(const QString& teksti);
QString fe_RahamaaraLuvusta(double luku);
QString fe_EuroistaMarkoiksi(const QString& teksti);
QString fe_MarkoistaEuroiksi(const QString& teksti);
// Marks in one euro; sets 5.94573 when none is set yet.
double fe_Muuntokerroin();

// The value rounded half away from zero to `desimaalit` decimals (0 to 2) on its 15-digit decimal
// form, as a whole number of its last decimal (2.675 with 2 gives 268), as the platform's fixed
// formats round it; none from 10^13 on and for no number, which only those formats write.
std::optional<qint64> pyoristettyna(double luku, int desimaalit);
// Rounds to cents half away from zero on the value's 15-digit decimal form (2.675 gives 2.68).
double KaksDes(double luku);
double fe_KaksDes(double luku);

// Currency words.
QString fe_Rahayksikko();
QString fe_RahayksikkoMk();
QString fe_RahayksikkoEuro();
QString fe_RahayksikkoPartitiivi();
QString fe_ValiJaRahayksikko();

// Fixed widths; n <= 0 gives "". va pads with blanks, pi with dots, no puts zeros in front
// (keeping the rightmost n characters of a longer text), oi puts blanks in front and marks a
// number too wide for its column with ">".
QString va(const QString& teksti, qint16 n);
QString pi(const QString& teksti, qint16 n);
QString no(const QString& teksti, qint16 n);
QString oi(const QString& teksti, qint16 n);

QString fe_repeat(qint32 n, const QString& teksti);
QString fe_IlmanEtunollia(const QString& teksti);
