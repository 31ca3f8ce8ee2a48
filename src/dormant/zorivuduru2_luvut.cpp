/*
 * Evaluates typed arithmetic, words and converts amounts between marks and euros, and reads,
 * rounds and tests numbers. The calculator keeps its work as text: arvioi marks the ends and
 * operators, paloiksi cuts the text into pieces, and supista folds them one kind of operator at a
 * time, writing each value back as text. The currency functions go by the global gRahayksikko,
 * compared exactly with "mk" and "EURO", so their answers change once se_VaihdaRahayksikko has
 * switched it. Many routines run in trapped with a default result, while others let a failure
 * through to the caller.
 */
#include "dormant/zorivuduru2_luvut.h"

#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/ui/prompt.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace dormant {

namespace {

constexpr const char* kModuuli = "ZoriVudUru2";

// ---- the calculator ----

const QString kErottimet = QStringLiteral("_+#*/");

// Thrown by laske and caught in MatemaattisestiLaskettuQn inside its trap, so it gives a result
// and not an error.
struct Nollalla {};  // a division by zero or an overflow: the result is "0"

// A value written back into the work text: the decimal comma, no grouping, at most 15
// significant digits, and never an exponent, whose "+" would be read again as an addition.
QString takaisinKirjoitettuna(double arvo)
{
    // Zero is answered first because its logarithm is not finite.
    if (arvo == 0) return QStringLiteral("0");
    const int suuruus = int(std::floor(std::log10(std::abs(arvo))));
    // 1234.5 has magnitude 3 and so gets 11 decimals, trimmed below to "1234,5". Large values get
    // none, and the test for a point then keeps the zeros of a whole number such as 100.
    const int desimaalit = std::clamp(14 - suuruus, 0, 330);
    QString teksti = QLocale::c().toString(arvo, 'f', desimaalit);
    if (teksti.contains(u'.')) {
        while (teksti.endsWith(u'0')) teksti.chop(1);
        if (teksti.endsWith(u'.')) teksti.chop(1);
    }
    return teksti.replace(u'.', u',');
}

double laske(QChar operaattori, double a, double b)
{
    double tulos = 0;
    switch (operaattori.unicode()) {
    case u'*': tulos = a * b; break;
    case u'/':
        if (b == 0) throw Nollalla{};
        tulos = a / b;
        break;
    case u'#': tulos = a - b; break;
    default: tulos = a + b; break;
    }
    if (!std::isfinite(tulos)) throw Nollalla{};
    return tulos;
}

// The work text cut at its delimiters: each piece is the delimiter before an operand (the first
// one the leading end mark) and the operand's text up to the next delimiter.
struct Pala {
    QChar erotin;
    QString operandi;
};

// "_2+3*4_" gives the pieces _ 2, + 3 and * 4; the closing mark begins no piece. Two delimiters in
// a row give an empty operand. The text always has both end marks, so there is at least one piece,
// which arvioi relies on when it takes the front.
std::vector<Pala> paloiksi(const QString& tyo)
{
    std::vector<Pala> palat;
    for (qsizetype i = 0; i + 1 < tyo.size();) {
        qsizetype seuraava = i + 1;
        while (seuraava + 1 < tyo.size() && !kErottimet.contains(tyo[seuraava])) ++seuraava;
        palat.push_back({tyo[i], tyo.mid(i + 1, seuraava - i - 1)});
        i = seuraava;
    }
    return palat;
}

// Reduces every operator of the kind, leftmost first: each takes the operand before it (as far as
// the nearest delimiter) and the one after it, and leaves their value written back in their place.
// One pass, since a written-back value holds no delimiter.
void supista(std::vector<Pala>& palat, const QString& operaattorit)
{
    std::vector<Pala> jaljella;
    for (Pala& pala : palat) {
        if (jaljella.empty() || !operaattorit.contains(pala.erotin)) {
            jaljella.push_back(std::move(pala));
            continue;
        }
        QString& vasen = jaljella.back().operandi;
        vasen = takaisinKirjoitettuna(laske(pala.erotin, fe_yleisval(vasen), fe_yleisval(pala.operandi)));
    }
    palat = std::move(jaljella);
}

double arvioi(const QString& lauseke)
{
    QString tyo = u'_' + lauseke + u'_';
    const qsizetype tuplamiinus = tyo.indexOf(QStringLiteral("--"));
    // Must come before single minuses become "#": "5--2" turns into "5+2" and gives 7.
    if (tuplamiinus >= 0) tyo.replace(tuplamiinus, 2, QStringLiteral("+"));
    tyo.replace(u'X', u'*').replace(u'x', u'*');
    // A "-" right after "*" or "/" is the sign of the right operand, not a subtraction.
    for (qsizetype i = 0; i < tyo.size(); ++i)
        if (tyo[i] == u'-' && !(i > 0 && (tyo[i - 1] == u'*' || tyo[i - 1] == u'/'))) tyo[i] = u'#';
    std::vector<Pala> palat = paloiksi(tyo);
    // For 2+3*4 the first pass folds 3*4 into "12" and the last gives 14. Subtraction goes before
    // addition without harm: 10+2-3 becomes 10 + -1 = 9. The "-" of a written-back negative is no
    // delimiter, which is why subtraction is marked with "#".
    for (const QString& operaattorit : {QStringLiteral("*/"), QStringLiteral("#"), QStringLiteral("+")})
        supista(palat, operaattorit);
    QString jaljella = palat.front().operandi;
    // More than one piece is left only if the expression itself held a "_", which no pass reduces.
    for (size_t i = 1; i < palat.size(); ++i) jaljella += palat[i].erotin + palat[i].operandi;
    return fe_yleisval(jaljella);
}

// ---- currency ----

bool markkaYritys()
{
    return gRahayksikko == u"mk";
}
bool euroYritys()
{
    return gRahayksikko == u"EURO";
}

QString sanaTrapattuna(int paikka, const char* rutiini, const std::function<QString()>& runko)
{
    return trapped(paikka, kModuuli, rutiini, QString(), runko);
}

// ---- numbers ----

// The whole part (towards zero) of the value as its 15-digit decimal form holds it, so that
// 12.35 + 0.05 counts as 12.4 and not as the 12.3999… of its binary sum.
double kokonaisosa(double luku)
{
    return vb::Fix(vb::Val(vb::invariantNumberText(luku)));
}

// 3 gives "0.000". 0 would leave a bare point at the end, so fe_LiukulukuYhteenlasku uses "0" for
// that case.
QString desimaaliMaski(int desimaalit)
{
    return QStringLiteral("0.") + QString(desimaalit, u'0');
}

// An empty text passes, and so fe_VainNumeroita and fe_TyhjaTaiNolla are true for one.
bool vainMerkkeja(const QString& teksti, const QString& sallitut)
{
    return std::all_of(teksti.begin(), teksti.end(), [&](QChar c) { return sallitut.contains(c); });
}

// Works on the last cent digit of the amount text: 12,32 becomes 12,30 and 12,36 becomes 12,35. An
// 8 or 9 goes up through a new amount and not a changed digit, because the carry may run on: 12,98
// becomes 13,00. For negative values the step is away from zero.
QString viidenSentinTarkkuuteen(double v)
{
    QString teksti = fe_RahamaaraLuvusta(v);
    const QChar viimeinen = teksti.back();
    const double suunta = v < 0 ? -1 : 1;
    if (viimeinen == u'1' || viimeinen == u'2') teksti.back() = u'0';
    else if (QStringLiteral("3467").contains(viimeinen)) teksti.back() = u'5';
    else if (viimeinen == u'8') teksti = fe_RahamaaraLuvusta(v + 0.02 * suunta);
    else if (viimeinen == u'9') teksti = fe_RahamaaraLuvusta(v + 0.01 * suunta);
    return teksti;
}

}  // namespace

