#pragma once
// The family's further number routines beside the live ones of core/numerot: a calculator for
// amount fields, the words and conversions of the other currency (mark or euro), an input-box
// euro calculator, readers that take a number out of a text in other ways, and rounding rules.
//
// "Plain number form" is the run-time's Str: a leading blank when not negative, "." as the point.
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace dormant {

// ---- the calculator of amount fields ----

// The value of an arithmetic expression typed into an amount field ('=120*1,24-15'): "*" and "/"
// left to right, then every "-", then every "+"; each operand read as fe_yleisval reads an
// amount. A leading "=" is removed from the caller's text. The amount text has two to
// twenty-four decimals grouped by blanks ("0.00" for the program code QN); a division by zero
// or an overflow gives "0".
QString MatemaattisestiLaskettuQn(QString& lauseke);
QString TakaperinQn(const QString& teksti);
// The text without any "+", "-", "*" or "/".
QString fe_ilmanMatemaattisiaOperaattoreita(const QVariant& arvo);

// ---- the other currency ----

// "markkoina" in a euro company (or one without a currency), else "euroina".
QString fe_VastaRahanaSana();
// "EURO" for "mk", "mk" for "EURO", else "".
QString fe_VastaRahayksikko();
// " (mk)" or " (EURO)" as the company's currency; "" without one.
QString fe_RahayksikkoSuluissa();
// Mode 1 "mk", mode 2 "euro", mode 0 the short unit of the other currency; any other mode "mk"
// in a euro company only.
QString fe_LyhytVastaRahayksikko(qint16 tapa);
// " (mk)" in a euro company; otherwise " (EURO)" in a mark company, or in any company when the
// mode is not 0.
QString fe_VastaRahayksikkoSuluissa(qint16 tapa);
// Whether the typed amount carries a suffix of the other currency that changes its value.
bool fe_SyotettyVastaArvo(const QString& syotetty);
// The typed amount converted into the other currency, as amount text.
QString fe_VastaRahamaara(const QString& syotetty);
QString fe_VastaRahamaaraVar(const QVariant& arvo);
// A text ending in "mk" or "euro" (any case) with the company's short unit in its place.
QString fe_RahayksikkoNykyiseksi(const QString& teksti);
QString fe_RahayksikkoNykyiseksi2(const QString& teksti);
// Turns a mark company's currency word into "EURO", any other into "mk".
void se_VaihdaRahayksikko();
// Tells that the conversion factor cannot be changed.
void se_MuuntokerroinKiintea();
// Shows both conversions of each amount the user types, until an empty reply.
void se_Eurolaskin();

// ---- readers and rounding ----

// The amount rounded by the rule code, the second "\"-field of the rule: "m" whole units, "l"
// truncated to whole units, "k" tenths, "5" the nearest five cents; any other code leaves the
// value's text as it is.
QString fe_PyoristaSaannolla(const QVariant& arvo, const QString& saanto);
// The leading number of the text ("." as the point) rounded down; 0 for Null.
qint32 fe_KokonaislukuTaiNolla(const QVariant& arvo);
// "" for 0, else the amount text.
QString fe_RahamaaraTaiTyhja(double summa);
// "########0.00".
QString fe_SummaTekstiksi(const QVariant& arvo);
double Log10(double luku);
// Whether the leading number of the text is above 0, or the text is exactly "0".
bool fe_OnkoNumero(const QString& teksti);
// The decimals of the number in the plain number form.
qint32 fe_DesimaalejaKpl(double luku);
// Whether the text is made of digits only (an empty text is).
bool fe_VainNumeroita(const QVariant& arvo);
// The number rounded to fit a field of the width, a character kept for the sign.
double fe_liukuluvustaNumeroa(double luku, qint32 leveys);
// The leading number with blanks dropped and every "," taken as a point: '1.234,56' gives 1.234.
double fe_yleisvalEiRaha(const QString& teksti);
// The sum rounded to the larger decimal count of the two: 0.1 + 0.2 gives 0.3.
double fe_LiukulukuYhteenlasku(double a, double b);
// Blanks dropped and every "." turned into ","; "0" for nothing.
QString fe_yleisValStringPilkuksi(const QString& teksti);
// Whether the text holds nothing but blanks, "0" and ",".
bool fe_TyhjaTaiNolla(const QVariant& arvo);
// The absolute amount in cents as digits: 1234.5 gives "123450".
QString fe_SummaSentteina(double summa);
// The percentage of discounts taken one after another: "10 5 2" gives 16.21.
double fe_YhdistettyAlennusprosentti(const QString& prosentit);

}  // namespace dormant
