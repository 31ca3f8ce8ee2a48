/*
 * Builds the digit record of a bank bar code, turns it into the text of a Code 128 font and draws
 * the bars on the current printer. The record functions join fixed-width fields, so the field
 * helpers replace unusable input with zeros of the same width and the digit pairs stay aligned.
 * fonttitekstina wraps the digits in start, check and stop symbols, and fe_Code128Moduulit turns
 * that text back into symbol values to look up their bars. The drawing routines take this module
 * text, not the digits or the font text.
 */
#include "dormant/vezuvuvyhteinen_viivakoodit.h"

#include "common/iban.h"
#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "dormant/sepa_viitteet.h"
#include "platform/os/codepage.h"
#include "platform/print/printer.h"
#include "platform/print/printers.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"

#include <array>
#include <cmath>

namespace {

// The start symbol of the set in which one symbol holds two digits. Its value also seeds the check
// sum.
constexpr int aloitusC = 105;
constexpr int lopetus = 106;
// Used in both directions, by fontinMerkki and merkinArvo, which must stay each other's inverse.
constexpr int fontinSiirto = 32;

// The symbols of ISO/IEC 15417 by value, bars "1" and spaces "0"; the stop symbol has 13 modules.
constexpr std::array<const char*, 107> symbolit{
    "11011001100", "11001101100", "11001100110", "10010011000", "10010001100", "10001001100", "10011001000",
    "10011000100", "10001100100", "11001001000", "11001000100", "11000100100", "10110011100", "10011011100",
    "10011001110", "10111001100", "10011101100", "10011100110", "11001110010", "11001011100", "11001001110",
    "11011100100", "11001110100", "11101101110", "11101001100", "11100101100", "11100100110", "11101100100",
    "11100110100", "11100110010", "11011011000", "11011000110", "11000110110", "10100011000", "10001011000",
    "10001000110", "10110001000", "10001101000", "10001100010", "11010001000", "11000101000", "11000100010",
    "10110111000", "10110001110", "10001101110", "10111011000", "10111000110", "10001110110", "11101110110",
    "11010001110", "11000101110", "11011101000", "11011100010", "11011101110", "11101011000", "11101000110",
    "11100010110", "11101101000", "11101100010", "11100011010", "11101111010", "11001000010", "11110001010",
    "10100110000", "10100001100", "10010110000", "10010000110", "10000101100", "10000100110", "10110010000",
    "10110000100", "10011010000", "10011000010", "10000110100", "10000110010", "11000010010", "11001010000",
    "11110111010", "11000010100", "10001111010", "10100111100", "10010111100", "10010011110", "10111100100",
    "10011110100", "10011110010", "11110100100", "11110010100", "11110010010", "11011011110", "11011110110",
    "11110110110", "10101111000", "10100011110", "10001011110", "10111101000", "10111100010", "11110101000",
    "11110100010", "10111011110", "10111101110", "11101011110", "11110101110", "11010000100", "11010010000",
    "11010011100", "1100011101011"};

// The font's character for a symbol value: the Windows-1252 character of the byte value + 32.
QChar fontinMerkki(int arvo)
{
    // The start symbol 105 becomes byte 137. Values from 96 up give bytes beyond ASCII, so the
    // byte goes through the code page instead of straight into a QChar.
    return os::decode(QByteArray(1, static_cast<char>(arvo + fontinSiirto)), os::CodePage::Windows1252).at(0);
}

int merkinArvo(QChar merkki)
{
    // The unsigned cast keeps bytes from 128 up positive; where char is signed, the start symbol's
    // byte 137 would otherwise turn negative and miss its table index.
    return static_cast<unsigned char>(os::encode(QString(merkki), os::CodePage::Windows1252).at(0)) - fontinSiirto;
}

// Whole cents of an amount above 0 and below a million, half up on its decimal form.
QString summakentta(double summa)
{
    // An amount outside the range gives a field of zeros, not a cut number.
    if (summa <= 0 || summa >= 1000000) return QStringLiteral("00000000");
    // 12.5 becomes "12,50", then "1250", and is brought to eight digits as "00001250".
    return no(vb::Format(summa, QStringLiteral("0.00")).remove(u','), 8);
}

QString erapaivakentta(const QString& erapaiva)
{
    const std::optional<QDateTime> paiva = erapaiva.isEmpty() ? std::nullopt : vb::parseDate(erapaiva);
    const QString kentta = paiva ? paiva->toString(QStringLiteral("yyMMdd")) : QString();
    // The length check also catches an invalid date, whose text is empty. 24 December 2025 gives
    // "251224".
    return kentta.size() == 6 ? kentta : QStringLiteral("000000");
}

// The IBAN without its country code, cut or padded with blanks to 16.
QString ibanKentta(const QString& iban)
{
    // The first two characters go before the blanks do, so the country code must stand at the very
    // start. A Finnish IBAN leaves 2 check digits and 14 account digits, which fill the 16
    // exactly.
    return va(fe_IlmanValilyonteja(iban.mid(2)), 16);
}

QString fonttitekstina(const QString& numerot)
{
    QString teksti(fontinMerkki(aloitusC));
    // The pair "42" becomes value 42 and font byte 74, "J". An odd last digit would be left out,
    // so the record must have an even length.
    for (qsizetype i = 0; i + 1 < numerot.size(); i += 2) teksti += fontinMerkki(numerot.mid(i, 2).toInt());
    return teksti + fontinMerkki(dormant::fe_Code128Tarkiste(numerot)) + fontinMerkki(lopetus);
}

QString viite5Kentta(QString& viite)
{
    // The conversion takes the caller's variable by reference and may rewrite it. Dropping "RF"
    // leaves the two check digits and the reference.
    const QString runko = fe_IlmanValilyonteja(dormant::rf_RFviitteena(viite)).mid(2);
    // A digit-pair symbol cannot hold letters, so such a reference gives zeros over the field's
    // full width of 2 + 21.
    if (dormant::rf_SisaltaaKirjaimia(runko)) return QString(23, u'0');
    // The check digits stay at the front; only the part after them is widened.
    return runko.left(2) + no(runko.mid(2), 21);
}

bool kelpaamatonIban(const QString& iban)
{
    return !fe_TarkistaIBAN(fe_IlmanValilyonteja(iban));
}

// Zero stands for "not given", so a position of exactly 0 cannot be asked for.
float oletuksena(float& arvo, float oletus)
{
    if (arvo == 0) arvo = oletus;
    return arvo;
}

void piirraPalkit(const QString& moduulit, float& x, float& y, float& korkeus, float& leveys)
{
    print::Printer& tulostin = print::current();
    tulostin.setScaleMode(print::vbCentimeters);
    tulostin.setFontTransparent(false);
    tulostin.setDrawWidth(1);
    // The width is that of the whole code. A 54-digit record has start, 27 pairs and check at 11
    // modules each plus a stop of 13, 29 * 11 + 13 = 332, so 10 cm gives about 0.03 cm a module.
    // The text must not be empty, as its length is the divisor.
    const double moduuli = oletuksena(leveys, 10) / moduulit.size();
    const double vasen = oletuksena(x, 5);
    const double yla = oletuksena(y, 25);
    oletuksena(korkeus, 1.1f);
    // Edges are worked out from the index, so rounding does not add up along the code, and
    // neighbouring bar modules share an edge and form one wider bar.
    for (qsizetype i = 0; i < moduulit.size(); ++i)
        if (moduulit[i] == u'1') tulostin.fillRect(vasen + i * moduuli, yla, vasen + (i + 1) * moduuli, yla + korkeus);
}

}  // namespace