// ---- the calculator ----

QString MatemaattisestiLaskettuQn(QString& lauseke)
{
    // The leading "=" is removed from the caller's own string, not from a copy.
    if (lauseke.startsWith(u'=')) lauseke.remove(0, 1);
    return trapped(20211216, kModuuli, "MatemaattisestiLaskettuQn", QString(), [&] {
        try {
            const double arvo = arvioi(lauseke);
            return vb::Format(arvo, gQYProjekti == u"QN" ? QStringLiteral("0.00")
                                                          : QStringLiteral("### ### ##0.00######################"));
        } catch (const Nollalla&) {
            return QStringLiteral("0");
        }
    });
}

QString TakaperinQn(const QString& teksti)
{
    QString tulos = teksti;
    std::reverse(tulos.begin(), tulos.end());
    return tulos;
}

QString fe_ilmanMatemaattisiaOperaattoreita(const QVariant& arvo)
{
    QString teksti = vb::Format(arvo);
    teksti.removeIf([](QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/'; });
    return teksti;
}

// ---- the other currency ----

QString fe_VastaRahanaSana()
{
    // An unset currency counts as euros here, whereas fe_VastaRahayksikko gives an empty text for
    // it.
    return sanaTrapattuna(7237, "fe_VastaRahanaSana", [] {
        return euroYritys() || gRahayksikko.isEmpty() ? QStringLiteral("markkoina") : QStringLiteral("euroina");
    });
}

QString fe_VastaRahayksikko()
{
    return sanaTrapattuna(7238, "fe_VastaRahayksikko", [] {
        if (markkaYritys()) return QStringLiteral("EURO");
        return euroYritys() ? QStringLiteral("mk") : QString();
    });
}

QString fe_RahayksikkoSuluissa()
{
    return sanaTrapattuna(7232, "fe_RahayksikkoSuluissa", [] {
        return gRahayksikko.isEmpty() ? QString() : QStringLiteral(" (") + gRahayksikko + u')';
    });
}

QString fe_LyhytVastaRahayksikko(qint16 tapa)
{
    return sanaTrapattuna(7233, "fe_LyhytVastaRahayksikko", [tapa] {
        if (tapa == 1) return fe_RahayksikkoMk();
        if (tapa == 2) return fe_RahayksikkoEuro();
        if (tapa == 0 && markkaYritys()) return fe_RahayksikkoEuro();
        // Reached with other values of tapa too; a mark company gets an empty text unless tapa is
        // 0, 1 or 2.
        return euroYritys() ? fe_RahayksikkoMk() : QString();
    });
}

QString fe_VastaRahayksikkoSuluissa(qint16 tapa)
{
    return sanaTrapattuna(7239, "fe_VastaRahayksikkoSuluissa", [tapa] {
        if (euroYritys()) return QStringLiteral(" (mk)");
        return tapa != 0 || markkaYritys() ? QStringLiteral(" (EURO)") : QString();
    });
}

bool fe_SyotettyVastaArvo(const QString& syotetty)
{
    return trapped(7236, kModuuli, "fe_SyotettyVastaArvo", false,
                   [&] { return fe_rahamaara(syotetty) != fe_RahamaaraPysy(syotetty); });
}

// Only a mark company divides; an unset currency multiplies as euros do. With a factor of 6, an
// entry of 12 gives 2 in marks and 72 in euros.
QString fe_VastaRahamaara(const QString& syotetty)
{
    const double arvo = fe_yleisval(syotetty);
    return fe_RahamaaraLuvusta(markkaYritys() ? arvo / fe_Muuntokerroin() : arvo * fe_Muuntokerroin());
}

QString fe_VastaRahamaaraVar(const QVariant& arvo)
{
    return fe_VastaRahamaara(vb::Format(arvo));
}

QString fe_RahayksikkoNykyiseksi(const QString& teksti)
{
    for (const QString& paate : {QStringLiteral("mk"), QStringLiteral("euro")})
        if (teksti.endsWith(paate, Qt::CaseInsensitive)) return teksti.chopped(paate.size()) + fe_Rahayksikko();
    return teksti;
}

QString fe_RahayksikkoNykyiseksi2(const QString& teksti)
{
    return fe_RahayksikkoNykyiseksi(teksti);
}

void se_VaihdaRahayksikko()
{
    // Any value other than "mk", an empty one included, becomes "mk".
    gRahayksikko = markkaYritys() ? QStringLiteral("EURO") : QStringLiteral("mk");
}

void se_MuuntokerroinKiintea()
{
    ui::MsgBox(QStringLiteral("Muuntokertoimen arvo on kiinteä:") + vb::Str(gEuroKerroin), ui::vbExclamation,
               QStringLiteral("Muuntokerrointa ei voi muuttaa!"));
}

void se_Eurolaskin()
{
    const QString otsikko = QStringLiteral("Eurolaskin, muuntokerroin:") + vb::Str(gEuroKerroin);
    QString vastaus;
    for (;;) {
        // Each round shows the previous answer read both as marks and as euros, and offers it as
        // the next entry. An empty entry is the only way out of the loop.
        const QString kehote = QStringLiteral("\n\n\n\n") + vastaus + QStringLiteral(" mk = ")
            + fe_MarkoistaEuroiksi(vastaus) + QStringLiteral(" EURO \n\n") + vastaus + QStringLiteral(" EURO = ")
            + fe_EuroistaMarkoiksi(vastaus) + QStringLiteral(" mk\n\nAnna muunnettava rahamäärä:");
        const QString syotetty = ui::InputBox(kehote, otsikko, vastaus);
        if (syotetty.isEmpty()) return;
        vastaus = fe_RahamaaraPysy(syotetty);
    }
}

// ---- readers and rounding ----

QString fe_PyoristaSaannolla(const QVariant& arvo, const QString& saanto)
{
    // Declared outside the try so that a failure in rounding, or an unknown rule code, still
    // returns the formatted value unrounded.
    QString teksti;
    try {
        teksti = vb::Format(arvo);
        const QString koodi = fe_Kentta(saanto, 2, QStringLiteral("\\")).toLower();
        const double v = fe_yleisval(teksti);
        const double suunta = v < 0 ? -1 : 1;
        // Half a unit is added away from zero and the rest cut off: 12.60 goes through 13.10 to
        // 13, and -12.50 through -13.00 to -13.
        if (koodi == u"m") return fe_RahamaaraLuvusta(vb::Fix(fe_yleisval(fe_RahamaaraLuvusta(v + 0.5 * suunta))));
        if (koodi == u"l") return fe_RahamaaraLuvusta(vb::Fix(v));
        if (koodi == u"k") return fe_RahamaaraLuvusta(kokonaisosa((v + 0.05 * suunta) * 10) / 10);
        if (koodi == u"5") return viidenSentinTarkkuuteen(v);
    } catch (...) {
    }
    return teksti;
}

qint32 fe_KokonaislukuTaiNolla(const QVariant& arvo)
{
    if (arvo.isNull()) return 0;
    // Int goes down and not towards zero, so -2.5 becomes -3. The range is checked before the
    // cast, whose result would be undefined for a value outside it.
    const double kokonainen = vb::Int(vb::Val(vb::Format(arvo)));
    if (kokonainen < std::numeric_limits<qint32>::min() || kokonainen > std::numeric_limits<qint32>::max())
        throw vb::Error(6, QStringLiteral("Ylivuoto"));
    return qint32(kokonainen);
}

QString fe_RahamaaraTaiTyhja(double summa)
{
    return summa == 0 ? QString() : fe_rahamaara(vb::Str(summa));
}

QString fe_SummaTekstiksi(const QVariant& arvo)
{
    return vb::Format(arvo, QStringLiteral("########0.00"));
}

double Log10(double luku)
{
    return trapped(9057, kModuuli, "Log10", 0.0, [luku] {
        // Written as a negation so that NaN, which fails every comparison, is refused too.
        if (!(luku > 0)) throw vb::Error(5, QStringLiteral("Virheellinen proseduurikutsu tai argumentti"));
        return std::log(luku) / std::log(10.0);
    });
}

bool fe_OnkoNumero(const QString& teksti)
{
    return trapped(2048, "euro", "fe_OnkoNumero", false,
                   [&] { return vb::Val(teksti) > 0 || teksti == u"0"; });
}

qint32 fe_DesimaalejaKpl(double luku)
{
    const QString teksti = vb::Str(luku);
    const qsizetype piste = teksti.indexOf(u'.');
    return piste < 0 ? 0 : qint32(teksti.size() - piste - 1);
}

bool fe_VainNumeroita(const QVariant& arvo)
{
    return vainMerkkeja(vb::Format(arvo), QStringLiteral("0123456789"));
}

double fe_liukuluvustaNumeroa(double luku, qint32 leveys)
{
    int desimaalit = 2;
    if (luku > 0) desimaalit = leveys - int(vb::Fix(Log10(luku)) + 1) - 1;
    if (luku < 0) desimaalit = leveys - int(vb::Fix(Log10(-luku)) + 1) - 2;
    return fe_yleisval(vb::Format(fe_yleisval(vb::CStr(luku)), desimaaliMaski(std::max(desimaalit, 0))));
}

double fe_yleisvalEiRaha(const QString& teksti)
{
    // Val stops at a comma, so "12,5" would read as 12 without the change to a point.
    return trapped(2000, "euro", "fe_yleisvalEiRaha", 0.0,
                   [&] { return vb::Val(fe_IlmanValilyonteja(teksti).replace(u',', u'.')); });
}

double fe_LiukulukuYhteenlasku(double a, double b)
{
    // The sum is rounded to the longer decimal part of the two, which removes binary residue: 0.1
    // + 0.2 gives 0.3.
    const int desimaalit = std::max(fe_DesimaalejaKpl(a), fe_DesimaalejaKpl(b));
    return fe_yleisvalEiRaha(vb::Format(a + b, desimaalit == 0 ? QStringLiteral("0") : desimaaliMaski(desimaalit)));
}

QString fe_yleisValStringPilkuksi(const QString& teksti)
{
    return trapped(334, "euro", "fe_yleisValString", QString(), [&] {
        const QString tulos = fe_IlmanValilyonteja(teksti).replace(u'.', u',');
        return tulos.isEmpty() ? QStringLiteral("0") : tulos;
    });
}

bool fe_TyhjaTaiNolla(const QVariant& arvo)
{
    return trapped(9308, kModuuli, "fe_TyhjaTaiNolla", false,
                   [&] { return vainMerkkeja(vb::Format(arvo), QStringLiteral(" 0,")); });
}

QString fe_SummaSentteina(double summa)
{
    // The sign is dropped and the comma taken out: -12.5 goes through "12,50" to "1250".
    return vb::Format(std::abs(summa), QStringLiteral("0.00")).remove(u',');
}

double fe_YhdistettyAlennusprosentti(const QString& prosentit)
{
    if (vb::Trim(prosentit).isEmpty() || fe_yleisval(prosentit) == 0) return 0;
    double jaljella = 100;
    for (int i = 1; i <= 10; ++i) {
        const QString kentta = fe_Kentta(prosentit, i, QStringLiteral(" "));
        if (vb::Trim(kentta).isEmpty()) break;
        // Each percentage is taken from what the earlier ones left: "10 5" leaves 90, then 85.5, a
        // combined discount of 14.5. A minus sign makes no difference, and the first empty field
        // ends the list.
        jaljella *= 1 - std::abs(fe_yleisval(kentta)) / 100;
    }
    return KaksDes(100 - jaljella);
}

}  // namespace dormant