namespace dormant {

QString fe_Viivakoodi2(const QString& tili, const QString& viite, double summa, const QString& erapaiva)
{
    if (!fe_TarkistaTili(tili)) return {};
    const QString versio = gRahayksikko == u"mk" ? QStringLiteral("1") : QStringLiteral("2");
    // 1 + 14 + 8 + 20 + 6 + 4 = 53 digits; the check digit makes them 54, the even count the
    // pairing needs.
    return fonttitekstina(fe_LisaaTarkiste731(versio + fe_konetili(tili) + summakentta(summa) + no(viite, 20)
                                              + erapaivakentta(erapaiva) + QStringLiteral("0000")));
}

QString fe_Viivakoodi4Numeroina(const QString& iban, const QString& viite, double summa, const QString& erapaiva)
{
    if (kelpaamatonIban(iban)) return {};
    // 1 + 16 + 8 + 3 + 20 + 6 = 54 digits, with no 7-3-1 digit added.
    return u'4' + ibanKentta(iban) + summakentta(summa) + QStringLiteral("000") + no(rf_FIviitteena(viite), 20)
        + erapaivakentta(erapaiva);
}

QString fe_Viivakoodi4(const QString& iban, const QString& viite, double summa, const QString& erapaiva)
{
    // An empty record has to be caught here: fonttitekstina would still wrap it in start, check
    // and stop symbols.
    const QString numerot = fe_Viivakoodi4Numeroina(iban, viite, summa, erapaiva);
    return numerot.isEmpty() ? QString() : fonttitekstina(numerot);
}

QString fe_Viivakoodi5(const QString& iban, QString& viite, double summa, const QString& erapaiva, qint16 tapa)
{
    if (kelpaamatonIban(iban)) return {};
    // 1 + 16 + 8 + 23 + 6 = 54 digits. The caller's reference can change only here, after the IBAN
    // has passed its check.
    const QString numerot = u'5' + ibanKentta(iban) + summakentta(summa) + viite5Kentta(viite) + erapaivakentta(erapaiva);
    return tapa == 2 ? numerot : fonttitekstina(numerot);
}

int fe_Code128Tarkiste(const QString& numerot)
{
    qint64 summa = aloitusC;
    // The weight counts pairs, not digits. "1234" gives 105 + 12 * 1 + 34 * 2 = 185, and 185
    // modulo 103 is 82.
    for (qsizetype i = 0; i + 1 < numerot.size(); i += 2) summa += numerot.mid(i, 2).toLongLong() * (i / 2 + 1);
    return static_cast<int>(summa % 103);
}

QString fe_LisaaTarkiste731(const QString& numerot)
{
    // The reference check gives nothing for no digits; a bar code field of none still ends in 0.
    return numerot + (numerot.isEmpty() ? QStringLiteral("0") : fe_ViitteenTarkiste(numerot));
}

QString fe_Code128Moduulit(const QString& fonttiteksti)
{
    QString moduulit;
    // at() throws for a character whose value has no symbol; a negative value turns into a huge
    // index and is caught the same way.
    for (const QChar merkki : fonttiteksti) moduulit += QLatin1String(symbolit.at(merkinArvo(merkki)));
    return moduulit;
}

void se_PiirraViivakoodi(const QString& moduulit, float& x, float& y, float& korkeus, float& leveys)
{
    // Returns before the printer is touched, so an empty code does not end a print job.
    if (moduulit.isEmpty()) return;
    piirraPalkit(moduulit, x, y, korkeus, leveys);
    print::current().endDoc();
}

void se_PiirraViivakoodiPalauttaen(const QString& moduulit, float& x, float& y, float& korkeus, float& leveys)
{
    if (moduulit.isEmpty()) return;
    print::Printer& tulostin = print::current();
    // These three are the settings piirraPalkit changes; another one set there has to be saved and
    // restored here too.
    const int viivanLeveys = tulostin.drawWidth();
    const int mittakaava = tulostin.scaleMode();
    const bool lapinakyva = tulostin.fontTransparent();
    piirraPalkit(moduulit, x, y, korkeus, leveys);
    tulostin.setDrawWidth(viivanLeveys);
    tulostin.setScaleMode(mittakaava);
    tulostin.setFontTransparent(lapinakyva);
}

void se_PiirraPankkiviivakoodi(const QString& moduulit, float& x, float& y, float& korkeus, const QVariant&)
{
    if (moduulit.isEmpty()) return;
    print::Printer& tulostin = print::current();
    tulostin.setScaleMode(print::vbCentimeters);
    // The position is set in centimetres and read back after the switch to pixels, so the printer
    // object does the conversion.
    tulostin.setCurrentX(oletuksena(x, 5));
    tulostin.setCurrentY(oletuksena(y, 25));
    // 5953.5 twips are 10.5 cm at 567 twips to the centimetre, shared by the 332 modules of a
    // 54-digit code. Rounding down keeps a module in whole pixels: at 2.4 twips a pixel, 7.47
    // becomes 7.
    const int moduuli = static_cast<int>(std::floor(5953.5 / tulostin.twipsPerPixelX() / 332));
    const double palkki = std::floor(623.7 / tulostin.twipsPerPixelY());
    korkeus = static_cast<float>(palkki);
    // A line as wide as one module lets neighbouring bar modules join without a gap.
    tulostin.setDrawWidth(moduuli);
    tulostin.setScaleMode(print::vbPixels);
    const double vasen = tulostin.currentX();
    const double yla = tulostin.currentY();
    tulostin.setDrawStyle(print::vbSolid);
    tulostin.setFontTransparent(false);
    for (qsizetype i = 0; i < moduulit.size(); ++i) {
        if (moduulit[i] != u'1') continue;
        const double kohta = vasen + i * moduuli;
        tulostin.line(kohta, yla, kohta, yla + palkki);
    }
    tulostin.endDoc();
}

}  // namespace dormant
